/*
 * Holds posted messages, a quit request and timers, and hands them out through PeekMessageW and
 * GetMessageW. Take tries the sources in a fixed order: posted messages, quit, paint, then timers,
 * so a later source is reached when the earlier ones have no match. Paint and timer messages are
 * not stored but made on demand from the window tree and the clock. DispatchMessageW then calls
 * the timer procedure or delivers to the window.
 */
#include "MessageQueue.h"

#include <algorithm>

#include "MessageDispatch.h"
#include "WindowRegistry.h"
#include "standin/Windows.h"

namespace {

// A range of 0 to 0 means no filter.
bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// A null filter accepts any message, including those posted without a window; otherwise the window
// and its descendants match.
bool ForWindow(HWND candidate, HWND filter) {
  return filter == nullptr || candidate == filter || IsChild(filter, candidate);
}

// The minimum and maximum timer periods of the platform.
constexpr UINT kShortestPeriod = 0x0000000A;
constexpr UINT kLongestPeriod = 0x7FFFFFFF;

}  // namespace

namespace user {

MessageQueue& MessageQueue::Instance() {
  static MessageQueue queue;
  return queue;
}

void MessageQueue::Post(const MSG& message) { m_posted.push_back(message); }

void MessageQueue::PostQuit(int exitCode) {
  // Quit is a flag rather than a queue entry, so matching posted messages still come out first,
  // even those posted later. A second call just replaces the exit code.
  m_quit = true;
  m_exitCode = exitCode;
}

bool MessageQueue::Take(MSG* message, HWND window, UINT first, UINT last, bool remove) {
  if (TakePosted(message, window, first, last, remove)) return true;
  if (m_quit && InRange(WM_QUIT, first, last)) {
    *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(m_exitCode), 0, GetTickCount(), {0, 0}};
    if (remove) m_quit = false;
    return true;
  }
  if (TakePaint(message, window, first, last)) return true;
  return TakeTimer(message, window, first, last, remove);
}

bool MessageQueue::TakePosted(MSG* message, HWND window, UINT first, UINT last, bool remove) {
  for (auto place = m_posted.begin(); place != m_posted.end(); ++place) {
    if (!InRange(place->message, first, last) || !ForWindow(place->hwnd, window)) continue;
    *message = *place;
    // erase invalidates the iterator, so the loop must end here.
    if (remove) m_posted.erase(place);
    return true;
  }
  return false;
}

// There is no remove flag, as nothing is queued: the same window is reported again until its
// hasInvalid is cleared.
bool MessageQueue::TakePaint(MSG* message, HWND window, UINT first, UINT last) {
  if (!InRange(WM_PAINT, first, last)) return false;
  // Parents before their children: a walk of the tree from the top-level windows.
  std::vector<HWND> pending = WindowRegistry::Instance().TopLevelWindows();
  // The vector is used as a stack popped at its back, so reversing it makes the first top-level
  // window come out first.
  std::reverse(pending.begin(), pending.end());
  while (!pending.empty()) {
    HWND candidate = pending.back();
    pending.pop_back();
    auto found = WindowRegistry::Instance().FindQuietly(candidate);
    // Skipping a hidden window also skips its whole subtree, because its children are not pushed.
    if (found == nullptr || (found->style & WS_VISIBLE) == 0) continue;
    if (found->hasInvalid && ForWindow(candidate, window)) {
      *message = MSG{candidate, WM_PAINT, 0, 0, GetTickCount(), {0, 0}};
      return true;
    }
    // Pushed last to first, so the first child is popped next: P with children A and B is visited
    // as P, A, A's descendants, B.
    for (auto child = found->children.rbegin(); child != found->children.rend(); ++child) pending.push_back(*child);
  }
  return false;
}

bool MessageQueue::TakeTimer(MSG* message, HWND window, UINT first, UINT last, bool remove) {
  if (!InRange(WM_TIMER, first, last)) return false;
  const ULONGLONG now = GetTickCount64();
  Timer* due = nullptr;
  for (Timer& timer : m_timers) {
    if (timer.due > now || !ForWindow(timer.window, window)) continue;
    // The longest overdue timer wins; on a tie, the one earlier in the list.
    if (due == nullptr || timer.due < due->due) due = &timer;
  }
  if (due == nullptr) return false;
  *message =
      MSG{due->window, WM_TIMER, due->id, reinterpret_cast<LPARAM>(due->procedure), static_cast<DWORD>(now), {0, 0}};
  // Counted from now, so missed periods are not made up: a period of 100 due at 1000 but taken at
  // 1350 is next due at 1450. A peek without removal leaves the timer due.
  if (remove) due->due = now + due->elapse;
  return true;
}

