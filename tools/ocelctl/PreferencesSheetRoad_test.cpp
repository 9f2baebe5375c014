// The printing preferences as an application opens them (DocumentPropertiesW with a prompt): the
// spooler runs the driver's document sheets through the printer-interface library, the core
// driver's UI, the UI plug-in and the presentation library on the common property sheet. A person
// (the robot) changes the paper size and the media type on the settings tree, applies and closes
// with OK; the devmode that comes back holds the choices, read through the driver's own model. A
// sheet closed with Cancel leaves the caller's devmode as it was. The printer properties show the
// device sheets the same way.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "WindowRobot.h"
#include "common/data/Database.h"
#include "common/devmode/PrivateDmBlock.h"
#include "standin/CommonPropertySheet.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"

namespace {

using usertest::WindowRobot;
using verbtest::RunVerb;

constexpr WCHAR kPrinter[] = u"LX44";
constexpr DWORD kPaperSize = 4114;
constexpr DWORD kMediaType = 4116;

class PreferencesSheetRoadTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44"}).code, kExitOk);
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer, &defaults));
  }
  void TearDown() override {
    standin::ClearPropertySheets();
    if (printer != nullptr) ClosePrinter(printer);
    Database::RemoveAndCloseConnection();
    FreshSystemRootTest::TearDown();
  }

  // The driver's default devmode, without a sheet.
  std::vector<BYTE> Defaults() {
    const LONG size = DocumentPropertiesW(nullptr, printer, kPrinter, nullptr, nullptr, 0);
    EXPECT_GT(size, 0);
    std::vector<BYTE> devmode(size > 0 ? size : 0);
    EXPECT_EQ(DocumentPropertiesW(nullptr, printer, kPrinter, reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr,
                                  DM_OUT_BUFFER),
              IDOK);
    return devmode;
  }

  // The sheets opened on the devmode; the output buffer starts as a copy of it and holds what the
  // sheets gave back.
  std::vector<BYTE> Prompt(std::vector<BYTE>& devmode, LONG* answer) {
    std::vector<BYTE> out = devmode;
    *answer =
        DocumentPropertiesW(nullptr, printer, kPrinter, reinterpret_cast<DEVMODEW*>(out.data()),
                            reinterpret_cast<DEVMODEW*>(devmode.data()), DM_IN_BUFFER | DM_IN_PROMPT | DM_OUT_BUFFER);
    return out;
  }

  // A feature's option in a devmode, as the driver's model imports it.
  DWORD OptionIn(std::vector<BYTE>& devmode, DWORD featureId) {
    auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
    EXPECT_TRUE(IsPrivateDevmodeValid(publicPart));
    if (!IsPrivateDevmodeValid(publicPart)) return 0;
    DevmodeModelBridge model;
    EXPECT_TRUE(model.Build(printer, CZoruConfigController::ModePropertySheets));
    EXPECT_TRUE(model.Load(publicPart, PrivateDmOfDevmode(publicPart), 0));
    return model.Current(featureId);
  }

  // The option id of an option's shown name, as the tool's model names it.
  static DWORD OptionId(DWORD featureId, const std::string& name) {
    PreferencesModel model("LX44");
    EXPECT_EQ(model.Open(), "");
    for (const PreferencesModel::FeatureEntry& feature : model.Features()) {
      if (feature.id != featureId) continue;
      const PreferencesModel::OptionEntry* option = PreferencesModel::FindOption(feature, name);
      return option != nullptr ? option->id : 0;
    }
    return 0;
  }

  // The settings tree of the sheet, its page chosen.
  static standin::TreeViewPage* SettingsTree(standin::CommonPropertySheet& sheet) {
    for (size_t each = 0; each < sheet.Pages().size(); ++each) {
      if (sheet.Pages()[each].tree != nullptr) {
        EXPECT_TRUE(sheet.SelectPage(each));
        return sheet.Pages()[each].tree.get();
      }
    }
    return nullptr;
  }

  // A feature's row picked in the tree and an option picked in its choices.
  static void ChooseOnTree(standin::TreeViewPage& tree, const std::u16string& row, const std::u16string& option) {
    ASSERT_TRUE(WindowRobot::SelectTreeItem(tree.Tree(), row));
    ASSERT_TRUE(WindowRobot::PickItem(tree.Choices(), option));
  }

  HANDLE printer = nullptr;
};

TEST_F(PreferencesSheetRoadTest, ChoicesOnTheTreeAppliedAndOkComeBackInTheDevmode) {
  const DWORD a4 = OptionId(kPaperSize, "A4");
  const DWORD photoGloss = OptionId(kMediaType, "Photo Gloss");
  ASSERT_NE(a4, 0u);
  ASSERT_NE(photoGloss, 0u);
  std::vector<BYTE> defaults = Defaults();
  ASSERT_NE(OptionIn(defaults, kPaperSize), a4);
  ASSERT_NE(OptionIn(defaults, kMediaType), photoGloss);
  bool shown = false;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    shown = true;
    standin::TreeViewPage* tree = SettingsTree(sheet);
    ASSERT_NE(tree, nullptr);
    ChooseOnTree(*tree, u"Paper size: Letter", u"A4");
    ChooseOnTree(*tree, u"Media type: Plain Paper", u"Photo Gloss");
    EXPECT_EQ(tree->Rows()[0], u"Paper size: A4");
    EXPECT_EQ(tree->Rows()[1], u"Media type: Photo Gloss");
    EXPECT_TRUE(sheet.Apply());
    ASSERT_FALSE(sheet.ReportedResults().empty());
    EXPECT_EQ(sheet.ReportedResults().back(), CPSUI_OK);
    EXPECT_EQ(sheet.Close(true), CPSUI_OK);
  });
  LONG answer = 0;
  std::vector<BYTE> chosen = Prompt(defaults, &answer);
  EXPECT_TRUE(shown);
  ASSERT_EQ(answer, IDOK);
  EXPECT_EQ(OptionIn(chosen, kPaperSize), a4);
  EXPECT_EQ(OptionIn(chosen, kMediaType), photoGloss);
  EXPECT_EQ(reinterpret_cast<DEVMODEW*>(chosen.data())->dmPaperSize, 9);  // the platform's A4
}

TEST_F(PreferencesSheetRoadTest, ACancelledSheetLeavesTheDevmodeAsItWas) {
  std::vector<BYTE> defaults = Defaults();
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    standin::TreeViewPage* tree = SettingsTree(sheet);
    ASSERT_NE(tree, nullptr);
    ChooseOnTree(*tree, u"Paper size: Letter", u"A4");
    EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
  });
  LONG answer = 0;
  const std::vector<BYTE> out = Prompt(defaults, &answer);
  EXPECT_EQ(answer, IDCANCEL);
  EXPECT_EQ(out, defaults);
}

TEST_F(PreferencesSheetRoadTest, PrinterPropertiesShowTheDeviceSheets) {
  std::vector<WORD> templates;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    for (const standin::CommonPropertySheet::Page& page : sheet.Pages()) {
      if (page.tree != nullptr || page.record.size() < sizeof(PROPSHEETPAGEW)) continue;
      const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(page.record.data());
      templates.push_back(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(record->pszTemplate)));
    }
    EXPECT_EQ(sheet.Close(true), CPSUI_OK);
  });
  EXPECT_TRUE(PrinterProperties(nullptr, printer));
  EXPECT_EQ(templates, std::vector<WORD>{120});
  EXPECT_FALSE(PrinterProperties(nullptr, reinterpret_cast<HANDLE>(0x77)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
