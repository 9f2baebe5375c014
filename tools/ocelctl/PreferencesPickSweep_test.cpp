// Every control a person can pick on the printing preferences, picked through the robot: the
// entries of each list, each check box and radio button, the positions of each track bar, a number
// typed in each box, the choices of each row of the settings tree; of a control with many picks the
// first and the last, which stand for those between them. Each pick is applied and the sheet closed
// with OK; the sheets opened again on the devmode that came back show the pick, the devmode differs
// from the one before it and a job printed with it differs from the job before the pick, or the pick
// was refused in words (a message box or a pop-up said so, and the control shows the setting it
// had). The pop-ups and message boxes a pick raises are expected, each once, and answered (the
// trees of every paper and medium, whose entries are picks of their lists made in the tree, with
// OK); any other is a fault of the pick. The picks of one control follow
// one another, each from the devmode of the pick before; the first starts from the driver's
// defaults.
// The controls run in shards, each shard a test of its own.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "JobStreamReadBack.h"
#include "PreferencesSheetTestSupport.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "standin/CommonPropertySheet.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using sheettest::ChoosePage;
using sheettest::SettingsTree;
using usertest::WindowRobot;

// The pages of the document sheets, and 0 for the settings tree.
constexpr WORD kPages[] = {101, 102, 103, 104, 0};
constexpr int kPickShards = 6;
// The picks of one control the sweep makes: its first and its last.
constexpr size_t kPicksPerControl = 2;
// The number typed in a number or text box.
constexpr char16_t kTyped[] = u"50";

// Picks that leave a one-page job of black text on the default settings as it was, each for its
// reason: the QuickSet of the settings as they are; the borderless layout while borderless
// printing is off; the custom quality, whose levels are the normal quality's; the colour
// adjustments' switch, whose pop-up the sweep cancels; the colour management of black on white;
// the page order of a single page; the stamp, whose text is empty; the scale typed while the page
// is printed at its actual size, which waits for the percentage mode.
struct NoChange {
  WORD page;
  int control;
  const char16_t* entry;
};
constexpr NoChange kPicksThatChangeNothingHere[] = {
    {101, 1677, u"Custom"}, {101, 1381, u"Manually"}, {101, 1014, u"Custom"},
    {0, 2, u"Custom"},      {102, 1397, nullptr},     {102, 1132, nullptr},
    {103, 1052, nullptr},   {102, 1385, nullptr},     {103, 1449, nullptr},
};
// The pop-ups and message boxes a pick raises besides the trees, each once, and the button that
// answers it: canvas at the normal quality, picked on the settings tree or in the media tree, asks
// whether to keep it (kept with OK); the colour adjustments' switch opens them (closed with
// Cancel); storing the job under a PIN with no PIN typed is refused when applied (its box answered
// OK).
struct PickPopup {
  WORD page;
  // The control on a page; any row on the settings tree.
  int control;
  const char16_t* entry;
  // The pop-up's template; 0 for a message box.
  WORD dialog;
  int answer;
};
constexpr WORD kMessageBox = 0;
constexpr int kAnyRow = -1;
constexpr PickPopup kPickPopups[] = {
    {0, kAnyRow, u"Canvas", 216, 1628},
    {101, 1459, u"Canvas", 216, 1628},
    {102, 1397, nullptr, 188, 1515},
    {102, 1141, u"Store with PIN", kMessageBox, IDOK},
};
// The printer model list is the printer's, not the job's: each pick asks the printer or changes the
// printer's model, which the sheets of the printer properties show.
constexpr int kPrinterModelList = 1757;

enum class PickKind { List, Check, Radio, Slider, Typed, TreeChoice, PopupTree };

// The lists whose last entry opens a tree of every paper or medium: their picks are the entries of
// the tree, each picked there and kept with OK, in place of the entry that opens it.
struct TreePopup {
  WORD page;
  int list;
  const char16_t* opener;
  WORD popup;
  int tree;
};
constexpr TreePopup kTreePopups[] = {
    {101, 1458, u"All paper sizes...", 920, 497},
    {101, 1459, u"All media types...", 243, 1575},
};
constexpr int kTreePopupOk = 1576;
constexpr int kTreePopupCancel = 1577;

const TreePopup* TreePopupOf(WORD page, int list) {
  for (const TreePopup& popup : kTreePopups) {
    if (popup.page == page && popup.list == list) return &popup;
  }
  return nullptr;
}

// The texts of a tree's rows below its headings, in the order shown.
std::vector<std::u16string> TreeEntries(HWND tree) {
  std::vector<std::u16string> entries;
  for (auto heading = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
       heading != nullptr; heading = reinterpret_cast<HTREEITEM>(
                               SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(heading)))) {
    for (auto row = reinterpret_cast<HTREEITEM>(
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(heading)));
         row != nullptr; row = reinterpret_cast<HTREEITEM>(
                             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(row)))) {
      entries.push_back(usertest::TreeItemText(tree, row));
    }
  }
  return entries;
}

