// "PageScaling" in PrintTickets.
#include "uiplugin/printschema/CPageScalingPTHandler.h"

#include <algorithm>

#include "uiplugin/printschema/PrintSchemaCalls.h"

using namespace PrintSchemaCalls;

namespace {

constexpr char16_t kPageScalingFeature[] = u"PageScaling";
constexpr char16_t kNone[] = u"None";
constexpr char16_t kFit[] = u"FitApplicationMediaSizeToPageImageableSize";
constexpr char16_t kCustomSquareOption[] = u"CustomSquare";
constexpr char16_t kPaperName[] = u"QXPDOPaperName";
// GetData forces the scale it reads into this range: 10 becomes 25 and 5000 becomes 1000.
constexpr LONG kMinimumScale = 25;
constexpr LONG kMaximumScale = 1000;

}  // namespace

// Translates the ticket's option name into a mode: the fit option gives 1 and CustomSquare gives
// 2, each with its extra value. Any result but S_OK from the option lookup is handed back
// unchanged, before data is touched.
HRESULT CPageScalingPTHandler::GetData(PageScalingData* data) {
  constexpr WCHAR kMethod[] = u"CPageScalingPTHandler::GetData";
  return Guarded(kMethod, __LINE__, [&]() -> HRESULT {
    if (!data) return Logged(kMethod, __LINE__, E_FAIL);
    std::u16string name;
    HRESULT result = GetPresentFeatureOption(kPageScalingFeature, name);
    if (result != S_OK) return result;
    OwnedBstr feature = MakeBstr(kPageScalingFeature);
    // S_FALSE is the whole answer for "None": scalingMode is not set to 0, so the caller must go
    // by the return value and not by data.
    if (name == kNone) return S_FALSE;
    if (name == kCustomSquareOption) {
      data->scalingMode = 2;
      OwnedBstr scale = MakeBstr(u"Scale");
      result = GetScoredPropertyValue(feature.get(), scale.get(), &data->iScaling);
      // Runs whatever the read returned, so iScaling is within the limits even when the result is
      // a failure.
      data->iScaling = std::clamp(data->iScaling, kMinimumScale, kMaximumScale);
      return Logged(kMethod, __LINE__, result);
    }
    if (name == kFit) {
      data->scalingMode = 1;
      OwnedInterface<IXMLDOMNode> root;
      result = GetRoot(root.put());
      if (result == S_OK) {
        OwnedBstr property = MakeBstr(kPaperName);
        // Starts as null, so that a lookup that stores nothing leads to an empty paper name and
        // not to a stray pointer.
        BSTR paper = nullptr;
        result = GetPropertyValue(property.get(), &paper);
        data->paperName = OwnedBstr(paper);
      }
      return Logged(kMethod, __LINE__, result);
    }
    // Reached with S_OK for an option name that is none of the three. Nothing was written, so
    // scalingMode still has the value the caller gave it.
    return result;
  });
}

