// The list box widgets on real list boxes: the option lists and the selection from the snapshot,
// the user's pick written back, the owner-drawn items' colours, bitmaps and wrapped lines in their
// pixels, and the read-only list whose icons open the options' messages.
#include "presentation/widgets/CZoruListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogTemplateBuilder.h"
#include "WidgetPageTest.h"
#include "WindowRobot.h"
#include "common/strings/CStringLocalize.h"
#include "presentation/widgets/CZoruOwnerDrawnDynamicListBox.h"
#include "presentation/widgets/CZoruOwnerDrawnListBox.h"
#include "presentation/widgets/ItemFont.h"
#include "standin/ModalDialogs.h"
#include "standin/Screen.h"

namespace {

using widgettest::MemorySurface;
using widgettest::WidgetRow;

constexpr DWORD kCollate = 4236;
constexpr WORD kListPaperPage = 101;
constexpr int kTextList = 1202;
constexpr int kBuiltList = 400;
// Without LBS_HASSTRINGS an owner-drawn list box stores no text, so these lists are checked
// through their entries, selection and pixels instead of LB_GETTEXT. LBS_NOTIFY makes a pick send
// LBN_SELCHANGE.
constexpr DWORD kOwnerDrawnList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_NOTIFY;
constexpr int kListSmallBitmap = 266;  // 16 x 16
constexpr int kInfoIcon = 248;         // 16 x 16
constexpr DWORD kListPaperSizeString = 3455;
constexpr int kListItemSide = 120;
constexpr COLORREF kListWhite = RGB(255, 255, 255);

// Offers two ways to a widget: ShowPage or ShowOwnerDrawnList put it on a real list box, while
// Made only adds its row to the presentation, which is enough for tests that call DrawItem on a
// memory surface.
class ListBoxWidgetTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    // The paper page has track bars.
    RegisterCommonControls();
    // Message boxes recorded by an earlier test must not count in this one.
    standin::ClearModalDialogs();
  }
  void TearDown() override {
    // Only tests that set up a localizer release it, and they do so before the base class takes
    // the page apart.
    if (presentation.localizer != nullptr) CStringLocalize::Release();
    WidgetPageTest::TearDown();
  }
  // Options 1 "A", 2 "B", 3 "C" of collation, the second current.
  void AddLetters() { AddOptions(kCollate, 2, {{1, u"A"}, {2, u"B"}, {3, u"C"}}); }
  static std::vector<std::u16string> Lines(HWND list) {
    std::vector<std::u16string> lines;
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence the extra character.
      std::vector<WCHAR> text(SendMessageW(list, LB_GETTEXTLEN, i, 0) + 1, 0);
      SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      lines.emplace_back(text.data());
    }
    return lines;
  }
  // LB_ERR when no line is selected.
  static LRESULT Selection(HWND list) { return SendMessageW(list, LB_GETCURSEL, 0, 0); }
  // A page of one owner-drawn list box (without strings) for the row.
  HWND ShowOwnerDrawnList(const WidgetRow& row) {
    usertest::DialogTemplateBuilder page(WS_POPUP | DS_SETFONT, 0, 0, 200, 160, u"");
    page.Font(u"MS Shell Dlg 2", 8).Control(kBuiltList, u"ListBox", u"", kOwnerDrawnList, 5, 5, 150, 140);
    // The shared counter gives each page of a test its own id; ids here start at 700 and those of
    // Made at 800.
    return ShowBuiltPage(700 + pages++, page.Extended(), {row});
  }
  template <typename Widget>
  Widget* Made(const WidgetRow& row) {
    // The caller must name a Widget that fits the row's type, since the cast is unchecked.
    presentation.AddPage(800 + pages++, 2, {row});
    return static_cast<Widget*>(controller.WidgetOf(row.controlId));
  }
  int pages = 0;
};

