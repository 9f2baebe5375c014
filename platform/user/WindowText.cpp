// Window text through WM_SETTEXT and WM_GETTEXT, so that a control's own procedure decides what
// its text is.
#include "WindowText.h"

#include <winuser.h>

#include <algorithm>

#include "WindowRegistry.h"

namespace user {

// Turns the text functions into messages to the window and answers what its procedure answers;
// CopyText and TextOf help with the strings themselves. CopyText keeps one place for the
// terminator: "Hello" with capacity 4 gives "Hel" and 3.
int CopyText(const std::u16string& text, LPWSTR buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return 0;
  const int copied = std::min<int>(static_cast<int>(text.size()), capacity - 1);
  std::copy(text.begin(), text.begin() + copied, buffer);
  buffer[copied] = 0;
  return copied;
}

// Null and integer resource ids give an empty text; such an id is no pointer and must not be read.
std::u16string TextOf(LPCWSTR text) { return text != nullptr && !IS_INTRESOURCE(text) ? text : u""; }

}  // namespace user

extern "C" {

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!IsWindow(hWnd)) return FALSE;
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  // Emptied before the handle is checked, so a failed call still leaves a terminated string.
  if (lpString != nullptr && nMaxCount > 0) lpString[0] = 0;
  if (!IsWindow(hWnd) || lpString == nullptr || nMaxCount <= 0) return 0;
  return static_cast<int>(
      SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
  if (!IsWindow(hWnd)) return 0;
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

}  // extern "C"
