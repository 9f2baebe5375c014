/*
 * Tests the tree-view page from the caller's side: a Caller describes six items in memory, a sheet
 * is opened with that description, and the tests work the page's controls and then look at the
 * items, the row texts and the recorded callbacks. Two paths lead back to the Caller: g_caller for
 * the function that inserts the page, and UserData for the callback. The fixture opens the sheet
 * before a test and closes it while the Caller still exists, because the page works on the
 * Caller's items in place.
 */
#include "standin/TreeViewPage.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "FailEachCall.h"
#include "WindowRobot.h"
#include "WindowSystemTest.h"
#include "standin/CommonPropertySheet.h"
#include "standin/Locale.h"

namespace {

struct Call {
  WORD reason;
  int item;  // index of the current item
  LONG oldSel;
  HWND dialog;
  ULONG_PTR userData;
};

// The description of a test caller: a list item, a collapsed item with two sub-items, a number
// item and a hidden item.
struct Caller {
  // The records below point into these strings and into the arrays beside them, so a Caller must
  // stay where it was built and not be copied.
  std::u16string names[6] = {u"Paper", u"Fonts", u"Arial", u"Courier", u"Copies", u"Secret"};
  std::u16string choices[3] = {u"A4", u"Letter", u"Roll"};
  std::u16string devices[2] = {u"None", u"Mono"};
  OPTPARAM paperChoices[3] = {};
  OPTPARAM fontChoices[2] = {};
  OPTPARAM copiesRange[2] = {};
  OPTTYPE paper{};
  OPTTYPE fonts{};
  OPTTYPE copies{};
  OPTITEM items[6] = {};
  COMPROPSHEETUI description{};
  std::vector<Call> calls;
  LONG answer = CPSUICB_ACTION_NONE;

  Caller() {
    for (int i = 0; i < 3; ++i) paperChoices[i] = OPTPARAM{sizeof(OPTPARAM), 0, 0, choices[i].data(), 0, 0, {}};
    for (int i = 0; i < 2; ++i) fontChoices[i] = OPTPARAM{sizeof(OPTPARAM), 0, 0, devices[i].data(), 0, 0, {}};
    copiesRange[0] = OPTPARAM{sizeof(OPTPARAM), 0, 0, nullptr, 0, 0, {}};
    // The range of the number: 1 is the lowest and 99 the highest. The entry before it would hold
    // a unit and has none, so the row reads "Copies: 2".
    copiesRange[1] = OPTPARAM{sizeof(OPTPARAM), 0, 0, nullptr, 1, 99, {}};
    paper = OPTTYPE{sizeof(OPTTYPE), TVOT_COMBOBOX, 0, 3, 0, paperChoices, 0, {}, {}};
    fonts = OPTTYPE{sizeof(OPTTYPE), TVOT_COMBOBOX, 0, 2, 0, fontChoices, 0, {}, {}};
    copies = OPTTYPE{sizeof(OPTTYPE), TVOT_UDARROW, 0, 2, 0, copiesRange, 0, {}, {}};
    // The last column is Sel: Paper starts at 1, "Letter". Both fonts share one type, yet each
    // item keeps its own choice, 0 and 1.
    const struct {
      BYTE level;
      DWORD flags;
      OPTTYPE* type;
      LONG sel;
    } rows[6] = {{1, OPTIF_CALLBACK, &paper, 1},  {1, OPTIF_CALLBACK | OPTIF_COLLAPSE, nullptr, 0},
                 {2, OPTIF_CALLBACK, &fonts, 0},  {2, OPTIF_CALLBACK, &fonts, 1},
                 {1, OPTIF_CALLBACK, &copies, 2}, {1, OPTIF_HIDE, &paper, 0}};
    for (int i = 0; i < 6; ++i) {
      items[i].cbSize = sizeof(OPTITEM);
      items[i].Level = rows[i].level;
      items[i].Flags = rows[i].flags;
      items[i].pName = names[i].data();
      items[i].pOptType = rows[i].type;
      items[i].Sel = rows[i].sel;
    }
    description.cbSize = sizeof(description);
    description.Flags = CPSUIF_ABOUT_CALLBACK;
    description.pCallerName = names[0].data();
    description.UserData = reinterpret_cast<ULONG_PTR>(this);
    description.pfnCallBack = &Heard;
    description.pOptItem = items;
    description.cOptItem = 6;
  }

