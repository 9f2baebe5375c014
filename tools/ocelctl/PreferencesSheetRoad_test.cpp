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

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FailEachCall.h"
#include "PreferencesSheetTestSupport.h"
#include "WindowPicture.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "common/featureids/FeatureIds.h"
#include "products/driver/DriverPackage.h"
#include "standin/CommonPropertySheet.h"
#include "standin/CurrentUser.h"
#include "standin/Faults.h"
#include "standin/Locale.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/TextConversion.h"

namespace {

using sheettest::ChoosePage;
using sheettest::SettingsTree;
using usertest::WindowRobot;

constexpr DWORD kPaperSize = 4114;
constexpr DWORD kMediaType = 4116;
constexpr DWORD kPrintQuality = 4115;
constexpr DWORD kBorderless = 4119;
// The paper page's template and its controls; the pop-up's template and its OK button.
constexpr WORD kPaperPage = 101;
constexpr int kMediaTypeBox = 1459;
constexpr int kPrintQualityBox = 1014;
constexpr int kBorderlessBox = 1010;
constexpr int kBorderlessHelp = 1792;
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
const std::set<int> kColourAdjustments = {1492, 1498, 1505, 1527, 1497, 1506, 1529, 1495,
                                          1507, 1531, 1496, 1508, 1533, 1514, 1515};
const std::set<int> kLightnessAlone = {1492, 1498, 1505, 1527, 1514, 1515};
const std::set<int> kGreyscaleAdjustments = {1707, 1518, 1549, 1494, 1550, 1510, 1511, 1512, 1709, 1723, 1710,
                                             1711, 1713, 1712, 1714, 1715, 1717, 1716, 1718, 1719, 1543, 1536,
                                             1544, 1537, 1545, 1538, 1491, 1535, 1519, 1088, 1514, 1515};
// The size texts of the paper and of the paper shown (paper page) and of the printed page (layout page).
constexpr int kPaperDimensionsText = 1781;
constexpr int kPaperSizeShownText = 1783;
constexpr int kTargetDimensionsText = 1749;

using sheettest::kPrinter;
using sheettest::Shown;
using sheettest::ShownControls;

class PreferencesSheetRoadTest : public sheettest::PreferencesSheetTest {};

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

// The last entry of the paper page's paper list and of its media list opens the tree of every paper
// or medium. Cancelled, the list shows the choice from before; an entry picked in the tree and OK
// make it the choice: the list shows it, Apply and OK give it back in the devmode, and a job
// printed with it starts as "ocelctl print" starts one for the same choice.
struct TreePopupRoad {
  DWORD featureId;
  int box;
  const char16_t* opener;
  WORD popup;
  const char16_t* before;
  const char16_t* picked;
  // The entry picked, as the tool names it.
  std::string name;
  std::vector<std::string> printArguments;
};

TEST_F(PreferencesSheetRoadTest, AnEntryPickedInThePaperOrMediaTreeIsTheChoiceAndPrints) {
  constexpr int kTree[] = {497, 1575};
  constexpr int kTreeOk = 1576;
  constexpr int kTreeCancel = 1577;
  const TreePopupRoad roads[] = {
      {kPaperSize, 1458, u"All paper sizes...", 920, u"Letter", u"A1", "A1", {"--paper", "A1"}},
      {kMediaType,
       kMediaTypeBox,
       u"All media types...",
       243,
       u"Plain Paper",
       u"Photo Gloss",
       "Photo Gloss",
       {"--media", "Photo Gloss"}},
  };
  for (const TreePopupRoad& road : roads) {
    SCOPED_TRACE(road.popup);
    std::vector<BYTE> defaults = Defaults();
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kPaperPage);
      ASSERT_NE(page, nullptr);
      const HWND box = GetDlgItem(page, road.box);
      for (const int answer : {kTreeCancel, kTreeOk}) {
        bool shown = false;
        standin::ExpectDialog(road.popup, [&](const standin::ModalDialog& dialog) {
          shown = true;
          const HWND tree = GetDlgItem(dialog.window, kTree[road.popup == 920 ? 0 : 1]);
          ASSERT_NE(tree, nullptr);
          EXPECT_TRUE(WindowRobot::SelectTreeItem(tree, road.picked));
          EXPECT_TRUE(WindowRobot::Click(dialog.window, answer));
        });
        ASSERT_TRUE(WindowRobot::PickItem(box, road.opener));
        EXPECT_TRUE(shown);
        ASSERT_FALSE(standin::ModalRuns().empty());
        EXPECT_TRUE(standin::ModalRuns().back().ended);
        EXPECT_EQ(Shown(box), answer == kTreeOk ? road.picked : road.before);
      }
      ApplyAndClose(sheet);
    });
    LONG answer = 0;
    std::vector<BYTE> chosen = Prompt(defaults, &answer);
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(OptionIn(chosen, road.featureId), OptionId(road.featureId, road.name));
    // The sheets opened again show the choice.
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kPaperPage);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(Shown(GetDlgItem(page, road.box)), road.picked);
      EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
    });
    Prompt(chosen, &answer);
    const std::string header = HeaderPrintedWith(chosen);
    EXPECT_NE(header, HeaderPrintedWith(defaults));
    EXPECT_EQ(header, HeaderOfPrintCommand(road.printArguments));
  }
}

