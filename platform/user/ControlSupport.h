// What the standard controls share: their typed state in the window, notifying the parent, and
// the owner-draw and colour messages of painting.
#pragma once

#include <windows.h>
#include <winuser.h>

#include <memory>
#include <string>

#include "ListItems.h"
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
// One row of a list (a list box's line, a combo box's field or dropped line): an owner-drawn
// list asks its parent (WM_DRAWITEM with the item's index, data and state ODS_*), any other draws
// the text, on the highlight when selected. `item` is null for an empty combo box field.
void DrawListRow(HWND control, HDC dc, UINT kind, bool ownerDrawn, int index, const ListItem* item, const RECT& row,
                 UINT state);
// A row of a list box that takes tab stops: each tab moves the text on to the next stop.
void DrawTabbedRow(HDC dc, const std::u16string& line, const RECT& area);
// The font the control was given (WM_SETFONT), into its DC.
void SelectControlFont(HWND control, HDC dc);
// The colour brush the parent answers for a control (WM_CTLCOLOR*), or the system colour's.
HBRUSH ParentBrush(HWND control, HDC dc, UINT colourMessage, int systemColour);
// What every standard control does with the messages its own procedure leaves: the font it is
// given (WM_SETFONT, WM_GETFONT), its text and enabled state redrawn when they change; the rest is
// DefWindowProcW's.
LRESULT ControlDefaults(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
// Whether the point of a mouse message (lParam) is on the control (an empty control takes all).
bool OnControl(HWND control, LPARAM point);

}  // namespace user
