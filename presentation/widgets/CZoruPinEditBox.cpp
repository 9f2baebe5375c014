/*
 * Takes the PIN typed into a masked edit control, either when the control loses the focus or when
 * the settings are applied. Both paths test the text with StoredJobPin::IsPin. A refused text goes
 * to RefuseInput, a good one to Accept, which remembers it and reports it through SetText. Empty
 * text passes on loss of focus but is refused by Apply.
 */
#include "presentation/widgets/CZoruPinEditBox.h"

#include "common/jobstorage/StoredJobPin.h"

namespace {

// Longer than a PIN, so that 12345 is read whole and refused instead of being cut to 1234.
constexpr int kPinReadChars = 20;
constexpr int kPinCaptionString = 8514;
constexpr int kPinMessageString = 4945;
constexpr DWORD kPinStringChars = 260;
constexpr WCHAR kMaskCharacter = u'*';

}  // namespace

void CZoruPinEditBox::AttachWindow(HWND dialog) {
  CZoruEditBox::AttachWindow(dialog);
  // A PIN is a secret: the control never shows it.
  if (HWND control = ControlWindow()) SendMessageW(control, EM_SETPASSWORDCHAR, kMaskCharacter, 0);
}

void CZoruPinEditBox::RefuseInput(HWND control) {
  // Cleared before the message box takes the focus: the EN_KILLFOCUS this can cause then finds
  // empty text and does not raise a second message.
  SetWindowTextW(control, u"");
  const std::u16string caption = LocalizedText(kPinCaptionString, kPinStringChars);
  const std::u16string message = LocalizedText(kPinMessageString, kPinStringChars);
  MessageBoxW(m_dialog, message.c_str(), caption.c_str(), MB_ICONERROR);
  SetFocus(control);
}

int CZoruPinEditBox::OnControlNotify(int controlId, HWND control, int code, LONG_PTR) {
  if (controlId != m_controlId) return 0;
  if (code != EN_KILLFOCUS) return 1;
  if (control == nullptr) control = ControlWindow();
  if (control == nullptr) return 1;
  const std::u16string text = ControlText(control, kPinReadChars);
  if (IsWindowEnabled(control) && !text.empty() && !StoredJobPin::IsPin(text)) {
    RefuseInput(control);
    return 1;
  }
  Accept(text);
  return 1;
}

int CZoruPinEditBox::ApplyValue() {
  HWND control = ControlWindow();
  // The box's own look: its page may be hidden behind the one the person applies from.
  if (control == nullptr || (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) == 0 || !IsWindowEnabled(control)) {
    return 0;
  }
  const std::u16string text = ControlText(control, kPinReadChars);
  if (!StoredJobPin::IsPin(text)) {
    RefuseInput(control);
    return ValueRefused;
  }
  // A PIN already accepted on loss of focus is not reported twice.
  if (text != m_acceptedPin) Accept(text);
  return 0;
}

void CZoruPinEditBox::Accept(const std::u16string& text) {
  m_acceptedPin = text;
  SetText(m_acceptedPin.c_str(), WidgetChange::Notify);
}
