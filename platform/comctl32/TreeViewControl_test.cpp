// The tree view: items inserted, walked, read, changed and deleted; selection and expansion by
// message, mouse and keys with what the parent hears in order (the W codes to a Unicode parent,
// the A codes to an ANSI one), a refused change, and its picture.
#include <windows.h>
#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MessageLog.h"
#include "WindowPicture.h"
#include "WindowRobot.h"
#include "WindowSystemTest.h"
#include "standin/PngPicture.h"
#include "standin/Screen.h"

namespace {

using ::testing::ElementsAreArray;
using usertest::MessageLog;
using usertest::WindowRobot;

// Passed as the menu argument in Tree(), which makes it the child's id; it is the 800 that ends
// the expected WM_NOTIFY lines.
constexpr int kTreeId = 800;

// What the parent answers: refusals of a selection change or an expansion, and NFR_ANSI.
struct ParentAnswers {
  bool refuseSelection = false;
  bool refuseExpansion = false;
  // Has to be set before Tree() is called, because a common control asks its parent with NF_QUERY
  // while it is being made.
  bool ansi = false;
};
// Global because TreeParent gets no pointer to the fixture. SetUp resets it, and so does the loop
// over the selection cases.
ParentAnswers g_answers;

LRESULT CALLBACK TreeParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFYFORMAT && lParam == NF_QUERY) return g_answers.ansi ? NFR_ANSI : NFR_UNICODE;
  if (message == WM_NOTIFY) {
    const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
    // A non-zero answer refuses the change. Both the W and the A code are matched, so a refusal
    // works whichever format the parent asked for.
    if (code == TVN_SELCHANGINGW || code == TVN_SELCHANGINGA) return g_answers.refuseSelection ? TRUE : FALSE;
    if (code == TVN_ITEMEXPANDINGW || code == TVN_ITEMEXPANDINGA) return g_answers.refuseExpansion ? TRUE : FALSE;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class TreeViewControl : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    g_answers = ParentAnswers{};
    // The tree view's window class must be registered before Tree() can create a window of it.
    RegisterCommonControls();
    m_parent = standin::CreateHeadlessWindow(TreeParent, nullptr);
    SetWindowPos(m_parent, nullptr, 0, 0, 300, 200, SWP_NOZORDER);
    ShowWindow(m_parent, SW_SHOW);
  }
  void TearDown() override {
    standin::DestroyHeadlessWindow(m_parent);
    WindowSystemTest::TearDown();
  }
  // Paper
  //   Plain
  //   Glossy
  // Finishing
  //   Staple
  HWND Tree(DWORD style = TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS) {
    // The pixel checks rest on this place and size: the window's corner is at 10,10 in the parent
    // and WS_BORDER takes one pixel, so the tree's own contents start at 11,11.
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 200, 120,
                                m_parent, reinterpret_cast<HMENU>(kTreeId), nullptr, nullptr);
    // The handles are members and are overwritten by the next call, so they refer to the latest
    // tree only. Parents go in before their children, whose inserts need the parent's handle. Both
    // branches stay collapsed.
    m_paper = Insert(tree, TVI_ROOT, TVI_LAST, u"Paper", 1);
    m_plain = Insert(tree, m_paper, TVI_LAST, u"Plain", 2);
    m_glossy = Insert(tree, m_paper, TVI_LAST, u"Glossy", 3);
    m_finishing = Insert(tree, TVI_ROOT, TVI_LAST, u"Finishing", 4);
    m_staple = Insert(tree, m_finishing, TVI_LAST, u"Staple", 5);
    return tree;
  }
  static HTREEITEM Insert(HWND tree, HTREEITEM parent, HTREEITEM after, const char16_t* text, LPARAM data) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    // The control reads only the fields named in the mask; the zeroed rest is ignored.
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    // The field is not const because the same structure also serves for reading; an insert only
    // reads the text.
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  }
  HWND m_parent = nullptr;
  HTREEITEM m_paper = nullptr, m_plain = nullptr, m_glossy = nullptr, m_finishing = nullptr, m_staple = nullptr;
};

