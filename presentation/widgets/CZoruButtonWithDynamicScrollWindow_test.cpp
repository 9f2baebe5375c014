// The scrolling message window in place of its placeholder: one numbered row per option, link
// entries in blue that report their number when clicked and turn purple, the keys that scroll it,
// its help, and what happens without icons, when hidden and when the widget goes first.
#include "presentation/widgets/CZoruButtonWithDynamicScrollWindow.h"

#include <gtest/gtest.h>

#include "SnapShotTestSupport.h"
#include "WidgetPageTest.h"
#include "WindowRobot.h"
#include "uiplugin/model/ZoruOption.h"

namespace {

using widgettest::WidgetRow;

// The tree views of two pop-ups stand where the message windows go.
constexpr WORD kMessagePage = 243;
// The template's control id; the widget keeps it after the control is gone, so reported changes
// still begin with 1575.
constexpr int kPlaceholder = 1575;
constexpr WORD kSecondPage = 917;
constexpr int kSecondPlaceholder = 912;
constexpr DWORD kMessageFeature = 6500;
constexpr LONG kMessageHelp = 26500;
// The hit-test code for the client area, sent as the lParam of WM_SETCURSOR.
constexpr LPARAM kHitClient = 1;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kPurple = RGB(128, 0, 128);

// One option's worth of test data: a nonzero link makes the entry a link, and an icon kind of 1
// gives the warning icon, others the error icon.
struct Message {
  std::u16string text;
  DWORD iconKind;
  DWORD link;
};

// Puts messages into a snapshot as options of one feature, shows a page whose widget lists them,
// and lets the tests drive the message window with sent messages. Show fills `page` and `window`,
// which the helpers below rely on, so it has to come first.
class MessageWindowTest : public widgettest::WidgetPageTest {
 protected:
  void SetUp() override {
    WidgetPageTest::SetUp();
    presentation.presentationModule = Resources();
  }
  // The feature's options carry the messages, option 1 the first.
  void AddMessages(DWORD featureId, const std::vector<Message>& messages) {
    ASSERT_EQ(snapshot.AddFeature(snapshottest::BasicRecord(featureId, 1)), 0u);
    ASSERT_EQ(snapshot.AddInfoToFeature(featureId, snapshottest::UIRecord(featureId)), 0u);
    // Option ids follow the order of the list from 1, whereas the window numbers its entries from
    // the last option back.
    DWORD id = 1;
    for (const Message& message : messages) {
      _ZORU_OPTION* record = snapshottest::OptionRecord(featureId, message.text);
      record->dwIconID = message.iconKind;
      record->dwReselect = message.link;
      ASSERT_EQ(snapshot.AddOption(featureId, id++, record, 1), 0u);
    }
    snapshot.RemoveJournalEntry(featureId);
  }
  // Leaves `window` null when the widget is missing or made no message window; the tests check it
  // before they send anything to it.
  CZoruButtonWithDynamicScrollWindow* Show(const std::vector<Message>& messages) {
    AddMessages(kMessageFeature, messages);
    WidgetRow row{kPlaceholder, 0, static_cast<LONG>(kMessageFeature), 33};
    row.helpId = kMessageHelp;
    page = ShowPage(kMessagePage, {row});
    auto* widget = static_cast<CZoruButtonWithDynamicScrollWindow*>(controller.WidgetOf(kPlaceholder));
    window = widget != nullptr && widget->MessageWindow() != nullptr ? widget->MessageWindow()->Window() : nullptr;
    return widget;
  }
  static std::vector<Message> Plain(int count) {
    std::vector<Message> messages;
    for (int i = 1; i <= count; ++i) {
      const std::string digits = std::to_string(i);
      messages.push_back({u"Message " + std::u16string(digits.begin(), digits.end()), 1, 0});
    }
    return messages;
  }
  // Whether a pixel of the colour lies in the rectangle of the window's content (scrolled by `by`).
  bool Shows(COLORREF colour, RECT area, int by = 0) {
    // Text rectangles are in content coordinates, so the scroll position is subtracted to reach
    // the pixels on screen: a text at 500 is looked for at 300 when the window is scrolled by 200.
    // The repaint comes first so that the pixels reflect the present state.
    Repaint();
    HDC dc = GetDC(window);
    bool found = false;
    for (int y = area.top - by; y < area.bottom - by && !found; ++y) {
      for (int x = area.left; x < area.right && !found; ++x) found = GetPixel(dc, x, y) == colour;
    }
    ReleaseDC(window, dc);
    return found;
  }
  // UpdateWindow paints at once instead of waiting for the message loop. Tests call this before
  // reading TextRect, because a message learns where its text lies only when it is drawn.
  void Repaint() {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  int Position() { return GetScrollPos(window, SB_VERT); }
  // SendMessageW returns after the key has been handled, so Position can be read straight away.
  void Press(WORD key) { SendMessageW(window, WM_KEYDOWN, key, 0); }

  HWND page = nullptr;
  HWND window = nullptr;
};

// Options First, Second, Third appear in reverse, and the number follows the place in the window.
// The first row starts at 2 and 2 pixels separate the rows, so with rows of the minimum 36 pixels
// the tops would be 2, 40 and 78.
TEST_F(MessageWindowTest, EachOptionIsARowNumberedFromTheLastOption) {
  CZoruButtonWithDynamicScrollWindow* widget = Show({{u"First", 1, 0}, {u"Second", 2, 0}, {u"Third", 1, 0}});
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetDlgItem(page, kPlaceholder), nullptr);
  EXPECT_EQ(GetParent(window), page);
  EXPECT_NE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_TRUE(IsWindowVisible(window));
  const auto& messages = widget->MessageWindow()->Messages();
  ASSERT_EQ(messages.size(), 3u);
  const std::u16string expected[] = {u"[1/3] Third", u"[2/3] Second", u"[3/3] First"};
  int top = 2;
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i]->DisplayText(), expected[i]);
    const RECT& row = messages[i]->RowRect();
    EXPECT_EQ(row.top, top) << i;
    EXPECT_GE(row.bottom - row.top, 36) << i;
    top = row.bottom + 2;
  }
  EXPECT_EQ(widget->MessageWindow()->LinkCount(), 0);
  // Filling the window must not look like a user's change.
  EXPECT_TRUE(presentation.changes.empty());
}