// Canvas picked in the tree of every medium, at the normal quality, raises its conflict once, and
// that one answer decides: Undo brings plain paper back, OK keeps canvas, which the devmode holds.
TEST_F(PreferencesSheetRoadTest, CanvasPickedInTheMediaTreeAsksOnceAndItsAnswerDecides) {
  constexpr WORD kMediaTreePopup = 243;
  constexpr int kMediaTree = 1575;
  constexpr int kTreeOk = 1576;
  std::vector<BYTE> defaults = Defaults();
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kPaperPage);
    ASSERT_NE(page, nullptr);
    const HWND box = GetDlgItem(page, kMediaTypeBox);
    for (const int answer : {kPopupUndo, kPopupOk}) {
      SCOPED_TRACE(answer);
      size_t asked = 0;
      standin::ExpectDialog(kMediaTreePopup, [&](const standin::ModalDialog& dialog) {
        EXPECT_TRUE(WindowRobot::SelectTreeItem(GetDlgItem(dialog.window, kMediaTree), u"Canvas"));
        EXPECT_TRUE(WindowRobot::Click(dialog.window, kTreeOk));
      });
      for (int each = 0; each < 2; ++each) {
        standin::ExpectDialog(kMediaPopup, [&](const standin::ModalDialog& conflict) {
          ++asked;
          EXPECT_TRUE(WindowRobot::Click(conflict.window, answer));
        });
      }
      ASSERT_TRUE(WindowRobot::PickItem(box, u"All media types..."));
      EXPECT_EQ(asked, 1u);
      EXPECT_EQ(Shown(box), answer == kPopupOk ? u"Canvas" : u"Plain Paper");
      // The second expectation, never met, is not a fault of the sheet's.
      standin::ClearModalDialogs();
    }
    ApplyAndClose(sheet);
  });
  LONG answer = 0;
  std::vector<BYTE> chosen = Prompt(defaults, &answer);
  ASSERT_EQ(answer, IDOK);
  EXPECT_EQ(OptionIn(chosen, kMediaType), OptionId(kMediaType, "Canvas"));
}

// The trees of every paper and medium ended without an entry kept: OK on a heading, OK with the
// tree as it opened, Esc and the close box each bring back the choice from before, and the sheet
// has nothing to apply.
TEST_F(PreferencesSheetRoadTest, ATreeEndedWithoutAnEntryKeepsTheChoiceBefore) {
  constexpr int kTreeOk = 1576;
  enum class Ending { HeadingOk, AsOpenedOk, Escape, CloseBox };
  const struct {
    int box;
    const char16_t* opener;
    WORD popup;
    int tree;
    const char16_t* entry;
    const char16_t* before;
  } trees[] = {{1458, u"All paper sizes...", 920, 497, u"A1", u"Letter"},
               {kMediaTypeBox, u"All media types...", 243, 1575, u"Photo Gloss", u"Plain Paper"}};
  for (const auto& road : trees) {
    for (const Ending ending : {Ending::HeadingOk, Ending::AsOpenedOk, Ending::Escape, Ending::CloseBox}) {
      SCOPED_TRACE(testing::Message() << "tree " << road.popup << " ending " << static_cast<int>(ending));
      std::vector<BYTE> defaults = Defaults();
      standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
        const HWND page = ChoosePage(sheet, kPaperPage);
        ASSERT_NE(page, nullptr);
        standin::ExpectDialog(road.popup, [&](const standin::ModalDialog& dialog) {
          const HWND tree = GetDlgItem(dialog.window, road.tree);
          const auto heading = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
          switch (ending) {
            case Ending::HeadingOk:
              EXPECT_TRUE(WindowRobot::SelectTreeItem(tree, usertest::TreeItemText(tree, heading)));
              EXPECT_TRUE(WindowRobot::Click(dialog.window, kTreeOk));
              break;
            case Ending::AsOpenedOk:
              EXPECT_TRUE(WindowRobot::Click(dialog.window, kTreeOk));
              break;
            case Ending::Escape:
              EXPECT_TRUE(WindowRobot::SelectTreeItem(tree, road.entry));
              WindowRobot::Key(dialog.window, VK_ESCAPE);
              break;
            case Ending::CloseBox:
              EXPECT_TRUE(WindowRobot::SelectTreeItem(tree, road.entry));
              SendMessageW(dialog.window, WM_SYSCOMMAND, SC_CLOSE, 0);
              break;
          }
        });
        ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, road.box), road.opener));
        ASSERT_FALSE(standin::ModalRuns().empty());
        EXPECT_TRUE(standin::ModalRuns().back().ended);
        EXPECT_EQ(Shown(GetDlgItem(page, road.box)), road.before);
        EXPECT_FALSE(sheet.HasChanges());
        EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
      });
      LONG answer = 0;
      Prompt(defaults, &answer);
    }
  }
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
  // The colour balances are a colour job's: a greyscale job sends them at 0.
  EXPECT_NE(header.find("@PJL SET RENDERMODE = GRAYSCALE\r\n@PJL SET COLORSPACE = DEVICE\r\n"
                        "@PJL SET LIGHTNESS = -20\r\n"
                        "@PJL SET REDBRIGHTNESS = 0\r\n@PJL SET GREENBRIGHTNESS = 0\r\n@PJL SET BLUEBRIGHTNESS = 0\r\n"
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

// The borderless notice answers a person's choice, once: ticked on the paper page it is told; the
// sheets opened again on the devmode that came back show no notice; turned off and on again, it
// is told once more.
TEST_F(PreferencesSheetRoadTest, TheBorderlessNoticeComesOncePerChoice) {
  std::vector<BYTE> stored = JobDevmode({{kMediaType, "Photo Gloss"}});
  int notices = 0;
  const auto tick = [&notices](HWND page) {
    standin::ExpectMessageBox([&notices](const standin::ShownMessageBox& box) {
      EXPECT_EQ(box.caption, u"Borderless printing");
      ++notices;
      return IDOK;
    });
    ASSERT_TRUE(WindowRobot::Click(page, kBorderlessBox));
  };
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kPaperPage);
      ASSERT_NE(page, nullptr);
      EXPECT_EQ(notices, opening);
      if (opening == 1) {
        EXPECT_EQ(SendMessageW(GetDlgItem(page, kBorderlessBox), BM_GETCHECK, 0, 0), BST_CHECKED);
        ASSERT_TRUE(WindowRobot::Click(page, kBorderlessBox));
      }
      tick(page);
      EXPECT_EQ(notices, opening + 1);
      EXPECT_EQ(sheet.Close(true), CPSUI_OK);
    });
    LONG answer = 0;
    stored = Prompt(stored, &answer);
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(OptionIn(stored, kBorderless), OptionId(kBorderless, "On"));
  }
}

