// Whole property-sheet sessions: the core driver's UI opens the printing preferences and the
// printer properties of the installed plug-in on a sheet without a screen; the tests' presentation
// library shows the pages and makes the calls a person's actions make.
#include <gtest/gtest.h>
#include <windows.h>
#include <winuser.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ControllerTestSupport.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CRegistry.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/settings/CZoruSettingsManager.h"
#include "standin/UnidrvPropertySheets.h"
#include "standin/UnidrvUI.h"
#include "uiplugin/controller/cZoruRegFeatureDataAccess.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

class PropertySheetSessionTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    InstallTestPresentation();
    Presentation() = TestPresentationState();
    driver = standin::UnidrvUI::Open(u"LX44");
    ASSERT_NE(driver, nullptr);
    ASSERT_EQ(driver->Plugins().size(), 1u);
  }
  void TearDown() override {
    driver.reset();
    SamplePrinterTest::TearDown();
  }
  // The model of the plug-in the core driver loaded.
  IZoruSnapShot* PluginSnapshot() {
    auto* plugin = static_cast<CTarnuUnidrvPlugin*>(driver->Plugins()[0].ui);
    return plugin->Controller() != nullptr ? plugin->Controller()->GetSnapShot() : nullptr;
  }
  static bool Refreshed(DWORD featureId) {
    const std::vector<DWORD>& refreshed = Presentation().refreshed;
    return std::find(refreshed.begin(), refreshed.end(), featureId) != refreshed.end();
  }

  // The devmode after Apply: the media type in the block's settings and in the public field, and
  // the block's mirror of the public fields as applied, the colour-matching pair included.
  void ExpectAppliedDevmode(std::vector<BYTE>& devmode, IZoruSnapShot* snapshot) {
    auto* applied = reinterpret_cast<DEVMODEW*>(devmode.data());
    _TPrivateDm* block = nullptr;
    ASSERT_TRUE(FindPrivateDevmode(applied, &block));
    EXPECT_TRUE(IsPrivateDevmodeValid(applied));
    CZoruSettingsManager manager;
    DWORD media = 0;
    ASSERT_TRUE(manager.Init(printer) && manager.ImportFromDevmode(block, 0));
    ASSERT_TRUE(manager.GetDword(TARNU_FEATURE_MEDIATYPE - 4103, &media));
    EXPECT_EQ(media, Current(snapshot, TARNU_FEATURE_MEDIATYPE));
    LONG index = 0;
    ASSERT_EQ(snapshot->GetReportedIndexFromOptionId(TARNU_FEATURE_MEDIATYPE, media, &index), 0u);
    EXPECT_EQ(static_cast<LONG>(applied->dmMediaType), index);
    EXPECT_NE(applied->dmFields & DM_MEDIATYPE, 0u);
    EXPECT_EQ(static_cast<LONG>(block->dwPublicMediaType), index);
    EXPECT_EQ(block->lPublicPaperSize, applied->dmPaperSize);
    EXPECT_EQ(block->lPublicCopies, applied->dmCopies);
    EXPECT_EQ(block->dwPublicICMIntent, applied->dmICMIntent);
    EXPECT_EQ(block->dwPublicICMMethod, applied->dmICMMethod);
    EXPECT_EQ(block->dwFlags & PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT, 0u);
  }

  std::unique_ptr<standin::UnidrvUI> driver;
};

TEST_F(PropertySheetSessionTest, PrintingPreferencesChangeApplyCloseAndOpenAgain) {
  DWORD firstMedia = 0;
  for (int session = 1; session <= 2; ++session) {
    SCOPED_TRACE(session);
    Presentation().frames.clear();
    Presentation().refreshed.clear();
    auto sheets = driver->DocumentPropertySheets();
    ASSERT_NE(sheets, nullptr);
    standin::CommonPropertySheet& sheet = sheets->Sheet();

    // INIT: the five pages of the document sheets and the tree view, the start page first.
    ASSERT_EQ(Presentation().frames.size(), 2u);
    const TestPresentationFrame& pages = Presentation().frames[0];
    EXPECT_EQ(pages.container, u"DocPropSheet");
    EXPECT_EQ(pages.frameKind, 1u);
    EXPECT_EQ(pages.mode, 1u);
    EXPECT_EQ(pages.windows, (std::vector<LONG>{101, 102, 103, 104, 163}));
    EXPECT_EQ(pages.startWindow, 101u);
    EXPECT_EQ(Presentation().frames[1].container, u"CPSUITreeView");
    EXPECT_EQ(Presentation().frames[1].frameKind, 7u);
    ASSERT_EQ(sheet.Pages().size(), 6u);
    EXPECT_EQ(sheet.Pages()[5].window, nullptr);  // the tree view
    EXPECT_EQ(sheet.StartPage(), 0u);
    EXPECT_FALSE(sheet.HasChanges());

    IZoruSnapShot* snapshot = PluginSnapshot();
    ASSERT_NE(snapshot, nullptr);
    if (session == 1) {
      firstMedia = Current(snapshot, TARNU_FEATURE_MEDIATYPE);
      ASSERT_NE(firstMedia, 8u);
      // A changed control: clear film hides maximum detail; the sheet learns of the pending change.
      sheet.SendToPage(0, WM_COMMAND, TARNU_FEATURE_MEDIATYPE, 8);
      EXPECT_EQ(Current(snapshot, TARNU_FEATURE_MEDIATYPE), 8u);
      DWORD state = 0;
      ASSERT_EQ(snapshot->GetOptionStateFromOptionID(TARNU_FEATURE_PRINTQUALITY, 5, &state), 0u);
      EXPECT_EQ(state, 3u);
      EXPECT_TRUE(Refreshed(TARNU_FEATURE_MEDIATYPE));
      EXPECT_TRUE(Refreshed(TARNU_FEATURE_PRINTQUALITY));
    } else {
      // The first session's Apply went into the devmode the sheet opens with now.
      EXPECT_EQ(Current(snapshot, TARNU_FEATURE_MEDIATYPE), 8u);
      sheet.SendToPage(0, WM_COMMAND, TARNU_FEATURE_MEDIATYPE, firstMedia);
      EXPECT_EQ(Current(snapshot, TARNU_FEATURE_MEDIATYPE), firstMedia);
    }
    EXPECT_EQ(Current(snapshot, TARNU_FEATURE_PENDING_CHANGES), 2u);
    EXPECT_TRUE(sheet.HasChanges());

    // Apply: the selections become the applied ones, nothing is pending.
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(Current(snapshot, TARNU_FEATURE_PENDING_CHANGES), 1u);
    ExpectAppliedDevmode(sheets->WorkingDevmode(), snapshot);
    EXPECT_FALSE(sheet.HasChanges());
    sheet.SendToPage(2, WM_COMMAND, TARNU_FEATURE_ORIENTATION, 2);
    EXPECT_TRUE(sheet.HasChanges());
    sheet.SendToPage(2, WM_COMMAND, TARNU_FEATURE_ORIENTATION, 1);
    EXPECT_FALSE(sheet.HasChanges());

    // DESTROY: the session's snapshot and presentation objects go.
    EXPECT_EQ(sheet.Close(true), CPSUI_OK);
    EXPECT_EQ(PluginSnapshot(), nullptr);
    EXPECT_EQ(Presentation().liveObjects, 0);
  }
  EXPECT_EQ(Presentation().createdObjects, 4);
}

