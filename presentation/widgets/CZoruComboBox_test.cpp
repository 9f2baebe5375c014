// The combo box widgets on real combo boxes: the option lists and values from the snapshot, the
// user's picks and typing written back, the companion label, and the owner-drawn entries' colours,
// bitmaps and warning icons in the pixels they paint.
#include "presentation/widgets/CZoruComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTemplateBuilder.h"
#include "WidgetPageTest.h"
#include "WindowRobot.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/widgets/CZoruComboBoxLabelField.h"
#include "presentation/widgets/CZoruComboBoxOwnerDrawn.h"

namespace {

using widgettest::MemorySurface;
using widgettest::WidgetRow;

constexpr DWORD kQuality = 4115;
constexpr WORD kPaperPage = 101;
constexpr int kPlainCombo = 1677;
constexpr int kComboLabel = 1676;
constexpr int kOwnerDrawnCombo = 1740;
constexpr int kBuiltCombo = 300;
constexpr int kOtherControl = 301;
// CBS_SORT makes the control order its entries itself, so its indices differ from the places in
// the widget's list.
constexpr DWORD kSortedDropDownList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT;
constexpr DWORD kTypingDropDown = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN;
constexpr DWORD kPaperSizeString = 3455;
constexpr int kWarningIcon = 127;
constexpr int kSmallBitmap = 266;  // 16 x 16
constexpr int kItemSide = 120;
constexpr COLORREF kComboWhite = RGB(255, 255, 255);

// Shows pages with real combo boxes and reads lists and selections back from the windows, so the
// tests see what a user would see and not only the widget's members.
class ComboBoxWidgetTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    // The paper page has track bars.
    RegisterCommonControls();
  }
  void TearDown() override {
    if (presentation.localizer != nullptr) CStringLocalize::Release();
    WidgetPageTest::TearDown();
  }

  // Three options of print quality, the second current.
  void AddQuality() { AddFeature(kQuality, 2, {1, 2, 3}); }

  // Reads the texts from the control by index, so a sorting box is seen in its own order; each
  // buffer has one more place for the terminating zero.
  static std::vector<std::u16string> Entries(HWND combo) {
    std::vector<std::u16string> entries;
    const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      std::vector<WCHAR> text(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) + 1, 0);
      SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      entries.emplace_back(text.data());
    }
    return entries;
  }
  static std::u16string Selected(HWND combo) {
    const auto index = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
    return index >= 0 ? Entries(combo)[static_cast<size_t>(index)] : u"(none)";
  }
  // A page of one combo box of the style and another control to move the focus to.
  HWND ShowComboOfStyle(DWORD style, const WidgetRow& row) {
    usertest::DialogTemplateBuilder page(WS_POPUP | DS_SETFONT, 0, 0, 200, 120, u"");
    page.Font(u"MS Shell Dlg 2", 8)
        .Control(kBuiltCombo, u"ComboBox", u"", style, 5, 5, 120, 80)
        .Control(kOtherControl, usertest::kEditOrdinal, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 40, 80, 12);
    return ShowBuiltPage(500 + pages++, page.Extended(), {row});
  }
  // Adds a page with one row and returns the row's widget. The static cast holds only for rows of
  // type 23, and the counter gives each page of a test its own number.
  CZoruComboBoxOwnerDrawn* OwnerDrawn(const WidgetRow& row) {
    presentation.AddPage(600 + pages++, 2, {row});
    return static_cast<CZoruComboBoxOwnerDrawn*>(controller.WidgetOf(row.controlId));
  }
  int pages = 0;
};

