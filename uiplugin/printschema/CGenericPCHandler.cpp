// Whether a PrintCapabilities document already describes a feature.
#include "uiplugin/printschema/CGenericPCHandler.h"

#include "common/ownership/OwnedInterface.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

HRESULT CGenericPCHandler::GenericFeaturePresent(BSTR featureName, IXMLDOMNode** feature) {
  constexpr WCHAR kMethod[] = u"CGenericPCHandler::GenericFeaturePresent";
  // A name that Present turns down ends in S_OK with *feature untouched, so a caller that needs
  // the node should set its pointer to null first.
  if (!Present(featureName)) return S_OK;
  const std::u16string nameText = BstrText(featureName);
  if (Empty(featureName)) {
    ZLogHRESULT(LogLevel::Error, kMethod, __LINE__, nameText.c_str(), E_INVALIDARG);
    return E_INVALIDARG;
  }
  std::u16string qualified;
  HRESULT result = QualifyName(featureName, qualified, m_bstrKeywordPrefix);
  OwnedBstr query;
  if (SUCCEEDED(result)) result = NamedElementQuery(u"Feature", qualified, query);
  OwnedInterface<IXMLDOMNode> found;
  if (SUCCEEDED(result)) result = GetNode(query.get(), found.put());
  if (FAILED(result)) {
    ZLogHRESULT(LogLevel::Error, kMethod, __LINE__, nameText.c_str(), result);
    return result;
  }
  // A success code such as S_FALSE gets past the FAILED test above, so both the exact code and the
  // pointer are checked before a node is handed out.
  if (result != S_OK || !found) {
    const HRESULT notFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    ZLogHRESULT(LogLevel::Warning, kMethod, __LINE__, nameText.c_str(), notFound);
    return notFound;
  }
  // The caller takes over the reference; when it passed null, found releases the node itself.
  if (feature) *feature = found.release();
  return S_OK;
}

HRESULT CGenericPCHandler::RemoveFeatureIfPresent(BSTR featureName) {
  const HRESULT present = Presence(GenericFeaturePresent(featureName, nullptr));
  if (present == S_OK) return DeleteFeature(featureName);
  // Any success code other than S_OK means there was nothing to delete and becomes S_OK; a failure
  // is passed on.
  return FAILED(present) ? present : S_OK;
}