TEST_F(ListBoxWidgetTest, OptionsAreListedLastFirstAndAPickIsWrittenAsTheOption) {
  AddLetters();
  HWND page = ShowPage(kListPaperPage, {{kTextList, 0, kCollate, 13}});
  ASSERT_NE(page, nullptr);
  HWND list = GetDlgItem(page, kTextList);
  EXPECT_EQ(Lines(list), (std::vector<std::u16string>{u"C", u"B", u"A"}));
  EXPECT_EQ(Selection(list), 1);
  ASSERT_TRUE(usertest::WindowRobot::PickItem(list, u"A"));
  EXPECT_EQ(Current(kCollate), 1u);
  ASSERT_FALSE(presentation.changes.empty());
  // Flags 1 is Notify without Push: the user's click has already selected the line, so the control
  // need not be written again.
  EXPECT_EQ(presentation.changes.back(), std::to_string(kTextList) + " flags 1 value 1");
  EXPECT_EQ(Selection(list), 2);
}

TEST_F(ListBoxWidgetTest, TheLineOfTheOptionIsSelectedWhateverItsIdAndNoOptionSelectsNothing) {
  // The ids are neither consecutive nor within the count, so a widget that took the id for a line
  // number would select the wrong line.
  AddOptions(kCollate, 20, {{10, u"A"}, {20, u"B"}, {30, u"C"}});
  HWND page = ShowPage(kListPaperPage, {{kTextList, 0, kCollate, 13}});
  HWND list = GetDlgItem(page, kTextList);
  EXPECT_EQ(Selection(list), 1);
  auto* widget = static_cast<CZoruListBox*>(controller.WidgetOf(kTextList));
  // 7 is no option and is greater than the three items, so nothing is selected and the error is
  // logged.
  widget->SetValue(7, WidgetChange::Push, 0);
  EXPECT_EQ(Selection(list), LB_ERR);
  EXPECT_TRUE(widgettest::Logged(u"CZoruListBox::UpdateValue", u"m_iCurrentValue is greater than container size"));
  // 2 is no option either, but it is within the count. The list was emptied and filled again,
  // which drops any selection, and none is set.
  widget->SetValue(2, WidgetChange::Push, 0);
  EXPECT_EQ(Selection(list), LB_ERR);
  // A value without an option leaves the items and their lines as they were.
  EXPECT_EQ(widget->Items().size(), 3u);
  EXPECT_EQ(Lines(list).size(), 3u);
}

// A list longer than its box opens at its first line, though its selection lies below, and its
// bar shows that more lines are there.
TEST_F(ListBoxWidgetTest, AListLongerThanItsBoxOpensAtItsFirstLineWithItsBar) {
  std::vector<OptionRow> options;
  for (DWORD option = 1; option <= 20; ++option) {
    const std::string name = "Line " + std::to_string(option);
    options.push_back({option, std::u16string(name.begin(), name.end())});
  }
  // Option 1, added first, is listed last.
  AddOptions(kCollate, 1, options);
  usertest::DialogTemplateBuilder built(WS_POPUP | DS_SETFONT, 0, 0, 200, 100, u"");
  // The box is 60 dialog units high, too short for twenty lines, and has no owner-draw style, so
  // it holds the texts itself.
  built.Font(u"MS Shell Dlg 2", 8)
      .Control(kBuiltList, u"ListBox", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY, 5, 5, 150, 60);
  HWND page = ShowBuiltPage(700 + pages++, built.Extended(), {{kBuiltList, 0, kCollate, 13}});
  ASSERT_NE(page, nullptr);
  HWND list = GetDlgItem(page, kBuiltList);
  auto* widget = static_cast<CZoruListBox*>(controller.WidgetOf(kBuiltList));
  ASSERT_NE(widget, nullptr);
  // Filled again, as every change refreshes the page: still at its first line.
  widget->UpdateValue();
  // Option 1 is on the last of the twenty lines, counted from 0.
  EXPECT_EQ(Selection(list), 19);
  // LB_SETCURSEL scrolls the selected line into view, so the top line has to be put back after the
  // selection is made.
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
  // Scrolled by the person, it stays where it was scrolled.
  SendMessageW(list, LB_SETTOPINDEX, 5, 0);
  widget->UpdateValue();
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 5);
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof(bar);
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &bar));
  // The first state entry describes the bar as a whole; 0 means that it is neither invisible nor
  // unavailable.
  EXPECT_EQ(bar.rgstate[0], 0u);
}