// AddItem puts each option at the front, so options added as 1, 2, 3 are listed as 3, 2, 1.
// Picking the last row must then write option 1 and not the row index 2.
TEST_F(ComboBoxWidgetTest, OptionsAreListedLastFirstAndAPickIsWrittenAsTheOption) {
  AddQuality();
  HWND page = ShowPage(kPaperPage, {{kPlainCombo, 0, kQuality, 7}});
  ASSERT_NE(page, nullptr);
  HWND combo = GetDlgItem(page, kPlainCombo);
  EXPECT_EQ(Entries(combo), (std::vector<std::u16string>{u"Option 3", u"Option 2", u"Option 1"}));
  EXPECT_EQ(Selected(combo), u"Option 2");
  EXPECT_TRUE(IsWindowVisible(combo));
  ASSERT_TRUE(usertest::WindowRobot::PickItem(combo, u"Option 1"));
  EXPECT_EQ(Current(kQuality), 1u);
  ASSERT_FALSE(presentation.changes.empty());
  // Flags 1 is Notify alone: a pick is reported without Force.
  EXPECT_EQ(presentation.changes.back(), std::to_string(kPlainCombo) + " flags 1 value 1");
  EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
  EXPECT_EQ(GetFocus(), combo);
}

// The control sorts to 1, 2, 3 while the widget's list stays 3, 2, 1. Row 2 is thus Option 3 in
// the control but Option 1 in the widget's list, so the written 3 proves that the text is looked
// up and not the index.
TEST_F(ComboBoxWidgetTest, ASortingComboBoxShowsItsOrderAndFindsTheOptionByText) {
  AddQuality();
  HWND page = ShowComboOfStyle(kSortedDropDownList, {kBuiltCombo, 0, kQuality, 7});
  ASSERT_NE(page, nullptr);
  HWND combo = GetDlgItem(page, kBuiltCombo);
  EXPECT_EQ(Entries(combo), (std::vector<std::u16string>{u"Option 1", u"Option 2", u"Option 3"}));
  EXPECT_EQ(Selected(combo), u"Option 2");
  ASSERT_TRUE(usertest::WindowRobot::PickItem(combo, 2));
  EXPECT_EQ(Current(kQuality), 3u);
}

// The snapshot already holds option 3 in the first half, yet the widget stays at 2; only the added
// option makes the widget list four entries and take over the 3.
TEST_F(ComboBoxWidgetTest, TheListIsRebuiltWhenTheOptionsChangeAndOnlyThen) {
  AddQuality();
  HWND page = ShowPage(kPaperPage, {{kPlainCombo, 0, kQuality, 7}});
  HWND combo = GetDlgItem(page, kPlainCombo);
  auto* widget = static_cast<CZoruComboBox*>(controller.WidgetOf(kPlainCombo));
  // A new current option alone (journal bit 4) leaves list and value as they are.
  const DWORD feature = kQuality;
  const DWORD third = 3;
  ASSERT_EQ(snapshot.SetUserSelectedOption(&feature, &third), 0u);
  (*snapshot.GetJournal())[kQuality] = 4;
  ASSERT_EQ(controller.UpdateControls(&snapshot), 0u);
  EXPECT_EQ(widget->GetValue(), 2);
  EXPECT_EQ(Selected(combo), u"Option 2");
  // A new option (journal bit 1) rebuilds the list and takes the current option.
  ASSERT_EQ(snapshot.AddOption(kQuality, 4, snapshottest::OptionRecord(kQuality, u"Option 4"), 1), 0u);
  ASSERT_EQ(controller.UpdateControls(&snapshot), 0u);
  EXPECT_EQ(Entries(combo), (std::vector<std::u16string>{u"Option 4", u"Option 3", u"Option 2", u"Option 1"}));
  EXPECT_EQ(widget->GetValue(), 3);
  EXPECT_EQ(Selected(combo), u"Option 3");
}

// Option 2 has state 3, hidden, so the list is Best, Draft. When the widget is given the value 2,
// UpdateValue finds no entry and falls back to index 0, which is Best.
TEST_F(ComboBoxWidgetTest, HiddenOptionsAreNotListedAndAValueOfNoEntryShowsTheFirst) {
  AddOptions(kQuality, 1, {{1, u"Draft"}, {2, u"Normal", 3}, {3, u"Best"}});
  HWND page = ShowPage(kPaperPage, {{kPlainCombo, 0, kQuality, 7}});
  HWND combo = GetDlgItem(page, kPlainCombo);
  EXPECT_EQ(Entries(combo), (std::vector<std::u16string>{u"Best", u"Draft"}));
  controller.WidgetOf(kPlainCombo)->SetValue(2, WidgetChange::Push, 0);
  EXPECT_EQ(Selected(combo), u"Best");
}

