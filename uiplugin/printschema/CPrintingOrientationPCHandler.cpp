// The private auto-rotate feature "PageAllowAutorotate" in PrintCapabilities.
#include "uiplugin/printschema/CPrintingOrientationPCHandler.h"

#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

// The feature is hung on the root last, after all its options, so a failure on the way never
// appends a half-built feature.
HRESULT CPrintingOrientationPCHandler::SetCapabilities() {
  constexpr WCHAR kMethod[] = u"CPrintingOrientationPCHandler::SetCapabilities";
  ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"Entering");
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  if (!m_pSchemaData) return E_POINTER;
                  OwnedInterface<IXMLDOMNode> root;
                  HRESULT result = GetRoot(root.put());
                  // A success code other than S_OK, or a null root, becomes E_FAIL. Passed on as
                  // it is, it would look like success with nothing written.
                  if (result != S_OK || !root) return FAILED(result) ? result : E_FAIL;
                  OwnedInterface<IXMLDOMElement> feature;
                  result = CreateSchemaFeature(m_pSchemaData->m_feature, feature.put());
                  for (const SchemaNamePair& entry : m_pSchemaData->m_options) {
                    // After a failure the remaining entries are skipped rather than the loop left,
                    // so result keeps the first error. Present must be exactly 1 for an option to
                    // be written.
                    if (FAILED(result) || entry.Present != 1) continue;
                    OwnedInterface<IXMLDOMElement> option;
                    // Options take their display name from the string id alone.
                    result = CreateSchemaOption(entry, false, option.put());
                    if (SUCCEEDED(result)) result = Append(feature.get(), option.get());
                  }
                  if (SUCCEEDED(result)) result = root.get()->appendChild(feature.get(), nullptr);
                  return result;
                }));
}
