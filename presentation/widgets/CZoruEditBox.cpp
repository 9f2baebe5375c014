#include "presentation/widgets/CZoruEditBox.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kEditBufferChars = 260;

// Where the caret goes when the text a person types in is replaced: beside the same characters.
// Before the replaced part it stays, after it it keeps its distance from the end, inside it it
// goes to the end of what replaced it. So a refused character taken out leaves the caret where
// the typing was, and the typing goes on there.
size_t CaretAfterReplacement(const std::u16string& before, const std::u16string& after, size_t caret) {
  const size_t shorter = std::min(before.size(), after.size());
  size_t prefix = 0;
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
  if (caret <= prefix) return caret;
  if (caret >= before.size() - suffix) return after.size() - std::min(before.size() - caret, after.size());
  return after.size() - suffix;
}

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
  HWND control = ControlWindow();
  const bool typing = control != nullptr && GetFocus() == control;
  std::u16string shown;
  DWORD caret = 0;
  if (typing) {
    shown = ControlText(control, kEditBufferChars);
    SendMessageW(control, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
  }
  SetDlgItemTextW(m_dialog, m_controlId, m_buffer->c_str());
  // A text the program gives the box a person is typing in (a refused character taken out) keeps
  // the caret where the person was typing.
  if (typing) {
    const auto at = static_cast<WPARAM>(CaretAfterReplacement(shown, *m_buffer, caret));
    SendMessageW(control, EM_SETSEL, at, static_cast<LPARAM>(at));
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
