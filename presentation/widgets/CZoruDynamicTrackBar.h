// A track bar whose upper end the feature sets (widget type 21): a dynamic maximum other than 0
// replaces MaxValue for good. Positions count steps of IncrementFactor from MinValue.
#pragma once

#include "presentation/widgets/CZoruTrackBar.h"

class CZoruDynamicTrackBar : public CZoruTrackBar {
 public:
  explicit CZoruDynamicTrackBar(CZoruWidgetInfo& info) : CZoruTrackBar(info) {}

  void UpdateValue() override;
  int RangeEnd() const override;
  int PositionOf(int value) const override;
  int ValueOf(int position) const override;

 protected:
  void ApplyDynamicMax() override;
};
