/*
 * Shows a resource bitmap on a button; a changed id is only stored until UpdateValue next runs.
 */
#include "presentation/widgets/CZoruImageButton.h"

#include "uiplugin/contract/CZoruWidgetInfo.h"

CZoruImageButton::CZoruImageButton(CZoruWidgetInfo& info) : CZoruButton(info), m_bitmapId(info.GetBitmapID()) {}

void CZoruImageButton::SetBitmapID(int id) {
  // An id of 0 keeps the current one.
  if (id != 0) m_bitmapId = id;
}

void CZoruImageButton::UpdateValue() {
  HWND button = ControlWindow();
  if (button == nullptr) return;
  m_shown.Show(button, BM_SETIMAGE, ResourceModule(), m_bitmapId);
}
