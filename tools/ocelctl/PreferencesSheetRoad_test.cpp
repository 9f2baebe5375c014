// The printing preferences as an application opens them (DocumentPropertiesW with a prompt): the
// spooler runs the driver's document sheets through the printer-interface library, the core
// driver's UI, the UI plug-in and the presentation library on the common property sheet. A person
// (the robot) changes the paper size and the media type on the settings tree, applies and closes
// with OK; the devmode that comes back holds the choices, read through the driver's own model. On
// the paper page the person finds borderless printing closed to plain paper, picks a medium and
// undoes it in its pop-up, picks it again and keeps it, ticks borderless printing and answers its
// notice, and picks a quality; the devmode holds them, and a job printed with it starts with the
// header "ocelctl print" gives for the same settings. A sheet closed with Cancel leaves the caller's devmode
// as it was. The printer properties show the device sheets the same way.
#include <gtest/gtest.h>
#include <windows.h>
#include <winspool.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FailEachCall.h"
#include "FreshSystemRootTest.h"
#include "JobStreamReadBack.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "common/data/Database.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/featureids/FeatureIds.h"
#include "products/driver/DriverPackage.h"
#include "standin/CommonPropertySheet.h"
#include "standin/Faults.h"
#include "standin/ModalDialogs.h"
#include "standin/Paths.h"
#include "standin/PrintDocument.h"
#include "standin/PrintDocumentPages.h"
#include "standin/RenderHost.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"

namespace {

using usertest::WindowRobot;
using verbtest::Outcome;
using verbtest::RunVerb;

constexpr WCHAR kPrinter[] = u"LX44";
constexpr DWORD kPaperSize = 4114;
constexpr DWORD kMediaType = 4116;
constexpr DWORD kPrintQuality = 4115;
constexpr DWORD kBorderless = 4119;
// The paper page's template and its controls; the pop-up's template and its OK button.
constexpr WORD kPaperPage = 101;
constexpr int kMediaTypeBox = 1459;
constexpr int kPrintQualityBox = 1014;
constexpr int kBorderlessBox = 1010;
constexpr WORD kLayoutPage = 103;
constexpr int kCopiesBox = 1045;
constexpr WORD kMediaPopup = 216;
constexpr int kPopupOk = 1628;
constexpr int kPopupUndo = 1634;
// The colour page with its colour list and the greyscale adjustments' switch; the colour balance
// pop-up with the lightness, the midtone level, the midtone pad's disc (a radius of 50 pixels
// around its centre) and OK.
constexpr WORD kColorPage = 102;
constexpr int kColorBox = 1686;
constexpr int kAdvancedAdjustmentsBox = 1397;
constexpr WORD kBalancePopup = 188;
constexpr int kGrayLightnessBox = 1535;
constexpr int kMidtoneLevelBox = 1537;
constexpr int kMidtoneDisc = 1712;
constexpr int kPadRadius = 50;
constexpr int kBalanceOk = 1514;
constexpr int kBalanceCancel = 1515;
// The controls the colour balance pop-up shows in each colour mode: in colour the lightness and
// the balances, in black and white the lightness alone, in greyscale the greyscale part; OK and
// Cancel in each.
const std::set<int> kColourAdjustments = {1492, 1498, 1505, 1497, 1506, 1495, 1507, 1496, 1508, 1514, 1515};
const std::set<int> kLightnessAlone = {1492, 1498, 1505, 1514, 1515};
const std::set<int> kGreyscaleAdjustments = {1707, 1518, 1549, 1494, 1550, 1510, 1511, 1512, 1709, 1723, 1710,
                                             1711, 1713, 1712, 1714, 1715, 1717, 1716, 1718, 1719, 1543, 1536,
                                             1544, 1537, 1545, 1538, 1491, 1535, 1519, 1088, 1514, 1515};
// The size texts of the paper (paper page) and of the printed page (layout page).
constexpr int kPaperDimensionsText = 1781;
constexpr int kTargetDimensionsText = 1749;

// The job-language header of a printed stream, from the job's start to the language entry, with
// what differs between two runs (the job's time stamp and id) masked.
std::string JobHeader(const std::string& printed) {
  const std::string stream = streamread::WithJobIdentityMasked(printed);
  const size_t start = stream.find("@PJL JOB");
  const size_t end = stream.find("@PJL ENTER LANGUAGE");
  if (start == std::string::npos || end == std::string::npos || end < start) return "";
  return stream.substr(start, end - start);
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The controls of a dialog a person sees.
std::set<int> ShownControls(HWND dialog) {
  std::set<int> shown;
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) shown.insert(GetDlgCtrlID(child));
  }
  return shown;
}

