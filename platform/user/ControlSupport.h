// What the standard controls share: their typed state in the window, notifying the parent, and
// the owner-draw and colour messages of painting.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <memory>

#include "WindowRegistry.h"

namespace user {

// The control's state, made on first use.
template <typename State>
State* ControlStateOf(HWND control) {
  auto window = WindowRegistry::Instance().FindQuietly(control);
  if (window == nullptr) return nullptr;
  if (window->control == nullptr) window->control = std::make_unique<State>();
  return dynamic_cast<State*>(window->control.get());
}

// WM_COMMAND with the control's id and the code, to its parent.
void NotifyParent(HWND control, WORD code);
// Paints the control: WM_DRAWITEM to the parent for an owner-drawn one (kind ODT_*), otherwise the
// parent is asked for its colours (WM_CTLCOLOR*).
void PaintControl(HWND control, bool ownerDrawn, UINT kind, UINT itemState, UINT colourMessage);
// What every standard control does with the messages its own procedure leaves: the font it is
// given (WM_SETFONT, WM_GETFONT), its text and enabled state redrawn when they change; the rest is
// DefWindowProcW's.
LRESULT ControlDefaults(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the point of a mouse message (lParam) is on the control (an empty control takes all).
bool OnControl(HWND control, LPARAM point);

}  // namespace user
