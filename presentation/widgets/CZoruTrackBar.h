// A track bar showing a numeric feature value (widget type 35). The record's MinValue, MaxValue and
// IncrementFactor give the thumb's range and step; the feature's limits, when the snapshot gives
// an upper one, hold what the user may choose.
#pragma once

#include "presentation/widgets/CZoruWidget.h"

class CZoruTrackBar : public CZoruWidget {
 public:
  explicit CZoruTrackBar(CZoruWidgetInfo& info);

  void UpdateValue() override;
  // Sets the range, page size and tick frequency once the control exists.
  void AttachWindow(HWND dialog) override;
  int OnControlNotify(int controlId, HWND control, int code, LONG_PTR extra) override;

  // The thumb's last position.
  virtual int RangeEnd() const;
  // The thumb's position of a value, and the value of a thumb position.
  virtual int PositionOf(int value) const;
  virtual int ValueOf(int position) const;
  int MaxValue() const { return m_maxValue; }
  int MinValue() const { return m_minValue; }

 protected:
  // IncrementFactor, at least 1.
  int Step() const { return m_increment > 0 ? m_increment : 1; }
  // The dynamic maximum replaces MaxValue (the dynamic track bar); nothing here.
  virtual void ApplyDynamicMax() {}

  int m_minValue;
  int m_maxValue;
  int m_increment;
};