TEST_F(ListBoxWidgetTest, ALineOfAnotherCaseOrLongerThanEightyCharactersStillNamesItsOption) {
  // With its final digit the text has 91 characters, and the digit comes last, so a line cut at 80
  // would match no option.
  const std::u16string shared(90, u'x');
  AddOptions(kCollate, 2, {{1, shared + u"1"}, {2, u"B"}, {3, u"C"}});
  HWND page = ShowPage(kListPaperPage, {{kTextList, 0, kCollate, 13}});
  HWND list = GetDlgItem(page, kTextList);
  // Replaces the line "C" by "c" in the control alone. The widget's item keeps the capital, so the
  // pick is matched only because both sides are put in upper case.
  SendMessageW(list, LB_DELETESTRING, 0, 0);
  SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"c"));
  ASSERT_TRUE(usertest::WindowRobot::PickItem(list, 0));
  EXPECT_EQ(Current(kCollate), 3u);
  ASSERT_TRUE(usertest::WindowRobot::PickItem(list, shared + u"1"));
  EXPECT_EQ(Current(kCollate), 1u);
}

TEST_F(ListBoxWidgetTest, TheOwnerDrawnListShowsItsValueAndIgnoresPicks) {
  AddLetters();
  HWND page = ShowOwnerDrawnList({kBuiltList, 0, kCollate, 22});
  ASSERT_NE(page, nullptr);
  HWND list = GetDlgItem(page, kBuiltList);
  auto* widget = static_cast<CZoruOwnerDrawnListBox*>(controller.WidgetOf(kBuiltList));
  std::vector<int> ids;
  for (const auto& entry : widget->List().Entries()) ids.push_back(entry.optionId);
  EXPECT_EQ(ids, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(Selection(list), 1);
  // Drops what was recorded so far, so that the check below concerns the pick alone.
  presentation.changes.clear();
  ASSERT_TRUE(usertest::WindowRobot::PickItem(list, 0));
  EXPECT_EQ(widget->GetValue(), 2);
  EXPECT_TRUE(presentation.changes.empty());
  // Set to its own value, the list shows it again.
  widget->SetValue(2, 0, 0);
  EXPECT_EQ(Selection(list), 1);
}

// Each case draws one item on a white surface and checks the background, the text colour and the
// display state stored in the entries. Focus decides between the two looks of a selected item: 7
// with it, 6 without.
TEST_F(ListBoxWidgetTest, OwnerDrawnItemsArePaintedInTheColoursOfTheirSelection) {
  AddOptions(kCollate, 1, {{1, u"A"}, {2, u"B"}});
  auto* list = Made<CZoruOwnerDrawnListBox>({2400, 0, kCollate, 22});
  presentation.FillAll();
  struct Case {
    UINT drawn;
    COLORREF background, text;
    int stored;
  } cases[] = {
      {0, kListWhite, GetSysColor(COLOR_WINDOWTEXT), 2},
      {ODS_SELECTED | ODS_FOCUS, GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT), 7},
      {ODS_SELECTED, GetSysColor(COLOR_INACTIVEBORDER), GetSysColor(COLOR_GRAYTEXT), 6},
  };
  for (const Case& c : cases) {
    // The other entry is set to 6 in each round, so that a reset to 2 by a selected item can be
    // told from an entry left alone.
    list->List().Entries()[1].record->displayState = 6;
    MemorySurface drawn(kListItemSide, kListWhite);
    const DRAWITEMSTRUCT item = drawn.Item(ODT_LISTBOX, c.drawn, nullptr);
    list->DrawItem(&item);
    // The far corner is clear of the short text and so shows the background.
    EXPECT_EQ(drawn.Pixel(kListItemSide - 1, kListItemSide - 1), c.background) << c.drawn;
    bool hasText = false;
    for (int y = 0; y < kListItemSide && !hasText; ++y) {
      // One pixel of exactly the text colour is enough, and both loops stop there.
      for (int x = 0; x < kListItemSide && !hasText; ++x) hasText = drawn.Pixel(x, y) == c.text;
    }
    EXPECT_TRUE(hasText) << c.drawn;
    EXPECT_EQ(list->List().Entries()[0].record->displayState, c.stored) << c.drawn;
    // A selected item leaves the others normal.
    EXPECT_EQ(list->List().Entries()[1].record->displayState, c.drawn != 0 ? 2 : 6) << c.drawn;
  }
}

