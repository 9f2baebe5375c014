/*
 * Puts a widget's window procedure in front of a control's own and hands on the messages it
 * leaves.
 */
#include "presentation/widgets/ControlSubclass.h"

namespace ControlSubclass {

void Attach(HWND control, WNDPROC procedure, WNDPROC* previous, void* widget) {
  if (control == nullptr) return;
  // Stored before the swap, so the new procedure finds its widget from its first message on.
  SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(widget));
  const auto before =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
  // On a repeated Attach the control returns this same procedure; keeping it would make Pass call
  // it endlessly.
  if (before != procedure) *previous = before;
}

LRESULT Pass(WNDPROC previous, HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  return previous != nullptr ? CallWindowProcW(previous, control, message, wParam, lParam)
                             : DefWindowProcW(control, message, wParam, lParam);
}

}  // namespace ControlSubclass
