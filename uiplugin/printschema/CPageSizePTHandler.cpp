// Page media size in PrintTickets.
#include "uiplugin/printschema/CPageSizePTHandler.h"

#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

namespace {

constexpr char16_t kPageMediaSizeFeature[] = u"PageMediaSize";
constexpr char16_t kCustomMediaSizeOption[] = u"CustomMediaSize";

// Decimal digits and the minus sign are ASCII, so widening char by char gives valid UTF-16: 215900
// becomes u"215900".
std::u16string Decimal(LONG value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

HRESULT CPageSizePTHandler::GetData(PageMediaSizeData* data) {
  constexpr WCHAR kMethod[] = u"CPageSizePTHandler::GetData";
  if (!data) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedBstr feature = MakeBstr(kPageMediaSizeFeature);
  BSTR option = nullptr;
  HRESULT result = GetFeatureOption(feature.get(), &option);
  // Takes ownership before the result is looked at, so the string is freed on the early return as
  // well.
  OwnedBstr ownedOption(option);
  // Anything but S_OK ends the read here, other success codes included, and data is still
  // untouched at this point.
  if (result != S_OK) return Logged(kMethod, __LINE__, result);
  // From here on data changes step by step: if a dimension fails later, optionName already holds
  // the ticket's option.
  data->optionName = MakeBstr(BstrText(option));
  if (!data->optionName) return Logged(kMethod, __LINE__, E_OUTOFMEMORY);
  OwnedBstr width = MakeBstr(u"MediaSizeWidth");
  OwnedBstr height = MakeBstr(u"MediaSizeHeight");
  // The answer is the height's: callers take a size the ticket does not give as no size, and read
  // both as they stand. A width that could not be read (out of memory) is no missing width.
  const HRESULT widthRead = Presence(GetScoredPropertyValue(feature.get(), width.get(), &data->pageWidth));
  if (FAILED(widthRead)) return Logged(kMethod, __LINE__, widthRead);
  return Logged(kMethod, __LINE__, GetScoredPropertyValue(feature.get(), height.get(), &data->pageHeight));
}

// Both Create methods delete the old feature before they build the new one, and the result is
// appended only afterwards. Appending first would let the delete hit the new feature.
HRESULT CPageSizePTHandler::SetData(PageMediaSizeData* data) {
  constexpr WCHAR kMethod[] = u"CPageSizePTHandler::SetData";
  if (!data) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedInterface<IXMLDOMElement> feature;
  std::vector<OwnedInterface<IXMLDOMElement>> parameterInits;
  HRESULT result;
  // Only this exact name sends the dimensions through parameters. Any other text is written as a
  // named option with the dimensions in place.
  if (BstrText(data->optionName.get()) == kCustomMediaSizeOption) {
    result = CreateCustomPageSize(data, feature.put(), parameterInits);
  } else {
    OwnedBstr option = MakeBstr(BstrText(data->optionName.get()));
    result = CreateActualSize(data, option.get(), feature.put());
  }
  if (SUCCEEDED(result)) result = AppendToRoot(feature.get());
  // The list stays empty for a named size, so the loop does nothing then. A custom size brings one
  // entry for the width and one for the height.
  for (size_t index = 0; index < parameterInits.size() && SUCCEEDED(result); ++index) {
    result = AppendToRoot(parameterInits[index].get());
  }
  return Logged(kMethod, __LINE__, result);
}

HRESULT CPageSizePTHandler::CreateActualSize(PageMediaSizeData* data, BSTR optionName, IXMLDOMElement** feature) {
  constexpr WCHAR kMethod[] = u"CPageSizePTHandler::CreateActualSize";
  if (!data || !feature) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedBstr featureName = MakeBstr(kPageMediaSizeFeature);
  // Without this, a ticket that already names a size would end up with two PageMediaSize features
  // once the caller appends the new one.
  HRESULT result = DeleteFeature(featureName.get());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  OwnedInterface<IXMLDOMElement> option;
  result = CreateFeatureOptionPair(featureName.get(), optionName, feature, option.put());
  const struct {
    const char16_t* name;
    LONG value;
  } dimensions[] = {{u"MediaSizeWidth", data->pageWidth}, {u"MediaSizeHeight", data->pageHeight}};
  for (const auto& dimension : dimensions) {
    // Also covers a failed CreateFeatureOptionPair: the loop ends before option, which may then be
    // null, is used.
    if (FAILED(result)) break;
    OwnedBstr name = MakeBstr(dimension.name);
    OwnedInterface<IXMLDOMElement> property;
    result = CreateScoredProperty(name.get(), dimension.value, property.put());
    // The DOM tree holds its own reference after appendChild, so property may release its
    // reference at the end of each pass.
    if (SUCCEEDED(result)) result = option.get()->appendChild(property.get(), nullptr);
  }
  return Logged(kMethod, __LINE__, result);
}

HRESULT CPageSizePTHandler::CreateCustomPageSize(PageMediaSizeData* data, IXMLDOMElement** feature,
                                                 std::vector<OwnedInterface<IXMLDOMElement>>& parameterInits) {
  constexpr WCHAR kMethod[] = u"CPageSizePTHandler::CreateCustomPageSize";
  if (!data || !feature) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedBstr featureName = MakeBstr(kPageMediaSizeFeature);
  OwnedBstr custom = MakeBstr(kCustomMediaSizeOption);
  // A failure here does not return at once. Each later step checks result first, so it falls
  // through to the single return below.
  HRESULT result = DeleteFeature(featureName.get());
  OwnedInterface<IXMLDOMElement> option;
  if (SUCCEEDED(result)) result = CreateFeatureOptionPair(featureName.get(), custom.get(), feature, option.put());
  // Each row ties a scored property to the parameter that carries its value. A width of 600000
  // gives a MediaSizeWidth property that refers to PageMediaSizeMediaSizeWidth, and that parameter
  // holds the text "600000".
  const struct {
    const char16_t* property;
    const char16_t* parameter;
    LONG value;
  } dimensions[] = {{u"MediaSizeWidth", u"PageMediaSizeMediaSizeWidth", data->pageWidth},
                    {u"MediaSizeHeight", u"PageMediaSizeMediaSizeHeight", data->pageHeight}};
  for (const auto& dimension : dimensions) {
    if (FAILED(result)) break;
    // The ParameterInits are only collected here. They belong directly under the root, not inside
    // the feature, so SetData appends them once the feature is in place.
    result = AddParameterisedProperty(option.get(), dimension.property, dimension.parameter, Decimal(dimension.value),
                                      parameterInits);
  }
  return Logged(kMethod, __LINE__, result);
}
