#include "presentation/widgets/CZoruSpinControl.h"

#include "commctrl.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

CZoruSpinControl::CZoruSpinControl(CZoruWidgetInfo& info)
    : CZoruWidget(info),
      m_minValue(info.m_pProperties != nullptr ? info.m_pProperties->m_MinValue : 0),
      m_maxValue(info.m_pProperties != nullptr ? info.m_pProperties->m_MaxValue : 0) {}

void CZoruSpinControl::AttachWindow(HWND dialog) {
  CZoruWidget::AttachWindow(dialog);
  HWND control = ControlWindow();
  if (control == nullptr) return;
  // The edit box beside it takes digits only: no thousands separators in the numbers it is given.
  SetWindowLongW(control, GWL_STYLE, GetWindowLongW(control, GWL_STYLE) | UDS_NOTHOUSANDS);
  SendMessageW(control, UDM_SETRANGE, 0, MAKELONG(static_cast<WORD>(m_maxValue), static_cast<WORD>(m_minValue)));
  UpdateValue();
}
