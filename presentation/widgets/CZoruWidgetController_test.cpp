// The widget controller on pages of the resource library: the fill from the snapshot, a person's
// clicks written back as the feature's option, the refresh from the change journal, and the
// property sheet marked changed.
#include "presentation/widgets/CZoruWidgetController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "DialogTemplateBuilder.h"
#include "WidgetPageTest.h"
#include "WindowReaders.h"
#include "WindowPicture.h"
#include "WindowRobot.h"
#include "common/diagnostics/ZoruStatus.h"
#include "presentation/widgets/CZoruCheckBox.h"
#include "presentation/widgets/CZoruRadioButton.h"
#include "prsht.h"
#include "standin/ModalDialogs.h"
#include "standin/PngPicture.h"
#include "standin/Screen.h"

namespace widgetcontrollertest {
namespace {

using usertest::CheckOf;
using usertest::EnabledOf;
using usertest::VisibleOf;
using usertest::WindowRobot;
using widgettest::WidgetRow;

// Features 4118, 4324, 6079 and 4322 are added by the fixture's SetUp, so a test may use them at
// once. Other ids, such as 4325 or 6003, have to be added by the test that needs them.
constexpr DWORD kOrientation = 4118;
constexpr DWORD kCollate = 4324;
constexpr DWORD kPending = 6079;
constexpr DWORD kPressed = 4322;

// Template 122: two radio buttons under the caption 1759, a check box.
const std::vector<WidgetRow> kJobRows = {
    {1760, 1759, kOrientation, 6, 3, 0, 21760},
    {1761, 1759, kOrientation, 6, 3, 0, 21761},
    {1758, 0, kCollate, 2},
};

// Every test starts with the same four features, each with option 1 current. The page tests depend
// on that start: the first radio is marked, the check box is clear, and the first click on either
// moves to option 2.
class CZoruWidgetControllerTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    AddFeature(kOrientation, 1, {1, 2});
    AddFeature(kCollate, 1, {1, 2});
    AddFeature(kPending, 1, {1, 2});
    // The pushed feature has options 0 and 1 instead of 1 and 2, because a press writes 0 and then
    // 1, and both must exist to be selected.
    AddFeature(kPressed, 1, {0, 1});
  }
};

// The fill runs before the dialog exists, so the marks read first in the handler come from values
// the widgets already held. Each click is then checked on both sides: the option in the snapshot
// and the marks in the window.
TEST_F(CZoruWidgetControllerTest, ClicksOnARadioAndACheckBoxBecomeTheFeaturesOptions) {
  CZoruWidgetGroup* group = presentation.AddPage(122, 2, kJobRows);
  presentation.FillAll();
  // An ASSERT inside the handler leaves only the lambda, not the test. The flag is set at the end
  // of the handler, so checking it later shows that all the clicks were carried out.
  bool ran = false;
  standin::ExpectDialog(122, [&](const standin::ModalDialog& run) {
    const HWND dialog = run.window;
    EXPECT_EQ(CheckOf(dialog, 1760), BST_CHECKED);
    EXPECT_EQ(CheckOf(dialog, 1761), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(dialog, 1758), BST_UNCHECKED);
    ASSERT_TRUE(WindowRobot::Click(dialog, 1761));
    EXPECT_EQ(Current(kOrientation), 2u);
    EXPECT_EQ(CheckOf(dialog, 1760), BST_UNCHECKED);
    EXPECT_EQ(CheckOf(dialog, 1761), BST_CHECKED);
    // A click on the checked radio changes nothing.
    ASSERT_TRUE(WindowRobot::Click(dialog, 1761));
    ASSERT_TRUE(WindowRobot::Click(dialog, 1758));
    EXPECT_EQ(Current(kCollate), 2u);
    ASSERT_TRUE(WindowRobot::Click(dialog, 1758));
    EXPECT_EQ(Current(kCollate), 1u);
    ASSERT_TRUE(WindowRobot::Click(dialog, 1760));
    EXPECT_EQ(Current(kOrientation), 1u);
    ran = true;
    EndDialog(dialog, IDOK);
  });
  // The handler must be registered before DialogBoxParamW, which blocks until EndDialog. The IDOK
  // given there is the value the call returns.
  EXPECT_EQ(
      DialogBoxParamW(Resources(), MAKEINTRESOURCEW(122), nullptr, PageProcedure, reinterpret_cast<LPARAM>(group)),
      IDOK);
  EXPECT_TRUE(ran);
  // Five clicks give four changes, as the second click on 1761 adds none. The radios report under
  // their caption 1759: 1761 selects option 2 and gives value 1, 1760 selects option 1 and gives
  // value 0. The check box reports under its own id, with 1 for option 2 and 0 for option 1.
  EXPECT_EQ(presentation.changes, (std::vector<std::string>{"1759 flags 1 value 1", "1758 flags 1 value 1",
                                                            "1758 flags 1 value 0", "1759 flags 1 value 0"}));
  // Each of the four changes makes one pair of calls with the feature's id, SetCheckPoint before
  // OnNotify. The order inside the pair is part of what is checked.
  EXPECT_EQ(callbacks.calls,
            (std::vector<std::string>{"SetCheckPoint 4118", "OnNotify 4118", "SetCheckPoint 4324", "OnNotify 4324",
                                      "SetCheckPoint 4324", "OnNotify 4324", "SetCheckPoint 4118", "OnNotify 4118"}));
}

