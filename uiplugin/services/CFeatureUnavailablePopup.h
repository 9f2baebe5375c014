// The pop-up that says a feature is unavailable: its confirming control (6551) passes through its
// second option back to the first and resets the undo control (6552); the undo control leaves its
// first option for the second.
#pragma once

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CFeatureUnavailablePopup : public CZoruFeature {
 public:
  static constexpr DWORD FeatureConfirm = kFeatureOK;
  static constexpr DWORD FeatureUndo = kFeatureUndo;
  static constexpr DWORD PopupClass = 4271;

  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;

 private:
  [[nodiscard]] DWORD Select(DWORD featureId, DWORD optionId);
};
