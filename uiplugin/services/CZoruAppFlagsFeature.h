// The calling application's flags in the model: stored as the Category of option 1 of feature
// 4237 for the features that ask, choosing the option of 4173; and when the job goes to a file,
// when the flags ask for it or when the printer prints directly, every feature of the data file's
// FDT4318 table is reset to its default and hidden.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CZoruAppFlagsFeature : public CZoruFeature {
 public:
  static constexpr DWORD FeatureAppFlags = 4237;
  static constexpr DWORD FeatureAppChoice = kFeatureApplicationSettings;
  static constexpr LONG ChoiceFlag = 0x10000;
  static constexpr LONG RestrictFlag = 0x20;
  // The print mode, which the page-order class serves, reset as well on printers of product type 5.
  static constexpr DWORD FeaturePrintMode = kFeaturePrintMode;
  static constexpr DWORD PageOrderClass = 4226;
  static constexpr int ResettingProductType = 5;

  CZoruAppFlagsFeature();
  // Flags as given, for a process of a known application.
  explicit CZoruAppFlagsFeature(LONG flags);
  [[nodiscard]] DWORD CreateOptionPost() override;

  LONG Flags() const { return m_lAppFlags; }

 private:
  void ApplyApplicationConstraints();
  void ResetFeatureForApplication(DWORD featureId, DWORD classId);

  LONG m_lAppFlags;
};
