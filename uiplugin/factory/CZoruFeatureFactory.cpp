/*
 * Turns a class id into a new feature object for the model. A constant table pairs ids with
 * builder functions, and CreateFeature looks the id up by binary search, calls the builder it
 * finds, or falls back to the generic CZoruFeature and tells the caller so. To add a class,
 * include its header and insert a row at its place in the ascending order; the build stops if the
 * order is broken. There is no state that changes at run time, so calls do not affect one another.
 */
#include "uiplugin/factory/CZoruFeatureFactory.h"

#include <algorithm>
#include <iterator>

#include "uiplugin/autorotate/CZoruAutoRotateFeature.h"
#include "uiplugin/colour/CBPEFeature.h"
#include "uiplugin/colour/CZoruColorOptionsFeature.h"
#include "uiplugin/colour/CZoruPageColorManagement.h"
#include "uiplugin/colouradjust/CICDZoruAdvancedColorSettingsFeature.h"
#include "uiplugin/colouradjust/CZoruAdvancedGrayscaleFeature.h"
#include "uiplugin/conceptpreview/CZoruConceptPreview.h"
#include "uiplugin/features/CCollateFeature.h"
#include "uiplugin/features/CCopiesFeature.h"
#include "uiplugin/features/CPaperSourceFeature.h"
#include "uiplugin/features/CZoruFeature.h"
#include "uiplugin/features/CZoruOrientationFeature.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/fonts/CZoruFontSubstitution.h"
#include "uiplugin/forms/CDriverCustomPaperFeature.h"
#include "uiplugin/forms/CPaperSizeWithCustomFeature.h"
#include "uiplugin/jobstorage/CJobStorageFeature.h"
#include "uiplugin/jobstorage/CStampFeature.h"
#include "uiplugin/media/CMediaTypeFeature.h"
#include "uiplugin/media/CResolutionFeature.h"
#include "uiplugin/modelchange/CUpdateNowFeature.h"
#include "uiplugin/pagelayout/CHoldForAttendedMode.h"
#include "uiplugin/pagelayout/CMarginLayoutFeature.h"
#include "uiplugin/pagelayout/CPageBoderlessFeature.h"
#include "uiplugin/pagelayout/CPageResizeFeature.h"
#include "uiplugin/pagelayout/CZoruBorderless.h"
#include "uiplugin/pagelayout/CZoruCurrLoadedRollInfo.h"
#include "uiplugin/pagelayout/CZoruCutter.h"
#include "uiplugin/pagelayout/CZoruDeliveryOptions.h"
#include "uiplugin/pagelayout/CZoruPDODimension.h"
#include "uiplugin/pagelayout/CZoruPageOrder.h"
#include "uiplugin/pagelayout/CZoruPaperDimension.h"
#include "uiplugin/pagelayout/CZoruPrintingOrientationFeature.h"
#include "uiplugin/pagelayout/CZoruRotation.h"
#include "uiplugin/parameters/CPTPCParameter.h"
#include "uiplugin/parameters/CZoruAccountFeature.h"
#include "uiplugin/preview/CZoruEPSPrintPreview.h"
#include "uiplugin/preview/CZoruPrintPreview.h"
#include "uiplugin/printerkeys/CRegistryKeysCreationOnInstallation.h"
#include "uiplugin/quality/CPrintQualityLevelFeature.h"
#include "uiplugin/quality/CZoruPrintQualityFeature.h"
#include "uiplugin/quicksets/CZoruQuickSetFeature.h"
#include "uiplugin/services/CAlertsTriangles.h"
#include "uiplugin/services/CBubbleHelpFeature.h"
#include "uiplugin/services/CFeatureUnavailablePopup.h"
#include "uiplugin/services/CGenericBubbleMessage.h"
#include "uiplugin/services/CICDZoruServicesTab.h"
#include "uiplugin/services/CRefreshButton.h"
#include "uiplugin/services/CZoruAboutTab.h"
#include "uiplugin/services/CZoruAppFlagsFeature.h"
#include "uiplugin/services/CZoruQxLogo.h"

