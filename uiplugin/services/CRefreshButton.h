// The media-refresh button: forgets what was learnt about the printer's loaded media, so that the
// printer is asked again, re-reads the loaded rolls, runs the auto-rotation again and re-evaluates
// the paper-source and media-type alerts.
#pragma once

#include "uiplugin/features/CZoruFeature.h"

class CRefreshButton : public CZoruFeature {
 public:
  static constexpr DWORD LoadedRollClass = 4269;
  static constexpr DWORD AutoRotateClass = 4277;

  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
};
