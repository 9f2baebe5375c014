// A check box (widget type 2): its value is the button's check state (0 clear, 1 checked,
// 2 indeterminate).
#pragma once

#include "presentation/widgets/CZoruWidget.h"

class CZoruCheckBox : public CZoruWidget {
 public:
  using CZoruWidget::CZoruWidget;

  void UpdateValue() override;
  // The base's display state; then a box whose click would choose an option that a constraint
  // disabled or hid is shown disabled, so that it cannot be ticked into it.
  void UpdateState() override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
};
