/*
 * Puts a window procedure in front of the static's own, so that mouse moves and presses end here
 * and a press calls the owner's OnHyperLinkNotify with the feature id. Other messages pass on to
 * the control's procedure, which is put back when the control closes.
 */
#include "presentation/widgets/CZoruStaticOwnerDrawnControlWithHyperLink.h"

#include "presentation/widgets/ControlSubclass.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"

namespace {

// One variable serves all link statics: messages of each are passed on to the procedure held here.
WNDPROC g_linkStaticProcedure = nullptr;

}  // namespace

void CZoruStaticOwnerDrawnControlWithHyperLink::AttachWindow(HWND dialog) {
  // A null dialog returns before the base class runs, so an earlier binding stays as it was.
  if (dialog == nullptr) return;
  CZoruOwnerDrawnStaticControl::AttachWindow(dialog);
  m_control = ControlWindow();
  ControlSubclass::Attach(m_control, SubclassProcedure, &g_linkStaticProcedure, this);
}

LRESULT CALLBACK CZoruStaticOwnerDrawnControlWithHyperLink::SubclassProcedure(HWND control, UINT message, WPARAM wParam,
                                                                              LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return 0;
    case WM_LBUTTONDOWN: {
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      auto* widget = ControlSubclass::WidgetOf<CZoruStaticOwnerDrawnControlWithHyperLink>(control);
      // A control with no widget, or a widget with no callbacks, still takes the press but reports
      // nothing.
      IZoruConfigUICallbacksIntf* callbacks = widget != nullptr ? widget->OwnerCallbacks() : nullptr;
      // The plug-in's answer changes nothing here: the message is handled either way.
      if (callbacks != nullptr)
        static_cast<void>(callbacks->OnHyperLinkNotify(static_cast<DWORD>(widget->GetFeatureID())));
      return 0;
    }
    case WM_CLOSE:
      // Restored before the message is passed on, so that whatever closing sends to the window
      // goes straight to the control's own procedure.
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_linkStaticProcedure));
      return ControlSubclass::Pass(g_linkStaticProcedure, control, message, wParam, lParam);
    default:
      return ControlSubclass::Pass(g_linkStaticProcedure, control, message, wParam, lParam);
  }
}