// Only the second radio's option gets a state; the first radio must stay visible and enabled in
// each case. This shows that a state acts on one option's radio and not on the whole pair.
TEST_F(CZoruWidgetControllerTest, EachRadioShowsTheStateOfItsOwnOption) {
  struct Case {
    DWORD optionState;  // of option 2, the second radio's
    // State 5 shows the radio disabled, 3 hides it, and 4 and 2 leave it visible and enabled.
    bool visible, enabled;
  } cases[] = {{5, true, false}, {3, false, false}, {4, true, true}, {2, true, true}};
  // The id is raised before use, so the cases run on 4141 to 4144. A feature of its own for each
  // case keeps one case's option state out of the next.
  DWORD feature = 4140;
  for (const Case& c : cases) {
    AddFeature(++feature, 1, {1, 2});
    CZoruWidgetController pageController(1);
    widgettest::TestPresentation page(pageController, &snapshot, callbacks);
    CZoruWidgetGroup* group = page.AddPage(
        122, 2, {{1760, 1759, static_cast<LONG>(feature), 6}, {1761, 1759, static_cast<LONG>(feature), 6}});
    // The state is set before the fill, so the page comes up with it and needs no refresh from the
    // journal.
    ASSERT_EQ(snapshot.SetOptionState(feature, 2, c.optionState, 0), 0u);
    page.FillAll();
    HWND dialog = CreatePage(group, 122, nullptr);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(VisibleOf(dialog, 1761), c.visible) << c.optionState;
    // A hidden radio is not asked whether it is enabled, so the second flag of the state 3 row is
    // not compared.
    if (c.visible) {
      EXPECT_EQ(EnabledOf(dialog, 1761), c.enabled) << c.optionState;
    }
    EXPECT_TRUE(VisibleOf(dialog, 1760));
    EXPECT_TRUE(EnabledOf(dialog, 1760));
    DestroyWindow(dialog);
  }
}

// Here the state changes while the page is already open, so only UpdateControls can bring it to
// the window. State 5 disables the radio but must leave it visible.
TEST_F(CZoruWidgetControllerTest, AConstraintNoticedInTheJournalDisablesTheRadioAtOnce) {
  CZoruWidgetGroup* group = presentation.AddPage(122, 2, kJobRows);
  presentation.FillAll();
  HWND dialog = CreatePage(group, 122, nullptr);
  ASSERT_TRUE(EnabledOf(dialog, 1761));
  ASSERT_EQ(snapshot.SetOptionState(kOrientation, 2, 5, 0), 0u);
  EXPECT_EQ(controller.UpdateControls(&snapshot), 0u);
  EXPECT_FALSE(EnabledOf(dialog, 1761));
  EXPECT_TRUE(VisibleOf(dialog, 1761));
  // The click is refused because the radio is disabled, and the option stays 1.
  EXPECT_FALSE(WindowRobot::Click(dialog, 1761));
  EXPECT_EQ(Current(kOrientation), 1u);
}

