// The desktop of a process without a screen: message boxes are recorded and answered at once (by
// a test's script, else by the default answer), window invalidations are counted.
#include "standin/Screen.h"

#include "ScreenRecords.h"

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

void ClearScreen() {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  TheScreen().messageBoxes.clear();
  TheScreen().invalidations.clear();
  TheScreen().erasingInvalidations.clear();
}

}  // namespace standin

namespace user {

void RecordInvalidation(HWND window, bool erase) {
  std::lock_guard<std::mutex> guard(TheScreen().lock);
  ++TheScreen().invalidations[window];
  if (erase) ++TheScreen().erasingInvalidations[window];
}

}  // namespace user

extern "C" {

HWND WINAPI GetForegroundWindow() { return GetActiveWindow(); }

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

}  // extern "C"