// The text a combo box shows: its selected item's.
std::u16string Shown(HWND combo) {
  const LRESULT selected = SendMessageW(combo, CB_GETCURSEL, 0, 0);
  if (selected < 0) return u"";
  std::u16string text(static_cast<size_t>(SendMessageW(combo, CB_GETLBTEXTLEN, selected, 0)) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text.data()));
  return text.substr(0, text.find(u'\0'));
}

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

  // The page made from a template, chosen; its window.
  static HWND ChoosePage(standin::CommonPropertySheet& sheet, WORD templateId) {
    for (size_t each = 0; each < sheet.Pages().size(); ++each) {
      const standin::CommonPropertySheet::Page& page = sheet.Pages()[each];
      if (page.tree != nullptr || page.record.size() < sizeof(PROPSHEETPAGEW)) continue;
      const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(page.record.data());
      if (static_cast<WORD>(reinterpret_cast<ULONG_PTR>(record->pszTemplate)) != templateId) continue;
      EXPECT_TRUE(sheet.SelectPage(each));
      return sheet.Pages()[each].window;
    }
    return nullptr;
  }

  // The devmode of the driver's model with the choices made.
  static std::vector<BYTE> JobDevmode(const std::vector<std::pair<DWORD, std::string>>& choices) {
    std::vector<BYTE> devmode;
    std::vector<std::string> notKept;
    EXPECT_EQ(OptionsVerb::JobDevmode("LX44", choices, devmode, notKept), "");
    EXPECT_TRUE(notKept.empty());
    return devmode;
  }

  // A one-page job, the text form.
  std::string JobFile() {
    const std::string job = Root() + "/hello.txt";
    std::ofstream(job, std::ios::binary) << "page 612 792\ntext 72 72 12 #000000 \"Hello\"\n";
    return job;
  }

  // The header of the job printed with the devmode, as an application prints with it.
  std::string HeaderPrintedWith(const std::vector<BYTE>& devmode) {
    std::string error;
    const std::unique_ptr<standin::RenderHost> host = standin::RenderHost::Open(kPrinter, error);
    EXPECT_NE(host, nullptr) << error;
    const std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::Open(JobFile(), error, {});
    EXPECT_NE(document, nullptr) << error;
    if (host == nullptr || document == nullptr) return "";
    standin::PrintDocumentPages pages(*document);
    standin::RenderJobOptions options;
    options.documentName = u"hello.txt";
    const std::string output = Root() + "/devmode.prn";
    options.outputFile = standin::WindowsPath(output);
    standin::RenderJobResult result;
    EXPECT_TRUE(host->Print(devmode, pages, options, result)) << result.error;
    return JobHeader(FileText(output));
  }

  // The header of the job "ocelctl print" prints with the settings.
  std::string HeaderOfPrintCommand(const std::vector<std::string>& settings) {
    const std::string output = Root() + "/command.prn";
    std::vector<std::string> args = {JobFile(), "--printer", "LX44", "--output", output};
    args.insert(args.end(), settings.begin(), settings.end());
    const Outcome printed = RunVerb<PrintVerb>(args);
    EXPECT_EQ(printed.code, kExitOk) << printed.err;
    return JobHeader(FileText(output));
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
    // A medium further down the list than the dropped list shows, and not among the media used
    // last, stays chosen.
    ChooseOnTree(*tree, u"Media type: Plain Paper", u"Natural Tracing Paper");
    EXPECT_EQ(tree->Rows()[1], u"Media type: Natural Tracing Paper");
    // The paper page, shown next, shows the tree's choice in its list of media.
    const HWND page = ChoosePage(sheet, kPaperPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(GetDlgItem(page, kMediaTypeBox)), u"Natural Tracing Paper");
    tree = SettingsTree(sheet);
    EXPECT_EQ(tree->Rows()[1], u"Media type: Natural Tracing Paper");
    // A medium whose id follows a gap in the ids (added to the list later).
    ChooseOnTree(*tree, u"Media type: Natural Tracing Paper", u"Recycled Bond");
    EXPECT_EQ(tree->Rows()[1], u"Media type: Recycled Bond");
    ChooseOnTree(*tree, u"Media type: Recycled Bond", u"Photo Gloss");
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

// On the paper page: canvas picked (a medium the person printed on before, so the page's list of
// the media used last holds it), whose constraint opens the media pop-up, answered Undo (plain
// paper is back) and, picked again, OK; then
// borderless printing ticked (its notice answered) and a quality picked. Apply, OK: the devmode
// holds what the page shows, and prints as "ocelctl print" prints the same settings.
TEST_F(PreferencesSheetRoadTest, PageChoicesWithTheirPopupsComeBackInTheDevmodeAndTheJob) {
  // Canvas used before: the preferences opened on it and closed.
  std::vector<BYTE> before = JobDevmode({{kMediaType, "Canvas"}});
  standin::ExpectPropertySheet([](standin::CommonPropertySheet& sheet) { EXPECT_EQ(sheet.Close(true), CPSUI_OK); });
  LONG closed = 0;
  Prompt(before, &closed);
  ASSERT_EQ(closed, IDOK);
  std::vector<BYTE> defaults = Defaults();
  ASSERT_EQ(OptionIn(defaults, kMediaType), OptionId(kMediaType, "Plain Paper"));
  ASSERT_EQ(OptionIn(defaults, kBorderless), OptionId(kBorderless, "Off"));
  ASSERT_EQ(OptionIn(defaults, kPrintQuality), OptionId(kPrintQuality, "Normal"));
  int popups = 0;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kPaperPage);
    ASSERT_NE(page, nullptr);
    // Plain paper takes no borderless printing: the box cannot be ticked.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, kBorderlessBox)));
    WindowRobot::Click(page, kBorderlessBox);
    EXPECT_EQ(SendMessageW(GetDlgItem(page, kBorderlessBox), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Undo in the pop-up takes the medium back; OK keeps it.
    for (const int answer : {kPopupUndo, kPopupOk}) {
      standin::ExpectDialog(kMediaPopup, [&](const standin::ModalDialog& dialog) {
        ++popups;
        EXPECT_TRUE(WindowRobot::Click(dialog.window, answer));
      });
      ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kMediaTypeBox), u"Canvas"));
      ASSERT_FALSE(standin::ModalRuns().empty());
      EXPECT_TRUE(standin::ModalRuns().back().ended);  // the button closed the pop-up
      EXPECT_EQ(Shown(GetDlgItem(page, kMediaTypeBox)), answer == kPopupOk ? u"Canvas" : u"Plain Paper");
    }
    EXPECT_EQ(popups, 2);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kBorderlessBox)));
    standin::ExpectMessageBox([](const standin::ShownMessageBox& box) {
      EXPECT_EQ(box.caption, u"Borderless printing");
      return IDOK;
    });
    ASSERT_TRUE(WindowRobot::Click(page, kBorderlessBox));
    EXPECT_EQ(SendMessageW(GetDlgItem(page, kBorderlessBox), BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kPrintQualityBox), u"Best"));
    EXPECT_TRUE(sheet.HasChanges());
    EXPECT_TRUE(sheet.Apply());
    EXPECT_FALSE(sheet.HasChanges());
    EXPECT_EQ(sheet.Close(true), CPSUI_OK);
  });
  LONG answer = 0;
  std::vector<BYTE> chosen = Prompt(defaults, &answer);
  ASSERT_EQ(answer, IDOK);
  EXPECT_EQ(OptionIn(chosen, kMediaType), OptionId(kMediaType, "Canvas"));
  EXPECT_EQ(OptionIn(chosen, kBorderless), OptionId(kBorderless, "On"));
  EXPECT_EQ(OptionIn(chosen, kPrintQuality), OptionId(kPrintQuality, "Best"));
  const std::string header = HeaderPrintedWith(chosen);
  EXPECT_NE(header, "");
  EXPECT_EQ(header, HeaderOfPrintCommand({"--media", "Canvas", "--borderless", "--quality", "Best"}));
}