// The relation asked for goes in wParam and the item it starts from in lParam. The result is null
// where there is no such item, which is what ends the sibling loop below.
HTREEITEM Next(HWND tree, UINT flag, HTREEITEM item) {
  return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, flag, reinterpret_cast<LPARAM>(item)));
}

std::u16string TextOf(HWND tree, HTREEITEM item) {
  WCHAR text[64] = {};
  TVITEMW read{};
  read.mask = TVIF_TEXT;
  read.hItem = item;
  read.pszText = text;
  read.cchTextMax = 64;
  if (SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)) == FALSE) return u"<none>";
  return text;
}

TEST_F(TreeViewControl, ItemsAreWalkedReadChangedAndDeleted) {
  HWND tree = Tree();
  // The count covers collapsed children too: two roots and three children.
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 5);
  struct Walk {
    UINT flag;
    HTREEITEM from;
    HTREEITEM to;
  };
  // Paper is collapsed here, so the next visible row after it is Finishing, not Plain, and the
  // last visible one is Finishing, not Staple. The caret is null because nothing has been selected
  // yet.
  const std::vector<Walk> walks = {
      {TVGN_ROOT, nullptr, m_paper},     {TVGN_NEXT, m_paper, m_finishing},
      {TVGN_NEXT, m_finishing, nullptr}, {TVGN_PREVIOUS, m_glossy, m_plain},
      {TVGN_PARENT, m_plain, m_paper},   {TVGN_PARENT, m_paper, nullptr},
      {TVGN_CHILD, m_paper, m_plain},    {TVGN_CHILD, m_plain, nullptr},
      {TVGN_CHILD, TVI_ROOT, m_paper},   {TVGN_NEXTVISIBLE, m_paper, m_finishing},  // collapsed
      {TVGN_CARET, nullptr, nullptr},    {TVGN_LASTVISIBLE, nullptr, m_finishing},
  };
  for (size_t i = 0; i < walks.size(); ++i) EXPECT_EQ(Next(tree, walks[i].flag, walks[i].from), walks[i].to) << i;
  // A sorted insert and one after a given sibling.
  HTREEITEM bond = Insert(tree, m_paper, TVI_SORT, u"Bond", 6);
  // Paper's children start as Plain, Glossy. The sorted insert puts Bond before Plain, TVI_FIRST
  // puts Cards ahead of that, and Labels goes right behind Plain, which gives the order expected
  // below.
  HTREEITEM first = Insert(tree, m_paper, TVI_FIRST, u"Cards", 7);
  HTREEITEM after = Insert(tree, m_paper, m_plain, u"Labels", 8);
  std::vector<std::u16string> children;
  for (HTREEITEM child = Next(tree, TVGN_CHILD, m_paper); child != nullptr; child = Next(tree, TVGN_NEXT, child)) {
    children.push_back(TextOf(tree, child));
  }
  EXPECT_THAT(children, ElementsAreArray({u"Cards", u"Bond", u"Plain", u"Labels", u"Glossy"}));
  EXPECT_NE(bond, nullptr);
  EXPECT_NE(first, nullptr);
  EXPECT_NE(after, nullptr);
  TVITEMW change{};
  // TVIF_PARAM is left out of the mask, so the item's data must still be the 3 given at its
  // insert.
  change.mask = TVIF_TEXT | TVIF_STATE;
  change.hItem = m_glossy;
  change.pszText = const_cast<LPWSTR>(u"Photo");
  change.state = TVIS_BOLD;
  // Only state bits in this mask are changed; without it the bold bit in state would have no
  // effect.
  change.stateMask = TVIS_BOLD;
  EXPECT_TRUE(SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change)));
  TVITEMW read{};
  read.mask = TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN;
  read.hItem = m_glossy;
  read.stateMask = 0xFF;
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read)));
  // An exact comparison: of the bits asked for, bold must be the only one set, so the item is
  // neither selected nor expanded.
  EXPECT_EQ(read.state, static_cast<UINT>(TVIS_BOLD));
  EXPECT_EQ(read.lParam, 3);
  EXPECT_EQ(read.cChildren, 0);
  EXPECT_EQ(TextOf(tree, m_glossy), u"Photo");
  // Made after the inserts and changes, so the lines it gives come from the delete alone.
  MessageLog heard(m_parent);
  // Deleting Finishing takes its child Staple along, hence two TVN_DELETEITEMW lines for one
  // message.
  EXPECT_TRUE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(m_finishing)));
  EXPECT_THAT(heard.Lines({WM_NOTIFY}),
              ElementsAreArray({"WM_NOTIFY TVN_DELETEITEMW 800", "WM_NOTIFY TVN_DELETEITEMW 800"}));
  EXPECT_EQ(TextOf(tree, m_staple), u"<none>");  // a deleted item's handle stays refused
  EXPECT_FALSE(SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(m_finishing)));
  // Five items at first, three inserted, two deleted: 6.
  EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 6);
}