// On plain paper the paper page shows a help button beside the closed borderless box: it says, in
// the user's language, why the box is closed, and changes nothing. Another medium opens the box and
// takes the button away.
TEST_F(PreferencesSheetRoadTest, TheHelpBesideTheClosedBorderlessBoxSaysWhy) {
  const struct {
    LANGID language;
    std::u16string caption;
    std::u16string text;
    std::u16string otherMedium;
  } rows[] = {
      {1033, u"Printing preferences",
       u"Information\n\nBorderless printing is not offered on plain paper.\n\r"
       u"Choose another media type to print to the edges of the paper.\n\r",
       u"Photo Gloss"},
      {1031, u"Druckeinstellungen",
       u"Information\n\nRandlos drucken ist auf Normalpapier nicht m\u00f6glich.\n\r"
       u"W\u00e4hlen Sie einen anderen Medientyp, um bis an den Papierrand zu drucken.\n\r",
       u"Fotopapier gl\u00e4nzend"},
  };
  std::vector<BYTE> defaults = Defaults();
  ASSERT_EQ(OptionIn(defaults, kMediaType), OptionId(kMediaType, "Plain Paper"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    standin::SetUserDefaultUILanguage(row.language);
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kPaperPage);
      ASSERT_NE(page, nullptr);
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, kBorderlessBox)));
      ASSERT_TRUE(IsWindowVisible(GetDlgItem(page, kBorderlessHelp)));
      std::vector<standin::ShownMessageBox> boxes;
      standin::ExpectMessageBox([&boxes](const standin::ShownMessageBox& box) {
        boxes.push_back(box);
        return IDOK;
      });
      ASSERT_TRUE(WindowRobot::Click(page, kBorderlessHelp));
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].caption, row.caption);
      EXPECT_EQ(boxes[0].text, row.text);
      EXPECT_EQ(boxes[0].style, static_cast<UINT>(MB_ICONINFORMATION));
      EXPECT_FALSE(sheet.HasChanges());
      ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kMediaTypeBox), row.otherMedium));
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kBorderlessBox)));
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, kBorderlessHelp)));
      EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
    });
    LONG answer = 0;
    Prompt(defaults, &answer);
    EXPECT_EQ(answer, IDCANCEL);
  }
  standin::ResetLocale();
}

// The pages opened on a devmode of A3 landscape show its sizes, not the defaults' (Letter), each
// text in the unit stored for it, which is the region's: the paper's size shown on the paper page
// as well as the paper's and the printed page's dimensions.
TEST_F(PreferencesSheetRoadTest, TheSizeTextsAreTheDevmodesPaperInTheStoredUnit) {
  const struct {
    GEOID region;
    const char16_t* text;
  } regions[] = {{244, u"16.54 x 11.69 in"}, {94, u"420,00 x 297,00 mm"}};
  for (const auto& region : regions) {
    SCOPED_TRACE(region.region);
    standin::SetUserGeoID(region.region);
    std::vector<BYTE> stored = JobDevmode({{kPaperSize, "A3"}, {kFeatureOrientation, "Landscape"}});
    bool shown = false;
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      shown = true;
      // The printed page's text stands after the resize mode's prefix, empty at full size.
      const struct {
        WORD page;
        int control;
      } texts[] = {
          {kPaperPage, kPaperDimensionsText}, {kPaperPage, kPaperSizeShownText}, {kLayoutPage, kTargetDimensionsText}};
      for (const auto& expected : texts) {
        const HWND page = ChoosePage(sheet, expected.page);
        ASSERT_NE(page, nullptr);
        WCHAR text[64] = {};
        GetWindowTextW(GetDlgItem(page, expected.control), text, 64);
        EXPECT_EQ(std::u16string(text), region.text) << "page " << expected.page << " control " << expected.control;
      }
      EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
    });
    LONG answer = 0;
    Prompt(stored, &answer);
    EXPECT_TRUE(shown);
    EXPECT_EQ(answer, IDCANCEL);
  }
  standin::ResetLocale();
}

