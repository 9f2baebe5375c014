// A scroll-bar control showing a numeric feature value between the record's MinValue and MaxValue
// (widget type 15): an arrow steps by 1, the shaft by IncrementFactor.
#pragma once

#include "presentation/widgets/CZoruWidget.h"

class CZoruScrollBar : public CZoruWidget {
 public:
  explicit CZoruScrollBar(CZoruWidgetInfo& info);

  void UpdateValue() override;
  // Sets the range once the control exists.
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;

 private:
  int m_minValue;
  int m_maxValue;
  int m_increment;
};
