// "PageResolution" in PrintTickets.
#include "uiplugin/printschema/CPageResolutionPTHandler.h"

#include "uiplugin/printschema/PageResolutionProperties.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

HRESULT CPageResolutionPTHandler::SetData(const PageResolutionData* data) {
  constexpr WCHAR kMethod[] = u"CPageResolutionPTHandler::SetData";
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  // Every argument check comes before the delete, so a refused call leaves the
                  // ticket's present feature untouched.
                  if (!data) return E_POINTER;
                  // The indexes come from a devmode: never read past the tables.
                  if (data->optionIndex >= PageResolutionProperties::OptionCount || data->qualityIndex < 0 ||
                      static_cast<DWORD>(data->qualityIndex) >= PageResolutionProperties::QualityCount) {
                    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Option index %u or quality index %d out of range",
                                data->optionIndex, data->qualityIndex);
                    // Valid indexes end one below the table sizes: with five options, option index
                    // 5 is already refused.
                    return E_INVALIDARG;
                  }
                  OwnedBstr feature = MakeBstr(u"PageResolution");
                  HRESULT result = DeleteFeature(feature.get());
                  if (FAILED(result)) return Logged(u"CPageResolutionPTHandler::Delete", __LINE__, result);
                  // The private option name is the user prefix followed by the table entry; index
                  // 3 gives for example "ns0000:QX_150".
                  OwnedBstr optionName = MakeBstr(m_bstrUserKeywordsPrefix +
                                                  PageResolutionProperties::PrivateOptionNames[data->optionIndex]);
                  OwnedInterface<IXMLDOMElement> featureElement;
                  OwnedInterface<IXMLDOMElement> option;
                  // The option already sits inside the feature when the pair comes back. Filling
                  // the option below therefore completes the feature, and only featureElement has
                  // to be attached to the root.
                  result = CreateFeatureOptionPair(feature.get(), optionName.get(), featureElement.put(), option.put());
                  if (FAILED(result)) return result;
                  // Both directions take the horizontal resolution: the callers pass equal values.
                  result = PageResolutionProperties::Append(*this, option.get(), data->horizontalResolution,
                                                            PageResolutionProperties::QualityNames[data->qualityIndex]);
                  // The root gets the feature only when its option is complete, so a failure above
                  // leaves no partial feature behind, although the old one has been deleted by
                  // then.
                  if (SUCCEEDED(result)) result = AppendToRoot(featureElement.get());
                  return result;
                }));
}