namespace {

// Out of memory runs on to the entry: a model built without the feature would pass for the
// printer's own.
template <typename Feature>
IZoruFeature* Make() {
  // Plain new throws when memory runs out, so a builder does not return null. The feature class
  // needs a default constructor and must convert to IZoruFeature. Nothing here keeps the pointer,
  // so the object belongs to the caller.
  return new Feature();
}

// One table row. Because each instance of Make has the same signature, a plain function pointer is
// enough to build any of the classes, and the whole table can be a compile-time constant.
struct FeatureClass {
  DWORD classId;
  IZoruFeature* (*make)();
};

// The classes built so far, by class id (ascending); every other class id is served by the
// data-driven base feature.
constexpr FeatureClass kFeatureClasses[] = {
    {4114, &Make<CZoruPaperSizeFeature>},  // paper size
    {4115, &Make<CZoruPrintQualityFeature>},
    {4116, &Make<CMediaTypeFeature>},    // media type
    {4117, &Make<CPaperSourceFeature>},  // paper source
    {4118, &Make<CZoruOrientationFeature>},
    {4119, &Make<CZoruBorderless>},
    {4120, &Make<CPageResizeFeature>},
    {4123, &Make<CResolutionFeature>},  // printing resolution
    {4124, &Make<CZoruPrintPreview>},
    {4128, &Make<CZoruEPSPrintPreview>},
    {4129, &Make<CGenericBubbleMessage>},
    {4131, &Make<CZoruConceptPreview>},
    {4133, &Make<CZoruQxLogo>},
    {4135, &Make<CICDZoruServicesTab>},
    {4136, &Make<CZoruColorOptionsFeature>},
    {4138, &Make<CZoruPageColorManagement>},
    {4166, &Make<CICDZoruAdvancedColorSettingsFeature>},
    {4185, &Make<CUpdateNowFeature>},
    {4226, &Make<CZoruPageOrder>},
    {4231, &Make<CZoruAboutTab>},
    {4233, &Make<CPaperSizeWithCustomFeature>},
    {4234, &Make<CDriverCustomPaperFeature>},  // custom paper editor
    {4235, &Make<CCopiesFeature>},
    {4236, &Make<CCollateFeature>},
    {4237, &Make<CZoruAppFlagsFeature>},
    {4254, &Make<CZoruCutter>},
    {4258, &Make<CMarginLayoutFeature>},
    {4259, &Make<CPageBoderlessFeature>},
    {4260, &Make<CZoruAdvancedGrayscaleFeature>},
    {4261, &Make<CZoruPaperDimension>},
    {4264, &Make<CZoruDeliveryOptions>},
    {4269, &Make<CZoruCurrLoadedRollInfo>},
    {4270, &Make<CZoruPrintingOrientationFeature>},
    {4271, &Make<CFeatureUnavailablePopup>},
    {4272, &Make<CBubbleHelpFeature>},
    {4274, &Make<CBPEFeature>},
    {4275, &Make<CZoruPDODimension>},
    {4276, &Make<CZoruQuickSetFeature>},
    {4277, &Make<CZoruAutoRotateFeature>},
    {4278, &Make<CHoldForAttendedMode>},
    {4279, &Make<CZoruFontSubstitution>},
    {4280, &Make<CRegistryKeysCreationOnInstallation>},
    {4281, &Make<CAlertsTriangles>},
    {4282, &Make<CRefreshButton>},
    {4283, &Make<CPrintQualityLevelFeature>},
    {4284, &Make<CZoruRotation>},
    {4285, &Make<CJobStorageFeature>},
    {4286, &Make<CPTPCParameter>},
    {4287, &Make<CStampFeature>},
    {4288, &Make<CZoruAccountFeature>},
};

// The binary search in CreateFeature relies on this order; with a row out of place, an id could be
// missed and silently served by the generic feature. Two rows with the same id would pass this
// check, and the lookup would then take the first of them.
static_assert(std::is_sorted(std::begin(kFeatureClasses), std::end(kFeatureClasses),
                             [](const FeatureClass& a, const FeatureClass& b) { return a.classId < b.classId; }));

}  // namespace

// Returns a new object for any id, known or not. The generic flag is optional and tells the caller
// whether the base feature was used, 1 for yes and 0 for a class of its own.
IZoruFeature* CZoruFeatureFactory::CreateFeature(DWORD classId, int* generic) {
  // Cleared before anything is built, so the caller's flag is defined even if a constructor
  // throws.
  if (generic != nullptr) *generic = 0;
  // Finds the first row whose id is not below the one asked for, which need not be a match: 4121
  // has no row and lands on 4123, and an id above 4288 lands on the end.
  const auto* row = std::lower_bound(std::begin(kFeatureClasses), std::end(kFeatureClasses), classId,
                                     [](const FeatureClass& entry, DWORD id) { return entry.classId < id; });
  // The end has to be ruled out before the row is read. The comparison of ids then sorts out the
  // near misses, such as 4121 landing on 4123.
  if (row != std::end(kFeatureClasses) && row->classId == classId) return row->make();
  // The base feature is built without being given the class id, so from here on only the flag
  // shows that the id had no row.
  IZoruFeature* feature = new CZoruFeature();
  if (generic != nullptr) *generic = 1;
  return feature;
}
