// An edit control holding free text (widget type 11): names, account identifiers. What the user
// types reaches the owner at every change and again when the control loses the focus.
#pragma once

#include <optional>
#include <string>

#include "presentation/widgets/CZoruWidget.h"

class CZoruEditBox : public CZoruWidget {
 public:
  explicit CZoruEditBox(CZoruWidgetInfo& info) : CZoruWidget(info) {}

  // With a text, writes it into the control; without, writes the held text when there is one.
  void SetLabelText(HWND dialog, LPCWSTR text) override;
  void UpdateValue() override;
  void UpdateState() override;
  // EM_LIMITTEXT with the count of SetRange once the control exists.
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
  void SetDisplayText(LPCWSTR text) override;
  // The text the control showed last (null before any).
  LPCWSTR HeldText() const { return m_buffer ? m_buffer->c_str() : nullptr; }

 protected:
  // The control's text, at most `maxChars` - 1 characters.
  std::u16string ControlText(HWND control, int maxChars) const;

 private:
  std::optional<std::u16string> m_buffer;
};
