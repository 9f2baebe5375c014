// The desktop of a process without a screen: message boxes are recorded and answered at once (by
// a test's script, else by the default answer), window invalidations are counted.
#include "standin/Screen.h"

#include <winuser.h>

#include "MessageBoxAnswers.h"

#include <map>
#include <mutex>

namespace {

struct Screen {
  std::mutex lock;
  std::vector<standin::ShownMessageBox> messageBoxes;
  std::map<HWND, int> invalidations;
  std::map<HWND, int> erasingInvalidations;
  struct Window {
    WNDPROC procedure;
    HWND parent;
  };
  std::map<HWND, Window> windows;
  UINT_PTR nextWindow = 0x10000;
};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

}  // namespace

namespace standin {

std::vector<ShownMessageBox> ShownMessageBoxes() {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  return TheScreen().messageBoxes;
}

int InvalidationCount(HWND window) {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  auto found = TheScreen().invalidations.find(window);
  return found != TheScreen().invalidations.end() ? found->second : 0;
}

int ErasingInvalidationCount(HWND window) {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  auto found = TheScreen().erasingInvalidations.find(window);
  return found != TheScreen().erasingInvalidations.end() ? found->second : 0;
}

HWND CreateHeadlessWindow(WNDPROC procedure, HWND parent) {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  HWND window = reinterpret_cast<HWND>(TheScreen().nextWindow);
  TheScreen().nextWindow += 0x10;
  TheScreen().windows[window] = {procedure, parent};
  return window;
}

void DestroyHeadlessWindow(HWND window) {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  TheScreen().windows.erase(window);
}

void ClearScreen() {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  TheScreen().messageBoxes.clear();
  TheScreen().invalidations.clear();
  TheScreen().erasingInvalidations.clear();
}

}  // namespace standin

extern "C" {

HWND WINAPI GetForegroundWindow() { return nullptr; }

int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
  standin::ShownMessageBox box{hWnd, lpCaption != nullptr ? lpCaption : u"Error", lpText != nullptr ? lpText : u"",
                               uType};
  // Answered before it is recorded, outside the screen's lock: a script's handler may look at
  // what was shown.
  standin::user::AnswerMessageBox(box);
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  TheScreen().messageBoxes.push_back(box);
  return box.answer;
}

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT*, BOOL bErase) {
  if (hWnd == nullptr) return FALSE;
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  ++TheScreen().invalidations[hWnd];
  if (bErase) ++TheScreen().erasingInvalidations[hWnd];
  return TRUE;
}

LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = nullptr;
  {
    std::lock_guard<std::mutex> guard(TheScreen().lock);
    auto found = TheScreen().windows.find(hWnd);
    if (found == TheScreen().windows.end()) return 0;
    procedure = found->second.procedure;
  }
  // The procedure runs unlocked: it may send messages of its own.
  return procedure != nullptr ? procedure(hWnd, Msg, wParam, lParam) : 0;
}

HWND WINAPI GetParent(HWND hWnd) {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  auto found = TheScreen().windows.find(hWnd);
  return found != TheScreen().windows.end() ? found->second.parent : nullptr;
}

BOOL WINAPI IsWindow(HWND hWnd) {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  return TheScreen().windows.count(hWnd) != 0 ? TRUE : FALSE;
}

}  // extern "C"