// Each pick lands on the row of the option that is not reported. In the plain box row 1 is option
// 2, but TakeSelection keeps the last match, option 1; in the owner-drawn box row 2 is option 1,
// but the first match, option 2, is returned.
TEST_F(ComboBoxWidgetTest, OfTwoEntriesWithOneTextThePlainBoxReportsTheLaterTheOwnerDrawnTheFirst) {
  AddOptions(kQuality, 3, {{1, u"Same"}, {2, u"Same"}, {3, u"Other"}});
  HWND page = ShowPage(kPaperPage, {{kPlainCombo, 0, kQuality, 7}, {kOwnerDrawnCombo, 0, kQuality, 23}});
  // Both list "Other", "Same" (option 2), "Same" (option 1).
  ASSERT_TRUE(usertest::WindowRobot::PickItem(GetDlgItem(page, kPlainCombo), 1));
  EXPECT_EQ(controller.WidgetOf(kPlainCombo)->GetValue(), 1);
  EXPECT_EQ(Current(kQuality), 1u);
  ASSERT_TRUE(usertest::WindowRobot::PickItem(GetDlgItem(page, kOwnerDrawnCombo), 2));
  EXPECT_EQ(controller.WidgetOf(kOwnerDrawnCombo)->GetValue(), 2);
  EXPECT_EQ(Current(kQuality), 2u);
}

// Two typed letters give two edit changes, hence two reports of -1; the second repeats the value
// and gets through because of Force. Flags 5 is Notify (1) plus Force (4).
TEST_F(ComboBoxWidgetTest, TypingReportsMinusOneAtEachChangeAndMinusTwoWhenTheFocusLeaves) {
  AddQuality();
  HWND page = ShowComboOfStyle(kTypingDropDown, {kBuiltCombo, 0, kQuality, 7});
  HWND combo = GetDlgItem(page, kBuiltCombo);
  presentation.changes.clear();
  // What a feature makes of a typed value is its own: here the changes are only heard.
  presentation.snapshot = nullptr;
  ASSERT_TRUE(usertest::WindowRobot::Type(combo, u"ab"));
  auto* widget = static_cast<CZoruComboBox*>(controller.WidgetOf(kBuiltCombo));
  EXPECT_EQ(widget->CurrentIndex(), -1);
  // The letters follow the text of the current option, and with index -1 GetSelectedText reads the
  // field and not a list entry.
  EXPECT_EQ(widget->GetSelectedText(), u"Option 2ab");
  ASSERT_TRUE(usertest::WindowRobot::Focus(GetDlgItem(page, kOtherControl)));
  const std::string id = std::to_string(kBuiltCombo);
  EXPECT_EQ(presentation.changes,
            (std::vector<std::string>{id + " flags 5 value -1", id + " flags 5 value -1", id + " flags 5 value -2"}));
}

TEST_F(ComboBoxWidgetTest, ATypedChangeReachesTheFeatureAsMinusOne) {
  // A feature that takes typed text keeps the value among its options.
  AddFeature(kQuality, 2, {1, 2, 3, static_cast<DWORD>(-1)});
  HWND page = ShowComboOfStyle(kTypingDropDown, {kBuiltCombo, 0, kQuality, 7});
  ASSERT_TRUE(usertest::WindowRobot::Type(GetDlgItem(page, kBuiltCombo), u"x"));
  EXPECT_EQ(Current(kQuality), static_cast<DWORD>(-1));
}

