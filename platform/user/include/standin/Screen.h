// The desktop of a screenless process: what it showed (the message boxes, the invalidations of
// each window), for tests, and windows that are only message procedures.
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
  bool scripted = false;  // answered by a script of standin/MessageBoxes.h, not by the default
};

std::vector<ShownMessageBox> ShownMessageBoxes();
// Invalidations of the window so far, and with erasing.
int InvalidationCount(HWND window);
int ErasingInvalidationCount(HWND window);
// A window without a screen: messages sent to it reach its procedure. DestroyHeadlessWindow
// forgets it.
HWND CreateHeadlessWindow(WNDPROC procedure, HWND parent);
void DestroyHeadlessWindow(HWND window);

// Forgets what was shown.
void ClearScreen();

}  // namespace standin