// The property sheet a page sits on: what it was told.
std::vector<std::pair<HWND, DWORD>> g_sheetChanges;  // page, collate's option at the time
// Must be set before a sheet window can receive PSM_CHANGED, because the window procedure uses it
// without a check.
CZoruSnapShot* g_sheetSnapshot = nullptr;

// Records the option at the moment the message arrives. If the page marked the sheet only after
// writing, the new option would be found here, so the recorded value reveals the order of the two
// steps.
LRESULT CALLBACK SheetProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == PSM_CHANGED) {
    DWORD option = 0;
    DWORD userValue = 0;
    EXPECT_EQ(g_sheetSnapshot->GetCurrentSelectedOption(kCollate, &option, &userValue), 0u);
    g_sheetChanges.emplace_back(reinterpret_cast<HWND>(wParam), option);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// With 6079 at option 1 the click marks the sheet once; with option 2 it sends no mark. The click
// changes the option in both cases, so the mark is separate from the write.
TEST_F(CZoruWidgetControllerTest, TheFirstChangeOfAPageMarksTheSheetChangedBeforeItIsWritten) {
  struct Case {
    DWORD pending;  // 6079's option: 1 nothing pending yet
    size_t marks;
  } cases[] = {{1, 1}, {2, 0}};
  g_sheetSnapshot = &snapshot;
  for (const Case& c : cases) {
    DWORD option = c.pending;
    const DWORD feature = kPending;
    // An option that is current already keeps its selection.
    static_cast<void>(snapshot.SetUserSelectedOption(&feature, &option));
    g_sheetChanges.clear();
    // Each case has its own controller and page, so the windows remembered in the first case
    // cannot affect the second.
    CZoruWidgetController pageController(1);
    widgettest::TestPresentation page(pageController, &snapshot, callbacks);
    CZoruWidgetGroup* group = page.AddPage(122, 2, {{1758, 0, kCollate, 2}});
    page.FillAll();
    HWND sheet = standin::CreateHeadlessWindow(SheetProcedure, nullptr);
    ShowWindow(sheet, SW_SHOW);
    HWND dialog = CreatePage(group, 122, sheet);
    ASSERT_NE(dialog, nullptr);
    // The snapshot is shared by both cases, so the start differs: the first click takes collate
    // from 1 to 2, the second from 2 back to 1. Comparing with the value read here fits both.
    const DWORD before = Current(kCollate);
    ASSERT_TRUE(WindowRobot::Click(dialog, 1758));
    EXPECT_NE(Current(kCollate), before);
    ASSERT_EQ(g_sheetChanges.size(), c.marks) << c.pending;
    if (c.marks != 0) {
      // The recorded option equals the one from before the click, which proves that the mark came
      // ahead of the write. The page window travels in the message's wParam.
      EXPECT_EQ(g_sheetChanges[0], std::make_pair(dialog, before));
      EXPECT_EQ(pageController.PageWindow(), dialog);
      EXPECT_EQ(pageController.SheetWindow(), sheet);
    }
    DestroyWindow(dialog);
    standin::DestroyHeadlessWindow(sheet);
  }
}

// The sheet would record a mark if one came, so the empty list is the result that counts. Collate
// plays no part in the press; the sheet procedure reads it only when it is told of a change.
TEST_F(CZoruWidgetControllerTest, APressIsWrittenAsOptionZeroThenOneAndNeverMarksTheSheet) {
  g_sheetSnapshot = &snapshot;
  g_sheetChanges.clear();
  CZoruWidgetGroup* group = presentation.AddPage(123, 2, {{1725, 0, kPressed, 5}});
  presentation.FillAll();
  HWND sheet = standin::CreateHeadlessWindow(SheetProcedure, nullptr);
  ShowWindow(sheet, SW_SHOW);
  HWND dialog = CreatePage(group, 123, sheet);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(Current(kPressed), 1u);
  ASSERT_TRUE(WindowRobot::Click(dialog, 1725));
  EXPECT_TRUE(g_sheetChanges.empty());
  EXPECT_EQ(Current(kPressed), 1u);
  DWORD byUser = 0;
  // The option is 1 before and after the press, so its value alone could not show that anything
  // was written. The selection being marked as the user's does show it.
  EXPECT_EQ(snapshot.IsSelectedByUser(kPressed, &byUser), 0u);
  EXPECT_EQ(byUser, 1u);
  EXPECT_EQ(presentation.changes, (std::vector<std::string>{"1725 flags 0 value 0"}));
  standin::DestroyHeadlessWindow(sheet);
}

// One box is tied to collate, while 4325 and 9000 have no widget. All three change, but only
// collate's entry may be dealt with, and whether it is then removed depends on the mode.
TEST_F(CZoruWidgetControllerTest, TheJournalRefreshesTheWidgetsOfEachChangedFeature) {
  struct Case {
    int mode;
    bool handledEntriesStay;
  } cases[] = {{1, false}, {2, true}, {3, true}};
  AddFeature(4325, 1, {1, 2});
  AddFeature(9000, 1, {1, 2});
  for (const Case& c : cases) {
    CZoruWidgetController modeController(c.mode);
    // Mode 3 is kept as 2, so the last two cases must behave alike.
    EXPECT_EQ(modeController.Mode(), std::min(c.mode, 2));
    widgettest::TestPresentation page(modeController, &snapshot, callbacks);
    page.AddPage(122, 2, {{1758, 0, kCollate, 2}});
    page.FillAll();
    CZoruWidget* box = modeController.WidgetOf(1758);
    ASSERT_NE(box, nullptr);
    // The option opposite to what the box shows now. In the first case the box holds 0, so 2 is
    // wanted and the refresh brings 1. The next case starts from that checked box, so 1 is wanted
    // and the refresh brings 0.
    const DWORD wanted = box->GetValue() == 1 ? 1 : 2;
    for (DWORD feature : {kCollate, 4325u, 9000u}) {
      // Switching to the other option makes every selection a real change, so each feature gets a
      // journal entry.
      DWORD option = Current(feature) == 2 ? 1 : 2;
      EXPECT_EQ(snapshot.SetUserSelectedOption(&feature, &option), 0u);
    }
    ASSERT_EQ(modeController.UpdateControls(&snapshot), 0u);
    EXPECT_EQ(box->GetValue(), wanted == 2 ? 1 : 0) << c.mode;
    const ZoruJournal& journal = *snapshot.GetJournal();
    EXPECT_EQ(journal.count(kCollate) != 0, c.handledEntriesStay) << c.mode;
    EXPECT_EQ(journal.count(4325), 1u) << c.mode;  // no widget: left for the plug-in
    EXPECT_EQ(journal.count(9000), 1u) << c.mode;  // above the UI's range: ignored
    // Some entries are meant to survive the refresh. They are removed by hand so that each case
    // counts only what it wrote itself.
    for (DWORD feature : {kCollate, 4325u, 9000u}) snapshot.RemoveJournalEntry(feature);
  }
}

// A check box whose first pushed value comes back as a change that reaches another feature and asks
// for a refresh while one is under way.
class EchoingBox : public CZoruWidget {
 public:
  using CZoruWidget::CZoruWidget;
  void UpdateValue() override {}
  int OnControlNotify(int, HWND, int, LONG_PTR) override { return 1; }
  // The callback is moved to a local and the member cleared before the call, because the callback
  // starts a refresh that may come back here. With the member still set it could run again and
  // again. The explicit null is needed, as a moved-from std::function has no specified content.
  void SetValue(int value, DWORD flags, LONG_PTR extra) override {
    CZoruWidget::SetValue(value, flags, extra);
    std::function<void()> echo = std::move(onSet);
    onSet = nullptr;
    if (echo) echo();
  }
  // Runs once, on the next value pushed in, and is empty afterwards.
  std::function<void()> onSet;
};

// What a change made during a refresh brings to a feature already refreshed is shown as well, and
// its journal entry is handled like the others.
TEST_F(CZoruWidgetControllerTest, AChangeMadeDuringARefreshIsShownToo) {
  constexpr DWORD kEchoing = 4325;
  AddFeature(kEchoing, 1, {1, 2});
  presentation.AddPage(122, 2, {{1758, 0, kCollate, 2}});
  // The record describes a check box, but the widget is made directly and not by the factory, so
  // it has to be registered and tied to its feature by hand.
  std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record({1761, 0, static_cast<LONG>(kEchoing), 2});
  std::unique_ptr<CZoruWidget> made = std::make_unique<EchoingBox>(*record);
  // The plain pointer is taken first, because AddWidget takes over the widget it accepts.
  auto* echoing = static_cast<EchoingBox*>(made.get());
  ASSERT_EQ(controller.AddWidget(1761, made), 0u);
  ASSERT_EQ(controller.AssociateFeaturetoControl(static_cast<int>(kEchoing), echoing), 0u);
  presentation.FillAll();
  CZoruWidget* box = controller.WidgetOf(1758);
  ASSERT_EQ(box->GetValue(), 0);
  // Set only after the fill, so that a value pushed by the fill cannot use up the single echo.
  echoing->onSet = [&] {
    const DWORD feature = kCollate;
    const DWORD checked = 2;
    EXPECT_EQ(snapshot.SetUserSelectedOption(&feature, &checked), 0u);
    EXPECT_EQ(controller.UpdateControls(&snapshot), 0u);
  };
  // Both features go back to option 1 and get journal entries by hand, since selecting the current
  // option again need not leave one. The refresh passes 4324 with option 1, then reaches 4325,
  // whose pushed value selects option 2 of 4324 and asks for another refresh.
  for (DWORD feature : {kCollate, kEchoing}) {
    const DWORD option = 1;
    // An option that is current already keeps its selection.
    static_cast<void>(snapshot.SetUserSelectedOption(&feature, &option));
    (*snapshot.GetJournal())[feature] = 4;
  }
  ASSERT_EQ(controller.UpdateControls(&snapshot), 0u);
  // The empty callback proves the echo ran. Without this check, a refresh that never reached the
  // echoing box would be harder to tell from one that lost the nested change.
  EXPECT_EQ(echoing->onSet, nullptr);
  // Value 1 belongs to option 2, the one chosen in the middle of the refresh, so the feature was
  // shown a second time.
  EXPECT_EQ(box->GetValue(), 1);
  EXPECT_EQ(snapshot.GetJournal()->count(kCollate), 0u);
  EXPECT_EQ(snapshot.GetJournal()->count(kEchoing), 0u);
}

TEST_F(CZoruWidgetControllerTest, RegistriesRefuseWhatTheyCannotKeep) {
  widgettest::Logged(u"", u"");
  // A null snapshot is refused with a log entry and a last error. The last error is read directly
  // after the call, before other code can replace it.
  EXPECT_EQ(controller.UpdateControls(nullptr), ZORU_FAILURE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(widgettest::Logged(u"CZoruWidgetController::UpdateControls", u"pSnapShot is invalid"));
  EXPECT_EQ(controller.AssociateFeaturetoControl(4114, nullptr), ZORU_FAILURE);
  EXPECT_TRUE(widgettest::Logged(u"CZoruWidgetController::AssociateFeaturetoControl", u"pIZoruWidget is invalid"));
  // The refused association leaves nothing behind for the feature.
  EXPECT_EQ(controller.FindFeatureWidgets(4114).size(), 0u);
  std::unique_ptr<CZoruWidgetInfo> record = widgettest::Record({1758, 0, kCollate, 2});
  std::unique_ptr<CZoruWidget> first = std::make_unique<CZoruCheckBox>(*record);
  std::unique_ptr<CZoruWidget> second = std::make_unique<CZoruCheckBox>(*record);
  std::unique_ptr<CZoruWidget> none;
  // AddWidget takes the pointer by reference and empties it only on success. A second widget under
  // an id in use is refused and stays with the caller, as does the first one registered.
  EXPECT_EQ(controller.AddWidget(1758, first), 0u);
  EXPECT_EQ(controller.AddWidget(1758, second), ZORU_FAILURE);
  EXPECT_NE(second, nullptr);  // still the caller's
  EXPECT_EQ(controller.AddWidget(1, none), ZORU_FAILURE);
  // The result has the opposite sense of AddWidget's: AddGroup gives 0 for a refused null group
  // and 1 for an accepted one.
  EXPECT_EQ(controller.AddGroup(5, nullptr), 0);
  // Two windows of one WindowID: the later is found by it, the earlier lives on for the list.
  auto earlier = std::make_unique<CZoruWidgetGroup>(5, 0, 7, 0, u"First");
  CZoruWidgetGroup* earlierGroup = earlier.get();
  EXPECT_EQ(controller.AddGroup(5, std::move(earlier)), 1);
  EXPECT_EQ(controller.AddGroup(5, std::make_unique<CZoruWidgetGroup>(5, 0, 7, 0, u"Second")), 1);
  EXPECT_EQ(controller.GroupOf(5)->Name(), u"Second");
  ASSERT_EQ(controller.Groups().size(), 2u);
  // The list holds the newest group first, so the earlier one is at the back. Its name is still
  // readable, which shows that the second group did not destroy it.
  EXPECT_EQ(controller.Groups().back(), earlierGroup);
  EXPECT_EQ(earlierGroup->Name(), u"First");
  // A null widget or snapshot is passed over in these two calls and reported as success, unlike in
  // the registering calls above.
  EXPECT_EQ(controller.FillWidgetFromSnapshot(nullptr, &snapshot, 1), 0u);
  EXPECT_EQ(controller.WriteWidgetValue(controller.WidgetOf(1758), nullptr, 1), 0u);
}

TEST_F(CZoruWidgetControllerTest, FillsMapOptionsToValuesByWidgetType) {
  struct Case {
    int type;
    DWORD current;  // the feature's option
    int value;
  } cases[] = {{2, 2, 1}, {2, 1, 0}, {6, 2, 1}, {6, 1, 0}, {26, 2, 2}, {37, 1, 1}, {19, 2, 0}, {5, 2, 0}};
  for (const Case& c : cases) {
    CZoruWidgetController fillController(1);
    widgettest::TestPresentation page(fillController, &snapshot, callbacks);
    page.AddPage(122, 2, {{1758, 1759, kCollate, c.type}});
    const DWORD feature = kCollate;
    // An option that is current already keeps its selection.
    static_cast<void>(snapshot.SetUserSelectedOption(&feature, &c.current));
    page.FillAll();
    // A radio is registered under its caption's id, so type 6 is looked up by 1759 and the others
    // by their own control id.
    CZoruWidget* widget = fillController.WidgetOf(c.type == 6 ? 1759 : 1758);
    ASSERT_NE(widget, nullptr) << c.type;
    EXPECT_EQ(widget->GetValue(), c.value) << c.type << " option " << c.current;
  }
}

// An owner-drawn list rebuilt by a constraint takes the keyboard focus where it is shown: the
// feature's lists on a hidden page and on a page not made yet neither take nor drop it. A page read
// again as it is shown leaves the focus where it is.
TEST_F(CZoruWidgetControllerTest, OnlyAShownListTakesTheFocusAndAPageReadAgainKeepsIt) {
  constexpr DWORD kOwnerDrawnList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY;
  constexpr int kOther = 409;
  // Builds a page with an owner-drawn list tied to collate and a push button that can hold the
  // focus in its place.
  auto pageOfList = [&](int windowId, int listId) {
    usertest::DialogTemplateBuilder page(WS_POPUP | DS_SETFONT, 0, 0, 200, 160, u"");
    page.Font(u"MS Shell Dlg 2", 8)
        .Control(static_cast<DWORD>(listId), u"ListBox", u"", kOwnerDrawnList, 5, 5, 150, 100)
        .Control(kOther, u"Button", u"Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 5, 110, 50, 14);
    return ShowBuiltPage(windowId, page.Extended(), {{listId, 0, kCollate, 22}});
  };
  // Made first, so a walk of the feature's widgets reaches them after the shown one.
  HWND hidden = pageOfList(701, 402);
  ASSERT_NE(hidden, nullptr);
  ShowWindow(hidden, SW_HIDE);
  // This group never gets a window, so its list has a widget but no control when the feature is
  // refreshed.
  presentation.AddPage(702, 2, {{404, 0, kCollate, 22}});
  HWND shown = pageOfList(703, 400);
  ASSERT_NE(shown, nullptr);
  const HWND other = GetDlgItem(shown, kOther);
  ASSERT_TRUE(WindowRobot::Focus(other));
  // Reading the group again without a changed feature must not pull the focus from the button.
  controller.RefillGroup(controller.GroupOf(703), &snapshot);
  EXPECT_EQ(GetFocus(), other);
  // The third option forces the list to be rebuilt. Now the focus moves to the shown list, which
  // holds 3 entries, although the hidden and unmade lists of the same feature are refreshed too.
  ASSERT_EQ(snapshot.AddOption(kCollate, 3, snapshottest::OptionRecord(kCollate, u"Option 3"), 1), 0u);
  ASSERT_EQ(controller.UpdateControls(&snapshot), 0u);
  EXPECT_EQ(GetFocus(), GetDlgItem(shown, 400));
  EXPECT_EQ(SendMessageW(GetDlgItem(shown, 400), LB_GETCOUNT, 0, 0), 3);
}

TEST_F(CZoruWidgetControllerTest, APageIsWrittenAsAPictureForAPersonToLookAt) {
  AddFeature(6003, 1, {1});
  WidgetRow picture{1209, 0, 6003, 18};
  picture.bitmapId = 1721;
  std::vector<WidgetRow> rows = kJobRows;
  rows.push_back(picture);
  rows.push_back({1763, 0, kCollate, 19});
  CZoruWidgetGroup* group = presentation.AddPage(122, 2, rows);
  const DWORD feature = kOrientation;
  const DWORD second = 2;
  // Selected before the fill, so the page opens with the second radio marked and the picture
  // differs from the default state.
  EXPECT_EQ(snapshot.SetUserSelectedOption(&feature, &second), 0u);
  presentation.FillAll();
  static_cast<CZoruWidget*>(controller.WidgetOf(1763))->SetDisplayText(u"Job storage");
  HWND dialog = CreatePage(group, 122, nullptr);
  ASSERT_NE(dialog, nullptr);
  const std::string path = std::string(OCEL_PICTURES_FOLDER) + "/widgets-job-storage.png";
  std::filesystem::create_directories(OCEL_PICTURES_FOLDER);
  ASSERT_TRUE(usertest::WriteWindowPng(dialog, path));
  std::string error;
  std::optional<PngPicture> written = PngPicture::Read(path, error);
  ASSERT_TRUE(written.has_value()) << error;
  RECT frame;
  GetWindowRect(dialog, &frame);
  EXPECT_EQ(written->Width(), frame.right - frame.left);
  EXPECT_EQ(written->Height(), frame.bottom - frame.top);
  // The second radio carries the mark.
  RECT radio;
  GetWindowRect(GetDlgItem(dialog, 1761), &radio);
  // The sample point lies 6 pixels inside the control's left edge at half its height, where the
  // mark is drawn. It is converted to client coordinates while the picture covers the whole
  // window, so the two match only while the dialog has no caption or border that shifts the client
  // area.
  POINT mark{radio.left + 6, (radio.top + radio.bottom) / 2};
  ScreenToClient(dialog, &mark);
  EXPECT_EQ(written->Pixel(mark.x, mark.y), 0x000000u);
  RECT first;
  GetWindowRect(GetDlgItem(dialog, 1760), &first);
  POINT empty{first.left + 6, (first.top + first.bottom) / 2};
  ScreenToClient(dialog, &empty);
  // The same point on the unmarked radio must be white; this rules out a picture that is black
  // throughout.
  EXPECT_EQ(written->Pixel(empty.x, empty.y), 0xFFFFFFu);
}

}  // namespace
}  // namespace widgetcontrollertest