TEST_F(PropertySheetSessionTest, AConflictInTheSheetIsListedAndUndone) {
  Presentation().conflictAnswer = 2;
  auto sheets = driver->DocumentPropertySheets();
  ASSERT_NE(sheets, nullptr);
  standin::CommonPropertySheet& sheet = sheets->Sheet();
  IZoruSnapShot* snapshot = PluginSnapshot();
  const DWORD paper = Current(snapshot, TARNU_FEATURE_PAPERSIZE);
  sheet.SendToPage(0, WM_COMMAND, 4314, 2);                     // a 17-inch roll
  sheet.SendToPage(0, WM_COMMAND, TARNU_FEATURE_PAPERSIZE, 6);  // ANSI D is wider
  ASSERT_EQ(Presentation().frames.size(), 3u);
  const TestPresentationFrame& dialog = Presentation().frames[2];
  EXPECT_EQ(dialog.container, u"Feature unavailable");
  EXPECT_EQ(dialog.conflictLines, (std::vector<std::u16string>{u"Paper size : ANSI D", u" : 17 in"}));
  EXPECT_EQ(Current(snapshot, TARNU_FEATURE_PAPERSIZE), paper);
  EXPECT_EQ(Current(snapshot, 4314), 2u);
  EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
}

TEST_F(PropertySheetSessionTest, PrinterPropertiesShowTheDeviceTreeViewFirst) {
  auto sheets = driver->DevicePropertySheets();
  ASSERT_NE(sheets, nullptr);
  ASSERT_EQ(Presentation().frames.size(), 2u);
  EXPECT_EQ(Presentation().frames[0].container, u"CPSUIDevTreeView");
  EXPECT_EQ(Presentation().frames[0].windows, (std::vector<LONG>{121}));
  EXPECT_EQ(Presentation().frames[1].container, u"DevicePropSheet");
  EXPECT_EQ(Presentation().frames[1].frameKind, 1u);
  CPrinterService service(printer);
  ASSERT_TRUE(service.Initialize());
  const std::vector<LONG> windows =
      service.BIsKnownDriverFamily() ? std::vector<LONG>{120} : std::vector<LONG>{120, 123};
  EXPECT_EQ(Presentation().frames[1].windows, windows);
  EXPECT_EQ(sheets->Sheet().Close(true), CPSUI_OK);
  EXPECT_EQ(Presentation().liveObjects, 0);
}

// Whether the printer properties stored the person's device selections: a store under any
// printer's key of the user.
bool DeviceSelectionsStored() {
  RegistryKey root;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, CRegistry::UserRoot, 0, KEY_READ, root.put()) != ERROR_SUCCESS) return false;
  for (DWORD index = 0;; ++index) {
    WCHAR name[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (RegEnumKeyExW(root.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    const std::u16string store = std::u16string(name) + u"\\" + cZoruRegFeatureDataAccess::DataStoreKey;
    RegistryKey key;
    if (RegOpenKeyExW(root.get(), store.c_str(), 0, KEY_QUERY_VALUE, key.put()) == ERROR_SUCCESS) return true;
  }
}

// The printer properties closed with Cancel store none of the selections made on them; opened
// again on the same plug-in and closed with OK, they are stored (the second opening had left the
// worker with the first one's freed printer service).
TEST_F(PropertySheetSessionTest, PrinterPropertiesStoreTheirSelectionsOnlyWithOk) {
  for (const bool ok : {false, true}) {
    auto sheets = driver->DevicePropertySheets();
    ASSERT_NE(sheets, nullptr);
    EXPECT_EQ(sheets->Sheet().Close(ok), ok ? CPSUI_OK : CPSUI_CANCEL);
    EXPECT_EQ(DeviceSelectionsStored(), ok) << ok;
  }
}

}  // namespace