// The two boxes draw the line differently: the plain one turns ids of 0 and below into -1, the
// owner-drawn one only ids below 0, so the entries here have the ids 0 and -5.
TEST_F(ComboBoxWidgetTest, AnEntryOfNoRealOptionIsReportedAsMinusOne) {
  AddQuality();
  HWND page = ShowPage(kPaperPage, {{kPlainCombo, 0, kQuality, 7}, {kOwnerDrawnCombo, 0, kQuality, 23}});
  presentation.snapshot = nullptr;
  auto* plain = static_cast<CZoruComboBox*>(controller.WidgetOf(kPlainCombo));
  auto* drawn = static_cast<CZoruComboBoxOwnerDrawn*>(controller.WidgetOf(kOwnerDrawnCombo));
  plain->AddItem(0, u"None", 2);
  // The plain box has filled its control already, so an added entry shows up only after
  // RefreshList.
  plain->RefreshList();
  drawn->AddItemEx(-5, u"None", 0, 0, 2, 0);
  // Setting the same value without Force ends in UpdateValue, which refills the control because
  // AddItemEx has set m_reload.
  drawn->SetValue(drawn->GetValue(), 0, 0);
  presentation.changes.clear();
  for (int controlId : {kPlainCombo, kOwnerDrawnCombo}) {
    ASSERT_TRUE(usertest::WindowRobot::PickItem(GetDlgItem(page, controlId), u"None"));
    EXPECT_EQ(controller.WidgetOf(controlId)->GetValue(), -1) << controlId;
  }
  // The -1 is written back into the entry itself, which is at the front as it was added last.
  EXPECT_EQ(plain->Entries().front().optionId, -1);
  EXPECT_EQ(drawn->ImageItems().front().optionId, -1);
  EXPECT_EQ(presentation.changes, (std::vector<std::string>{std::to_string(kPlainCombo) + " flags 1 value -1",
                                                            std::to_string(kOwnerDrawnCombo) + " flags 1 value -1"}));
}

// The current option is hidden, so neither list has an entry of it: a person tabbing through both
// lists changes nothing.
TEST_F(ComboBoxWidgetTest, TabbingThroughListsWhoseCurrentOptionHasNoEntryChangesNothing) {
  AddOptions(kQuality, 2, {{1, u"Draft"}, {2, u"Normal", 3}, {3, u"Best"}});
  HWND page = ShowPage(kPaperPage, {{kPlainCombo, 0, kQuality, 7}, {kOwnerDrawnCombo, 0, kQuality, 23}});
  presentation.changes.clear();
  // Going back to the first box makes the owner-drawn one lose the focus too, so both are left
  // once.
  for (int controlId : {kPlainCombo, kOwnerDrawnCombo, kPlainCombo}) {
    ASSERT_TRUE(usertest::WindowRobot::Focus(GetDlgItem(page, controlId)));
  }
  // The plain box has fallen back to index 0 and so is not taken for typed text; the owner-drawn
  // one keeps its initial -1, and only the check for an edit field stops it from reporting -2.
  EXPECT_EQ(presentation.changes, std::vector<std::string>{});
  EXPECT_EQ(Current(kQuality), 2u);
}

TEST_F(ComboBoxWidgetTest, LeavingTheOwnerDrawnBoxReportsTheEntryItShowsAsAFocusChange) {
  AddQuality();
  HWND page = ShowPage(kPaperPage, {{kPlainCombo, 0, kQuality, 7}, {kOwnerDrawnCombo, 0, kQuality, 23}});
  presentation.snapshot = nullptr;
  ASSERT_TRUE(usertest::WindowRobot::Focus(GetDlgItem(page, kOwnerDrawnCombo)));
  presentation.changes.clear();
  ASSERT_TRUE(usertest::WindowRobot::Focus(GetDlgItem(page, kPlainCombo)));
  // Flags 21 is Notify (1), Force (4) and FocusLost (16). The value 2 is unchanged, so without
  // Force SetValue would only refresh the control and report nothing.
  EXPECT_EQ(presentation.changes, std::vector<std::string>{std::to_string(kOwnerDrawnCombo) + " flags 21 value 2"});
}