// A number typed on a page and the page left for the settings tree and shown again: the number
// typed is what the page shows and what comes back.
TEST_F(PreferencesSheetRoadTest, ANumberTypedOnAPageOutlastsALookAtTheTree) {
  std::vector<BYTE> defaults = Defaults();
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    HWND page = ChoosePage(sheet, kLayoutPage);
    ASSERT_NE(page, nullptr);
    const HWND copies = GetDlgItem(page, kCopiesBox);
    ASSERT_TRUE(WindowRobot::Focus(copies));
    SetWindowTextW(copies, u"");
    ASSERT_TRUE(WindowRobot::Type(copies, u"3"));
    ASSERT_NE(SettingsTree(sheet), nullptr);
    page = ChoosePage(sheet, kLayoutPage);
    WCHAR shown[16] = {};
    GetWindowTextW(copies, shown, 16);
    EXPECT_EQ(std::u16string(shown), u"3");
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(sheet.Close(true), CPSUI_OK);
  });
  LONG answer = 0;
  std::vector<BYTE> chosen = Prompt(defaults, &answer);
  ASSERT_EQ(answer, IDOK);
  EXPECT_EQ(reinterpret_cast<DEVMODEW*>(chosen.data())->dmCopies, 3);
}

// On the colour page: greyscale picked and its advanced adjustments ticked, which opens the colour
// balance pop-up, showing its greyscale part alone. There the person types a lightness and a
// midtone level and drags the midtone pad's knob 20 right and 10 up from the centre; one balance
// serves all tones (the default), so the highlight and shadow points follow it. OK, Apply, OK: the
// job printed with the devmode sends the printer each of them. The sheets opened again on that
// devmode show the greyscale part again.
TEST_F(PreferencesSheetRoadTest, GreyscaleAdjustmentsChosenInTheirPopupReachTheJob) {
  std::vector<BYTE> defaults = Defaults();
  bool opened = false;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kColorPage);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kColorBox), u"Grayscale"));
    standin::ExpectDialog(kBalancePopup, [&](const standin::ModalDialog& dialog) {
      opened = true;
      EXPECT_EQ(ShownControls(dialog.window), kGreyscaleAdjustments);
      for (const auto& [box, typed] : {std::pair{kGrayLightnessBox, u"-20"}, {kMidtoneLevelBox, u"60"}}) {
        const HWND edit = GetDlgItem(dialog.window, box);
        ASSERT_TRUE(WindowRobot::Focus(edit));
        SetWindowTextW(edit, u"");
        ASSERT_TRUE(WindowRobot::Type(edit, typed));
      }
      const HWND disc = GetDlgItem(dialog.window, kMidtoneDisc);
      ASSERT_NE(disc, nullptr);
      const LPARAM point = MAKELPARAM(kPadRadius + 20, kPadRadius - 10);
      SendMessageW(disc, WM_LBUTTONDOWN, MK_LBUTTON, point);
      SendMessageW(disc, WM_LBUTTONUP, 0, point);
      EXPECT_TRUE(WindowRobot::Click(dialog.window, kBalanceOk));
    });
    ASSERT_TRUE(WindowRobot::Click(page, kAdvancedAdjustmentsBox));
    EXPECT_TRUE(sheet.Apply());
    EXPECT_EQ(sheet.Close(true), CPSUI_OK);
  });
  LONG answer = 0;
  std::vector<BYTE> chosen = Prompt(defaults, &answer);
  ASSERT_EQ(answer, IDOK);
  EXPECT_TRUE(opened);
  const std::string header = HeaderPrintedWith(chosen);
  EXPECT_NE(header.find("@PJL SET RENDERMODE = GRAYSCALE\r\n"
                        "@PJL SET LIGHTNESS = -20\r\n"
                        "@PJL SET GRAYHIGHLIGHTLEVEL = 25\r\n@PJL SET GRAYHIGHLIGHTX = 20\r\n"
                        "@PJL SET GRAYHIGHLIGHTY = 10\r\n@PJL SET GRAYMIDTONELEVEL = 60\r\n"
                        "@PJL SET GRAYMIDTONEX = 20\r\n@PJL SET GRAYMIDTONEY = 10\r\n"
                        "@PJL SET GRAYSHADOWLEVEL = 75\r\n@PJL SET GRAYSHADOWX = 20\r\n"
                        "@PJL SET GRAYSHADOWY = 10\r\n"),
            std::string::npos)
      << header;
  std::set<int> shownAgain;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kColorPage);
    ASSERT_NE(page, nullptr);
    standin::ExpectDialog(kBalancePopup, [&](const standin::ModalDialog& dialog) {
      shownAgain = ShownControls(dialog.window);
      EXPECT_TRUE(WindowRobot::Click(dialog.window, kBalanceCancel));
    });
    // Off, then on again, which opens the pop-up.
    ASSERT_TRUE(WindowRobot::Click(page, kAdvancedAdjustmentsBox));
    ASSERT_TRUE(WindowRobot::Click(page, kAdvancedAdjustmentsBox));
    EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
  });
  Prompt(chosen, &answer);
  EXPECT_EQ(shownAgain, kGreyscaleAdjustments);
}

