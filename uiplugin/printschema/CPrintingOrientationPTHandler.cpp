// The auto-rotate feature of PrintTickets.
#include "uiplugin/printschema/CPrintingOrientationPTHandler.h"

#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

namespace {

// In the driver's private namespace, under whatever prefix the document gives it.
constexpr char16_t kAutorotateFeature[] = u"PageAllowAutorotate";
constexpr const char16_t* kOptions[] = {u"Off", u"On"};

}  // namespace

HRESULT CPrintingOrientationPTHandler::GetData(LONG* index) {
  constexpr WCHAR kMethod[] = u"CPrintingOrientationPTHandler::GetData";
  if (!index) return Logged(kMethod, __LINE__, E_POINTER);
  // A document that does not declare the private namespace cannot hold the feature.
  if (m_bstrUserKeywordsPrefix.empty()) return Logged(kMethod, __LINE__, HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  std::u16string option;
  const HRESULT result = GetPresentFeatureOption((m_bstrUserKeywordsPrefix + kAutorotateFeature).c_str(), option);
  if (result != S_OK) return result;
  for (LONG candidate = 0; candidate < 2; ++candidate) {
    if (option == kOptions[candidate]) *index = candidate;
  }
  if (*index < 0 || *index > 1) return Logged(kMethod, __LINE__, E_FAIL);
  return S_OK;
}

HRESULT CPrintingOrientationPTHandler::SetData(const LONG* index) {
  constexpr WCHAR kMethod[] = u"CPrintingOrientationPTHandler::SetData";
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  if (!index) return E_POINTER;
                  // Only 0 and 1 name an option; the table is never read past its end.
                  if (*index < 0 || *index > 1) return E_INVALIDARG;
                  if (m_bstrUserKeywordsPrefix.empty()) return E_FAIL;
                  OwnedBstr feature = MakeBstr(m_bstrUserKeywordsPrefix + kAutorotateFeature);
                  HRESULT result = DeleteFeature(feature.get());
                  if (FAILED(result)) return Logged(u"CPrintingOrientationPTHandler::Delete", __LINE__, result);
                  OwnedBstr optionName = MakeBstr(kOptions[*index]);
                  OwnedInterface<IXMLDOMElement> featureElement;
                  OwnedInterface<IXMLDOMElement> option;
                  result = CreateFeatureOptionPair(feature.get(), optionName.get(), featureElement.put(), option.put());
                  if (SUCCEEDED(result)) result = AppendToRoot(featureElement.get());
                  return result;
                }));
}
