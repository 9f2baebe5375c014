// A group's dispatch of its dialog's messages: commands to the widgets, help for a control,
// double clicks with Ctrl, owner-drawn list items, the revert of a dialog and its page record.
#include "presentation/widgets/CZoruWidgetGroup.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "WidgetPageTest.h"
#include "WindowRobot.h"
#include "presentation/widgets/CZoruWidget.h"
#include "presentation/widgets/CZoruWidgetController.h"
#include "presentation/widgets/CZoruWidgetFactory.h"
#include "standin/Windows.h"

namespace {

using usertest::WindowRobot;
using widgettest::WidgetRow;

constexpr DWORD kHelpFeature = 6057;

// Each test starts with a bound dialog group of four widgets: 1209, the cancel-like button 1210,
// 1758 and the radio widget 1759. The features 4118 and 4324 start at option 1, and a widget's
// value is the index of the option, so value 0 stands for option 1 and value 1 for option 2.
class CZoruWidgetGroupTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    AddFeature(4118, 1, {1, 2});
    AddFeature(4324, 1, {1, 2});
    AddFeature(kHelpFeature, 1, {0, 1});
    AddFeature(6003, 1, {1});
    // The end control 2 is what makes this button cancel-like: it stops trees from committing and
    // makes RevertAll notify feature 4324.
    WidgetRow cancel{1210, 0, 4324, 5};
    cancel.endControl = 2;
    // Container 1 yields a group of kind 2, a dialog. The first two rows share the group id 1759
    // and become one radio widget with the options 1760 and 1761, each with its own help id.
    group = presentation.AddPage(122, 1,
                                 {{1760, 1759, 4118, 6, 3, 0, 21760},
                                  {1761, 1759, 4118, 6, 3, 0, 21761},
                                  {1758, 0, 4324, 2},
                                  {1209, 0, 6003, 18},
                                  cancel});
    presentation.FillAll();
    dialog = CreatePage(group, 122, nullptr);
    ASSERT_NE(dialog, nullptr);
  }

  CZoruWidgetGroup* group = nullptr;
  HWND dialog = nullptr;
};

TEST_F(CZoruWidgetGroupTest, BindingGivesADialogGroupTheHelpButtonAndSavesTheValues) {
  EXPECT_EQ(group->Kind(), 2);
  // The kind's own bit 2 plus the Bound flag set by AttachWindow.
  EXPECT_EQ(group->KindFlags(), 2 | 0x40);
  EXPECT_EQ(group->Window(), dialog);
  EXPECT_NE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
  for (CZoruWidget* widget : group->Widgets()) EXPECT_EQ(widget->GetSavedValue(), widget->GetValue());
}