TEST_F(ListBoxWidgetTest, TheItemsBitmapIsDrawnWithItsCornerColourTransparent) {
  AddOptions(kCollate, 1, {{1, u"A", 2, kListSmallBitmap}});
  auto* list = Made<CZoruOwnerDrawnListBox>({2500, 0, kCollate, 22});
  presentation.FillAll();
  // A strong green makes it plain where the bitmap lets the surface show through.
  const COLORREF background = RGB(10, 200, 10);
  MemorySurface drawn(kListItemSide, background);
  SetBkColor(drawn.Dc(), background);
  const DRAWITEMSTRUCT item = drawn.Item(ODT_LISTBOX, 0, nullptr);
  list->DrawItem(&item);
  // The bitmap's top left pixel gives the colour that must be left out in drawing.
  const COLORREF corner = widgettest::BitmapPixel(Resources(), kListSmallBitmap, 0, 0);
  int opaque = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const COLORREF pixel = widgettest::BitmapPixel(Resources(), kListSmallBitmap, x, y);
      // The bitmap starts 2 pixels to the right of and 3 below the item's corner.
      const COLORREF shown = drawn.Pixel(2 + x, 3 + y);
      EXPECT_EQ(shown, pixel == corner ? background : pixel) << x << "," << y;
      opaque += pixel != corner ? 1 : 0;
    }
  }
  // Guards against a bitmap of one colour, for which the loop would pass although nothing but
  // background was drawn.
  EXPECT_GT(opaque, 0);
}

// The rows of the surface that hold text colour right of the bitmap column.
std::vector<int> InkRows(const MemorySurface& surface, int fromX) {
  std::vector<int> rows;
  for (int y = 0; y < kListItemSide; ++y) {
    for (int x = fromX; x < kListItemSide; ++x) {
      if (surface.Pixel(x, y) == GetSysColor(COLOR_WINDOWTEXT)) {
        rows.push_back(y);
        // A row is noted once, and rows are visited downwards, so the first and last entries are
        // the top and bottom of the text.
        break;
      }
    }
  }
  return rows;
}