// A sheet cancelled, cancelled after an Apply it refused, or closed with an OK it refused hands
// back in the caller's output buffer (which starts empty here) the devmode it was given, or the
// driver's defaults when none was given.
TEST_F(PreferencesSheetRoadTest, ACancelledSheetLeavesTheDevmodeAsItWas) {
  constexpr int kJobStorageBox = 1141;
  std::vector<BYTE> defaults = Defaults();
  std::vector<BYTE> given = JobDevmode({{kPaperSize, "A3"}, {kMediaType, "Photo Gloss"}});
  std::u16string paperRow;  // the tree's paper row of the devmode the sheet opens on
  // Storing under a PIN chosen without one, which an Apply refuses with its message.
  const auto pinWanting = [](standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kColorPage);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kJobStorageBox), u"Store with PIN"));
    standin::ExpectMessageBox([](const standin::ShownMessageBox&) { return IDOK; });
  };
  const std::function<void(standin::CommonPropertySheet&)> leavings[] = {[&](standin::CommonPropertySheet& sheet) {
                                                                           standin::TreeViewPage* tree =
                                                                               SettingsTree(sheet);
                                                                           ASSERT_NE(tree, nullptr);
                                                                           ChooseOnTree(*tree, paperRow, u"A4");
                                                                           EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
                                                                         },
                                                                         [&](standin::CommonPropertySheet& sheet) {
                                                                           pinWanting(sheet);
                                                                           EXPECT_FALSE(sheet.Apply());
                                                                           EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
                                                                         },
                                                                         [&](standin::CommonPropertySheet& sheet) {
                                                                           pinWanting(sheet);
                                                                           EXPECT_EQ(sheet.Close(true), CPSUI_CANCEL);
                                                                         }};
  for (const DWORD input : {static_cast<DWORD>(DM_IN_BUFFER), static_cast<DWORD>(0)}) {
    paperRow = input != 0 ? u"Paper size: A3" : u"Paper size: Letter";
    for (size_t leaving = 0; leaving < std::size(leavings); ++leaving) {
      SCOPED_TRACE("input " + std::to_string(input) + ", leaving " + std::to_string(leaving));
      standin::ExpectPropertySheet(leavings[leaving]);
      std::vector<BYTE> out(given.size(), 0);
      const LONG answer =
          DocumentPropertiesW(nullptr, printer, kPrinter, reinterpret_cast<DEVMODEW*>(out.data()),
                              reinterpret_cast<DEVMODEW*>(given.data()), input | DM_IN_PROMPT | DM_OUT_BUFFER);
      EXPECT_EQ(answer, IDCANCEL);
      EXPECT_TRUE(out == (input != 0 ? given : defaults));
    }
  }
}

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
  EXPECT_EQ(lines[2], u"The date and version above are the driver's.");
  EXPECT_EQ(lines[4], u"Rendering plug-in");
  EXPECT_EQ(title, std::u16string(DriverPackage::DriverName) + u"  (1.0.0.0)");
  // Letter is 8.5 inches wide.
  EXPECT_EQ(editor, (std::vector<std::u16string>{u"Paper name:", u"Custom", u"Width:", u"8.50"}));
}

// The colour page's "Advanced color adjustments" check box, turned on, opens the colour adjustments
// pop-up: its OK keeps a slider moved, its Cancel puts a moved slider back, as each next opening
// shows. It shows the lightness and the balances in colour, the lightness alone in black and
// white.
// The about page lists, each under its label, the driver's files with their versions and the
// day the driver was installed with what it was told since; a line picked changes no setting.
TEST_F(PreferencesSheetRoadTest, TheAboutPageListsTheDriversFilesAndItsNews) {
  std::vector<std::u16string> files;
  std::vector<std::u16string> news;
  std::vector<std::u16string> labels;
  bool changed = true;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND about = ChoosePage(sheet, 163);
    ASSERT_NE(about, nullptr);
    labels = {usertest::TextOf(about, 1353), usertest::TextOf(about, 1356), usertest::TextOf(about, 1358)};
    files = sheettest::Entries(GetDlgItem(about, 1357));
    news = sheettest::Entries(GetDlgItem(about, 1359));
    ASSERT_FALSE(files.empty());
    EXPECT_TRUE(WindowRobot::PickItem(GetDlgItem(about, 1357), static_cast<int>(files.size()) - 1));
    changed = sheet.HasChanges();
    EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
  });
  std::vector<BYTE> defaults = Defaults();
  LONG answer = 0;
  Prompt(defaults, &answer);
  EXPECT_EQ(labels, (std::vector<std::u16string>{std::u16string(DriverPackage::DriverName) + u"  (1.0.0.0)",
                                                 u"Driver files", u"Notifications"}));
  // Each file by its name, two tabs and its version.
  const auto plugin = std::find_if(files.begin(), files.end(),
                                   [](const std::u16string& line) { return line.rfind(u"OCELUI.DLL", 0) == 0; });
  ASSERT_NE(plugin, files.end());
  EXPECT_NE(plugin->find(u"\t\t1.0.0.0"), std::u16string::npos);
  // The line added last comes first: the day of the installation, then what the printer told.
  ASSERT_EQ(news.size(), 2u);
  EXPECT_EQ(news[1].rfind(u"Last updated: ", 0), 0u);
  EXPECT_EQ(news[0], u"The printer could not be reached.");
  EXPECT_FALSE(changed);
}

