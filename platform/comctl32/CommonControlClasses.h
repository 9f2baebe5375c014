// The window procedures of this library's control classes, and what they share: their typed
// state in the window (kept by the library per window, gone with WM_NCDESTROY) and the
// notification to the parent.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>

namespace comctl {

LRESULT WINAPI TrackBarProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI UpDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI TreeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The state of each window of one control class, made on first use and dropped at WM_NCDESTROY.
template <typename State>
class ControlStates {
 public:
  State* Of(HWND window) {
    auto& slot = m_states[window];
    if (slot == nullptr) slot = std::make_unique<State>();
    return slot.get();
  }
  void Forget(HWND window) { m_states.erase(window); }

 private:
  std::map<HWND, std::unique_ptr<State>> m_states;
};

// WM_NOTIFY to the parent with the header filled in (the control, its id, the code); the
// parent's answer.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* header);
// WM_HSCROLL or WM_VSCROLL to the parent: MAKEWPARAM(code, position), the control's handle.
void ScrollParent(HWND control, bool vertical, UINT code, int position);
// What each control does with the messages its own procedure leaves: keeps the font it is given
// (WM_SETFONT, WM_GETFONT), redraws when enabled or disabled; the rest is DefWindowProcW's.
LRESULT CommonDefaults(HWND control, UINT message, WPARAM wParam, LPARAM lParam, HFONT* font);

}  // namespace comctl
