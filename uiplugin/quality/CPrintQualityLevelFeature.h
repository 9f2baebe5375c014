// The print quality level: the resolution feature's answers, conversions and escapes, except that
// an application which manages the resolution itself is offered no resolutions (Dword key 196 of
// the private devmode block is 2).
#pragma once

#include <windows.h>

#include "common/devmode/TPrivateDm.h"
#include "uiplugin/media/CResolutionFeature.h"

class CPrintQualityLevelFeature : public CResolutionFeature {
 public:
  // The Dword key that says who manages the resolution, and its value for the application.
  static constexpr DWORD ResolutionManagerKey = 196;
  static constexpr DWORD ManagedByApplication = 2;

  ~CPrintQualityLevelFeature() override;

  // DC_ENUMRESOLUTIONS only: the resolution feature's answer, or none for an application that
  // manages the resolution.
  [[nodiscard]] DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                                           DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                                           int* handled) override;
  // The quality level a person chooses (4358) is the print-quality level of the print mode: the
  // level follows it, and the resolution follows the print mode.
  [[nodiscard]] DWORD OnNotify(DWORD featureId) override;

  // Whether the block says that the application manages the resolution; false for a null printer
  // or block.
  static bool isResolutionManagedByApplication(HANDLE hPrinter, const _TPrivateDm* privateDevmode);
};
