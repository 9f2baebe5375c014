// An up-down control beside an integer edit box (widget type 16): it carries only the range
// (MinValue to MaxValue of the record); the edit box beside it holds the value.
#pragma once

#include "presentation/widgets/CZoruWidget.h"

class CZoruSpinControl : public CZoruWidget {
 public:
  explicit CZoruSpinControl(CZoruWidgetInfo& info);

  void UpdateValue() override {}
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int, HWND, int, LONG_PTR) override { return 1; }

 private:
  int m_minValue;
  int m_maxValue;
};
