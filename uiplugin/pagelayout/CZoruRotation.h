// The rotation (class 4284, feature 4311): option 2 lets the driver turn the page automatically,
// options 3, 4 and 6 turn it by 90, 180 and 270 degrees. A printing application that forbids
// rotation sees the turning options marked, and choosing one is refused with a warning. The class
// also decides whether the roll width auto-rotate lays the page out for may be chosen.
#pragma once

#include <windows.h>

#include "uiplugin/features/CZoruFeature.h"

class CZoruRotation : public CZoruFeature {
 public:
  // The application-flags bit of option 1 of feature 4237 that forbids rotation.
  static constexpr DWORD RotationRestrictedBit = 0x100;
  static constexpr DWORD WarningIcon = 127;
  static constexpr DWORD RotationCaptionString = 6005;

  [[nodiscard]] DWORD OnUserOpen(DEVMODEW* publicDevmode) override;
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;

  bool IsRotationRestrictedByApplication();

 private:
  // Puts back the option chosen before a refused one (the default when there is none); the option.
  [[nodiscard]] DWORD RestorePreviousRotation();
  // Shows the roll width of auto-rotate enabled when it may be chosen, else greyed.
  void UpdateRollWidthControl(DWORD rotation);
};
