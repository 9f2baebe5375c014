/*
 * Carries the widget's stored value and state to a Windows button control and sends clicks the
 * other way, to the owner. A click changes nothing here; the owner alone decides what follows.
 */
#include "presentation/widgets/CZoruButton.h"

#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/contract/CZoruWidgetInfo.h"

CZoruButton::CZoruButton(CZoruWidgetInfo& info) : CZoruWidget(info), m_endControl(info.GetEndControl()) {}

void CZoruButton::UpdateValue() {
  if (m_dialog == nullptr) return;
  SendDlgItemMessageW(m_dialog, m_controlId, BM_SETCHECK, static_cast<WPARAM>(m_value), 0);
  SetLabelText(m_dialog, Text());
}

void CZoruButton::UpdateState() {
  HWND button = ControlWindow();
  if (button == nullptr) return;
  if (ControlState::IsInvisible(m_state)) {
    ShowWindow(button, SW_HIDE);
    EnableWindow(button, FALSE);
    return;
  }
  ShowWindow(button, SW_SHOWNORMAL);
  EnableWindow(button, m_state == ControlState::ShownDisabled ? FALSE : TRUE);
  // IsWindowVisible also requires visible parents, so a button on a page that is not showing does
  // not take the focus.
  if (m_state == ControlState::ShownFocused && IsWindowVisible(button)) SetFocus(button);
}

int CZoruButton::OnControlNotify(int, HWND, int code, LONG_PTR) {
  if (code == BN_CLICKED && m_notifier != nullptr) m_notifier->OnWidgetChanged(this, 0);
  return 1;
}
