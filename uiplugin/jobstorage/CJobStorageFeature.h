// Job storage (class 4285, feature 4331): how the printer keeps a job (off, print and store,
// store only, store under a PIN) and, in the message feature 6401, a text that explains the
// chosen mode. Storing under a PIN is kept only while the PIN feature (the string pseudo-feature
// 5944) holds a PIN that the job-language wrapper carries as typed.
#pragma once

#include <windows.h>

#include "common/featureids/FeatureIds.h"
#include "uiplugin/features/CZoruFeature.h"

class CJobStorageFeature : public CZoruFeature {
 public:
  static constexpr DWORD JobStorageFeature = kFeatureJobStorage;
  static constexpr DWORD MessageFeature = 6401;
  static constexpr DWORD PinFeature = kFeaturePin;
  // The mode that stores the job under the PIN.
  static constexpr DWORD StoreUnderPinMode = 4;
  static constexpr DWORD MessageChars = 512;

  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD OnNotifyFeatureChanged(DWORD featureId, DWORD changeBits) override;

  // The string id of the explanation of a mode; 0 (an empty text) for a mode outside 1 to 4.
  static DWORD MessageStringForMode(DWORD mode);
  // Whether the text is a PIN the printer gets unchanged, by the one rule of stored-job PINs.
  static bool IsPin(LPCWSTR text);
  // Makes the explanation of the current mode option 1 of the message feature.
  [[nodiscard]] DWORD dynamicMessageDisplay();
  // Falls back to the feature's default when the PIN mode is chosen without a usable PIN.
  [[nodiscard]] DWORD CheckStoredJobText();
};
