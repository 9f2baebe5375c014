// A push button (widget type 5): a click goes to the owner; its EndControl can end a pop-up
// dialog (1 like OK, 2 like Cancel). Also each option button of a radio group.
#pragma once

#include "presentation/widgets/CZoruWidget.h"

class CZoruButton : public CZoruWidget {
 public:
  explicit CZoruButton(CZoruWidgetInfo& info);

  int GetEndControl() override { return m_endControl; }
  void UpdateValue() override;
  void UpdateState() override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;

 protected:
  int m_endControl;
};
