#include "presentation/widgets/CZoruCheckBox.h"

void CZoruCheckBox::UpdateValue() {
  if (m_value < 0 || m_dialog == nullptr) return;
  SendDlgItemMessageW(m_dialog, m_controlId, BM_SETCHECK, static_cast<WPARAM>(m_value), 0);
}

int CZoruCheckBox::OnControlNotify(int controlId, HWND, int code, LONG_PTR) {
  if (controlId != m_controlId) return 0;
  if (code != BN_CLICKED) return 1;
  if (m_dialog != nullptr) {
    SetValue(static_cast<int>(IsDlgButtonChecked(m_dialog, m_controlId)), WidgetChange::Notify, 0);
  }
  return 1;
}
