// A static control showing a bitmap of the resource library (widget type 17).
#pragma once

#include "presentation/widgets/ShownBitmap.h"
#include "presentation/widgets/CZoruStaticControl.h"

class CZoruImageStaticControl : public CZoruStaticControl {
 public:
  explicit CZoruImageStaticControl(CZoruWidgetInfo& info);

  void UpdateValue() override;
  void SetBitmapID(int id) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override { return 1; }
  int BitmapID() const { return m_bitmapId; }

 private:
  int m_bitmapId;
  ShownBitmap m_shown;
};
