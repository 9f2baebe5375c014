// The one message queue of the user-interface thread: posted messages, the quit request, and the
// timers, which the queue turns into WM_TIMER once the tick count reaches them.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <deque>
#include <vector>

namespace user {

class MessageQueue {
 public:
  static MessageQueue& Instance();

  void Post(const MSG& message);
  void PostQuit(int exitCode);
  // The next message for the filter, in the platform's order: posted messages, then the quit
  // request, then WM_PAINT for a visible window with an invalid part, then a due timer.
  bool Take(MSG* message, HWND window, UINT first, UINT last, bool remove);
  UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
  bool KillTimer(HWND window, UINT_PTR id);
  // Drops what waits for a window being destroyed.
  void ForgetWindow(HWND window);
  void Reset();

 private:
  struct Timer {
    HWND window;
    UINT_PTR id;
    UINT elapse;
    ULONGLONG due;
    TIMERPROC procedure;
  };

  bool TakePosted(MSG* message, HWND window, UINT first, UINT last, bool remove);
  bool TakePaint(MSG* message, HWND window, UINT first, UINT last);
  bool TakeTimer(MSG* message, HWND window, UINT first, UINT last, bool remove);

  std::deque<MSG> m_posted;
  bool m_quit = false;
  int m_exitCode = 0;
  std::vector<Timer> m_timers;
  UINT_PTR m_nextThreadTimer = 1;
};

}  // namespace user
