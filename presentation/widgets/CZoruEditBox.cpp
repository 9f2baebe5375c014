#include "presentation/widgets/CZoruEditBox.h"

#include <vector>

namespace {

constexpr int kEditBufferChars = 260;

}  // namespace

std::u16string CZoruEditBox::ControlText(HWND control, int maxChars) const {
  std::vector<WCHAR> read(static_cast<size_t>(maxChars), 0);
  GetWindowTextW(control, read.data(), maxChars);
  return std::u16string(read.data());
}

void CZoruEditBox::SetLabelText(HWND dialog, LPCWSTR text) {
  if (dialog == nullptr) return;
  if (text != nullptr) {
    SetDlgItemTextW(dialog, m_controlId, text);
  } else if (m_buffer) {
    SetDlgItemTextW(dialog, m_controlId, m_buffer->c_str());
  }
}

void CZoruEditBox::UpdateValue() {
  if (ControlWindow() != nullptr) SetLabelText(m_dialog, nullptr);
}

void CZoruEditBox::UpdateState() {
  CZoruWidget::UpdateState();
  HWND control = ControlWindow();
  if (control != nullptr && m_state == ControlState::ShownFocused) SetFocus(control);
}

void CZoruEditBox::AttachWindow(HWND dialog) {
  CZoruWidget::AttachWindow(dialog);
  if (HWND control = ControlWindow()) SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(m_rangeCount), 0);
}

void CZoruEditBox::SetDisplayText(LPCWSTR text) {
  std::u16string given = text != nullptr ? std::u16string(text) : std::u16string();
  if (given.size() > kEditBufferChars - 1) given.resize(kEditBufferChars - 1);
  if (m_buffer && *m_buffer == given) return;
  m_buffer = given;
  // The held text is the widget's text too, so the control's echo of it is no change of the user's.
  SetText(m_buffer->c_str(), 0);
  if (m_dialog == nullptr) return;
  SetDlgItemTextW(m_dialog, m_controlId, m_buffer->c_str());
  // A text the program gives the box a person is typing in (a refused character taken out) leaves
  // the caret at its end, where the typing goes on.
  HWND control = ControlWindow();
  if (control != nullptr && GetFocus() == control) {
    const auto end = static_cast<WPARAM>(m_buffer->size());
    SendMessageW(control, EM_SETSEL, end, static_cast<LPARAM>(end));
  }
}

int CZoruEditBox::OnControlNotify(int controlId, HWND control, int code, LONG_PTR) {
  if (controlId != m_controlId) return 0;
  DWORD flags = 0;
  if (code == EN_CHANGE) {
    flags = WidgetChange::Notify;
  } else if (code == EN_KILLFOCUS) {
    flags = WidgetChange::FocusLost;
  } else {
    return 1;
  }
  m_buffer = ControlText(control != nullptr ? control : ControlWindow(), kEditBufferChars);
  SetText(m_buffer->c_str(), flags);
  return 1;
}
