/*
 * Subclasses a button so that it shows a bitmap from the resource library and a hand cursor.
 * AttachWindow installs the procedure, which finds its widget through the control, paints or sets
 * the cursor, and then passes the message on in either case, so clicks still work as the base
 * class expects.
 */
#include "presentation/widgets/CZoruButtonWithHyperLink.h"

#include "common/ownership/GdiObjects.h"
#include "presentation/widgets/ControlSubclass.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

namespace {

// One variable serves all widgets of this class, not one per control.
WNDPROC g_linkButtonProcedure = nullptr;
constexpr COLORREF kTransparent = RGB(255, 0, 255);

}  // namespace

CZoruButtonWithHyperLink::CZoruButtonWithHyperLink(CZoruWidgetInfo& info)
    : CZoruButton(info), m_bitmapId(info.GetBitmapID()) {}

void CZoruButtonWithHyperLink::AttachWindow(HWND dialog) {
  if (dialog == nullptr) return;
  CZoruButton::AttachWindow(dialog);
  ControlSubclass::Attach(ControlWindow(), SubclassProcedure, &g_linkButtonProcedure, this);
}

void CZoruButtonWithHyperLink::PaintBitmap(HWND control) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(control, &paint);
  GdiObject<HBITMAP> bitmap(LoadBitmapW(reinterpret_cast<HINSTANCE>(ResourceModule()), MAKEINTRESOURCEW(m_bitmapId)));
  if (dc != nullptr && bitmap) {
    BITMAP size{};
    GetObjectW(bitmap.get(), sizeof(size), &size);
    MemoryDC source(CreateCompatibleDC(dc));
    // Destruction runs in reverse order of declaration, so the selection ends before the DC and
    // the bitmap are released.
    SelectedObject selected(source.get(), bitmap.get());
    TransparentBlt(dc, 0, 0, size.bmWidth, size.bmHeight, source.get(), 0, 0, size.bmWidth, size.bmHeight,
                   kTransparent);
  }
  EndPaint(control, &paint);
}

LRESULT CALLBACK CZoruButtonWithHyperLink::SubclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* widget = ControlSubclass::WidgetOf<CZoruButtonWithHyperLink>(control);
  // BeginPaint and EndPaint have already validated the control when WM_PAINT is passed on, so the
  // button's own painting finds nothing left to redraw over the bitmap.
  if (message == WM_PAINT && widget != nullptr) {
    widget->PaintBitmap(control);
  } else if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
  }
  return ControlSubclass::Pass(g_linkButtonProcedure, control, message, wParam, lParam);
}