TEST_F(PreferencesSheetRoadTest, TheColourAdjustmentsOpenFromTheColourPageAndKeepOnlyWhatOkKeeps) {
  constexpr int kLightness = 1505;
  constexpr int kLightnessValue = 1527;
  // The slider's positions count from its lowest value, -50.
  constexpr int kLowest = -50;
  std::vector<LRESULT> opened;
  std::vector<std::u16string> labels;
  std::vector<std::u16string> values;
  std::vector<std::set<int>> shown;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND colour = ChoosePage(sheet, kColorPage);
    ASSERT_NE(colour, nullptr);
    const auto adjust = [&](int lightness, int end) {
      standin::ExpectDialog(188, [&, lightness, end](const standin::ModalDialog& dialog) {
        const HWND slider = GetDlgItem(dialog.window, kLightness);
        opened.push_back(SendMessageW(slider, TBM_GETPOS, 0, 0) + kLowest);
        values.push_back(usertest::TextOf(dialog.window, kLightnessValue));
        labels.push_back(usertest::TextOf(dialog.window, 1498));
        shown.push_back(ShownControls(dialog.window));
        EXPECT_TRUE(WindowRobot::DragThumb(slider, lightness - kLowest));
        // The value beside the slider follows it.
        const std::string moved = std::to_string(lightness);
        EXPECT_EQ(usertest::TextOf(dialog.window, kLightnessValue), std::u16string(moved.begin(), moved.end()));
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
  EXPECT_EQ(values, (std::vector<std::u16string>{u"0", u"20", u"20"}));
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

// On the colour page, storing the job under a PIN shows the PIN box beside the job storage list.
// Applied without a PIN, the sheet stays open and says why; with one, the devmode holds the mode,
// the job printed with it is stored under the PIN, and the sheets opened again show both.
TEST_F(PreferencesSheetRoadTest, StoringUnderAPinAsksForThePinAndTheJobCarriesIt) {
  constexpr int kJobStorageBox = 1141;
  constexpr int kPinBox = 1144;
  constexpr int kPinLabel = 1142;
  std::vector<BYTE> defaults = Defaults();
  std::vector<std::u16string> refusals;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kColorPage);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, kPinBox)));
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kJobStorageBox), u"Store with PIN"));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, kPinBox)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kPinBox)));
    EXPECT_EQ(usertest::TextOf(page, kPinLabel), u"PIN:");
    standin::ExpectMessageBox([&](const standin::ShownMessageBox& box) {
      refusals.push_back(box.caption + u": " + box.text);
      return IDOK;
    });
    EXPECT_FALSE(sheet.Apply());
    EXPECT_EQ(GetFocus(), GetDlgItem(page, kPinBox));
    ASSERT_TRUE(WindowRobot::Type(GetDlgItem(page, kPinBox), u"4711"));
    std::filesystem::create_directories(OCEL_PICTURES_FOLDER);
    EXPECT_TRUE(usertest::WriteWindowPng(page, std::string(OCEL_PICTURES_FOLDER) + "/colour-page-pin.png"));
    ApplyAndClose(sheet);
  });
  LONG answer = 0;
  std::vector<BYTE> chosen = Prompt(defaults, &answer);
  ASSERT_EQ(answer, IDOK);
  EXPECT_EQ(refusals,
            std::vector<std::u16string>{u"PIN: Please enter a four-digit number that does not begin with 0."});
  EXPECT_EQ(OptionIn(chosen, kFeatureJobStorage), 4u);
  const std::string header = HeaderPrintedWith(chosen);
  EXPECT_NE(header.find("@PJL SET PRIVACYLEVEL = PIN\r\n@PJL SET PRIVACYPIN = 4711\r\n"), std::string::npos) << header;
  std::u16string mode;
  std::u16string pin;
  bool pinShown = false;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kColorPage);
    ASSERT_NE(page, nullptr);
    mode = Shown(GetDlgItem(page, kJobStorageBox));
    pinShown = IsWindowVisible(GetDlgItem(page, kPinBox)) != FALSE;
    pin = usertest::TextOf(page, kPinBox);
    EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
  });
  Prompt(chosen, &answer);
  EXPECT_EQ(mode, u"Store with PIN");
  EXPECT_TRUE(pinShown);
  EXPECT_EQ(pin, u"4711");
}

