/*
 * Shows a resource bitmap in a static control, with the id held here and drawn by UpdateValue.
 */
#include "presentation/widgets/CZoruImageStaticControl.h"

#include "uiplugin/contract/CZoruWidgetInfo.h"

CZoruImageStaticControl::CZoruImageStaticControl(CZoruWidgetInfo& info)
    : CZoruStaticControl(info), m_bitmapId(info.GetBitmapID()) {}

void CZoruImageStaticControl::SetBitmapID(int id) {
  // 0 leaves the id as it was; nothing is redrawn here.
  if (id != 0) m_bitmapId = id;
}

void CZoruImageStaticControl::UpdateValue() {
  HWND control = ControlWindow();
  if (control == nullptr) return;
  m_shown.Show(control, STM_SETIMAGE, ResourceModule(), m_bitmapId);
}
