// A button painted with a bitmap of the resource library whose magenta is transparent, with the
// hand cursor over it (widget type 37); its click is reported as a plain button's.
#pragma once

#include "presentation/widgets/CZoruButton.h"

class CZoruButtonWithHyperLink : public CZoruButton {
 public:
  explicit CZoruButtonWithHyperLink(CZoruWidgetInfo& info);

  void AttachWindow(HWND dialog) override;
  int BitmapID() const { return m_bitmapId; }

 private:
  static LRESULT CALLBACK SubclassProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
  void PaintBitmap(HWND control);

  int m_bitmapId;
};
