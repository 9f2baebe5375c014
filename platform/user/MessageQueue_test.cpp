// The queue: posted messages in order and by filter, WM_PAINT when nothing else waits, timers on
// the frozen clock that the test moves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <winuser.h>

#include "MessageLog.h"
#include "WindowSystemTest.h"
#include "standin/Clock.h"
#include "standin/Windows.h"

namespace {

using ::testing::ElementsAre;
using usertest::MessageLog;

// Drives the posting, peeking, painting and timer calls of the user interface and checks through a
// MessageLog what reached the windows. A test queues some work, moves the clock where timers
// matter, and then lets DispatchWaitingMessages deliver it. The number that call returns is
// compared with the messages expected, and a pending WM_PAINT would add to it, so the window is
// validated, drained or destroyed before a count is checked.
class MessageQueue : public usertest::WindowSystemTest {};

TEST_F(MessageQueue, PostedMessagesWaitForThePumpAndComeInOrderAndByFilter) {
  HWND window = Desktop();
  // Without this the new window's own WM_PAINT could be dispatched too and spoil the count of 2
  // below.
  ValidateRect(window, nullptr);
  MessageLog log(window);
  EXPECT_TRUE(PostMessageW(window, WM_USER + 1, 1, 0));
  EXPECT_TRUE(PostMessageW(window, WM_USER + 2, 2, 0));
  EXPECT_TRUE(PostMessageW(window, WM_USER + 3, 3, 0));
  // 0x42 is the handle of no window, so the post is refused and nothing is queued.
  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x42), WM_USER, 0, 0));
  EXPECT_TRUE(log.Lines().empty());
  MSG message;
  // The filter passes over WM_USER + 1, which stays first in the queue, and PM_NOREMOVE leaves the
  // match for the next peek.
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER + 2, WM_USER + 3, PM_NOREMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_USER + 2));
  ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(message.wParam, 2u);
  // Three were posted and one was removed by the peek, so two are left, still in the order of
  // posting.
  EXPECT_EQ(standin::DispatchWaitingMessages(), 2);
  EXPECT_THAT(log.Lines(), ElementsAre("WM_0x0401", "WM_0x0403"));
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageQueue, AnEmptyQueueEndsAMessageLoopAsAQuitWould) {
  MSG message;
  PostQuitMessage(3);
  EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 3u);
  // The first call used up the quit request. With nothing left to wait for, the loop still ends,
  // now with exit code 0, instead of blocking.
  EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0));
  EXPECT_EQ(message.wParam, 0u);
}

TEST_F(MessageQueue, InvalidPartsArePaintedOnceAfterPostedMessages) {
  HWND window = Desktop();
  HWND child = Control(window, u"Static", 0, 5, u"x");
  standin::DispatchWaitingMessages();
  MessageLog log;
  RECT part{1, 2, 3, 4};
  InvalidateRect(window, &part, FALSE);
  // Posted after the invalidation, yet expected first in the log, since painting waits for posted
  // messages.
  PostMessageW(child, WM_USER, 0, 0);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
  EXPECT_EQ(update.right, 3);
  standin::DispatchWaitingMessages();
  EXPECT_THAT(log.Lines({WM_USER, WM_PAINT}), ElementsAre("Static 5: WM_0x0400", "UserTestWindow \"Top\": WM_PAINT"));
  EXPECT_FALSE(GetUpdateRect(window, &update, FALSE));

  log.Clear();
  InvalidateRect(child, nullptr, TRUE);
  EXPECT_TRUE(UpdateWindow(child));
  // The first call painted the child and left nothing invalid, so this one sends nothing and the
  // log holds a single WM_PAINT.
  EXPECT_TRUE(UpdateWindow(child));
  EXPECT_THAT(
      log.Lines({WM_PAINT, WM_ERASEBKGND, WM_CTLCOLORSTATIC}),
      ElementsAre("Static 5: WM_PAINT", "Static 5: WM_ERASEBKGND", "UserTestWindow \"Top\": WM_CTLCOLORSTATIC"));
}

// Sums the ids, not the calls: it equals the id only if the callback ran once with that id.
UINT_PTR g_timerCalls = 0;
void WINAPI CountTimer(HWND, UINT, UINT_PTR id, DWORD) { g_timerCalls += id; }

TEST_F(MessageQueue, TimersFireWhenTheClockReachesThem) {
  HWND window = Desktop();
  standin::DispatchWaitingMessages();
  MessageLog log(window);
  EXPECT_EQ(SetTimer(window, 7, 100, nullptr), 7u);
  standin::AdvanceClockMs(99);
  EXPECT_EQ(standin::DispatchWaitingMessages(), 0);
  // 99 ms was one short of the period; this reaches 100 and makes the timer due.
  standin::AdvanceClockMs(1);
  EXPECT_EQ(standin::DispatchWaitingMessages(), 1);
  EXPECT_EQ(standin::DispatchWaitingMessages(), 0);
  standin::AdvanceClockMs(250);
  // A late timer fires once, not once for every period missed.
  EXPECT_EQ(standin::DispatchWaitingMessages(), 1);
  EXPECT_THAT(log.Lines(), ElementsAre("WM_TIMER 7", "WM_TIMER 7"));
  EXPECT_TRUE(KillTimer(window, 7));
  EXPECT_FALSE(KillTimer(window, 7));
  standin::AdvanceClockMs(1000);
  EXPECT_EQ(standin::DispatchWaitingMessages(), 0);

  g_timerCalls = 0;
  // A timer without a window gets its id from the queue, so the 0 passed in is not the id to kill.
  const UINT_PTR id = SetTimer(nullptr, 0, 5, &CountTimer);
  ASSERT_NE(id, 0u);
  standin::AdvanceClockMs(10);
  standin::DispatchWaitingMessages();
  EXPECT_EQ(g_timerCalls, id);
  KillTimer(nullptr, id);
}

TEST_F(MessageQueue, DestroyingAWindowDropsWhatWaitsForIt) {
  HWND window = Desktop();
  SetTimer(window, 1, 10, nullptr);
  PostMessageW(window, WM_USER, 0, 0);
  DestroyWindow(window);
  // Well past the 10 ms period, so a timer that outlived its window would show up in the count.
  standin::AdvanceClockMs(100);
  EXPECT_EQ(standin::DispatchWaitingMessages(), 0);
}

}  // namespace
