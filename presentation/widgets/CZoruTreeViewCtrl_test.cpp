/*
 * Checks the tree widget against a real tree-view control and a test snapshot: row order and
 * nesting, opened headings, focus, the lookup of the selected row and the commit. Each test first
 * puts option rows into the snapshot and then attaches the widget to a new dialog, because
 * attaching is what loads the rows. Picking a row is followed by an explicit OnControlNotify call,
 * and the result is read from the widget, the snapshot's current option and the recorded callback
 * calls.
 */
#include "presentation/widgets/CZoruTreeViewCtrl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TreeViewTestSupport.h"
#include "WindowReaders.h"
#include "WindowRobot.h"
#include "presentation/widgets/WidgetTypes.h"

namespace {

using widgettest::TreeViewTest;
using widgettest::WidgetRow;

constexpr int kTreeId = 1490;
constexpr DWORD kPaperSize = 4114;

// With stringId left at 0 the widget shows the plain name; any other value makes it show the
// display name. A levelCode of 3 hides the row.
struct TreeRow {
  DWORD optionId;
  const char16_t* name;
  DWORD levelId;
  DWORD groupId;
  DWORD stringId = 0;
  DWORD levelCode = 0;
};

class CZoruTreeViewCtrlTest : public TreeViewTest {
 protected:
  void SetUp() override {
    TreeViewTest::SetUp();
    RegisterCommonControls();
    // The pop-up's UI feature takes every option the tree can commit, and "nothing chosen".
    AddFeature(6418, 1, {1, 25, 30, static_cast<DWORD>(-1)});
  }

  // The rows in position order (the first row at position 0).
  void AddRows(DWORD featureId, const std::vector<TreeRow>& rows) {
    // The rows are added last to first, so the one added last, the first of the list, ends up at
    // position 0.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      // LPTR zeroes the block. The string copies below write no terminator, so they rely on those
      // zeros.
      auto* record = static_cast<_TREEVIEW_FEATURE_INFO*>(LocalAlloc(LPTR, sizeof(_TREEVIEW_FEATURE_INFO)));
      record->dwSize = sizeof(*record);
      record->dwFeatureID = featureId;
      record->dwOptionID = row->optionId;
      std::u16string(row->name).copy(record->wchOptionDefaultName, 259);
      // The prefix makes the two names differ, so an expected row proves which of them the widget
      // chose.
      std::u16string(u"Shown ").append(row->name).copy(record->wchDisplayName, 259);
      record->dwStringID = row->stringId;
      record->dwLevelID = row->levelId;
      record->dwLevelCode = row->levelCode;
      record->dwGroupID = row->groupId;
      ASSERT_EQ(snapshot.AddInfoToFeature(featureId, row->optionId, record), 0u);
    }
  }

  // The pop-up's dialog with its tree, the widget attached to it.
  CZoruTreeViewCtrl* Show(DWORD featureId) {
    dialog = Desktop(u"Paper");
    treeWindow = Control(dialog, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_LINESATROOT, kTreeId);
    WidgetRow row{kTreeId, 0, static_cast<LONG>(featureId), WidgetType::TreeViewCtrl};
    CZoruWidgetGroup* group = MakeTree({row});
    auto* widget = static_cast<CZoruTreeViewCtrl*>(group->WidgetOf(kTreeId));
    // The rows are read here, so AddRows has to come before Show.
    widget->AttachWindow(dialog);
    return widget;
  }

  // A widget of the feature alone on a fresh pop-up, outside any page.
  std::unique_ptr<CZoruTreeViewCtrl> ShowAlone(DWORD featureId) {
    dialog = Desktop(u"Paper");
    treeWindow = Control(dialog, WC_TREEVIEWW, TVS_HASBUTTONS | TVS_LINESATROOT, kTreeId);
    record = widgettest::Record({kTreeId, 0, static_cast<LONG>(featureId), WidgetType::TreeViewCtrl});
    auto widget = std::make_unique<CZoruTreeViewCtrl>(*record);
    // Needed before attaching: without a notifier the widget finds no snapshot and adds no rows.
    widget->SetNotifier(&tree);
    widget->AttachWindow(dialog);
    return widget;
  }

