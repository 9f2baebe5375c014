#include "presentation/widgets/CZoruTreeViewCtrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TreeViewTestSupport.h"
#include "WindowRobot.h"
#include "presentation/widgets/WidgetTypes.h"

namespace {

using widgettest::TreeViewTest;
using widgettest::WidgetRow;

constexpr int kTreeId = 1490;
constexpr DWORD kPaperSize = 4114;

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
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      auto* record = static_cast<_TREEVIEW_FEATURE_INFO*>(LocalAlloc(LPTR, sizeof(_TREEVIEW_FEATURE_INFO)));
      record->dwSize = sizeof(*record);
      record->dwFeatureID = featureId;
      record->dwOptionID = row->optionId;
      std::u16string(row->name).copy(record->wchOptionDefaultName, 259);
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
    widget->AttachWindow(dialog);
    return widget;
  }

  // The tree's rows, two spaces a level.
  std::vector<std::u16string> Rows(HTREEITEM first, int depth = 0) {
    std::vector<std::u16string> rows;
    for (HTREEITEM item = first; item != nullptr;
         item = reinterpret_cast<HTREEITEM>(
             SendMessageW(treeWindow, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
      WCHAR text[260] = {};
      TVITEMW described{};
      described.mask = TVIF_TEXT;
      described.hItem = item;
      described.pszText = text;
      described.cchTextMax = 260;
      SendMessageW(treeWindow, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&described));
      rows.push_back(std::u16string(static_cast<size_t>(depth) * 2, u' ') + text);
      auto child = reinterpret_cast<HTREEITEM>(
          SendMessageW(treeWindow, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
      for (const std::u16string& each : Rows(child, depth + 1)) rows.push_back(each);
    }
    return rows;
  }
  std::vector<std::u16string> Rows() {
    return Rows(reinterpret_cast<HTREEITEM>(SendMessageW(treeWindow, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
  }

  HWND dialog = nullptr;
  HWND treeWindow = nullptr;
};

TEST_F(CZoruTreeViewCtrlTest, RowsComeInGroupOrderAndHangUnderTheirHeadings) {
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
  AddRows(kPaperSize, {{25, u"A0", 2, 20}, {19001, u"Roll", 1, 20}});
  CZoruTreeViewCtrl* widget = Show(kPaperSize);
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"Roll", u"  A0"}));
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(treeWindow, u"A0"));
  EXPECT_EQ(widget->OnControlNotify(kTreeId, treeWindow, static_cast<int>(TVN_SELCHANGEDW), 0), 1);
  EXPECT_EQ(widget->SelectedOption(), 25);
  subCallbacks.calls.clear();
  EXPECT_EQ(widget->CommitSelection(), 1);
  EXPECT_EQ(Current(6418), 25u);
  EXPECT_EQ(subCallbacks.calls, std::vector<std::string>{"AddNotification 6067 2 1 1"});
}

TEST_F(CZoruTreeViewCtrlTest, AHeadingPickedCommitsNothingChosen) {
  AddRows(kPaperSize, {{25, u"A0", 2, 20}, {19001, u"Roll", 1, 20}});
  CZoruTreeViewCtrl* widget = Show(kPaperSize);
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(treeWindow, u"Roll"));
  widget->OnControlNotify(kTreeId, treeWindow, static_cast<int>(TVN_SELCHANGEDW), 0);
  EXPECT_EQ(widget->SelectedOption(), 0);
  widget->CommitSelection();
  EXPECT_EQ(Current(6418), static_cast<DWORD>(-1));
}

}  // namespace