  static LONG Heard(PCPSUICBPARAM parameters) {
    auto* caller = reinterpret_cast<Caller*>(parameters->UserData);
    caller->calls.push_back(Call{parameters->Reason, static_cast<int>(parameters->pCurItem - caller->items),
                                 parameters->OldSel, parameters->hDlg, parameters->UserData});
    // A change of the paper moves the first font's choice too, as a caller's constraint would.
    if (parameters->Reason == CPSUICB_REASON_SEL_CHANGED && parameters->pCurItem == &caller->items[0]) {
      caller->items[2].Sel = 1;
      caller->items[2].Flags |= OPTIF_CHANGED;
    }
    return caller->answer;
  }
};

Caller* g_caller = nullptr;

// The address of the description travels in the first data field. A zero handle means that the
// page was not made, and it is passed on as 0, the sign of failure.
LONG InsertingFunction(PPROPSHEETUI_INFO info, LPARAM) {
  if (info->Reason != PROPSHEETUI_REASON_INIT) return 1;
  INSERTPSUIPAGE_INFO insert{sizeof(INSERTPSUIPAGE_INFO),
                             PSUIPAGEINSERT_PCOMPROPSHEETUI,
                             INSPSUIPAGE_MODE_LAST_CHILD,
                             reinterpret_cast<ULONG_PTR>(&g_caller->description),
                             0,
                             0};
  return info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_INSERT_PSUIPAGEW, 0, reinterpret_cast<LPARAM>(&insert)) != 0
             ? 1
             : 0;
}

class TreeViewPageTest : public usertest::WindowSystemTest {
 protected:
  void SetUp() override {
    WindowSystemTest::SetUp();
    // Set before Open, because opening the sheet calls InsertingFunction, which reads it.
    g_caller = &caller;
    sheet = standin::CommonPropertySheet::Open(&InsertingFunction, 0);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->Pages().size(), 1u);
    page = sheet->Pages()[0].tree.get();
    ASSERT_NE(page, nullptr);
    // A window counts as visible only if its parents are too, so the sheet must be shown for the
    // visibility checks on its controls.
    ShowWindow(sheet->SheetWindow(), SW_SHOW);
  }
  void TearDown() override {
    // The sheet goes first, while the description, g_caller and the window system it uses are
    // still there.
    sheet.reset();
    g_caller = nullptr;
    WindowSystemTest::TearDown();
  }

  Caller caller;
  std::unique_ptr<standin::CommonPropertySheet> sheet;
  standin::TreeViewPage* page = nullptr;
};

TEST_F(TreeViewPageTest, ShowsTheItemsNestedByLevelWithTheirChoices) {
  EXPECT_EQ(sheet->Pages()[0].insertType, PSUIPAGEINSERT_PCOMPROPSHEETUI);
  EXPECT_EQ(sheet->Pages()[0].title, u"Paper");
  EXPECT_EQ(page->Rows(), (std::vector<std::u16string>{u"Paper: Letter", u"Fonts", u"  Arial: None", u"  Courier: Mono",
                                                       u"Copies: 2"}));
  // The sheet opened on the page: the caller heard the activation with the first item.
  ASSERT_EQ(caller.calls.size(), 1u);
  EXPECT_EQ(caller.calls[0].reason, CPSUICB_REASON_SETACTIVE);
  EXPECT_EQ(caller.calls[0].item, 0);
  EXPECT_EQ(caller.calls[0].dialog, page->Window());
  EXPECT_EQ(caller.calls[0].userData, reinterpret_cast<ULONG_PTR>(&caller));
}

// A choice flagged hidden is not listed; the ones after it keep their own selections.
TEST_F(TreeViewPageTest, AHiddenChoiceIsNotListed) {
  // Works after opening, since the box is filled from the items when a row is selected.
  caller.paperChoices[0].Flags = OPTPF_HIDE;
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(page->Tree(), u"Paper: Letter"));
  ASSERT_EQ(SendMessageW(page->Choices(), CB_GETCOUNT, 0, 0), 2);
  // Sel is 1, but with A4 left out Letter is at position 0. Roll, at position 1, must still be
  // stored as choice 2.
  EXPECT_EQ(SendMessageW(page->Choices(), CB_GETCURSEL, 0, 0), 0);
  ASSERT_TRUE(usertest::WindowRobot::PickItem(page->Choices(), u"Roll"));
  EXPECT_EQ(caller.items[0].Sel, 2);
  EXPECT_FALSE(usertest::WindowRobot::PickItem(page->Choices(), u"A4"));
  EXPECT_EQ(caller.items[0].Sel, 2);
}

TEST_F(TreeViewPageTest, AChoicePickedMarksTheItemAndCallsBack) {
  // This answer makes the page rebuild its rows, which is what brings the callback's change to
  // Arial into view.
  caller.answer = CPSUICB_ACTION_OPTIF_CHANGED;
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(page->Tree(), u"Paper: Letter"));
  ASSERT_TRUE(usertest::WindowRobot::PickItem(page->Choices(), u"Roll"));
  EXPECT_EQ(caller.items[0].Sel, 2);
  EXPECT_NE(caller.items[0].Flags & OPTIF_CHANGEONCE, 0u);
  ASSERT_EQ(caller.calls.size(), 2u);
  EXPECT_EQ(caller.calls[1].reason, CPSUICB_REASON_SEL_CHANGED);
  EXPECT_EQ(caller.calls[1].item, 0);
  EXPECT_EQ(caller.calls[1].oldSel, 1);
  // The item the callback changed is read again, and its mark cleared.
  EXPECT_EQ(page->Rows()[2], u"  Arial: Mono");
  EXPECT_EQ(caller.items[2].Flags & OPTIF_CHANGED, 0u);
  // The page sets this mark on the item the user changed, not on those the callback changed.
  EXPECT_EQ(caller.items[2].Flags & OPTIF_CHANGEONCE, 0u);
  EXPECT_TRUE(sheet->HasChanges());
}

