/*
 * Shows a text that needs no stored feature value, and applies the widget's state to the window. A
 * text kept by SetDisplayText wins on each refresh; without one, UpdateValue passes null to
 * SetLabelText.
 */
#include "presentation/widgets/CZoruStaticControl.h"

CZoruStaticControl::CZoruStaticControl(CZoruWidgetInfo& info) : CZoruWidget(info) { m_groupId = 0; }

void CZoruStaticControl::SetState(int state) {
  m_state = state;
  UpdateState();
}

void CZoruStaticControl::UpdateState() {
  HWND control = ControlWindow();
  if (control == nullptr) return;
  // EnableWindow does not move the focus off a window it disables, so the dialog takes it first.
  if (GetFocus() == control && m_state == ControlState::ShownDisabled) SetFocus(m_dialog);
  if (ControlState::IsInvisible(m_state)) {
    ShowWindow(control, SW_HIDE);
    EnableWindow(control, FALSE);
    return;
  }
  ShowWindow(control, SW_SHOWNORMAL);
  EnableWindow(control, m_state == ControlState::ShownDisabled ? FALSE : TRUE);
}

void CZoruStaticControl::UpdateValue() {
  if (m_dialog == nullptr) return;
  SetLabelText(m_dialog, m_displayText && !m_displayText->empty() ? m_displayText->c_str() : nullptr);
}

int CZoruStaticControl::OnControlNotify(int controlId, HWND, int, LONG_PTR) {
  return controlId == m_controlId && ControlWindow() != nullptr ? 1 : 0;
}

void CZoruStaticControl::SetDisplayText(LPCWSTR text) {
  // A null or empty text drops the stored one but leaves the window's text until the next
  // UpdateValue.
  m_displayText.reset();
  if (text == nullptr || text[0] == 0) return;
  m_displayText.emplace(text);
  if (m_dialog != nullptr) SetDlgItemTextW(m_dialog, m_controlId, m_displayText->c_str());
}
