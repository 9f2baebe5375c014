// Sent messages: a direct call of the window's current procedure, re-entrant, so that a subclass
// chain built with SetWindowLongPtrW(GWLP_WNDPROC) and CallWindowProcW runs as on the platform.
#include "MessageDispatch.h"

#include <map>
#include <mutex>

#include "WindowRegistry.h"
#include "standin/Windows.h"

namespace {

struct Watchers {
  std::mutex lock;
  std::map<int, standin::MessageWatcher> byId;
  int next = 1;
};

Watchers& TheWatchers() {
  static Watchers watchers;
  return watchers;
}

thread_local int t_sendDepth = 0;

}  // namespace

namespace standin {

int AddMessageWatcher(MessageWatcher watcher) {
  std::lock_guard<std::mutex> guard(TheWatchers().lock);
  const int id = TheWatchers().next++;
  TheWatchers().byId[id] = std::move(watcher);
  return id;
}

void RemoveMessageWatcher(int id) {
  std::lock_guard<std::mutex> guard(TheWatchers().lock);
  TheWatchers().byId.erase(id);
}

}  // namespace standin

namespace user {

LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool posted) {
  auto target = WindowRegistry::Instance().Find(window);
  if (target == nullptr) return 0;
  std::map<int, standin::MessageWatcher> watchers;
  {
    std::lock_guard<std::mutex> guard(TheWatchers().lock);
    watchers = TheWatchers().byId;
  }
  const standin::DeliveredMessage delivered{window, message, wParam, lParam, t_sendDepth, posted};
  for (const auto& entry : watchers) entry.second(delivered);
  // The record stays alive through the call even if the procedure destroys its window.
  const WNDPROC procedure = target->procedure;
  if (procedure == nullptr) return 0;
  struct DepthScope {
    DepthScope() { ++t_sendDepth; }
    ~DepthScope() { --t_sendDepth; }
  } scope;
  return procedure(window, message, wParam, lParam);
}

}  // namespace user

extern "C" {

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return user::Deliver(hWnd, Msg, wParam, lParam, false);
}

LRESULT WINAPI CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (lpPrevWndFunc == nullptr) return 0;
  return lpPrevWndFunc(hWnd, Msg, wParam, lParam);
}

}  // extern "C"