struct TreeCase {
  const char* name;
  std::function<void(TreeViewControl* fixture, HWND tree)> action;
  std::vector<std::string> heard;
  // The text of the selected item afterwards, or null when nothing may be selected.
  const char16_t* caret;
};

TEST_F(TreeViewControl, SelectionAndExpansionAreToldInOrder) {
  const std::string changing = "WM_NOTIFY TVN_SELCHANGINGW 800";
  const std::string changed = "WM_NOTIFY TVN_SELCHANGEDW 800";
  const std::string expanding = "WM_NOTIFY TVN_ITEMEXPANDINGW 800";
  const std::string expanded = "WM_NOTIFY TVN_ITEMEXPANDEDW 800";
  const std::vector<TreeCase> cases = {
      {"TVM_SELECTITEM on a visible item",
       [](TreeViewControl*, HWND t) {
         SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Next(t, TVGN_ROOT, nullptr)));
       },
       {changing, changed},
       u"Paper"},
      {"TVM_SELECTITEM on a hidden item expands its parent first",
       [](TreeViewControl*, HWND t) {
         // Plain is out of sight under the collapsed Paper. The expansion therefore falls between
         // the changing and changed notices, whereas the row where the robot selects Staple
         // expects the expansion before both.
         HTREEITEM plain = Next(t, TVGN_CHILD, Next(t, TVGN_ROOT, nullptr));
         SendMessageW(t, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(plain));
       },
       {changing, expanding, expanded, changed},
       u"Plain"},
      {"TVM_EXPAND tells only the first time",
       [](TreeViewControl*, HWND t) {
         const auto paper = reinterpret_cast<LPARAM>(Next(t, TVGN_ROOT, nullptr));
         // Three messages, but one pair of notices: neither the collapse nor the second expansion
         // is told to the parent.
         SendMessageW(t, TVM_EXPAND, TVE_EXPAND, paper);
         SendMessageW(t, TVM_EXPAND, TVE_COLLAPSE, paper);
         SendMessageW(t, TVM_EXPAND, TVE_EXPAND, paper);
       },
       {expanding, expanded},
       nullptr},
      {"a click on an item",
       [](TreeViewControl*, HWND t) { WindowRobot::SelectTreeItem(t, u"Finishing"); },
       {changing, changed},
       u"Finishing"},
      {"the robot reaches a hidden item",
       [](TreeViewControl*, HWND t) { WindowRobot::SelectTreeItem(t, u"Staple"); },
       {expanding, expanded, changing, changed},
       u"Staple"},
      {"a click on the button expands each time",
       [](TreeViewControl*, HWND t) {
         // The point 10,9 lies on Paper's button in the first row. Three clicks expand, collapse
         // and expand again, and unlike TVM_EXPAND every one of them is told. The caret stays null
         // because the button does not select.
         for (int i = 0; i < 3; ++i) {
           SendMessageW(t, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 9));
           SendMessageW(t, WM_LBUTTONUP, 0, MAKELPARAM(10, 9));
         }
       },
       {expanding, expanded, expanding, expanded, expanding, expanded},
       nullptr},
      {"keys: Down, Right expands, Right enters, Left goes up",
       [](TreeViewControl*, HWND t) {
         // The keys below name no window, so the tree takes the focus first. Down selects Paper,
         // Right expands it, the second Right moves to Plain and Left returns to Paper: three
         // selection pairs and one expansion pair.
         SetFocus(t);
         WindowRobot::Key(nullptr, VK_DOWN);
         WindowRobot::Key(nullptr, VK_RIGHT);
         WindowRobot::Key(nullptr, VK_RIGHT);
         WindowRobot::Key(nullptr, VK_LEFT);
       },
       {changing, changed, expanding, expanded, changing, changed, changing, changed},
       u"Paper"},
      {"a refused selection",
       [](TreeViewControl*, HWND t) {
         // The parent hears only the changing notice; no changed one follows and the caret stays
         // null.
         g_answers.refuseSelection = true;
         WindowRobot::SelectTreeItem(t, u"Finishing");
       },
       {changing},
       nullptr},
      {"a refused expansion",
       [](TreeViewControl*, HWND t) {
         g_answers.refuseExpansion = true;
         // A refused expansion shows twice: the message answers FALSE, and no expanded notice
         // follows the expanding one.
         EXPECT_FALSE(SendMessageW(t, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(Next(t, TVGN_ROOT, nullptr))));
       },
       {expanding},
       nullptr},
  };
  for (const TreeCase& row : cases) {
    g_answers = ParentAnswers{};
    HWND tree = Tree();
    // Attached once the tree is filled and before the action, so only the action's notices are
    // compared.
    MessageLog heard(m_parent);
    row.action(this, tree);
    EXPECT_THAT(heard.Lines({WM_NOTIFY}), ElementsAreArray(row.heard)) << row.name;
    const HTREEITEM caret = Next(tree, TVGN_CARET, nullptr);
    // A null caret and a null expectation both become empty text, so TextOf is not asked about a
    // null item.
    EXPECT_EQ(caret == nullptr ? u"" : TextOf(tree, caret), row.caret == nullptr ? u"" : row.caret) << row.name;
    // Lifts a refusal set by the action before the tree is destroyed.
    g_answers = ParentAnswers{};
    DestroyWindow(tree);
  }
}