TEST_F(CZoruWidgetGroupTest, ACommandFromNoControlReachesNoWidget) {
  SetLastError(0);
  widgettest::Logged(u"", u"");
  // The template has no control 4711, so the lookup of the child fails before any widget is
  // visited.
  EXPECT_FALSE(group->ProcessNotificationMessage(4711, BN_CLICKED, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(widgettest::Logged(u"CZoruWidgetGroup::ProcessNotificationMessage", u"hwndChild is invalid"));
  EXPECT_TRUE(presentation.changes.empty());
}

// A tree of a pop-up that counts the selections it is told to commit.
class CountingTree : public CZoruWidget {
 public:
  using CZoruWidget::CZoruWidget;
  void UpdateValue() override {}
  int OnControlNotify(int, HWND, int, LONG_PTR) override { return 1; }
  // Returns the running count, so a test can tell one commit from several.
  int CommitSelection() override { return ++commits; }
  int commits = 0;
};

TEST_F(CZoruWidgetGroupTest, ACancelLikeButtonLetsNoTreeCommitAnyOtherCommandDoes) {
  // The type 28 in the record, not the C++ class, makes the group treat this widget as a tree
  // view.
  std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record({1763, 0, 6003, 28});
  std::unique_ptr<CZoruWidget> made = std::make_unique<CountingTree>(*record);
  // The plain pointer is taken before the controller takes over the widget, because the group and
  // the checks below still need it.
  auto* tree = static_cast<CountingTree*>(made.get());
  ASSERT_EQ(controller.AddWidget(1763, made), 0u);
  group->AddWidget(tree);
  EXPECT_TRUE(group->ProcessNotificationMessage(1210, BN_CLICKED, 0));
  EXPECT_EQ(tree->commits, 0);
  // Button 1758 has no end control, so the walk goes on to commit the tree at 1763.
  EXPECT_TRUE(group->ProcessNotificationMessage(1758, BN_CLICKED, 0));
  EXPECT_EQ(tree->commits, 1);
}

// Draw and scroll messages of controls without widget leave the group as it was: every later
// command still reaches its widget, and the revert walks the widgets.
TEST_F(CZoruWidgetGroupTest, MessagesOfControlsWithoutWidgetLeaveTheCommandsWorking) {
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_STATIC;
  // Control 1763 exists in the dialog but has no widget in this fixture.
  draw.CtlID = 1763;
  EXPECT_EQ(group->HandleMessage(WM_DRAWITEM, 1763, reinterpret_cast<LPARAM>(&draw), 0, dialog), 1);
  // Id 1 would sort before the other widgets. Had the lookup left a null entry there,
  // ProcessNotificationMessage would stop at it and no later command would reach its widget.
  draw.CtlID = 1;
  EXPECT_EQ(group->HandleMessage(WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&draw), 0, dialog), 1);
  EXPECT_EQ(
      group->HandleMessage(WM_VSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(GetDlgItem(dialog, 1763)), 0, dialog), 1);
  presentation.changes.clear();
  ASSERT_TRUE(WindowRobot::Click(dialog, 1758));
  EXPECT_EQ(Current(4324), 2u);
  ASSERT_TRUE(WindowRobot::Click(dialog, 1761));
  EXPECT_EQ(Current(4118), 2u);
  EXPECT_EQ(presentation.changes.size(), 2u);
  // Both clicks left the value 1, so an initial value of 0 gives RevertAll something to put back.
  for (CZoruWidget* widget : group->Widgets()) widget->SetInitialValue(0);
  EXPECT_EQ(group->RevertAll(), 0);
  EXPECT_EQ(Current(4324), 1u);
}

// Link texts are painted blue; a list of messages gets black text; other controls keep their colours.
TEST_F(CZoruWidgetGroupTest, ColourMessagesPaintLinksBlueAndMessageListsBlack) {
  // Type 34 is the link text and 38 the owner-drawn message list; the other rows show that a
  // different type, or no widget, changes nothing.
  struct Case {
    int type;  // of the widget on control 1763; 0: no widget
    UINT message;
    COLORREF text;
  } cases[] = {{34, WM_CTLCOLORSTATIC, RGB(0, 0, 255)},
               {19, WM_CTLCOLORSTATIC, RGB(1, 2, 3)},
               {0, WM_CTLCOLORSTATIC, RGB(1, 2, 3)},
               {38, WM_CTLCOLORLISTBOX, RGB(0, 0, 0)},
               {13, WM_CTLCOLORLISTBOX, RGB(1, 2, 3)}};
  HWND control = GetDlgItem(dialog, 1763);
  ASSERT_NE(control, nullptr);
  HDC dc = GetDC(dialog);
  for (const Case& c : cases) {
    CZoruWidgetController owner(1);
    // This group is not bound to a window: the colour messages find the widget through the id of
    // the control handle they carry. It is declared after the controller and so is destroyed
    // before the widgets it points to.
    CZoruWidgetGroup page(122, 0, 7, 0, u"");
    if (c.type != 0) {
      std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record({1763, 0, 6003, c.type});
      std::unique_ptr<CZoruWidget> made = CZoruWidgetFactory().CreateWidget(*record);
      ASSERT_NE(made, nullptr) << c.type;
      page.AddWidget(made.get());
      ASSERT_EQ(owner.AddWidget(1763, made), 0u);
    }
    // An unlikely colour serves as a marker: if it is still there afterwards, the handler did not
    // touch the text colour.
    SetTextColor(dc, RGB(1, 2, 3));
    EXPECT_EQ(page.HandleMessage(c.message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control), 0, dialog),
              0);
    EXPECT_EQ(GetTextColor(dc), c.text) << c.type;
  }
  ReleaseDC(dialog, dc);
}

TEST_F(CZoruWidgetGroupTest, TheHelpButtonOpensItsTopicAndEndsTheCommand) {
  // The button's feature is the help feature, which ProcessNotificationMessage handles apart from
  // the others.
  HWND page = ShowPage(123, {{1725, 0, kHelpFeature, 5}});
  ASSERT_NE(page, nullptr);
  callbacks.calls.clear();
  ASSERT_TRUE(WindowRobot::Click(page, 1725));
  // The press is reported first; the help ends the command.
  EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"SetCheckPoint 6057", "OnNotify 6057", "ShowHelp 26057"}));
}

// The radio options show the help ids of their rows, 21760 and 21761. Control 1758 goes through
// its feature 4324, for which the callbacks answer 24324. Control 1763 has no widget, so nothing
// is shown and the answer is 0.
TEST_F(CZoruWidgetGroupTest, HelpForAControlComesFromItsWidgetOrItsFeature) {
  struct Case {
    int control;
    const char* shown;  // "" when no help is shown
  } cases[] = {{1761, "ShowHelp 21761"}, {1760, "ShowHelp 21760"}, {1758, "ShowHelp 24324"}, {1763, ""}};
  for (const Case& c : cases) {
    callbacks.calls.clear();
    HWND control = GetDlgItem(dialog, c.control);
    ASSERT_NE(control, nullptr);
    HELPINFO help{sizeof(HELPINFO), HELPINFO_WINDOW, c.control, control, 0, {0, 0}};
    const INT_PTR answer = group->HandleMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&help), 0, dialog);
    EXPECT_EQ(answer, std::string(c.shown).empty() ? 0 : 1) << c.control;
    std::string shown;
    for (const std::string& call : callbacks.calls) shown += call;
    EXPECT_EQ(shown, c.shown) << c.control;
  }
  EXPECT_EQ(group->GetHelpIDAtWindow(GetDlgItem(dialog, 1761), nullptr), 21761);
  // The dialog itself is no control, so it has no help id.
  EXPECT_EQ(group->GetHelpIDAtWindow(dialog, nullptr), 0);
}