TEST_F(ComboBoxWidgetTest, TheLabelFieldShowsItsTextAndFollowsTheState) {
  presentation.localizer = CStringLocalize::Init(u"QXSTRINGS.DLL");
  ASSERT_NE(presentation.localizer, nullptr);
  AddQuality();
  WidgetRow row{kPlainCombo, 0, kQuality, 20};
  row.labelId = kComboLabel;
  row.stringId = static_cast<LONG>(kPaperSizeString);
  HWND page = ShowPage(kPaperPage, {row});
  HWND label = GetDlgItem(page, kComboLabel);
  HWND combo = GetDlgItem(page, kPlainCombo);
  std::vector<WCHAR> text(64, 0);
  GetWindowTextW(label, text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(std::u16string(text.data()), u"Paper size");
  // The combo box keeps its entries: the label's text is not written into it.
  EXPECT_EQ(Selected(combo), u"Option 2");
  auto* widget = static_cast<CZoruComboBoxLabelField*>(controller.WidgetOf(kPlainCombo));
  // These are control states: 1 hides, 2 shows disabled, 3 shows enabled. They are not option
  // states, where 3 means hidden.
  struct Case {
    int state;
    bool visible, enabled;
  } cases[] = {{2, true, false}, {1, false, false}, {3, true, true}};
  for (const Case& c : cases) {
    widget->SetState(c.state);
    for (HWND each : {label, combo}) {
      EXPECT_EQ(IsWindowVisible(each) != FALSE, c.visible) << c.state;
      EXPECT_EQ(IsWindowEnabled(each) != FALSE, c.enabled) << c.state;
    }
  }
}

// Option 2 is hidden and left out. The pick of Draft changes the current option but not the
// default 3, so the value -1 still leads to Best.
TEST_F(ComboBoxWidgetTest, TheOwnerDrawnBoxIsFilledAndPickedAndShowsTheDefaultForATypedValue) {
  AddOptions(kQuality, 3, {{1, u"Draft"}, {2, u"Normal", 3}, {3, u"Best", 4, 0, kWarningIcon}});
  HWND page = ShowPage(kPaperPage, {{kOwnerDrawnCombo, 0, kQuality, 23}});
  HWND combo = GetDlgItem(page, kOwnerDrawnCombo);
  EXPECT_TRUE(IsWindowVisible(combo));
  EXPECT_EQ(Entries(combo), (std::vector<std::u16string>{u"Best", u"Draft"}));
  EXPECT_EQ(Selected(combo), u"Best");
  ASSERT_TRUE(usertest::WindowRobot::PickItem(combo, u"Draft"));
  EXPECT_EQ(Current(kQuality), 1u);
  CZoruWidget* widget = controller.WidgetOf(kOwnerDrawnCombo);
  // A value of no entry keeps the selection; a typed value shows the feature's default.
  widget->SetValue(9, WidgetChange::Push, 0);
  // UpdateValue returns early when no item has the id 9, where the plain box would have gone to
  // its first entry.
  EXPECT_EQ(Selected(combo), u"Draft");
  widget->SetValue(-1, WidgetChange::Push, 0);
  EXPECT_EQ(Selected(combo), u"Best");
}

TEST_F(ComboBoxWidgetTest, TheDroppedListIsAsWideAsTheWidestEntry) {
  const std::u16string wide(60, u'W');
  AddOptions(kQuality, 1, {{1, u"Draft"}, {2, wide}});
  HWND page = ShowPage(kPaperPage, {{kOwnerDrawnCombo, 0, kQuality, 23}});
  HWND combo = GetDlgItem(page, kOwnerDrawnCombo);
  ASSERT_TRUE(usertest::WindowRobot::Click(combo));
  HDC dc = GetDC(combo);
  SIZE extent{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
  ReleaseDC(combo, dc);
  // Expects edges of 2 pixels on both sides and a scroll bar of 17, the system metrics that
  // OnDropDown adds.
  EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDWIDTH, 0, 0), extent.cx + 2 * 2 + 17);
}

// The columns of a surface's rows top to bottom that hold a colour.
int LeftmostOf(const MemorySurface& surface, COLORREF colour) {
  // Columns form the outer loop, so the first hit has the smallest x; -1 means that the colour
  // does not occur.
  for (int x = 0; x < kItemSide; ++x) {
    for (int y = 0; y < kItemSide; ++y) {
      if (surface.Pixel(x, y) == colour) return x;
    }
  }
  return -1;
}