// The pages opened on a devmode of A3 landscape show its sizes, not the defaults' (Letter).
TEST_F(PreferencesSheetRoadTest, TheSizeTextsAreTheDevmodesPaper) {
  std::vector<BYTE> stored = JobDevmode({{kPaperSize, "A3"}, {kFeatureOrientation, "Landscape"}});
  bool shown = false;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    shown = true;
    // The printed page's text stands after the resize mode's prefix, empty at full size.
    const struct {
      WORD page;
      int control;
      const char16_t* text;
    } texts[] = {{kPaperPage, kPaperDimensionsText, u"16.54 x 11.69 in"},
                 {kLayoutPage, kTargetDimensionsText, u"16.54 x 11.69 in"}};
    for (const auto& expected : texts) {
      const HWND page = ChoosePage(sheet, expected.page);
      ASSERT_NE(page, nullptr);
      WCHAR text[64] = {};
      GetWindowTextW(GetDlgItem(page, expected.control), text, 64);
      EXPECT_EQ(std::u16string(text), expected.text) << "page " << expected.page;
    }
    EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
  });
  LONG answer = 0;
  Prompt(stored, &answer);
  EXPECT_TRUE(shown);
  EXPECT_EQ(answer, IDCANCEL);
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

// Memory running out while a pick on the settings tree is handled: the check point of the
// selections before it (the pick's first allocations), then the reads of the constraints it runs.
// The sheet either reports the failure (its Apply refused, the caller's devmode and the stored
// preferences as they were) or ends as the pick that meets no fault ends; never applied without
// the pick.
TEST_F(PreferencesSheetRoadTest, APickThatRunsOutOfMemoryIsNeverAppliedWithoutIt) {
  const DWORD a4 = OptionId(kPaperSize, "A4");
  std::vector<BYTE> defaults = Defaults();
  const std::vector<BYTE> stored = OptionsVerb::StoredPreferences("LX44", defaults.size());
  std::vector<BYTE> faultless;
  for (const uint64_t nth : {0, 1, 20, 100, 200}) {
    SCOPED_TRACE(nth);
    bool applied = false;
    bool fired = false;
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      standin::TreeViewPage* tree = SettingsTree(sheet);
      ASSERT_NE(tree, nullptr);
      ASSERT_TRUE(WindowRobot::SelectTreeItem(tree->Tree(), u"Paper size: Letter"));
      {
        const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
        EXPECT_TRUE(WindowRobot::PickItem(tree->Choices(), u"A4"));
        fired = standin::FaultFired();
      }
      applied = sheet.Apply();
      EXPECT_EQ(sheet.Close(applied), applied ? CPSUI_OK : CPSUI_CANCEL);
    });
    LONG answer = 0;
    std::vector<BYTE> out = Prompt(defaults, &answer);
    EXPECT_EQ(fired, nth != 0);
    EXPECT_EQ(answer, applied ? IDOK : IDCANCEL);
    if (applied) {
      EXPECT_EQ(OptionIn(out, kPaperSize), a4);
    }
    if (nth == 0) {
      ASSERT_TRUE(applied);
      faultless = out;
    } else if (applied) {
      EXPECT_EQ(out, faultless);
    } else {
      EXPECT_EQ(out, defaults);
    }
    EXPECT_EQ(OptionsVerb::StoredPreferences("LX44", defaults.size()), stored);
  }
}