TEST_F(TreeViewPageTest, ASubItemAndANumberAreChosenInTheirControls) {
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(page->Tree(), u"Fonts"));
  EXPECT_FALSE(IsWindowVisible(page->Choices()));
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(page->Tree(), u"Courier: Mono"));
  ASSERT_TRUE(usertest::WindowRobot::PickItem(page->Choices(), u"None"));
  EXPECT_EQ(caller.items[3].Sel, 0);
  EXPECT_NE(caller.items[3].Flags & OPTIF_CHANGEONCE, 0u);
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(page->Tree(), u"Copies: 2"));
  ASSERT_TRUE(usertest::WindowRobot::Focus(page->Number()));
  // Selects the old 2 so that typing replaces it. Added to it, the digits would end as a number
  // above 99, which is not stored.
  SendMessageW(page->Number(), EM_SETSEL, 0, -1);
  ASSERT_TRUE(usertest::WindowRobot::Type(page->Number(), u"12"));
  EXPECT_EQ(caller.items[4].Sel, 12);
  EXPECT_EQ(caller.calls.back().reason, CPSUICB_REASON_SEL_CHANGED);
  EXPECT_EQ(caller.calls.back().item, 4);
}

TEST_F(TreeViewPageTest, ApplyAndAboutReachTheCaller) {
  EXPECT_TRUE(sheet->Apply());
  EXPECT_EQ(caller.calls.back().reason, CPSUICB_REASON_APPLYNOW);
  ASSERT_TRUE(usertest::WindowRobot::Click(page->Window(), standin::TreeViewPage::AboutId));
  EXPECT_EQ(caller.calls.back().reason, CPSUICB_REASON_ABOUT);
  EXPECT_EQ(caller.calls.back().dialog, page->Window());
  caller.answer = CPSUICB_ACTION_NO_APPLY_EXIT;
  EXPECT_FALSE(sheet->Apply());
}

// The About button speaks the user's UI language, as the rest of the platform's pages.
TEST_F(TreeViewPageTest, TheAboutButtonIsInTheUsersLanguage) {
  WCHAR text[32] = {};
  GetWindowTextW(GetDlgItem(page->Window(), standin::TreeViewPage::AboutId), text, 32);
  EXPECT_EQ(std::u16string(text), u"About...");
  // 1031 is 0x0407, whose primary language is German. The caption is set once, when the page is
  // built, so the sheet has to be opened anew.
  standin::SetUserDefaultUILanguage(1031);
  sheet.reset();
  sheet = standin::CommonPropertySheet::Open(&InsertingFunction, 0);
  // Put back before the checks, so a failed ASSERT can't leave the language changed for later
  // tests.
  standin::ResetLocale();
  ASSERT_NE(sheet, nullptr);
  GetWindowTextW(GetDlgItem(sheet->Pages()[0].tree->Window(), standin::TreeViewPage::AboutId), text, 32);
  EXPECT_EQ(std::u16string(text), u"Info...");
}

TEST_F(TreeViewPageTest, ADisabledItemOffersNoChange) {
  // The flag counts from the next selection: the box is then disabled, and Choose would refuse the
  // item as well.
  caller.items[0].Flags |= OPTIF_DISABLED;
  ASSERT_TRUE(usertest::WindowRobot::SelectTreeItem(page->Tree(), u"Paper: Letter"));
  EXPECT_FALSE(usertest::WindowRobot::PickItem(page->Choices(), u"Roll"));
  EXPECT_EQ(caller.items[0].Sel, 1);
}

TEST(TreeViewPageRecord, ADescriptionOfTheWrongSizeMakesNoPage) {
  COMPROPSHEETUI description{};
  // A cbSize below the full size is refused before a window is made, so this test needs no
  // fixture.
  description.cbSize = sizeof(description) - 8;
  EXPECT_EQ(standin::TreeViewPage::Create(&description, nullptr), nullptr);
}

}  // namespace

// Memory running out while the page is made: the sheet fails or throws, and the page's window goes
// with the page, so the sheet's end reaches no page that is gone.
TEST_F(TreeViewPageTest, APageThatCannotBeMadeLeavesNoWindowBehind) {
  sheet.reset();
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [](uint64_t nth) {
    std::unique_ptr<standin::CommonPropertySheet> opened;
    try {
      // The fault lasts as long as the try block, so the check and the end of the sheet run with
      // allocation working again.
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      opened = standin::CommonPropertySheet::Open(&InsertingFunction, 0);
    } catch (const std::bad_alloc&) {
    }
    // Zero is the pass that must succeed. In the others a null sheet and a caught bad_alloc are
    // both accepted.
    if (nth == 0) {
      EXPECT_NE(opened, nullptr);
    }
  });
}