bool Holds(const MemorySurface& surface, COLORREF colour) { return LeftmostOf(surface, colour) >= 0; }

// Checks colours and stored state together: focus and selection on state 2 end as 6, since the
// selection rule is applied last, while 4 stays 4 and is still highlighted.
TEST_F(ComboBoxWidgetTest, EntriesArePaintedInTheColoursOfTheirStates) {
  struct Case {
    DWORD state;
    UINT drawn;
    COLORREF background, text;
    int storedState;
  } cases[] = {
      {2, 0, kComboWhite, GetSysColor(COLOR_WINDOWTEXT), 2},
      {2, ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT), 6},
      {2, ODS_FOCUS, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT), 7},
      {2, ODS_FOCUS | ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT), 6},
      {5, 0, kComboWhite, GetSysColor(COLOR_GRAYTEXT), 5},
      {4, ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT), 4},
      {8, 0, kComboWhite, GetSysColor(COLOR_WINDOWTEXT), 8},
  };
  int row = 0;
  for (const Case& c : cases) {
    // Each case has a feature and a widget of its own, because a draw changes the stored state and
    // would carry over into the next case.
    const DWORD feature = 4200 + static_cast<DWORD>(row);
    AddOptions(feature, 1, {{1, u"Normal", c.state}});
    CZoruComboBoxOwnerDrawn* combo = OwnerDrawn({2000 + row++, 0, static_cast<LONG>(feature), 23});
    presentation.FillAll();
    ASSERT_EQ(combo->ImageItems().size(), 1u);
    MemorySurface drawn(kItemSide, kComboWhite);
    const DRAWITEMSTRUCT item = drawn.Item(ODT_COMBOBOX, c.drawn, nullptr);
    combo->DrawItem(&item);
    // The far corner is away from the text and image at the left, so it shows the plain
    // background.
    EXPECT_EQ(drawn.Pixel(kItemSide - 1, kItemSide - 1), c.background) << c.state << " " << c.drawn;
    EXPECT_TRUE(Holds(drawn, c.text)) << c.state << " " << c.drawn;
    EXPECT_EQ(combo->ImageItems()[0].state, c.storedState) << c.state << " " << c.drawn;
  }
}

TEST_F(ComboBoxWidgetTest, ADisabledEntryIsGreyWithADisabledBitmapUntilDrawnSelected) {
  AddOptions(kQuality, 1, {{1, u"Normal", 5, kSmallBitmap}});
  CZoruComboBoxOwnerDrawn* combo = OwnerDrawn({2100, 0, kQuality, 23});
  presentation.FillAll();
  EXPECT_EQ(combo->ImageColumnWidth(), 16 + 3);
  MemorySurface grey(kItemSide, kComboWhite);
  DRAWITEMSTRUCT item = grey.Item(ODT_COMBOBOX, 0, nullptr);
  combo->DrawItem(&item);
  EXPECT_TRUE(Holds(grey, GetSysColor(COLOR_GRAYTEXT)));
  EXPECT_FALSE(Holds(grey, GetSysColor(COLOR_WINDOWTEXT)));
  // The bitmap in the middle of the left edge, embossed.
  MemorySurface disabledBitmap(kItemSide, kComboWhite);
  HBITMAP bitmap = LoadBitmapW(Resources(), MAKEINTRESOURCEW(kSmallBitmap));
  // The same centring as in DrawItemImage: 120 / 2 - 16 / 2 = 52 is the top of the bitmap.
  DrawStateW(disabledBitmap.Dc(), nullptr, nullptr, reinterpret_cast<LPARAM>(bitmap), 0, 0, kItemSide / 2 - 8, 16, 16,
             DST_BITMAP | DSS_DISABLED);
  DeleteObject(bitmap);
  for (int y = kItemSide / 2 - 8; y < kItemSide / 2 + 8; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(grey.Pixel(x, y), disabledBitmap.Pixel(x, y)) << x << "," << y;
  }
  // Drawn selected once, it is stored as selected and then drawn as a normal entry.
  MemorySurface selected(kItemSide, kComboWhite);
  item = selected.Item(ODT_COMBOBOX, ODS_SELECTED, nullptr);
  combo->DrawItem(&item);
  // State 5 is overwritten with 6 and does not come back, which the next draw without flags shows.
  EXPECT_EQ(combo->ImageItems()[0].state, 6);
  MemorySurface normal(kItemSide, kComboWhite);
  item = normal.Item(ODT_COMBOBOX, 0, nullptr);
  combo->DrawItem(&item);
  EXPECT_TRUE(Holds(normal, GetSysColor(COLOR_WINDOWTEXT)));
  EXPECT_FALSE(Holds(normal, GetSysColor(COLOR_GRAYTEXT)));
  // The bitmap starts at y 52, so surface row 60 is its row 8, now without the disabled effect.
  EXPECT_EQ(normal.Pixel(0, kItemSide / 2), widgettest::BitmapPixel(Resources(), kSmallBitmap, 0, 8));
}

