/*
 * Checks which object the factory makes for a class id and what it does when memory runs out. The
 * first test reads the class ids from the sample database, pins that set, adds a few ids from
 * outside it, and has the factory make a feature for each one. The dynamic type, the generic flag
 * and the not yet initialised ClassID are then compared with a hand-kept table. The second test
 * arms an allocation fault around one creation at a time, so the fault has to be disarmed before
 * anything else runs. The tests own the objects they receive and free them.
 */
#include "uiplugin/factory/CZoruFeatureFactory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "standin/Faults.h"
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
#include "uiplugin/pagelayout/CPageBoderlessFeature.h"
#include "uiplugin/pagelayout/CHoldForAttendedMode.h"
#include "uiplugin/pagelayout/CMarginLayoutFeature.h"
#include "uiplugin/pagelayout/CPageResizeFeature.h"
#include "uiplugin/pagelayout/CZoruCurrLoadedRollInfo.h"
#include "uiplugin/pagelayout/CZoruCutter.h"
#include "uiplugin/pagelayout/CZoruDeliveryOptions.h"
#include "uiplugin/pagelayout/CZoruPageOrder.h"
#include "uiplugin/pagelayout/CZoruBorderless.h"
#include "uiplugin/pagelayout/CZoruPDODimension.h"
#include "uiplugin/pagelayout/CZoruPaperDimension.h"
#include "uiplugin/pagelayout/CZoruPrintingOrientationFeature.h"
#include "uiplugin/pagelayout/CZoruRotation.h"
#include "uiplugin/parameters/CPTPCParameter.h"
#include "uiplugin/parameters/CZoruAccountFeature.h"
#include "uiplugin/preview/CZoruEPSPrintPreview.h"
#include "uiplugin/preview/CZoruPrintPreview.h"
#include "uiplugin/printerkeys/CRegistryKeysCreationOnInstallation.h"
#include "uiplugin/quality/CPrintQualityLevelFeature.h"
#include "uiplugin/quicksets/CZoruQuickSetFeature.h"
#include "uiplugin/quality/CZoruPrintQualityFeature.h"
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

