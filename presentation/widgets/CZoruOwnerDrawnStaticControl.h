// A static the widget draws (widget type 18): a bitmap of the resource library laid transparently
// (its top-left pixel's colour) over what the dialog shows behind the control, or a system icon.
#pragma once

#include "common/ownership/GdiObjects.h"
#include "presentation/widgets/CZoruStaticControl.h"

class CZoruOwnerDrawnStaticControl : public CZoruStaticControl {
 public:
  explicit CZoruOwnerDrawnStaticControl(CZoruWidgetInfo& info);

  void DrawItem(const DRAWITEMSTRUCT* item) override;
  void SetBitmapID(int id) override;
  void OnControlDoubleClick(POINT screenPoint) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override { return 1; }
  int BitmapID() const { return m_bitmapId; }
  int IconID() const { return m_iconId; }

 private:
  void DrawSystemIcon(const DRAWITEMSTRUCT& item);
  void DrawBitmap(const DRAWITEMSTRUCT& item);

  int m_bitmapId;
  int m_iconId;
  bool m_bitmapChanged = false;
  // What the dialog showed behind the control when it was first drawn (the context goes first,
  // so that the bitmap is no longer selected when it is deleted).
  GdiObject<HBITMAP> m_background;
  MemoryDC m_backgroundDC;
};