// Replaces the PageScaling feature with the one for data->scalingMode, then adds what belongs
// beside it under the root: the scale parameter for mode 2, the paper name for mode 1.
HRESULT CPageScalingPTHandler::SetData(PageScalingData* data) {
  constexpr WCHAR kMethod[] = u"CPageScalingPTHandler::SetData";
  if (!data) return Logged(kMethod, __LINE__, E_POINTER);
  // Refused before the delete, so the ticket stays as it was. It also leaves mode 2 to the default
  // branch below.
  if (data->scalingMode > 2) return Logged(kMethod, __LINE__, E_INVALIDARG);
  OwnedBstr featureName = MakeBstr(kPageScalingFeature);
  HRESULT result = DeleteFeature(featureName.get());
  if (FAILED(result)) return Logged(u"CPageScalingPTHandler::Delete", __LINE__, result);
  OwnedInterface<IXMLDOMElement> feature;
  // Filled only by the custom scale; for modes 0 and 1 it stays empty and the loop that appends it
  // does nothing.
  std::vector<OwnedInterface<IXMLDOMElement>> parameterInits;
  switch (data->scalingMode) {
    case 0:
      result = CreatePageScalingActualSize(data, feature.put());
      break;
    case 1:
      result = CreatePageScalingDocumentOn(data, feature.put());
      break;
    default:
      result = CreatePageScalingCustomSquare(data, feature.put(), parameterInits);
      break;
  }
  if (SUCCEEDED(result)) result = AppendToRoot(feature.get());
  for (size_t index = 0; index < parameterInits.size() && SUCCEEDED(result); ++index) {
    result = AppendToRoot(parameterInits[index].get());
  }
  // The paper name is a property of its own under the root, not part of the option. An old one is
  // deleted first so that the ticket holds a single name. The other modes leave it alone, and
  // GetData reads it only for the fit option.
  if (data->scalingMode == 1) {
    OwnedBstr property = MakeBstr(kPaperName);
    const HRESULT deleted = DeleteProperty(property.get());
    if (SUCCEEDED(result) && SUCCEEDED(deleted)) {
      OwnedBstr type = MakeBstr(u"string");
      // An empty paper name is written as an empty value (passed as missing, which the typed
      // property creation accepts, where it refuses an empty text).
      BSTR paper = SysStringLen(data->paperName.get()) > 0 ? data->paperName.get() : nullptr;
      OwnedInterface<IXMLDOMElement> element;
      result = CreateProperty(property.get(), type.get(), paper, element.put());
      if (SUCCEEDED(result)) result = AppendToRoot(element.get());
    }
  }
  return Logged(kMethod, __LINE__, result);
}

HRESULT CPageScalingPTHandler::CreateScalingFeature(const char16_t* option, IXMLDOMElement** feature,
                                                    IXMLDOMElement** optionElement) {
  OwnedBstr featureName = MakeBstr(kPageScalingFeature);
  OwnedBstr optionName = MakeBstr(option);
  return CreateFeatureOptionPair(featureName.get(), optionName.get(), feature, optionElement);
}

// "None" takes no further content, so the option reference is simply released on return; the
// feature keeps the element in its tree.
HRESULT CPageScalingPTHandler::CreatePageScalingActualSize(PageScalingData*, IXMLDOMElement** feature) {
  OwnedInterface<IXMLDOMElement> option;
  return Logged(u"CPageScalingPTHandler::CreatePageScalingActualSize", __LINE__,
                CreateScalingFeature(kNone, feature, option.put()));
}

HRESULT CPageScalingPTHandler::CreatePageScalingDocumentOn(PageScalingData*, IXMLDOMElement** feature) {
  OwnedInterface<IXMLDOMElement> option;
  return Logged(u"CPageScalingPTHandler::CreatePageScalingDocumentOn", __LINE__,
                CreateScalingFeature(kFit, feature, option.put()));
}

// Returns the feature through the out parameter and adds to parameterInits the elements that
// SetData must append to the root after it. A caller that dropped them would lose part of the
// setting.
HRESULT CPageScalingPTHandler::CreatePageScalingCustomSquare(
    PageScalingData* data, IXMLDOMElement** feature, std::vector<OwnedInterface<IXMLDOMElement>>& parameterInits) {
  constexpr WCHAR kMethod[] = u"CPageScalingPTHandler::CreatePageScalingCustomSquare";
  if (!data) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedInterface<IXMLDOMElement> option;
  HRESULT result = CreateScalingFeature(kCustomSquareOption, feature, option.put());
  if (SUCCEEDED(result)) {
    // The scale is handed on as decimal text, so an iScaling of 150 becomes "150".
    const std::string digits = std::to_string(data->iScaling);
    result = AddParameterisedProperty(option.get(), u"Scale", u"PageScalingScale",
                                      std::u16string(digits.begin(), digits.end()), parameterInits);
  }
  return Logged(kMethod, __LINE__, result);
}