TEST_F(ComboBoxWidgetTest, AMarkedEntryKeepsItsStateAndShowsTheWarningIconAtTheCorner) {
  AddOptions(kQuality, 1, {{1, u"Normal", 4, 0, kWarningIcon}});
  CZoruComboBoxOwnerDrawn* combo = OwnerDrawn({2200, 0, kQuality, 23});
  presentation.FillAll();
  MemorySurface drawn(kItemSide, kComboWhite);
  const DRAWITEMSTRUCT item = drawn.Item(ODT_COMBOBOX, ODS_SELECTED, nullptr);
  combo->DrawItem(&item);
  EXPECT_EQ(combo->ImageItems()[0].state, 4);
  MemorySurface expected(kItemSide, GetSysColor(COLOR_HIGHLIGHT));
  HICON icon = static_cast<HICON>(LoadImageW(Resources(), MAKEINTRESOURCEW(kWarningIcon), IMAGE_ICON, 32, 32, 0));
  DrawIconEx(expected.Dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
  // Left of where the text starts, the corner is the icon's.
  bool iconShown = false;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 24; ++x) {
      ASSERT_EQ(drawn.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
      // Equal surfaces alone would also pass with an icon that left no mark, so at least one pixel
      // must differ from the background.
      iconShown = iconShown || drawn.Pixel(x, y) != GetSysColor(COLOR_HIGHLIGHT);
    }
  }
  EXPECT_TRUE(iconShown);
}

TEST_F(ComboBoxWidgetTest, TheTextStartsAfterTheImageColumnOrNearTheEdgeOnTheNarrowWindows) {
  AddOptions(kQuality, 1, {{1, u"Normal"}});
  CZoruComboBoxOwnerDrawn* wideColumn = OwnerDrawn({2300, 0, kQuality, 23});
  // 107 is one of the kNarrowTextWindows, while the first widget's page number from the 600s is
  // not.
  presentation.AddPage(107, 2, {{2301, 0, kQuality, 23}});
  auto* narrow = static_cast<CZoruComboBoxOwnerDrawn*>(controller.WidgetOf(2301));
  presentation.FillAll();
  const int base = LOWORD(GetDialogBaseUnits()) / 4;
  int starts[2];
  int i = 0;
  for (CZoruComboBoxOwnerDrawn* combo : {wideColumn, narrow}) {
    MemorySurface drawn(kItemSide, kComboWhite);
    const DRAWITEMSTRUCT item = drawn.Item(ODT_COMBOBOX, 0, nullptr);
    combo->DrawItem(&item);
    starts[i++] = LeftmostOf(drawn, GetSysColor(COLOR_WINDOWTEXT));
  }
  // The 3 pixels of play allow for the blank space before the first letter's stroke.
  EXPECT_GE(starts[0], base + 24);
  EXPECT_LT(starts[0], base + 24 + 3);
  // The column of 24 less the narrow offset of 4 is 20; both draw the same text, so the space
  // before the letter cancels out.
  EXPECT_EQ(starts[0] - starts[1], 20);
}

}  // namespace