// "Go" is option 1 but stands below "Plain", which was added after it, so its record and message
// are at index 1 and its reported number is 2.
TEST_F(MessageWindowTest, ALinkIsBlueUntilClickedAndReportsItsNumber) {
  CZoruButtonWithDynamicScrollWindow* widget = Show({{u"Go", 1, 1}, {u"Plain", 1, 0}});
  ASSERT_NE(window, nullptr);
  const auto& messages = widget->MessageWindow()->Messages();
  ASSERT_EQ(messages.size(), 2u);
  const CZoruButtonWithDynamicScrollWindow::MessageRecord& link = widget->Records()[1];
  EXPECT_EQ(link.type, 2);
  ASSERT_TRUE(messages[1]->IsLink());
  Repaint();
  const RECT text = messages[1]->TextRect();
  const RECT& row = messages[1]->RowRect();
  // One line, centred in its 36-pixel row.
  EXPECT_EQ(row.bottom - row.top, 36);
  EXPECT_EQ(text.top - row.top, row.bottom - text.bottom);
  EXPECT_TRUE(Shows(kBlue, text));
  EXPECT_FALSE(Shows(kBlue, messages[0]->TextRect()));
  // Two pixels inside the text's corner, so that the click lands on the text itself and not merely
  // in the row.
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(text.left + 2, text.top + 2));
  EXPECT_TRUE(messages[1]->Visited());
  EXPECT_TRUE(Shows(kPurple, text));
  EXPECT_FALSE(Shows(kBlue, text));
  ASSERT_EQ(presentation.changes.size(), 1u);
  EXPECT_EQ(presentation.changes.back(), "1575 flags 1 value 2");
  // The feature takes the entry's number as its value, not the id of the option behind the link,
  // which is 1.
  EXPECT_EQ(Current(kMessageFeature), 2u);
  // A click on the plain entry reports nothing; the link clicked again reports again.
  const RECT plain = messages[0]->TextRect();
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(plain.left + 2, plain.top + 2));
  EXPECT_EQ(presentation.changes.size(), 1u);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(text.left + 2, text.top + 2));
  EXPECT_EQ(presentation.changes.size(), 2u);
}