// A PIN box left with a PIN it cannot take, by Tab or by a click on another control of the colour
// page, says why, empties itself and keeps the focus for the PIN.
TEST_F(PreferencesSheetRoadTest, ThePinBoxLeftWithAShortPinSaysWhyAndKeepsTheFocus) {
  constexpr int kJobStorageBox = 1141;
  constexpr int kPinBox = 1144;
  std::vector<BYTE> defaults = Defaults();
  for (const bool byTab : {true, false}) {
    SCOPED_TRACE(byTab ? "Tab" : "a click elsewhere");
    std::vector<std::u16string> told;
    std::u16string left;
    bool focused = false;
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kColorPage);
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kJobStorageBox), u"Store with PIN"));
      ASSERT_TRUE(WindowRobot::Type(GetDlgItem(page, kPinBox), u"47"));
      standin::ExpectMessageBox([&](const standin::ShownMessageBox& box) {
        told.push_back(box.caption + u": " + box.text);
        return IDOK;
      });
      if (byTab) {
        WindowRobot::Tab(page);
      } else {
        EXPECT_TRUE(WindowRobot::Click(page, kColorBox));
      }
      left = usertest::TextOf(page, kPinBox);
      focused = GetFocus() == GetDlgItem(page, kPinBox);
      sheet.Close(false);
    });
    LONG answer = 0;
    Prompt(defaults, &answer);
    EXPECT_EQ(told, std::vector<std::u16string>{u"PIN: Please enter a four-digit number that does not begin with 0."});
    EXPECT_EQ(left, u"");
    EXPECT_TRUE(focused);
  }
}

// One rule for a stored job's PIN on both roads a person gives it by, the sheets' PIN box and
// "options --pin": four digits, the first not 0 (the job sends the PIN as a number, which would
// lose a leading 0). The box refuses the others with its message when the sheet is applied, the
// tool with its usage error.
TEST_F(PreferencesSheetRoadTest, ThePinBoxAndTheToolTakeTheSamePins) {
  constexpr int kJobStorageBox = 1141;
  constexpr int kPinBox = 1144;
  const struct {
    std::u16string pin;
    bool taken;
  } cases[] = {{u"4711", true},   {u"1000", true},  {u"0471", false}, {u"471", false},
               {u"47110", false}, {u"47a1", false}, {u"", false}};
  std::vector<BYTE> defaults = Defaults();
  for (const auto& c : cases) {
    const std::string pin(c.pin.begin(), c.pin.end());
    SCOPED_TRACE("PIN \"" + pin + "\"");
    size_t refusals = 0;
    bool applied = false;
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kColorPage);
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kJobStorageBox), u"Store with PIN"));
      if (!c.pin.empty()) {
        ASSERT_TRUE(WindowRobot::Type(GetDlgItem(page, kPinBox), c.pin));
      }
      if (!c.taken) {
        standin::ExpectMessageBox([&](const standin::ShownMessageBox&) {
          ++refusals;
          return IDOK;
        });
      }
      applied = sheet.Apply();
      sheet.Close(false);
    });
    LONG answer = 0;
    Prompt(defaults, &answer);
    EXPECT_EQ(applied, c.taken);
    EXPECT_EQ(refusals, c.taken ? 0u : 1u);
    const verbtest::Outcome set =
        verbtest::RunVerb<OptionsVerb>({"LX44", "--set", "Job storage=Store with PIN", "--pin", pin});
    EXPECT_EQ(set.code, c.taken ? kExitOk : kExitUsage) << set.err;
  }
}

