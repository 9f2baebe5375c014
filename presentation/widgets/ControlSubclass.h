// Subclassing a dialog control for a widget: the control's previous procedure is kept in one
// process-wide variable per widget class (every such control is a button or a static of the one
// system class), the widget in the control's user data.
#pragma once

#include <windows.h>
#include <winuser.h>

namespace ControlSubclass {

// Puts the procedure in front of the control's and the widget in its user data; the previous
// procedure goes to *previous.
void Attach(HWND control, WNDPROC procedure, WNDPROC* previous, void* widget);

template <typename Widget>
Widget* WidgetOf(HWND control) {
  return reinterpret_cast<Widget*>(GetWindowLongPtrW(control, GWLP_USERDATA));
}

// Passes the message to the previous procedure (DefWindowProcW when there is none).
LRESULT Pass(WNDPROC previous, HWND control, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ControlSubclass