TEST_F(CZoruWidgetGroupTest, ADoubleClickWithCtrlGoesToEveryWidget) {
  RECT area;
  GetWindowRect(GetDlgItem(dialog, 1209), &area);
  // Two pixels inside control 1209, so that only its widget, with feature 6003, reports a click
  // although the others are told of the point too.
  POINT inside{area.left + 2, area.top + 2};
  ScreenToClient(dialog, &inside);
  const LPARAM point = MAKELPARAM(inside.x, inside.y);
  // Without Ctrl the same double click must cause no callback.
  group->HandleMessage(WM_LBUTTONDBLCLK, 0, point, 0, dialog);
  EXPECT_TRUE(callbacks.calls.empty());
  standin::SetKeyDown(VK_CONTROL, true);
  EXPECT_EQ(group->HandleMessage(WM_LBUTTONDBLCLK, 0, point, 0, dialog), 1);
  standin::SetKeyDown(VK_CONTROL, false);
  EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"OnControlClicked 6003"}));
}

TEST_F(CZoruWidgetGroupTest, OwnerDrawnListItemsAre54PixelsHigh) {
  MEASUREITEMSTRUCT item{ODT_LISTBOX, 1048, 0, 0, 13, 0};
  EXPECT_EQ(group->HandleMessage(WM_MEASUREITEM, 1048, reinterpret_cast<LPARAM>(&item), 0, dialog), 1);
  EXPECT_EQ(item.itemHeight, 54u);
  // The height of 13 is preset, so an untouched combo box item can be told from a list item.
  MEASUREITEMSTRUCT combo{ODT_COMBOBOX, 1451, 0, 0, 13, 0};
  group->HandleMessage(WM_MEASUREITEM, 1451, reinterpret_cast<LPARAM>(&combo), 0, dialog);
  EXPECT_EQ(combo.itemHeight, 13u);
}

TEST_F(CZoruWidgetGroupTest, RevertPutsBackTheStartValuesThroughTheChangePath) {
  // The present values become the start values, so that the two clicks below are the only
  // differences to revert.
  for (CZoruWidget* widget : group->Widgets()) widget->SetInitialValue(widget->GetValue());
  ASSERT_TRUE(WindowRobot::Click(dialog, 1761));
  ASSERT_TRUE(WindowRobot::Click(dialog, 1758));
  ASSERT_EQ(Current(4118), 2u);
  ASSERT_EQ(Current(4324), 2u);
  callbacks.calls.clear();
  presentation.changes.clear();
  EXPECT_EQ(group->RevertAll(), 0);
  EXPECT_EQ(Current(4118), 1u);
  EXPECT_EQ(Current(4324), 1u);
  // Flags 5 are Force (4) and Notify (1). The changes come in ascending id order, not in the order
  // of the clicks, and the two widgets that did not change are missing.
  EXPECT_EQ(presentation.changes, (std::vector<std::string>{"1758 flags 5 value 0", "1759 flags 5 value 0"}));
  // The Cancel-like button's feature hears that the dialog ends.
  EXPECT_NE(std::find(callbacks.calls.begin(), callbacks.calls.end(), "OnFeatureNotify 4324"), callbacks.calls.end());
  EXPECT_EQ(group->GetEndControlOf(1210), 2);
  // The code 1 in the high word makes the command 66746, which equals no control id.
  EXPECT_EQ(group->GetEndControlOf(MAKEWPARAM(1210, 1)), 0);
}

TEST_F(CZoruWidgetGroupTest, ThePageRecordNamesTheTemplateAndTitle) {
  // Left uninitialised on purpose of the check: FillPropSheetPage has to clear the record itself.
  PROPSHEETPAGEW page;
  group->FillPropSheetPage(&page, reinterpret_cast<HMODULE>(Resources()));
  // The size of the structure in a 64-bit build.
  EXPECT_EQ(page.dwSize, 104u);
  EXPECT_EQ(page.dwFlags, static_cast<DWORD>(PSP_USETITLE));
  EXPECT_EQ(page.pszTemplate, MAKEINTRESOURCEW(122));
  EXPECT_EQ(page.lParam, reinterpret_cast<LPARAM>(group));
  ASSERT_NE(page.pszTitle, nullptr);
  // The title buffer comes from LocalAlloc and belongs to the caller.
  LocalFree(const_cast<LPWSTR>(page.pszTitle));
}

}  // namespace