UINT_PTR MessageQueue::SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
  // A timer without a window gets a fresh id and the caller's id is ignored, so the returned id is
  // the one to pass to KillTimer.
  if (window == nullptr) id = m_nextThreadTimer++;
  // An elapse of 0 or 5 becomes 10.
  const UINT period = std::clamp(elapse, kShortestPeriod, kLongestPeriod);
  const Timer timer{window, id, period, GetTickCount64() + period, procedure};
  // Setting the same window and id again replaces the timer and restarts its period.
  for (Timer& existing : m_timers) {
    if (existing.window == window && existing.id == id) {
      existing = timer;
      return window == nullptr ? id : (id != 0 ? id : 1);
    }
  }
  m_timers.push_back(timer);
  // Zero would mean failure, so a window timer with id 0 answers 1, although it stays stored under
  // id 0.
  return window == nullptr ? id : (id != 0 ? id : 1);
}

bool MessageQueue::KillTimer(HWND window, UINT_PTR id) {
  auto place = std::find_if(m_timers.begin(), m_timers.end(),
                            [&](const Timer& timer) { return timer.window == window && timer.id == id; });
  if (place == m_timers.end()) return false;
  m_timers.erase(place);
  return true;
}

// Matches this exact window, not its children, so each destroyed window needs a call of its own.
void MessageQueue::ForgetWindow(HWND window) {
  m_posted.erase(
      std::remove_if(m_posted.begin(), m_posted.end(), [&](const MSG& posted) { return posted.hwnd == window; }),
      m_posted.end());
  m_timers.erase(
      std::remove_if(m_timers.begin(), m_timers.end(), [&](const Timer& timer) { return timer.window == window; }),
      m_timers.end());
}

void MessageQueue::Reset() {
  m_posted.clear();
  m_timers.clear();
  m_quit = false;
  m_exitCode = 0;
}

}  // namespace user

namespace standin {

// The limit ends the loop even when handlers keep posting, or a window stays invalid and yields
// WM_PAINT each time. A quit message is taken off the queue, ends the loop and is not counted.
int DispatchWaitingMessages(int limit) {
  int dispatched = 0;
  MSG message;
  while (dispatched < limit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) break;
    DispatchMessageW(&message);
    ++dispatched;
  }
  return dispatched;
}

}  // namespace standin

extern "C" {

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // A null window is allowed: the message is queued, but DispatchMessageW drops it unless it is a
  // timer message with a procedure.
  if (hWnd != nullptr && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  user::MessageQueue::Instance().Post(MSG{hWnd, Msg, wParam, lParam, GetTickCount(), {0, 0}});
  return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) { user::MessageQueue::Instance().PostQuit(nExitCode); }

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (lpMsg == nullptr) return FALSE;
  return user::MessageQueue::Instance().Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0)
             ? TRUE
             : FALSE;
}

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    // The error result is nonzero, so a loop that merely tests for nonzero would keep running.
    return -1;
  }
  if (!user::MessageQueue::Instance().Take(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true)) {
    // Nothing will ever arrive without a screen: the loop ends as if asked to quit.
    *lpMsg = MSG{nullptr, WM_QUIT, 0, 0, GetTickCount(), {0, 0}};
  }
  return lpMsg->message != WM_QUIT ? TRUE : FALSE;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  if (lpMsg == nullptr) return 0;
  // TakeTimer put the procedure in lParam; it is called directly, and the window's own procedure
  // does not see the message. This comes before the null window check so that timers without a
  // window run too.
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
    return 0;
  }
  if (lpMsg->hwnd == nullptr) return 0;
  return user::Deliver(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam, true);
}

// Covers letters, digits and a few control keys; other keys yield no character and return FALSE.
BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  if (lpMsg == nullptr || lpMsg->message != WM_KEYDOWN) return FALSE;
  const WPARAM key = lpMsg->wParam;
  WCHAR character = 0;
  if (key >= 'A' && key <= 'Z') {
    // Key codes of letters are the capitals; a negative GetKeyState means Shift is down. Without
    // it, 'A' gives 65 - 65 + 97 = 97, 'a'.
    character = static_cast<WCHAR>(GetKeyState(VK_SHIFT) < 0 ? key : key - 'A' + 'a');
  } else if ((key >= '0' && key <= '9') || key == VK_SPACE || key == VK_BACK || key == VK_TAB || key == VK_RETURN ||
             key == VK_ESCAPE) {
    character = static_cast<WCHAR>(key);
  }
  if (character == 0) return FALSE;
  // Posted at the back, so WM_CHAR comes after messages already waiting.
  PostMessageW(lpMsg->hwnd, WM_CHAR, character, lpMsg->lParam);
  return TRUE;
}

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  if (hWnd != nullptr && !IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return user::MessageQueue::Instance().SetTimer(hWnd, nIDEvent, uElapse, lpTimerFunc);
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  if (!user::MessageQueue::Instance().KillTimer(hWnd, uIDEvent)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

}  // extern "C"