TEST_F(ListBoxWidgetTest, AWideTextIsDrawnOnTwoOrThreeLinesAroundTheMiddle) {
  MemorySurface measure(kListItemSide, kListWhite);
  TEXTMETRICW metrics{};
  {
    ItemFont font(measure.Dc(), nullptr);
    GetTextMetricsW(measure.Dc(), &metrics);
  }
  const int height = metrics.tmHeight;
  // The top of a single line centred in the item. With a height of 16 it is (120 - 16) / 2 = 52;
  // two lines then start at 45 and 59, three at 38, 52 and 66.
  const int middle = (kListItemSide - height) / 2;
  // Where the text begins, right of the bitmap. With a horizontal base unit of 8 this is 2 * 2 +
  // 51 = 55.
  const int textX = 2 * (LOWORD(GetDialogBaseUnits()) / 4) + 51;
  struct Case {
    std::u16string text;
    int firstTop, lastTop;  // of the lines drawn
  } cases[] = {{u"A", middle, middle},
               {u"aaaaaa bb", middle - 7, middle + 7},
               {u"aa " + std::u16string(40, u'b'), middle - 14, middle + 14}};
  int row = 0;
  for (const Case& c : cases) {
    // Each case has a feature and a control of its own, so no list shows the text of the case
    // before.
    const DWORD feature = 4300 + static_cast<DWORD>(row);
    AddOptions(feature, 1, {{1, c.text}});
    auto* list = Made<CZoruOwnerDrawnListBox>({2600 + row++, 0, static_cast<LONG>(feature), 22});
    presentation.FillAll();
    MemorySurface drawn(kListItemSide, kListWhite);
    const DRAWITEMSTRUCT item = drawn.Item(ODT_LISTBOX, 0, nullptr);
    list->DrawItem(&item);
    const std::vector<int> rows = InkRows(drawn, textX);
    ASSERT_FALSE(rows.empty()) << row;
    // Ink starts somewhere inside a line's height, not exactly at its top, so the first row may
    // lie anywhere within the first line, and the last row likewise within the last.
    EXPECT_GE(rows.front(), c.firstTop) << row;
    EXPECT_LT(rows.front(), c.firstTop + height) << row;
    EXPECT_GE(rows.back(), c.lastTop) << row;
    EXPECT_LT(rows.back(), c.lastTop + height) << row;
  }
}

TEST_F(ListBoxWidgetTest, ADynamicItemWithoutTextKeepsItsLineAndItsFailedWrapIsLogged) {
  AddOptions(kCollate, 1, {{1, u"A"}});
  auto* list = Made<CZoruOwnerDrawnDynamicListBox>({2800, 0, kCollate, 38});
  // The items are added straight to the widget, as the test needs one with an empty text between
  // two that have some.
  list->AddItem(1, u"First", 0, 0, 2, 0);
  list->AddItem(2, u"", 0, 0, 2, 0);
  list->AddItem(3, u"Third", 0, 0, 2, 0);
  MemorySurface drawn(kListItemSide, kListWhite);
  DRAWITEMSTRUCT item = drawn.Item(ODT_LISTBOX, 0, nullptr);
  // The items are drawn in order from the first, and their tops are read after the last.
  for (UINT index = 0; index < 3; ++index) {
    widgettest::Logged(u"", u"");
    item.itemID = index;
    list->DrawItem(&item);
    // Wrapping is expected to fail for the empty text at index 1 and for neither of its
    // neighbours.
    EXPECT_EQ(widgettest::Logged(u"CZoruOwnerDrawnDynamicListBox::DrawItem", u"WrapText Failed to Execute. Error="),
              index == 1)
        << index;
  }
  const int line = list->LineHeight();
  // The empty item still takes up one line; otherwise the third would start at the same height as
  // the second.
  EXPECT_EQ(list->ItemTops(), (std::vector<int>{0, line, 2 * line}));
}

