// The preview choice 4179 of a printer on the maker's port monitor.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/preview/CZoruPrintPreview.h"

class CZoruEPSPrintPreview : public CZoruPrintPreview {
 public:
  static constexpr DWORD FeatureEpsPreview = kFeaturePreviewAsEPS;

  [[nodiscard]] DWORD OnApplySettings() override;
  void SetPreviewControlStates() override;
};