struct SheetPick {
  WORD page;
  // The control on a page; the row's index on the tree.
  int control;
  PickKind kind;
  // The entry picked from a list; the tree row's choice.
  std::u16string entry;
  int position = 0;
};

// Expects the pop-ups and message boxes of the pick, each answered as the table says.
void ExpectPopupsOf(const SheetPick& pick) {
  for (const PickPopup& popup : kPickPopups) {
    const bool control = pick.page == 0 ? popup.control == kAnyRow : popup.control == pick.control;
    if (popup.page != pick.page || !control || (popup.entry != nullptr && pick.entry != popup.entry)) continue;
    const int answer = popup.answer;
    if (popup.dialog == kMessageBox) {
      standin::ExpectMessageBox(answer);
    } else {
      standin::ExpectDialog(popup.dialog, [answer](const standin::ModalDialog& dialog) {
        EXPECT_TRUE(usertest::WindowRobot::Click(dialog.window, answer));
      });
    }
  }
}

bool ChangesNothingHere(const SheetPick& pick) {
  return std::any_of(std::begin(kPicksThatChangeNothingHere), std::end(kPicksThatChangeNothingHere),
                     [&](const NoChange& each) {
                       return each.page == pick.page && each.control == pick.control &&
                              (each.entry == nullptr || pick.entry == each.entry);
                     });
}

