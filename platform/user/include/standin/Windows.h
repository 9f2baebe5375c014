// Test and tool control of the window system without a screen. Not a platform API.
// - Every message a window procedure chain receives can be watched (sent or taken from the
//   queue), for the test robot's message log.
// - Device contexts of windows (BeginPaint, GetDC) are the drawing library's screen contexts and
//   the fonts of dialogs its fonts, unless a test gives its own here.
// - Keys held down are set by the robot (GetKeyState reads them).
#pragma once

#include <windows.h>
#include <winuser.h>

#include <functional>
#include <string>

namespace standin {

struct DeliveredMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  // Sends in progress around this one (0: sent from outside any procedure, or dispatched).
  int depth;
  bool posted;
};
using MessageWatcher = std::function<void(const DeliveredMessage&)>;
// Watches every delivered message until RemoveMessageWatcher with the answered id.
int AddMessageWatcher(MessageWatcher watcher);
void RemoveMessageWatcher(int id);

struct WindowDeviceContexts {
  HDC (*acquire)(HWND window, const RECT& client);
  void (*release)(HWND window, HDC dc);
};
void SetWindowDeviceContexts(const WindowDeviceContexts& source);

struct DialogFonts {
  HFONT (*create)(const std::u16string& face, int pointSize, int weight, bool italic, BYTE charset);
  void (*destroy)(HFONT font);
};
void SetDialogFonts(const DialogFonts& source);

void SetKeyDown(int virtualKey, bool down);

// The resource ordinal a dialog template gave a static in place of its text (the icon or bitmap
// it shows once images load), 0 for none.
WORD StaticResourceOrdinal(HWND control);

// Takes every message waiting in the queue (posted, WM_PAINT, due timers) and dispatches it,
// until none is left; answers how many were dispatched. A window that never validates what it
// paints would be painted forever: the pump stops after `limit` messages.
int DispatchWaitingMessages(int limit = 10000);

// Destroys every window and forgets the queue, timers, focus and the classes that modules
// registered: a fresh desktop for the next test.
void ResetWindows();

}  // namespace standin