// An owner whose answer to a change rebuilds the list, as a feature that renews its messages does.
class RebuildingOwner : public widgettest::TestPresentation {
 public:
  using TestPresentation::TestPresentation;
  // Runs inside the window's handling of the click, and the refresh discards the very message that
  // was clicked. The cast holds because the test makes this the notifier of a message-list widget
  // only.
  void OnWidgetChanged(IZoruWidget* widget, DWORD flags) override {
    TestPresentation::OnWidgetChanged(widget, flags);
    static_cast<CZoruButtonWithDynamicScrollWindow*>(widget)->RefreshList();
  }
};

TEST_F(MessageWindowTest, AClickWhoseAnswerRebuildsTheListIsReportedOnce) {
  CZoruButtonWithDynamicScrollWindow* widget = Show({{u"Go", 1, 1}});
  ASSERT_NE(window, nullptr);
  RebuildingOwner rebuilding(controller, &snapshot, callbacks);
  // The owner is swapped after the page is up, so its change list holds nothing but what the click
  // causes.
  widget->SetNotifier(&rebuilding);
  Repaint();
  const RECT text = widget->MessageWindow()->Messages().front()->TextRect();
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(text.left + 2, text.top + 2));
  ASSERT_EQ(rebuilding.changes.size(), 1u);
  EXPECT_EQ(rebuilding.changes.back(), "1575 flags 1 value 1");
  // The rebuilt list has the same single link: the old entries were replaced, not added to, and
  // the link count started afresh.
  EXPECT_EQ(widget->MessageWindow()->Messages().size(), 1u);
  EXPECT_EQ(widget->MessageWindow()->LinkCount(), 1);
}

TEST_F(MessageWindowTest, TheCursorIsAHandOverALink) {
  CZoruButtonWithDynamicScrollWindow* widget = Show({{u"Link", 1, 1}, {u"Plain", 1, 0}});
  ASSERT_NE(window, nullptr);
  const auto& messages = widget->MessageWindow()->Messages();
  Repaint();
  // WM_SETCURSOR carries no position, so the real cursor is moved there in screen coordinates.
  // Clearing the cursor first proves that the one found afterwards was set by the window. An
  // answer of 1 means the message was handled.
  auto cursorAt = [&](const RECT& area) {
    POINT point{area.left + 2, area.top + 2};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    SetCursor(nullptr);
    EXPECT_EQ(SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), kHitClient), 1);
    return GetCursor();
  };
  // System cursors are shared, so loading one again gives the same handle and the handles can be
  // compared.
  EXPECT_EQ(cursorAt(messages[1]->TextRect()), LoadCursorW(nullptr, IDC_HAND));
  EXPECT_EQ(cursorAt(messages[0]->TextRect()), LoadCursorW(nullptr, IDC_ARROW));
}

TEST_F(MessageWindowTest, ShortContentLeavesTheBarDisabledAndLongContentScrollsByKeys) {
  Show(Plain(2));
  ASSERT_NE(window, nullptr);
  SCROLLBARINFO bar{};
  bar.cbSize = sizeof(bar);
  ASSERT_TRUE(GetScrollBarInfo(window, OBJID_VSCROLL, &bar));
  // Element 0 of rgstate describes the scroll bar as a whole: it is present but unavailable.
  EXPECT_EQ(bar.rgstate[0], static_cast<DWORD>(STATE_SYSTEM_UNAVAILABLE));
  Press(VK_DOWN);
  EXPECT_EQ(Position(), 0);
}