std::string Narrow(const std::u16string& text) {
  std::string narrow;
  for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

std::string Describe(const SheetPick& pick) {
  return "page " + std::to_string(pick.page) + " control " + std::to_string(pick.control) + " " + Narrow(pick.entry) +
         (pick.kind == PickKind::Slider ? " position " + std::to_string(pick.position) : "");
}

std::u16string ClassOf(HWND window) {
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

bool ClassIs(HWND window, const char16_t* name) { return lstrcmpiW(ClassOf(window).c_str(), name) == 0; }

// What a control shows of its setting, to hold the reopened sheet to.
std::u16string ShownSetting(HWND control) {
  if (ClassIs(control, u"ComboBox")) return sheettest::Shown(control);
  if (ClassIs(control, u"Button")) return SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? u"on" : u"off";
  if (ClassIs(control, TRACKBAR_CLASSW)) {
    const std::string position = std::to_string(SendMessageW(control, TBM_GETPOS, 0, 0));
    return std::u16string(position.begin(), position.end());
  }
  return usertest::TextOf(GetParent(control), GetDlgCtrlID(control));
}

class PreferencesPickSweepTest : public sheettest::PreferencesSheetTest, public ::testing::WithParamInterface<int> {
 protected:
  // The picks a person can make on the sheets opened on the driver's defaults.
  std::vector<SheetPick> Picks() {
    std::vector<SheetPick> picks;
    std::vector<BYTE> defaults = Defaults();
    standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
      for (const WORD page : kPages) {
        if (page == 0) {
          standin::TreeViewPage* tree = SettingsTree(sheet);
          ASSERT_NE(tree, nullptr);
          TreePicks(*tree, picks);
        } else {
          const HWND window = ChoosePage(sheet, page);
          ASSERT_NE(window, nullptr);
          PagePicks(page, window, picks);
        }
      }
      EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
    });
    LONG answer = 0;
    Prompt(defaults, &answer);
    return picks;
  }

  // The job printed with the devmode, what differs between two runs masked.
  std::string Printed(const std::vector<BYTE>& devmode) {
    return streamread::WithJobIdentityMasked(JobPrintedWith(devmode));
  }

  // The devmode the sheets give back closed with OK as they opened.
  std::vector<BYTE> Closed(std::vector<BYTE> devmode) {
    standin::ExpectPropertySheet([](standin::CommonPropertySheet& sheet) { EXPECT_EQ(sheet.Close(true), CPSUI_OK); });
    LONG answer = 0;
    std::vector<BYTE> closed = Prompt(devmode, &answer);
    EXPECT_EQ(answer, IDOK);
    return closed;
  }

  static void PagePicks(WORD page, HWND window, std::vector<SheetPick>& picks) {
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      const int id = GetDlgCtrlID(child);
      if (!IsWindowVisible(child) || !IsWindowEnabled(child) || id == kPrinterModelList) continue;
      const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
      if (ClassIs(child, u"ComboBox")) {
        const std::u16string shown = sheettest::Shown(child);
        const TreePopup* popup = TreePopupOf(page, id);
        for (const std::u16string& entry : sheettest::Entries(child)) {
          if (entry != shown && (popup == nullptr || entry != popup->opener)) {
            picks.push_back({page, id, PickKind::List, entry});
          }
        }
        if (popup != nullptr) PopupTreePicks(*popup, child, shown, picks);
      } else if (ClassIs(child, u"Button") && (style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        picks.push_back({page, id, PickKind::Check, u""});
      } else if (ClassIs(child, u"Button") && (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                 SendMessageW(child, BM_GETCHECK, 0, 0) != BST_CHECKED) {
        picks.push_back({page, id, PickKind::Radio, u""});
      } else if (ClassIs(child, TRACKBAR_CLASSW)) {
        const auto current = static_cast<int>(SendMessageW(child, TBM_GETPOS, 0, 0));
        const auto lowest = static_cast<int>(SendMessageW(child, TBM_GETRANGEMIN, 0, 0));
        const auto highest = static_cast<int>(SendMessageW(child, TBM_GETRANGEMAX, 0, 0));
        for (int position = lowest; position <= highest; ++position) {
          if (position != current) picks.push_back({page, id, PickKind::Slider, u"", position});
        }
      } else if (ClassIs(child, u"Edit") && (style & ES_READONLY) == 0) {
        picks.push_back({page, id, PickKind::Typed, kTyped});
      }
    }
  }

  // The entries of the tree the list's opener shows, each a pick of its own (the list's control
  // stands for them, so that they follow its other picks); the tree closed with Cancel.
  static void PopupTreePicks(const TreePopup& popup, HWND list, const std::u16string& shown,
                             std::vector<SheetPick>& picks) {
    std::vector<std::u16string> entries;
    standin::ExpectDialog(popup.popup, [&](const standin::ModalDialog& dialog) {
      entries = TreeEntries(GetDlgItem(dialog.window, popup.tree));
      EXPECT_TRUE(WindowRobot::Click(dialog.window, kTreePopupCancel));
    });
    EXPECT_TRUE(WindowRobot::PickItem(list, popup.opener));
    EXPECT_FALSE(entries.empty()) << Narrow(popup.opener);
    for (const std::u16string& entry : entries) {
      if (entry != shown) picks.push_back({popup.page, popup.list, PickKind::PopupTree, entry});
    }
  }

  static void TreePicks(standin::TreeViewPage& tree, std::vector<SheetPick>& picks) {
    const std::vector<std::u16string> rows = tree.Rows();
    for (size_t row = 0; row < rows.size(); ++row) {
      if (!WindowRobot::SelectTreeItem(tree.Tree(), rows[row])) continue;
      const std::u16string shown = sheettest::Shown(tree.Choices());
      if (!IsWindowVisible(tree.Choices()) || !IsWindowEnabled(tree.Choices())) continue;
      for (const std::u16string& entry : sheettest::Entries(tree.Choices())) {
        if (entry != shown) picks.push_back({0, static_cast<int>(row), PickKind::TreeChoice, entry});
      }
    }
  }

  // Makes the pick on the open sheet; false when the control or entry is not there. What the
  // control shows afterwards, and whether any pop-up or message box spoke, come back.
  static bool Make(standin::CommonPropertySheet& sheet, const SheetPick& pick, std::u16string& shown) {
    if (pick.page == 0) {
      standin::TreeViewPage* tree = SettingsTree(sheet);
      if (tree == nullptr || static_cast<size_t>(pick.control) >= tree->Rows().size()) return false;
      if (!WindowRobot::SelectTreeItem(tree->Tree(), tree->Rows()[static_cast<size_t>(pick.control)])) return false;
      if (!WindowRobot::PickItem(tree->Choices(), pick.entry)) return false;
      shown = tree->Rows()[static_cast<size_t>(pick.control)];
      return true;
    }
    const HWND page = ChoosePage(sheet, pick.page);
    const HWND control = page != nullptr ? GetDlgItem(page, pick.control) : nullptr;
    if (control == nullptr) return false;
    bool made = false;
    switch (pick.kind) {
      case PickKind::List:
        made = WindowRobot::PickItem(control, pick.entry);
        break;
      case PickKind::Check:
      case PickKind::Radio:
        made = WindowRobot::Click(control);
        break;
      case PickKind::Slider:
        made = WindowRobot::DragThumb(control, pick.position);
        break;
      case PickKind::Typed:
        made = WindowRobot::Focus(control);
        SetWindowTextW(control, u"");
        made = made && WindowRobot::Type(control, pick.entry);
        // Leaving the box takes what is typed.
        WindowRobot::Tab(page);
        break;
      case PickKind::TreeChoice:
        break;
      case PickKind::PopupTree: {
        const TreePopup* popup = TreePopupOf(pick.page, pick.control);
        if (popup == nullptr) break;
        standin::ExpectDialog(popup->popup, [&](const standin::ModalDialog& dialog) {
          made = WindowRobot::SelectTreeItem(GetDlgItem(dialog.window, popup->tree), pick.entry) &&
                 WindowRobot::Click(dialog.window, kTreePopupOk);
        });
        made = WindowRobot::PickItem(control, popup->opener) && made;
        break;
      }
    }
    shown = ShownSetting(control);
    return made;
  }

  // What the control of the pick shows on the sheet opened again.
  static std::u16string ShownAgain(standin::CommonPropertySheet& sheet, const SheetPick& pick) {
    if (pick.page == 0) {
      standin::TreeViewPage* tree = SettingsTree(sheet);
      const std::vector<std::u16string> rows = tree != nullptr ? tree->Rows() : std::vector<std::u16string>();
      return static_cast<size_t>(pick.control) < rows.size() ? rows[static_cast<size_t>(pick.control)] : u"";
    }
    const HWND page = ChoosePage(sheet, pick.page);
    const HWND control = page != nullptr ? GetDlgItem(page, pick.control) : nullptr;
    return control != nullptr ? ShownSetting(control) : u"";
  }
};

TEST_P(PreferencesPickSweepTest, EveryPickIsAppliedReadBackAndPrintedOrRefusedInWords) {
  // The picks of each control together, the controls in shards.
  std::vector<std::vector<SheetPick>> controls;
  for (const SheetPick& pick : Picks()) {
    if (controls.empty() || controls.back().front().page != pick.page ||
        controls.back().front().control != pick.control) {
      controls.emplace_back();
    }
    controls.back().push_back(pick);
  }
  // A long list's first and last picks stand for the others between them.
  for (std::vector<SheetPick>& picks : controls) {
    if (picks.size() > kPicksPerControl) picks.erase(picks.begin() + 1, picks.end() - 1);
  }
  const std::vector<std::vector<SheetPick>> mine =
      verbtest::Shard(controls, static_cast<size_t>(GetParam()), kPickShards);
  ASSERT_FALSE(mine.empty());
  const std::vector<BYTE> defaults = Closed(Defaults());
  const std::string defaultJob = Printed(defaults);
  ASSERT_NE(sheettest::JobHeader(defaultJob), "");
  for (const std::vector<SheetPick>& picks : mine) {
    std::vector<BYTE> before = defaults;
    std::string jobBefore = defaultJob;
    // What the control showed after the pick before, which the sheets opened again show.
    std::u16string kept;
    // Each pick, then one more opening that reads back the last.
    for (size_t each = 0; each <= picks.size(); ++each) {
      const SheetPick& pick = picks[std::min(each, picks.size() - 1)];
      SCOPED_TRACE(Describe(pick));
      standin::ClearModalDialogs();
      if (each < picks.size()) ExpectPopupsOf(pick);
      const size_t boxesBefore = standin::ShownMessageBoxes().size();
      std::u16string shownAgain;
      std::u16string shown;
      bool made = false;
      bool applied = false;
      size_t spoke = 0;
      standin::ExpectPropertySheet([&](standin::CommonPropertySheet& sheet) {
        shownAgain = ShownAgain(sheet, pick);
        if (each == picks.size()) {
          EXPECT_EQ(sheet.Close(false), CPSUI_CANCEL);
          return;
        }
        made = Make(sheet, pick, shown);
        applied = sheet.Apply();
        spoke = standin::ModalRuns().size() + standin::ShownMessageBoxes().size() - boxesBefore;
        EXPECT_EQ(sheet.Close(applied), applied ? CPSUI_OK : CPSUI_CANCEL);
      });
      LONG answer = 0;
      std::vector<BYTE> after = Prompt(before, &answer);
      // Each pop-up the pick raises came once, as expected, and nothing else spoke.
      for (const std::u16string& fault : standin::ModalFaults()) ADD_FAILURE() << Narrow(fault);
      EXPECT_EQ(standin::PendingDialogs(), 0u) << "a pop-up the pick raises never came";
      standin::ClearModalDialogs();
      if (each > 0) {
        EXPECT_EQ(Narrow(shownAgain), Narrow(kept)) << "the sheets opened again show another setting";
      }
      if (each == picks.size()) break;
      if (each == 0) kept = shownAgain;
      ASSERT_TRUE(made);
      if (!applied || shown == kept) {
        EXPECT_GT(spoke, 0u) << "a pick refused without a word";
        continue;
      }
      ASSERT_EQ(answer, IDOK);
      EXPECT_NE(after, before) << "the devmode does not hold the pick";
      const std::string job = Printed(after);
      EXPECT_NE(sheettest::JobHeader(job), "");
      if (!ChangesNothingHere(pick)) {
        EXPECT_NE(job, jobBefore) << "the job does not change with the pick";
      }
      before = after;
      jobBefore = job;
      kept = shown;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, PreferencesPickSweepTest, ::testing::Range(0, kPickShards));

}  // namespace