// The About dialog of the settings tree and the services page's title read the product's own
// files: the rendering plug-in's product version and the UI plug-in's. The paper page's custom
// paper button opens the custom paper editor, filled from the paper chosen.
TEST_F(PreferencesSheetRoadTest, TheAboutDialogServicesTitleAndCustomPaperEditorOpenFromThePages) {
  std::vector<std::u16string> lines;
  std::u16string title;
  std::vector<std::u16string> editor;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND paper = ChoosePage(sheet, kPaperPage);
    ASSERT_NE(paper, nullptr);
    standin::ExpectDialog(259, [&](const standin::ModalDialog& dialog) {
      for (int id : {1812, 1801, 1814, 1803}) editor.push_back(usertest::TextOf(dialog.window, id));
      WindowRobot::Click(dialog.window, 1811);
    });
    EXPECT_TRUE(WindowRobot::Click(paper, 1411));
    standin::TreeViewPage* tree = SettingsTree(sheet);
    ASSERT_NE(tree, nullptr);
    standin::ExpectDialog(929, [&](const standin::ModalDialog& dialog) {
      for (int id = 1663; id <= 1669; ++id) lines.push_back(usertest::TextOf(dialog.window, id));
      WindowRobot::Click(dialog.window, 1662);
    });
    EXPECT_TRUE(WindowRobot::Click(tree->Window(), standin::TreeViewPage::AboutId));
    const HWND services = ChoosePage(sheet, 104);
    ASSERT_NE(services, nullptr);
    title = usertest::TextOf(services, 1368);
    EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
  });
  std::vector<BYTE> defaults = Defaults();
  LONG answer = 0;
  Prompt(defaults, &answer);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], kPrinter);
  // "Version: day/month/year, version" of the rendering plug-in.
  EXPECT_EQ(lines[1].rfind(u"Version: ", 0), 0u) << std::string(lines[1].begin(), lines[1].end());
  EXPECT_EQ(lines[1].substr(lines[1].size() - 9), u", 1.0.0.0");
  EXPECT_EQ(lines[2], u"Driver version");
  EXPECT_EQ(lines[4], u"Rendering plug-in");
  EXPECT_EQ(title, std::u16string(DriverPackage::DriverName) + u"  (1.0.0.0)");
  // Letter is 8.5 inches wide.
  EXPECT_EQ(editor, (std::vector<std::u16string>{u"Paper name:", u"Custom", u"Width:", u"8.50"}));
}

