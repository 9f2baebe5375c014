/*
 * Shows a feature's value as the check mark of a button, turns a click back into a value, and
 * disables the box when the option that a click would lead to is unavailable.
 */
#include "presentation/widgets/CZoruCheckBox.h"

#include "presentation/widgets/IZoruWidgetOwner.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

void CZoruCheckBox::UpdateValue() {
  if (m_value < 0 || m_dialog == nullptr) return;
  SendDlgItemMessageW(m_dialog, m_controlId, BM_SETCHECK, static_cast<WPARAM>(m_value), 0);
}

void CZoruCheckBox::UpdateState() {
  CZoruWidget::UpdateState();
  HWND control = ControlWindow();
  IZoruSnapShot* snapshot = m_notifier != nullptr ? m_notifier->GetSnapShot() : nullptr;
  if (control == nullptr || snapshot == nullptr || !IsWindowEnabled(control)) return;
  // Option 1 is the clear box, option 2 the ticked one.
  const DWORD next = m_value == 1 ? 1 : 2;
  DWORD state = 0;
  if (snapshot->GetOptionStateFromOptionID(static_cast<DWORD>(m_featureId), next, &state) != 0 ||
      !OptionState::IsUnavailable(state)) {
    return;
  }
  // The focus goes to the dialog before the disabling, as a disabled window that keeps the focus
  // would leave the keyboard without effect.
  if (GetFocus() == control) SetFocus(m_dialog);
  EnableWindow(control, FALSE);
}

int CZoruCheckBox::OnControlNotify(int controlId, HWND, int code, LONG_PTR) {
  if (controlId != m_controlId) return 0;
  // Other notifications of this box change nothing but still count as handled.
  if (code != BN_CLICKED) return 1;
  if (m_dialog != nullptr) {
    SetValue(static_cast<int>(IsDlgButtonChecked(m_dialog, m_controlId)), WidgetChange::Notify, 0);
  }
  return 1;
}
