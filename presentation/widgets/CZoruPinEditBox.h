// An edit control holding a job-storage PIN of four digits, the first not 0 (widget type 40, the
// rule of StoredJobPin). The text is taken when the control loses the focus; anything else than
// such a PIN (or nothing) is refused with a message and the control cleared. The settings are
// applied only with a PIN in a shown box: Apply takes what is typed, and refuses an empty box as
// well. The control masks what is typed.
#pragma once

#include <string>

#include "presentation/widgets/CZoruEditBox.h"

class CZoruPinEditBox : public CZoruEditBox {
 public:
  explicit CZoruPinEditBox(CZoruWidgetInfo& info) : CZoruEditBox(info) {}

  // Masks the control's characters.
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
  int ApplyValue() override;
  // The PIN last accepted (empty before any).
  LPCWSTR AcceptedPin() const { return m_acceptedPin.c_str(); }

 private:
  void RefuseInput(HWND control);
  // The control's text taken as the PIN.
  void Accept(const std::u16string& text);

  std::u16string m_acceptedPin;
};
