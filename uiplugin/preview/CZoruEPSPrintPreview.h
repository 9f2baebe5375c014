// The preview choice 4179 of a printer on the maker's port monitor.
#pragma once

#include <windows.h>

#include "uiplugin/preview/CZoruPrintPreview.h"

class CZoruEPSPrintPreview : public CZoruPrintPreview {
 public:
  static constexpr DWORD FeatureEpsPreview = 4179;

  DWORD OnApplySettings() override;
  void SetPreviewControlStates() override;
};