// The Services page offers the account as the account feature has it: without an account-ID list,
// the field to type it in; with one, the list's ids (the field hidden). A text typed in the field
// and an id picked in the list each reach the job's header. A character the job cannot carry as
// typed is refused in words that name it and the account id, and the field keeps the rest.
TEST_F(PreferencesSheetRoadTest, TheServicesPageOffersTheAccountFieldOrListAndEachReachesTheJob) {
  constexpr WORD kServicesPage = 104;
  constexpr int kAccountList = 1092;
  constexpr int kAccountField = 1091;
  const struct {
    std::u16string typed;
    std::u16string refused;  // as the message shows the character; empty when carried
    std::u16string kept;
  } rows[] = {
      {u"Bridge/ 7", u"\"/\" (U+002F)", u"Bridge 7"},
      {u"Bridge\" 7", u"\"\"\" (U+0022)", u"Bridge 7"},
      {u"Proj\U0001F600 7", u"\"\U0001F600\" (U+1F600)", u"Proj 7"},
      {u"\u2200 7", u"\"\u2200\" (U+2200)", u" 7"},
      {u"Caf\u00E9 7", u"", u"Caf\u00E9 7"},
  };
  std::vector<BYTE> defaults = Defaults();
  std::set<int> shown;
  LONG answer = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.kept.begin(), row.kept.end()));
    std::vector<std::u16string> told;
    std::u16string left;
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kServicesPage);
      ASSERT_NE(page, nullptr);
      shown = ShownControls(page);
      if (!row.refused.empty()) {
        standin::ExpectMessageBox([&](const standin::ShownMessageBox& box) {
          told.push_back(box.caption + u": " + box.text);
          return IDOK;
        });
      }
      ASSERT_TRUE(WindowRobot::Type(GetDlgItem(page, kAccountField), row.typed));
      left = usertest::TextOf(page, kAccountField);
      ApplyAndClose(sheet);
    });
    std::vector<BYTE> typed = Prompt(defaults, &answer);
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(shown.count(kAccountField), 1u);
    EXPECT_EQ(shown.count(kAccountList), 0u);
    if (row.refused.empty()) {
      EXPECT_TRUE(told.empty());
    } else {
      ASSERT_EQ(told.size(), 1u);
      EXPECT_NE(told[0].find(u"Account ID: The account id \""), std::u16string::npos);
      EXPECT_NE(told[0].find(u"\" holds the character " + row.refused +
                             u", which the printer's job cannot carry as typed. The account id is kept without it."),
                std::u16string::npos)
          << std::string(told[0].begin(), told[0].end());
    }
    EXPECT_EQ(left, row.kept);
    const std::string header = HeaderPrintedWith(typed);
    const std::string kept(WideToUtf8(row.kept));
    EXPECT_NE(header.find("\"JobAcct8=" + kept + "\""), std::string::npos) << header;
  }

  const std::string list = standin::HostPath(u"C:\\ProgramData\\QX\\AccountIDs.csv");
  std::filesystem::create_directories(std::filesystem::path(list).parent_path());
  std::ofstream(list, std::ios::binary) << "A1;B2\n";
  std::vector<std::u16string> offered;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kServicesPage);
    ASSERT_NE(page, nullptr);
    shown = ShownControls(page);
    offered = sheettest::Entries(GetDlgItem(page, kAccountList));
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kAccountList), u"B2"));
    ApplyAndClose(sheet);
  });
  const std::vector<BYTE> picked = Prompt(defaults, &answer);
  ASSERT_EQ(answer, IDOK);
  EXPECT_EQ(shown.count(kAccountField), 0u);
  EXPECT_EQ(shown.count(kAccountList), 1u);
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::u16string>{u"A1", u"B2"}));
  EXPECT_NE(HeaderPrintedWith(picked).find("\"JobAcct8=B2\""), std::string::npos);
}

// On the sheets the account field takes the account id up to its limit, 100 units, and no more:
// the character past it is not taken as it is typed, and neither is one of two units (beyond the
// basic plane) typed where one unit is left, which is refused whole rather than halved (a half the
// job would carry as "~"). Beside the longest form name as the paper (63 characters) and the
// longest user name the job's header carries whole (255 bytes), the job carries the id typed.
TEST_F(PreferencesSheetRoadTest, TheAccountFieldTakesTheLongestIdBesideTheLongestFormAndUserName) {
  constexpr WORD kServicesPage = 104;
  constexpr int kAccountField = 1091;
  const std::string form(63, 'F');
  const std::u16string user(255, u'U');
  ASSERT_EQ(verbtest::RunVerb<FormsVerb>({"add", "LX44", form, "500x700mm"}).code, kExitOk);
  std::vector<BYTE> onForm = JobDevmode({{kPaperSize, form}});
  const std::u16string previousUser = standin::CurrentUserName();
  const struct {
    std::u16string typed;
    std::string kept;
  } rows[] = {
      {std::u16string(100, u'L') + u"P", std::string(100, 'L')},
      {std::u16string(99, u'L') + u"\U0001F600", std::string(99, 'L')},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kept.size());
    standin::SetCurrentUser(user);
    std::u16string left;
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      const HWND page = ChoosePage(sheet, kServicesPage);
      ASSERT_NE(page, nullptr);
      ASSERT_TRUE(WindowRobot::Type(GetDlgItem(page, kAccountField), row.typed));
      left = usertest::TextOf(page, kAccountField);
      ApplyAndClose(sheet);
    });
    LONG answer = 0;
    std::vector<BYTE> typed = Prompt(onForm, &answer);
    ASSERT_EQ(answer, IDOK);
    EXPECT_EQ(WideToUtf8(left), row.kept);
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(JobPrintedWith(typed));
    standin::SetCurrentUser(previousUser);
    EXPECT_EQ(back.JobAttribute("JobAcct8").value_or("none"), row.kept);
    EXPECT_EQ(back.JobAttribute("JobAcct1").value_or("none"), std::string(255, 'U'));
    EXPECT_EQ(OptionIn(typed, kPaperSize), OptionId(kPaperSize, form));
  }
}