TEST_F(TreeViewControl, AnAnsiParentHearsTheACodesWithTheChangesItems) {
  // Set ahead of Tree(), since the format is settled when the control is made.
  g_answers.ansi = true;
  HWND tree = Tree();
  EXPECT_FALSE(SendMessageW(tree, TVM_GETUNICODEFORMAT, 0, 0));
  MessageLog heard(m_parent);
  // The W or A form of a message sent to the tree is separate from the form of its notices: this
  // is sent with SendMessageW and still yields A codes.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(m_finishing));
  EXPECT_THAT(heard.Lines({WM_NOTIFY}),
              ElementsAreArray({"WM_NOTIFY TVN_SELCHANGINGA 800", "WM_NOTIFY TVN_SELCHANGEDA 800"}));
  TVITEMW read{};
  read.mask = TVIF_STATE;
  read.hItem = m_finishing;
  read.stateMask = TVIS_SELECTED;
  SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
  // Reads the state back to show that the selection really took place, not just that it was told.
  EXPECT_EQ(read.state, static_cast<UINT>(TVIS_SELECTED));
}

// A tree whose shown rows do not all fit shows its vertical bar (none with TVS_NOSCROLL); rows
// collapsed until they fit hide it.
TEST_F(TreeViewControl, ATreeLongerThanItsWindowShowsItsBar) {
  // Two rows of the tree and eight more: six fit.
  const auto longTree = [this](DWORD style) {
    HWND tree = Tree(style);
    // Paper and Finishing stay collapsed, so ten rows are shown. At 18 pixels a row they need 180,
    // more than the window's 120.
    for (int each = 0; each < 8; ++each) Insert(tree, TVI_ROOT, TVI_LAST, u"Roll", 10 + each);
    return tree;
  };
  HWND tree = longTree(TVS_HASBUTTONS);
  const auto barState = [](HWND window) {
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof(bar);
    EXPECT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
    // Element 0 is the state of the bar as a whole: 0 when it is shown and usable,
    // STATE_SYSTEM_INVISIBLE when it is hidden.
    return bar.rgstate[0];
  };
  EXPECT_EQ(barState(tree), 0u);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_PAGE;
  ASSERT_TRUE(GetScrollInfo(tree, SB_VERT, &info));
  // Whole rows only: 120 / 18 gives 6, and the 118 pixels left inside the border give 6 as well.
  EXPECT_EQ(info.nPage, 120u / 18u);
  const auto picture = usertest::PictureOf(m_parent, "tree-view-bar.png");
  ASSERT_TRUE(picture.has_value());
  // The top arrow's box, inside the border at the right edge, with its mark in the middle.
  EXPECT_EQ(picture->Pixel(10 + 200 - 1 - 17 + 2, 10 + 1 + 2), usertest::SystemPixel(COLOR_BTNFACE));
  // The bar is 17 wide, so its left edge is at 10 + 200 - 1 - 17 = 192; 8 further in, at 200,19,
  // is the middle of the arrow's box.
  EXPECT_EQ(picture->Pixel(10 + 200 - 1 - 17 + 8, 10 + 1 + 8), usertest::SystemPixel(COLOR_BTNTEXT));
  // Every row deleted: nothing lies out of sight.
  SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  EXPECT_EQ(barState(tree), static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
  DestroyWindow(tree);
  // The same ten rows as before, so only the style can account for the hidden bar.
  EXPECT_EQ(barState(longTree(TVS_HASBUTTONS | TVS_NOSCROLL)), static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
}

TEST_F(TreeViewControl, ThePictureShowsTheRowsButtonsAndSelection) {
  HWND tree = Tree();
  // Selecting the hidden Glossy expands Paper, so the rows are Paper, Plain, Glossy and Finishing,
  // numbered 0 to 3. The positions checked below depend on that.
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(m_glossy));
  const auto picture = usertest::PictureOf(m_parent, "tree-view.png");
  ASSERT_TRUE(picture.has_value());
  RECT glossy{};
  // TVM_GETITEMRECT takes the item's handle in the first bytes of the RECT that it then overwrites
  // with the answer. TRUE asks for the text's rectangle instead of the whole row's.
  std::memcpy(&glossy, &m_glossy, sizeof(m_glossy));
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&glossy)));
  EXPECT_EQ(glossy.top, 2 * 18);
  // Not focused: the selection shows in the face colour (TVS_SHOWSELALWAYS), just left of its text.
  EXPECT_EQ(picture->Pixel(10 + glossy.left - 1, 10 + glossy.top + 9), usertest::SystemPixel(COLOR_BTNFACE));
  // The expanded parent's button (a box from 7,4): a minus, no upright stroke.
  EXPECT_EQ(picture->Pixel(10 + 9, 10 + 8), usertest::SystemPixel(COLOR_WINDOWTEXT));
  // The minus lies in row 8. Column 11, two rows higher, is where a plus would have its upright
  // stroke, so it must show the background here and the ink in the collapsed button.
  EXPECT_EQ(picture->Pixel(10 + 11, 10 + 6), usertest::SystemPixel(COLOR_WINDOW));
  // The collapsed one's, three rows down: a plus.
  EXPECT_EQ(picture->Pixel(10 + 11, 10 + 3 * 18 + 7), usertest::SystemPixel(COLOR_WINDOWTEXT));
}

}  // namespace