// Every class id of the sample model's capability table.
std::set<DWORD> SampleClassIds() {
  // This helper returns a value, so it cannot use the ASSERT macros, which return from a void
  // function. After a failed open or prepare it runs on: SQLite accepts a null statement in step
  // and finalize, the set stays empty, and the comparison with the expected ids fails as well.
  std::set<DWORD> ids;
  sqlite3* db = nullptr;
  // Opened read-only, so the shared sample data stays unchanged and a missing file is an error
  // instead of a new, empty database.
  EXPECT_EQ(sqlite3_open_v2(OCEL_PRODUCT_ZDF, &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT DISTINCT ClassID FROM CAP_FEATURES_INFO", -1, &statement, nullptr),
            SQLITE_OK);
  while (sqlite3_step(statement) == SQLITE_ROW) ids.insert(static_cast<DWORD>(sqlite3_column_int(statement, 0)));
  // The statement goes before the connection: sqlite3_close refuses to close while a statement is
  // still unfinalized.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return ids;
}

// The table and the sample overlap but are not equal. 4121, 4122 and 4314 are in the sample
// without a row here, so the base feature is expected for them; 4114 has a row but is not in the
// sample. When a class of its own is added to the factory for an id, its row belongs here too,
// otherwise the type and flag checks fail for that id.
TEST(FeatureFactoryTest, EverySampleClassIdGetsItsClassOrTheDataDrivenFeature) {
  // The classes built so far; every other class id of the sample data is served by the base.
  const std::map<DWORD, std::type_index> built = {
      {4114, typeid(CZoruPaperSizeFeature)},
      {4117, typeid(CPaperSourceFeature)},
      {4118, typeid(CZoruOrientationFeature)},
      {4233, typeid(CPaperSizeWithCustomFeature)},
      {4234, typeid(CDriverCustomPaperFeature)},
      {4235, typeid(CCopiesFeature)},
      {4236, typeid(CCollateFeature)},
      // Media.
      {4116, typeid(CMediaTypeFeature)},
      {4123, typeid(CResolutionFeature)},
      // Page layout.
      {4119, typeid(CZoruBorderless)},
      {4120, typeid(CPageResizeFeature)},
      {4226, typeid(CZoruPageOrder)},
      {4254, typeid(CZoruCutter)},
      {4258, typeid(CMarginLayoutFeature)},
      {4259, typeid(CPageBoderlessFeature)},
      {4261, typeid(CZoruPaperDimension)},
      {4264, typeid(CZoruDeliveryOptions)},
      {4269, typeid(CZoruCurrLoadedRollInfo)},
      {4270, typeid(CZoruPrintingOrientationFeature)},
      {4275, typeid(CZoruPDODimension)},
      {4278, typeid(CHoldForAttendedMode)},
      {4284, typeid(CZoruRotation)},
      {4115, typeid(CZoruPrintQualityFeature)},
      {4283, typeid(CPrintQualityLevelFeature)},
      {4124, typeid(CZoruPrintPreview)},
      {4128, typeid(CZoruEPSPrintPreview)},
      {4131, typeid(CZoruConceptPreview)},
      {4136, typeid(CZoruColorOptionsFeature)},
      {4138, typeid(CZoruPageColorManagement)},
      {4166, typeid(CICDZoruAdvancedColorSettingsFeature)},
      {4260, typeid(CZoruAdvancedGrayscaleFeature)},
      {4274, typeid(CBPEFeature)},
      {4286, typeid(CPTPCParameter)},
      {4288, typeid(CZoruAccountFeature)},
      {4276, typeid(CZoruQuickSetFeature)},
      {4277, typeid(CZoruAutoRotateFeature)},
      {4280, typeid(CRegistryKeysCreationOnInstallation)},
      // Job storage and stamp, the model check and the font substitution.
      {4285, typeid(CJobStorageFeature)},
      {4287, typeid(CStampFeature)},
      {4185, typeid(CUpdateNowFeature)},
      {4279, typeid(CZoruFontSubstitution)},
      // Services, about page, application flags, bubbles, pop-up, logo, refresh and alerts.
      {4129, typeid(CGenericBubbleMessage)},
      {4133, typeid(CZoruQxLogo)},
      {4135, typeid(CICDZoruServicesTab)},
      {4231, typeid(CZoruAboutTab)},
      {4237, typeid(CZoruAppFlagsFeature)},
      {4271, typeid(CFeatureUnavailablePopup)},
      {4272, typeid(CBubbleHelpFeature)},
      {4281, typeid(CAlertsTriangles)},
      {4282, typeid(CRefreshButton)},
  };
  const std::set<DWORD> sample = SampleClassIds();
  // The ids are pinned apart from the table, so a change in the sample data shows up here by
  // itself. Without this check an id that vanished from the data would simply no longer be asked
  // for.
  const std::set<DWORD> expectedSample = {4115, 4116, 4117, 4118, 4119, 4120, 4121, 4122, 4123, 4124, 4128, 4129, 4131,
                                          4133, 4135, 4136, 4138, 4166, 4185, 4226, 4231, 4233, 4234, 4235, 4236, 4237,
                                          4254, 4258, 4259, 4260, 4261, 4264, 4269, 4270, 4271, 4272, 4274, 4275, 4276,
                                          4277, 4278, 4279, 4280, 4281, 4282, 4283, 4284, 4285, 4286, 4287, 4288, 4314};
  EXPECT_EQ(sample, expectedSample);
  // The outside ids cover both answers: 4114 has its own class although the sample does not use
  // it, while 4273, 9999 and 0 have no row and must get the base feature.
  std::set<DWORD> asked = sample;
  for (DWORD outside : {4114u, 4273u, 9999u, 0u}) asked.insert(outside);
  CZoruFeatureFactory factory;
  for (DWORD classId : asked) {
    // Starts at a value that is neither 0 nor 1, so a factory that leaves the flag unwritten fails
    // the check below for both kinds of id.
    int generic = 7;
    std::unique_ptr<IZoruFeature> feature(factory.CreateFeature(classId, &generic));
    // Fatal, because the checks that follow dereference the object.
    ASSERT_NE(feature, nullptr) << classId;
    const auto own = built.find(classId);
    const std::type_index expected = own != built.end() ? own->second : std::type_index(typeid(CZoruFeature));
    // typeid gives the dynamic type only for a polymorphic object, not for a pointer to it, hence
    // the reference. The comparison is exact: a class derived from the expected one does not pass.
    const IZoruFeature& made = *feature;
    EXPECT_EQ(std::type_index(typeid(made)), expected) << classId;
    EXPECT_EQ(generic, own != built.end() ? 0 : 1) << classId;
    // The cast is unchecked and holds only while every class the factory makes derives from
    // CZoruFeature; a new class that implements IZoruFeature directly would make it undefined.
    EXPECT_EQ(static_cast<CZoruFeature*>(feature.get())->ClassID(), 0) << classId;  // until FeatureInit
  }
  // The flag is optional.
  EXPECT_NE(std::unique_ptr<IZoruFeature>(factory.CreateFeature(4117, nullptr)), nullptr);
}

// A feature that cannot be made for want of memory is never answered with none, which the model
// takes for a feature to leave out: the exception runs on to the entry that fails the call.
TEST(CZoruFeatureFactoryTest, AFeatureMadeShortOfMemoryThrows) {
  // One id with its own class and one that falls to the base feature, so both ways of making an
  // object are tried.
  CZoruFeatureFactory factory;
  for (DWORD classId : {4117u, 9999u}) {
    standin::ArmFault(standin::FaultKind::kAllocation, 1);
    IZoruFeature* feature = nullptr;
    EXPECT_THROW(feature = factory.CreateFeature(classId, nullptr), std::bad_alloc) << classId;
    // Disarmed straight after the call, so that the fault cannot hit allocations of the test
    // framework or of the next round.
    standin::DisarmFault();
    // After the expected exception the assignment has not happened and the pointer is still null,
    // which delete ignores. It frees something only when the creation wrongly succeeded.
    delete feature;
  }
}

}  // namespace