// The settings tree offers what the pages offer: maximum detail, which the constraints keep for
// photo media, only once a photo medium is chosen; then it reaches the job as "ocelctl print"
// sends it. The oversize papers, which are for applications, are offered on no page.
TEST_F(PreferencesSheetRoadTest, TheTreeOffersOnlyWhatTheSettingsAllow) {
  const auto offered = [](standin::TreeViewPage& tree, const std::u16string& row) {
    EXPECT_TRUE(WindowRobot::SelectTreeItem(tree.Tree(), row));
    return sheettest::Entries(tree.Choices());
  };
  const auto has = [](const std::vector<std::u16string>& entries, const std::u16string& entry) {
    return std::find(entries.begin(), entries.end(), entry) != entries.end();
  };
  // A custom form is offered; its oversize twin, for applications as the papers' twins are, is not.
  ASSERT_EQ(verbtest::RunVerb<FormsVerb>({"add", "LX44", "Banner", "600x2000mm"}).code, kExitOk);
  std::vector<BYTE> defaults = Defaults();
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    standin::TreeViewPage* tree = SettingsTree(sheet);
    ASSERT_NE(tree, nullptr);
    EXPECT_FALSE(has(offered(*tree, u"Print quality: Normal"), u"Maximum detail"));
    const std::vector<std::u16string> papers = offered(*tree, u"Paper size: Letter");
    EXPECT_TRUE(has(papers, u"A4"));
    for (const std::u16string& paper : papers) EXPECT_NE(paper.rfind(u"Oversize", 0), 0u);
    // The tree lists everything: the pages' entries that open their full lists are not on it.
    EXPECT_FALSE(has(papers, u"All paper sizes..."));
    EXPECT_FALSE(has(offered(*tree, u"Media type: Plain Paper"), u"All media types..."));
    const HWND page = ChoosePage(sheet, kPaperPage);
    ASSERT_NE(page, nullptr);
    for (const std::u16string& paper : sheettest::Entries(GetDlgItem(page, 1458))) {
      EXPECT_NE(paper.rfind(u"Oversize", 0), 0u);
    }
    // Nor does the tree of every paper offer one.
    standin::ExpectDialog(920, [&](const standin::ModalDialog& dialog) {
      const HWND papersTree = GetDlgItem(dialog.window, 497);
      EXPECT_NE(usertest::FindTreeItem(papersTree, u"A4"), nullptr);
      EXPECT_EQ(usertest::FindTreeItem(papersTree, u"Oversize: A4"), nullptr);
      EXPECT_NE(usertest::FindTreeItem(papersTree, u"Banner"), nullptr);
      EXPECT_EQ(usertest::FindTreeItem(papersTree, u"Oversize: Banner"), nullptr);
      EXPECT_TRUE(WindowRobot::Click(dialog.window, 1577));
    });
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, 1458), u"All paper sizes..."));
    tree = SettingsTree(sheet);
    ChooseOnTree(*tree, u"Media type: Plain Paper", u"Photo Gloss");
    ChooseOnTree(*tree, u"Print quality: Normal", u"Maximum detail");
    ApplyAndClose(sheet);
  });
  LONG answer = 0;
  std::vector<BYTE> chosen = Prompt(defaults, &answer);
  ASSERT_EQ(answer, IDOK);
  EXPECT_EQ(OptionIn(chosen, kPrintQuality), OptionId(kPrintQuality, "Maximum detail"));
  const std::string header = HeaderPrintedWith(chosen);
  EXPECT_NE(header.find("@PJL SET MAXDETAIL = ON\r\n"), std::string::npos) << header;
  EXPECT_EQ(header, HeaderOfPrintCommand({"--media", "Photo Gloss", "--quality", "Maximum detail"}));
}

// A scale typed on the layout page that makes the page wider than the widest paper (Letter at
// 999 % is 84.9 inches across, the printer takes 44) is refused in words naming the scales that
// fit, as "ocelctl print" refuses it; the page keeps the scale before it when that fits, else the
// largest that fits, which reaches the job as "ocelctl print" sends it.
TEST_F(PreferencesSheetRoadTest, AScaleBeyondTheWidestPaperIsRefusedNamingTheScalesThatFit) {
  constexpr int kResizeBox = 1448;
  constexpr int kScaleBox = 1449;
  std::vector<BYTE> defaults = Defaults();
  std::vector<std::u16string> refusals;
  std::u16string kept;
  standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
    const HWND page = ChoosePage(sheet, kLayoutPage);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WindowRobot::PickItem(GetDlgItem(page, kResizeBox), u"% of actual size"));
    const HWND scale = GetDlgItem(page, kScaleBox);
    ASSERT_TRUE(IsWindowEnabled(scale));
    for (int each = 0; each < 4; ++each) {
      standin::ExpectMessageBox([&](const standin::ShownMessageBox& box) {
        refusals.push_back(box.caption + u": " + box.text);
        return IDOK;
      });
    }
    ASSERT_TRUE(WindowRobot::Focus(scale));
    SetWindowTextW(scale, u"");
    ASSERT_TRUE(WindowRobot::Type(scale, u"99999"));
    WindowRobot::Tab(page);
    kept = usertest::TextOf(page, kScaleBox);
    standin::ClearModalDialogs();
    ApplyAndClose(sheet);
  });
  LONG answer = 0;
  std::vector<BYTE> chosen = Prompt(defaults, &answer);
  ASSERT_EQ(answer, IDOK);
  ASSERT_FALSE(refusals.empty());
  EXPECT_EQ(refusals.front(),
            u"Scale: The page scaled to 999 % is wider than the widest paper of the printer (44 in). "
            u"Scales from 25 to 517 % fit.");
  EXPECT_EQ(kept, u"517");
  EXPECT_EQ(OptionIn(chosen, kFeatureScale), 517u);
  EXPECT_EQ(HeaderPrintedWith(chosen), HeaderOfPrintCommand({"--scale", "517"}));
  const verbtest::Outcome refused = verbtest::RunVerb<PrintVerb>({JobFile(), "--printer", "LX44", "--scale", "999"});
  EXPECT_NE(refused.code, kExitOk);
}

}  // namespace