class DynamicListTest : public ListBoxWidgetTest {
 protected:
  // Four options: an icon with a message, a hidden one, a message without icon, an icon without
  // message.
  HWND ShowMessages() {
    // Must be in place before a click asks for a message text; TearDown releases it.
    presentation.localizer = CStringLocalize::Init(u"QXSTRINGS.DLL");
    // The 3 in the second row is what hides that option, where the shown ones have a 2.
    AddOptions(kCollate, 1,
               {{1, u"First", 2, 0, kInfoIcon, kListPaperSizeString},
                {2, u"Hidden", 3},
                {3, u"Second", 2, 0, 0, kListPaperSizeString},
                {4, u"Third", 2, 0, kInfoIcon, 0}});
    HWND page = ShowOwnerDrawnList({kBuiltList, 0, kCollate, 38});
    widget = static_cast<CZoruOwnerDrawnDynamicListBox*>(controller.WidgetOf(kBuiltList));
    // A page that could not be shown gives null, which the tests check before they use the list.
    return page != nullptr ? GetDlgItem(page, kBuiltList) : nullptr;
  }
  // Sends the button message straight to the list, in its client coordinates, so the real pointer
  // plays no part.
  void Press(HWND list, int x, int y) { SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
  CZoruOwnerDrawnDynamicListBox* widget = nullptr;
};

// Unlike the other lists, this one keeps the options in the order they were added and leaves out
// the hidden one. Its value becomes 4, the last shown, although the feature's current option is 1.
TEST_F(DynamicListTest, ItListsTheShownOptionsInOrderAndItsValueIsTheLast) {
  HWND list = ShowMessages();
  ASSERT_NE(list, nullptr);
  std::vector<int> ids;
  for (const auto& entry : widget->List().Entries()) ids.push_back(entry.optionId);
  EXPECT_EQ(ids, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(widget->GetValue(), 4);
  EXPECT_EQ(Selection(list), 2);
}

TEST_F(DynamicListTest, AClickOnAnIconShowsTheMessageAndNoClickChangesTheSelection) {
  HWND list = ShowMessages();
  ASSERT_NE(list, nullptr);
  // The list is painted before its item tops are read, since the clicks below are placed by them.
  usertest::WindowRobot::Paint();
  ASSERT_GE(widget->ItemTops().size(), 2u);
  const int first = widget->ItemTops()[0];
  const int second = widget->ItemTops()[1];
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, widget->LineHeight());
  // Neither click may open a message: x 14 is beyond the part of the first item that reacts, and
  // the second item has a message but no icon to click.
  Press(list, 14, first + 1);
  Press(list, 5, second + 1);
  EXPECT_TRUE(standin::ShownMessageBoxes().empty());
  // The answer has to be arranged before the click, because the message box is modal and would
  // hold up the call that opens it.
  standin::ExpectMessageBox(IDOK);
  Press(list, 5, first + 1);
  const std::vector<standin::ShownMessageBox> shown = standin::ShownMessageBoxes();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, u"Printing preferences");
  EXPECT_EQ(shown[0].text, u"Paper size");
  EXPECT_EQ(shown[0].style & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
  ASSERT_TRUE(usertest::WindowRobot::PickItem(list, 0));
  EXPECT_EQ(Selection(list), 2);
  EXPECT_EQ(widget->GetValue(), 4);
}

TEST_F(DynamicListTest, ASelectedItemIsLeftBlankAndAnIconIsDrawnAtTheItemsTop) {
  AddOptions(kCollate, 1, {{1, u"First", 2, 0, kInfoIcon}});
  auto* list = Made<CZoruOwnerDrawnDynamicListBox>({2700, 0, kCollate, 38});
  presentation.FillAll();
  MemorySurface blank(kListItemSide, kListWhite);
  MemorySurface selected(kListItemSide, kListWhite);
  DRAWITEMSTRUCT item = selected.Item(ODT_LISTBOX, ODS_SELECTED, nullptr);
  list->DrawItem(&item);
  // A selected item draws nothing at all, not even a background.
  EXPECT_TRUE(selected.SameAs(blank));
  MemorySurface drawn(kListItemSide, kListWhite);
  item = drawn.Item(ODT_LISTBOX, 0, nullptr);
  list->DrawItem(&item);
  MemorySurface expected(kListItemSide, kListWhite);
  // Builds the expected picture from the same icon resource at the item's top left corner. The
  // icon is loaded without LR_SHARED, so it has to be destroyed here.
  HICON icon = static_cast<HICON>(LoadImageW(Resources(), MAKEINTRESOURCEW(kInfoIcon), IMAGE_ICON, 16, 16, 0));
  DrawIconEx(expected.Dc(), 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
  const int textX = 2 * (LOWORD(GetDialogBaseUnits()) / 4) + 9;
  for (int y = 0; y < 16; ++y) {
    // Compares just the columns left of the text, which may cover the icon's right edge: with a
    // base unit of 8 the text starts at 2 * 2 + 9 = 13, so columns 0 to 12 are checked.
    for (int x = 0; x < std::min(16, textX); ++x) ASSERT_EQ(drawn.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
  }
  EXPECT_FALSE(drawn.SameAs(blank));
}

}  // namespace
