// The page colour management (feature 4138): lets a selection by escape through only while the
// colour-management states 4324 and 4325 allow it.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CZoruPageColorManagement : public CZoruFeature {
 public:
  static constexpr DWORD FeaturePageColorManagement = kFeatureColorManagement;
  static constexpr DWORD FeatureStateA = kFeatureCalibrationInUse;
  static constexpr DWORD FeatureStateB = kFeatureCalibrationFromApplication;

  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
};
