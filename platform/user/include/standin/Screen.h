// The desktop of a screenless process: what it showed (the message boxes, the invalidations of
// each window), for tests, and plain windows that are only their procedure.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <string>
#include <vector>

namespace standin {

struct ShownMessageBox {
  HWND owner;
  std::u16string caption;
  std::u16string text;
  UINT style;
  int answer = IDOK;      // what MessageBoxW returned
  bool expected = false;  // answered by a handler a test expected (standin/ModalDialogs.h)
};

std::vector<ShownMessageBox> ShownMessageBoxes();
// InvalidateRect calls on the handle so far (a window or not), and those with erasing.
int InvalidationCount(HWND window);
int ErasingInvalidationCount(HWND window);
// A window of a plain class whose procedure becomes the given one once it exists (a child of the
// parent when there is one). DestroyHeadlessWindow destroys it as DestroyWindow does.
HWND CreateHeadlessWindow(WNDPROC procedure, HWND parent);
void DestroyHeadlessWindow(HWND window);

// Forgets what was shown.
void ClearScreen();

}  // namespace standin