TEST_F(MessageWindowTest, LongContentScrollsByTheKeys) {
  CZoruButtonWithDynamicScrollWindow* widget = Show(Plain(40));
  ASSERT_NE(window, nullptr);
  RECT client;
  GetClientRect(window, &client);
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &info));
  const auto& messages = widget->MessageWindow()->Messages();
  // The scroll range ends at the bottom of the last row. Forty rows of 36 pixels with 2 between
  // them would end at 2 + 39 * 38 + 36 = 1520.
  EXPECT_EQ(info.nMax, messages.back()->RowRect().bottom);
  EXPECT_EQ(info.nPage, static_cast<UINT>(client.bottom));
  struct Step {
    WORD key;
    int position;
  } steps[] = {{VK_DOWN, 2},  {VK_DOWN, 4},
               {VK_UP, 2},    {VK_NEXT, 2 + client.bottom},
               {VK_PRIOR, 2}, {VK_END, info.nMax - client.bottom + 1},
               {VK_HOME, 0}};
  for (const Step& step : steps) {
    Press(step.key);
    EXPECT_EQ(Position(), step.position) << step.key;
  }
}

TEST_F(MessageWindowTest, AClickOnAScrolledLinkFindsItsEntry) {
  std::vector<Message> messages = Plain(30);
  // The link is put on option 1, which is listed last as number 30, so the window has to be
  // scrolled before it can be clicked.
  messages.front().link = 1;
  CZoruButtonWithDynamicScrollWindow* widget = Show(messages);
  ASSERT_NE(window, nullptr);
  Repaint();
  Press(VK_END);
  const int position = Position();
  ASSERT_GT(position, 0);
  Repaint();
  const RECT text = widget->MessageWindow()->Messages().back()->TextRect();
  EXPECT_TRUE(Shows(kBlue, text, position));
  // Mouse coordinates are relative to the visible client area, so the scroll position is taken off
  // the text's content coordinate; the window has to add it back to find the entry.
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(text.left + 2, text.top + 2 - position));
  ASSERT_EQ(presentation.changes.size(), 1u);
  EXPECT_EQ(presentation.changes.back(), "1575 flags 1 value 30");
}

TEST_F(MessageWindowTest, HelpOnTheWindowAsksForTheWidgetsTopic) {
  Show(Plain(1));
  ASSERT_NE(window, nullptr);
  HELPINFO help{};
  help.cbSize = sizeof(help);
  EXPECT_EQ(SendMessageW(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&help)), 0);
  ASSERT_FALSE(callbacks.calls.empty());
  EXPECT_EQ(callbacks.calls.back(), "ShowHelp 26500");
  // Emptied so that the count after the context menu message covers that message alone.
  callbacks.calls.clear();
  SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), 0);
  ASSERT_EQ(callbacks.calls.size(), 1u);
}

TEST_F(MessageWindowTest, WithoutAResourceModuleNoMessageIsShown) {
  callbacks.resources = nullptr;
  CZoruButtonWithDynamicScrollWindow* widget = Show(Plain(3));
  ASSERT_NE(window, nullptr);
  // The widget still holds the three records; only the window refuses messages that come without
  // an icon.
  EXPECT_EQ(widget->Records().size(), 3u);
  EXPECT_TRUE(widget->MessageWindow()->Messages().empty());
}

