// The integer edit control beside a spin control (widget type 39): a number typed or stepped by the
// spin control is taken at once, as soon as it is a whole number within the limits (a number above
// the upper limit is taken as the upper limit); an empty control takes the lower limit when it
// loses the focus. A disabled control shows no number.
#pragma once

#include "presentation/widgets/CZoruIntEditBox.h"

class CZoruIntEditBoxWithSpinControl : public CZoruIntEditBox {
 public:
  explicit CZoruIntEditBoxWithSpinControl(CZoruWidgetInfo& info) : CZoruIntEditBox(info) {}

  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;

 private:
  void OnTextChanged(HWND control, const std::u16string& typed);
  void OnFocusLost(const std::u16string& typed);
};
