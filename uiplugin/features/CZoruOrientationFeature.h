// The page orientation (class 4118, feature 4118): options, device capabilities and PrintSchema
// conversions are the data file's, served by the base feature. The class selects options by
// escape on its own behalf, and has the stamp's preview redrawn when the orientation changes.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CZoruOrientationFeature : public CZoruFeature {
 public:
  // Asks the stamp feature to redraw its preview.
  // The change bits of an orientation the user changed: options, display and current option.
  static constexpr DWORD ChangedByUser = 7;

  // Escape 43 selects an option on behalf of this class (the worker refuses another class's
  // feature); every other escape is refused.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;
};