  // The tree's rows, two spaces a level.
  std::vector<std::u16string> Rows(HTREEITEM first, int depth = 0) {
    // Walks the siblings from first and recurses into each one's children, so a parent is listed
    // just before its own rows. A null child gives an empty list, which ends the recursion.
    std::vector<std::u16string> rows;
    for (HTREEITEM item = first; item != nullptr;
         item = reinterpret_cast<HTREEITEM>(
             SendMessageW(treeWindow, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
      rows.push_back(std::u16string(static_cast<size_t>(depth) * 2, u' ') + usertest::TreeItemText(treeWindow, item));
      auto child = reinterpret_cast<HTREEITEM>(
          SendMessageW(treeWindow, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
      for (const std::u16string& each : Rows(child, depth + 1)) rows.push_back(each);
    }
    return rows;
  }
  HTREEITEM Find(const std::u16string& text) { return usertest::FindTreeItem(treeWindow, text); }
  bool Expanded(HTREEITEM item) {
    TVITEMW described{};
    described.mask = TVIF_STATE;
    described.hItem = item;
    described.stateMask = TVIS_EXPANDED;
    SendMessageW(treeWindow, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&described));
    return (described.state & TVIS_EXPANDED) != 0;
  }
  std::vector<std::u16string> Rows() {
    return Rows(reinterpret_cast<HTREEITEM>(SendMessageW(treeWindow, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
  }

  HWND dialog = nullptr;
  HWND treeWindow = nullptr;
  std::unique_ptr<CZoruWidgetInfo> record;
};

TEST_F(CZoruTreeViewCtrlTest, RowsComeInGroupOrderAndHangUnderTheirHeadings) {
  // Read from position 4 down, group 10 gives A4, Sheet and group 20 gives Hidden, A0, Roll. A4
  // comes before any heading and lands at the root, and A0 hangs under Sheet because Roll is not
  // inserted yet.
  AddRows(kPaperSize, {{19001, u"Roll", 1, 20},
                       {25, u"A0", 2, 20, 3455},
                       {30, u"Hidden", 2, 20, 0, 3},
                       {19002, u"Sheet", 1, 10},
                       {1, u"A4", 2, 10}});
  Show(kPaperSize);
  // Rows of one group come in the reverse of their positions; an option row hangs under the last
  // heading shown before it, and a hidden row is left out.
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"A4", u"Sheet", u"  Shown A0", u"Roll"}));
}

TEST_F(CZoruTreeViewCtrlTest, AnOptionPickedIsCommittedToThePopupFeature) {
  // Roll has the higher position and is therefore inserted first, which puts A0 beneath it.
  AddRows(kPaperSize, {{25, u"A0", 2, 20}, {19001, u"Roll", 1, 20}});
  CZoruTreeViewCtrl* widget = Show(kPaperSize);
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"Roll", u"  A0"}));
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(treeWindow, u"A0"));
  EXPECT_EQ(widget->OnControlNotify(kTreeId, treeWindow, static_cast<int>(TVN_SELCHANGEDW), 0), 1);
  EXPECT_EQ(widget->SelectedOption(), 25);
  // Drops whatever was recorded while the dialog was set up, so the comparison below sees just the
  // commit's notice.
  subCallbacks.calls.clear();
  EXPECT_EQ(widget->CommitSelection(), 1);
  EXPECT_EQ(Current(6418), 25u);
  EXPECT_EQ(subCallbacks.calls, std::vector<std::string>{"AddNotification 6067 2 1 1"});
}

TEST_F(CZoruTreeViewCtrlTest, AHeadingPickedCommitsNothingChosen) {
  // Roll is a level 1 row and matches no entry, so the commit writes the "nothing chosen" value
  // that SetUp listed among the feature's options.
  AddRows(kPaperSize, {{25, u"A0", 2, 20}, {19001, u"Roll", 1, 20}});
  CZoruTreeViewCtrl* widget = Show(kPaperSize);
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(treeWindow, u"Roll"));
  widget->OnControlNotify(kTreeId, treeWindow, static_cast<int>(TVN_SELCHANGEDW), 0);
  EXPECT_EQ(widget->SelectedOption(), 0);
  widget->CommitSelection();
  EXPECT_EQ(Current(6418), static_cast<DWORD>(-1));
}

TEST_F(CZoruTreeViewCtrlTest, TheRollHeadingIsOpenedAndScrolledToTheTopAndDeeperRowsHangUnderTheLastOption) {
  // Group 10 is inserted as Sheet, Letter and group 20 as Roll, A0, Tab. Tab has level 3 and so
  // goes under A0, the latest level 2 row.
  AddRows(kPaperSize, {{2, u"Letter", 2, 10},
                       {19002, u"Sheet", 1, 10},
                       {26, u"Tab", 3, 20},
                       {25, u"A0", 2, 20},
                       {19001, u"Roll", 1, 20}});
  Show(kPaperSize);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Sheet", u"  Letter", u"Roll", u"  A0", u"    Tab"}));
  HTREEITEM roll = Find(u"Roll");
  ASSERT_NE(roll, nullptr);
  // Each heading is opened while it is the last one shown; heading 19001 comes to the top.
  EXPECT_TRUE(Expanded(roll));
  EXPECT_TRUE(Expanded(Find(u"Sheet")));
  // A0 has a child, yet its id 25 is not above 19000, so it is never taken for a heading to open.
  EXPECT_FALSE(Expanded(Find(u"A0")));
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(treeWindow, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)), roll);
  EXPECT_EQ(GetFocus(), treeWindow);
}

