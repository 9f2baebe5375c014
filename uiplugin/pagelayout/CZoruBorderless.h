// Borderless printing (class 4119, feature 4119): the paper size selects a borderless option and
// shows or greys out the control through two escapes; nothing else of its own.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CZoruBorderless : public CZoruFeature {
 public:
  // 17 selects an option (constraints run), 18 sets the control state; every other escape is
  // answered with 0 and does nothing.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
};