TEST_F(MessageWindowTest, AStateOtherThanShownHidesTheWindow) {
  CZoruButtonWithDynamicScrollWindow* widget = Show(Plain(1));
  ASSERT_NE(window, nullptr);
  // The window is shown again after each state, so every hide starts from a visible window and is
  // tested by itself.
  for (int state : {0, 1, 2, 4}) {
    widget->SetState(state);
    EXPECT_FALSE(IsWindowVisible(window)) << state;
    widget->SetState(ControlState::ShownEnabled);
    EXPECT_TRUE(IsWindowVisible(window)) << state;
  }
}

TEST_F(MessageWindowTest, EachWindowGetsTheNextChildIdOfItsClass) {
  Show(Plain(1));
  ASSERT_NE(window, nullptr);
  // The second widget needs a feature of its own, since AddMessages adds the feature to the
  // snapshot each time.
  AddMessages(kMessageFeature + 1, Plain(1));
  HWND second = ShowPage(kSecondPage, {{kSecondPlaceholder, 0, static_cast<LONG>(kMessageFeature + 1), 33}});
  ASSERT_NE(second, nullptr);
  auto* widget = static_cast<CZoruButtonWithDynamicScrollWindow*>(controller.WidgetOf(kSecondPlaceholder));
  ASSERT_NE(widget->MessageWindow(), nullptr);
  const int first = GetDlgCtrlID(window);
  // The exact id of the first window is not assumed, only that it lies a whole number of steps
  // above the first id. The next window must then be exactly one step further.
  EXPECT_GE(first, CDynamicWnd::kFirstChildId);
  EXPECT_EQ((first - CDynamicWnd::kFirstChildId) % CDynamicWnd::kChildIdStep, 0);
  EXPECT_EQ(GetDlgCtrlID(widget->MessageWindow()->Window()), first + CDynamicWnd::kChildIdStep);
  WCHAR name[64] = {};
  GetClassNameW(window, name, 64);
  EXPECT_EQ(std::u16string(name), CDynamicWnd::kClassName);
}

// The widget is made and filled by hand here, without ShowPage, so that the test owns it and can
// destroy it while the page and its child window live on.
TEST_F(MessageWindowTest, AWindowOutlivingItsWidgetIsLeftAlone) {
  AddMessages(kMessageFeature, Plain(2));
  std::unique_ptr<CZoruWidgetInfo> record =
      widgettest::Record({kPlaceholder, 0, static_cast<LONG>(kMessageFeature), 33});
  auto widget = std::make_unique<CZoruButtonWithDynamicScrollWindow>(*record);
  widget->SetNotifier(&presentation);
  controller.FillWidgetFromSnapshot(widget.get(), &snapshot, 1);
  page = CreateDialogParamW(Resources(), MAKEINTRESOURCEW(kMessagePage), nullptr, nullptr, 0);
  ASSERT_NE(page, nullptr);
  widget->AttachWindow(page);
  ASSERT_NE(widget->MessageWindow(), nullptr);
  window = widget->MessageWindow()->Window();
  EXPECT_EQ(widget->MessageWindow()->Messages().size(), 2u);
  widget.reset();
  // Windows does not unregister a window class while a window of it exists, so the failure logged
  // here is the expected outcome.
  EXPECT_TRUE(widgettest::Logged(u"CDynamicWnd::~CDynamicWnd", u"Failed to Unregister the Class"));
  Repaint();
  // The point lies in what was the first row; with the widget gone, painting and clicking must
  // reach no owner.
  SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(40, 10));
  EXPECT_TRUE(presentation.changes.empty());
  // Destroying the page also destroys the child window that was left in it.
  DestroyWindow(page);
}

TEST_F(MessageWindowTest, WithoutAModuleThePlaceholderStays) {
  // Undoes the module that SetUp supplied. The message window cannot then be created, and because
  // the placeholder is removed only after a successful creation, it is still found.
  presentation.presentationModule = nullptr;
  CZoruButtonWithDynamicScrollWindow* widget = Show(Plain(1));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->MessageWindow(), nullptr);
  EXPECT_NE(GetDlgItem(page, kPlaceholder), nullptr);
}

}  // namespace
