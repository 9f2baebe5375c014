// Delivery (class 4264, feature 4229): how the output leaves the printer. Option 1 cannot take a
// page longer than the printer's limit: a warning control (6435) then shows, explained by a message
// box on a click; the hold-for-attended feature follows the delivery.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CZoruDeliveryOptions : public CZoruFeature {
 public:
  static constexpr DWORD DeliveryWarningControl = 6435;

  CZoruDeliveryOptions();

  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;
  [[nodiscard]] DWORD GetCustomConflictList(DWORD featureId, ZoruConflictList* conflicts, DWORD* dialogId,
                                            LPWSTR containerName) override;

  // Shows the warning when delivery 1 takes a page whose long side reaches the limit.
  void UpdateDeliveryWarning();

 private:
  LONG m_nWidth;
  LONG m_nHeight;
  DWORD m_nRotationCode;
  DWORD m_nOrientation;
  int m_nProductType;
};
