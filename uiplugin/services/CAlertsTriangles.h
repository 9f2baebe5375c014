// The two alert triangles beside the paper source (6433) and the media type (6434): the worker
// shows or hides them (escapes 57 and 56) as the selection matches the printer's loaded media; a
// click explains the mismatch.
#pragma once

#include "uiplugin/features/CZoruFeature.h"

class CAlertsTriangles : public CZoruFeature {
 public:
  static constexpr DWORD FeatureSourceAlert = 6433;
  static constexpr DWORD FeatureMediaAlert = 6434;
  static constexpr DWORD SourceAlertText = 5926;
  static constexpr DWORD SourceAlertTitle = 3023;
  static constexpr DWORD MediaAlertText = 8348;
  static constexpr DWORD MediaAlertTitle = 3154;

  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
};
