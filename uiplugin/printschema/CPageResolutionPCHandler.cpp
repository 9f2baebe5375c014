// "PageResolution" in PrintCapabilities.
#include "uiplugin/printschema/CPageResolutionPCHandler.h"

#include <vector>

#include "common/ownership/OwnedInterface.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

// Replaces the feature named by the description: deletes the old one, builds the options, then
// links everything into the document from the inside out. m_pSchemaData must point to a
// description that lives until the call returns.
HRESULT CPageResolutionPCHandler::SetCapabilities() {
  constexpr WCHAR kMethod[] = u"CPageResolutionPCHandler::SetCapabilities";
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  if (!m_pSchemaData) return E_POINTER;
                  const PageResolutionSchemaData& schema = *m_pSchemaData;
                  OwnedInterface<IXMLDOMNode> root;
                  HRESULT result = GetRoot(root.put());
                  if (result != S_OK || !root) return FAILED(result) ? result : E_FAIL;
                  result = DeleteFeature(schema.feature.Name.get());
                  OwnedInterface<IXMLDOMElement> feature;
                  if (SUCCEEDED(result)) result = CreateSchemaFeature(schema.feature, feature.put());
                  std::vector<OwnedInterface<IXMLDOMElement>> options;
                  for (DWORD index = 0; index < PageResolutionProperties::OptionCount && SUCCEEDED(result); ++index) {
                    const SchemaNamePair& entry = schema.options[index];
                    // Skipping keeps the index in step with the Resolutions and QualityNames
                    // tables. If only entries 1 and 3 are present, they take table rows 1 and 3,
                    // not 0 and 1.
                    if (!entry.Present) continue;
                    OwnedInterface<IXMLDOMElement> option;
                    result = CreateSchemaOption(entry, true, option.put());
                    if (SUCCEEDED(result)) {
                      result = PageResolutionProperties::Append(*this, option.get(),
                                                                PageResolutionProperties::Resolutions[index],
                                                                PageResolutionProperties::QualityNames[index]);
                    }
                    // Ownership moves into the vector, which holds the finished options until they
                    // are attached.
                    if (SUCCEEDED(result)) options.push_back(std::move(option));
                  }
                  // Options join the feature only after all of them were built. With no option
                  // present, the loop does nothing and the feature is written without options.
                  for (size_t index = 0; index < options.size() && SUCCEEDED(result); ++index) {
                    result = Append(feature.get(), options[index].get());
                  }
                  if (SUCCEEDED(result)) result = root.get()->appendChild(feature.get(), nullptr);
                  return result;
                }));
}
