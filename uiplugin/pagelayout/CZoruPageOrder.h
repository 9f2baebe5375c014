// Page order (class 4226): tells the collate feature, and the print preview, of a change.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CZoruPageOrder : public CZoruFeature {
 public:
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  // 43 selects on behalf of the target's owner without constraints; every escape answers 0.
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
};