TEST_F(CZoruTreeViewCtrlTest, TheRowPickedIsFoundByItsTextInEitherCaseOnlyBelowTheHeadings) {
  // Folded sits at level 2 but has a heading's id, which tests the id range apart from the level
  // check.
  AddRows(kPaperSize, {{25, u"A0", 2, 20}, {19005, u"Folded", 2, 20}, {19001, u"Roll", 1, 20}});
  CZoruTreeViewCtrl* widget = Show(kPaperSize);
  struct Case {
    const char16_t* row;
    const char16_t* shownAs;  // the row's text changed to this first (null: kept)
    int selected;
  } cases[] = {{u"A0", u"a0", 25}, {u"Folded", nullptr, 0}, {u"Roll", nullptr, 0}};
  for (const Case& c : cases) {
    HTREEITEM item = Find(c.row);
    ASSERT_NE(item, nullptr);
    // Changes the text in the control alone. The widget's list still holds "A0", so finding 25
    // depends on the comparison ignoring case.
    if (c.shownAs != nullptr) {
      TVITEMW renamed{};
      renamed.mask = TVIF_TEXT;
      renamed.hItem = item;
      renamed.pszText = const_cast<LPWSTR>(c.shownAs);
      SendMessageW(treeWindow, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&renamed));
    }
    // Selected by handle, since the row may no longer carry the text it was found by.
    SendMessageW(treeWindow, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    widget->OnControlNotify(kTreeId, treeWindow, static_cast<int>(TVN_SELCHANGEDW), 0);
    EXPECT_EQ(widget->SelectedOption(), c.selected) << std::string(c.row, c.row + 2);
  }
  // Without the snapshot nothing is looked at.
  SendMessageW(treeWindow, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Find(u"a0")));
  // The row that would give 25 is selected at this point, so the 0 expected below comes from the
  // missing snapshot.
  tree.snapshot = nullptr;
  widget->OnControlNotify(kTreeId, treeWindow, static_cast<int>(TVN_SELCHANGEDW), 0);
  EXPECT_EQ(widget->SelectedOption(), 0);
}

TEST_F(CZoruTreeViewCtrlTest, EachPopupCommitsToItsOwnFeatureAndAnyOtherToNone) {
  AddFeature(4116, 1, {1, 7});
  AddFeature(6419, 1, {1, 7, static_cast<DWORD>(-1)});
  // Glossy is read after Photo and becomes its child, so it can be picked as a level 2 option with
  // id 7.
  AddRows(4116, {{7, u"Glossy", 2, 10}, {19001, u"Photo", 1, 10}});
  struct Case {
    DWORD featureId;
    const char16_t* picked;  // null: nothing selected
    DWORD paperTree, mediaTree;
    std::string notice;
  } cases[] = {
      {4116, u"Glossy", 1, 7, "AddNotification 6070 2 1 1"},
      {4116, nullptr, 1, static_cast<DWORD>(-1), "AddNotification 6070 2 1 1"},
      {kPaperSize, nullptr, static_cast<DWORD>(-1), 1, "AddNotification 6067 2 1 1"},
      // A tree of any other feature writes to no feature and queues a notice of none.
      {4235, nullptr, 1, 1, "AddNotification 0 2 1 1"},
  };
  for (const Case& c : cases) {
    // Both target features start each case at option 1, so a write to the wrong one shows up as a
    // changed value.
    for (DWORD feature : {6418u, 6419u}) {
      const DWORD first = 1;
      // An option that is current already keeps its selection.
      static_cast<void>(snapshot.SetUserSelectedOption(&feature, &first));
    }
    std::unique_ptr<CZoruTreeViewCtrl> widget = ShowAlone(c.featureId);
    if (c.picked != nullptr) {
      ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(treeWindow, c.picked));
    }
    // With nothing selected this stores 0, which the commit turns into the "nothing chosen" value.
    widget->OnControlNotify(kTreeId, treeWindow, static_cast<int>(TVN_SELCHANGEDW), 0);
    subCallbacks.calls.clear();
    EXPECT_EQ(widget->CommitSelection(), 1);
    EXPECT_EQ(Current(6418), c.paperTree) << c.featureId;
    EXPECT_EQ(Current(6419), c.mediaTree) << c.featureId;
    EXPECT_EQ(subCallbacks.calls, std::vector<std::string>{c.notice}) << c.featureId;
    // The next case builds its own dialog and tree, so this one is removed first.
    DestroyWindow(dialog);
  }
}

}  // namespace
