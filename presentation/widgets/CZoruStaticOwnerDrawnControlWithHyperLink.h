// An owner-drawn static that acts as a link (widget type 34): the hand cursor over it, and a press
// reported to the owning feature; the control's own procedure never sees the mouse.
#pragma once

#include "presentation/widgets/CZoruOwnerDrawnStaticControl.h"

class CZoruStaticOwnerDrawnControlWithHyperLink : public CZoruOwnerDrawnStaticControl {
 public:
  using CZoruOwnerDrawnStaticControl::CZoruOwnerDrawnStaticControl;

  void AttachWindow(HWND dialog) override;

 private:
  static LRESULT CALLBACK SubclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);

  HWND m_control = nullptr;
};
