// The records behind window and class handles: what a window is (its class, place in the tree,
// styles, rectangle, procedure, extra bytes, properties, invalid area) and the typed state a
// system class keeps for each of its windows.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace user {

struct WindowClass {
  std::u16string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC procedure = nullptr;
  int windowExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON iconSmall = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::u16string menuName;
  std::vector<BYTE> classExtra;
  // A system class is everyone's and never unregistered.
  bool system = false;
  int windowCount = 0;
};

// What a system class keeps per window (a button's check state, an edit's selection...).
class ControlState {
 public:
  virtual ~ControlState() = default;
};

// A window's own scroll bar (WS_HSCROLL, WS_VSCROLL): its range, page and position; disabled when
// SIF_DISABLENOSCROLL kept it where it was not needed; set once the window gave it a range or a
// page. A set vertical bar is drawn in the window's pictures.
struct WindowScrollBar {
  int minimum = 0;
  int maximum = 100;
  UINT page = 0;
  int position = 0;
  bool disabled = false;
  bool set = false;
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> windowClass;
  HWND parent = nullptr;
  HWND owner = nullptr;
  // Children from the top of the z-order down.
  std::vector<HWND> children;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  HINSTANCE instance = nullptr;
  std::u16string text;
  // In the parent's client coordinates (screen coordinates for a top-level window).
  RECT rect{};
  WNDPROC procedure = nullptr;
  LONG_PTR userData = 0;
  std::vector<BYTE> extra;
  std::vector<std::pair<std::u16string, HANDLE>> properties;
  HFONT font = nullptr;
  // WM_DESTROY has been sent; the handle is no longer a window once WM_NCDESTROY has.
  bool destroying = false;
  bool hasInvalid = false;
  bool eraseInvalid = false;
  RECT invalid{};
  std::unique_ptr<ControlState> control;
  // SB_HORZ and SB_VERT.
  WindowScrollBar scrollBars[2];
};

}  // namespace user
