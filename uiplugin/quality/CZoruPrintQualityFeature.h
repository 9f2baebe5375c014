// The print quality (feature 4115) with its UI companions: the custom quality level 4205, the
// mirror 6288 of the chosen quality, the print-cancel choice 6293 and the companion 4214. Every
// change asks the resolution feature to re-evaluate its options.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CZoruPrintQualityFeature : public CZoruFeature {
 public:
  static constexpr DWORD FeaturePrintQuality = kFeaturePrintQuality;
  static constexpr DWORD FeatureQualityLevel = kFeaturePrintQualityLevel;
  static constexpr DWORD FeatureQualityMirror = 6288;
  static constexpr DWORD FeatureQualityChanged = 6289;
  static constexpr DWORD FeaturePrintCancel = 6293;
  static constexpr DWORD FeatureCompanion = kFeatureGlossEnhancer;
  static constexpr DWORD FeatureResolution = kFeatureResolution;
  // The feature whose RangeMax bounds the quality levels; also the requester of the re-evaluation.
  static constexpr DWORD FeatureRangeHolder = 4275;
  // An option the data file flags for a warning.
  static constexpr DWORD WarningIconID = 127;

  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                         LPCSTR actionData3) override;

  // The mirror follows the quality; option 1 of the level is marked when the data file flags it.
  [[nodiscard]] DWORD DWSetPQConstraint();

 private:
  [[nodiscard]] DWORD ReevaluateResolution();
  // The print-cancel choice and the mirror follow a change of the feature.
  [[nodiscard]] DWORD UpdateCompanions(DWORD featureId);
  // Selects the option for the feature (own class, kind 2), then notifies for the feature.
  [[nodiscard]] DWORD SelectAndNotify(DWORD featureId, const void* in, bool notify);
};