// The colour page's "Advanced color adjustments" check box, turned on, opens the colour adjustments
// pop-up: its OK keeps a slider moved, its Cancel puts a moved slider back, as each next opening
// shows. It shows the lightness and the balances in colour, the lightness alone in black and
// white.
TEST_F(PreferencesSheetRoadTest, TheColourAdjustmentsOpenFromTheColourPageAndKeepOnlyWhatOkKeeps) {
  constexpr int kLightness = 1505;
  // The slider's positions count from its lowest value, -50.
  constexpr int kLowest = -50;
  std::vector<LRESULT> opened;
  std::vector<std::u16string> labels;
  std::vector<std::set<int>> shown;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND colour = ChoosePage(sheet, kColorPage);
    ASSERT_NE(colour, nullptr);
    const auto adjust = [&](int lightness, int end) {
      standin::ExpectDialog(188, [&, lightness, end](const standin::ModalDialog& dialog) {
        const HWND slider = GetDlgItem(dialog.window, kLightness);
        opened.push_back(SendMessageW(slider, TBM_GETPOS, 0, 0) + kLowest);
        labels.push_back(usertest::TextOf(dialog.window, 1498));
        shown.push_back(ShownControls(dialog.window));
        EXPECT_TRUE(WindowRobot::DragThumb(slider, lightness - kLowest));
        WindowRobot::Click(dialog.window, end);
      });
      EXPECT_TRUE(WindowRobot::Click(colour, kAdvancedAdjustmentsBox));
      EXPECT_TRUE(WindowRobot::Click(colour, kAdvancedAdjustmentsBox));
    };
    adjust(20, kBalanceOk);
    adjust(-30, kBalanceCancel);
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(colour, kColorBox), u"Black and white"));
    adjust(0, kBalanceCancel);
    EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
  });
  std::vector<BYTE> defaults = Defaults();
  LONG answer = 0;
  Prompt(defaults, &answer);
  EXPECT_EQ(opened, (std::vector<LRESULT>{0, 20, 20}));
  EXPECT_EQ(labels, (std::vector<std::u16string>(3, u"Lightness")));
  EXPECT_EQ(shown, (std::vector<std::set<int>>{kColourAdjustments, kColourAdjustments, kLightnessAlone}));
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
