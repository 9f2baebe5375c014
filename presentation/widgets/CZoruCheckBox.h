// A check box (widget type 2): its value is the button's check state (0 clear, 1 checked,
// 2 indeterminate).
#pragma once

#include "presentation/widgets/CZoruWidget.h"

class CZoruCheckBox : public CZoruWidget {
 public:
  using CZoruWidget::CZoruWidget;

  void UpdateValue() override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;
};
