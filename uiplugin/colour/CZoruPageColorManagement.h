// The page colour management (feature 4138): lets a selection by escape through only while the
// colour-management states 4324 and 4325 allow it.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CZoruPageColorManagement : public CZoruFeature {
 public:
  static constexpr DWORD FeaturePageColorManagement = 4138;
  static constexpr DWORD FeatureStateA = 4324;
  static constexpr DWORD FeatureStateB = 4325;

  DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  DWORD OnNotify(DWORD featureId) override;
};
