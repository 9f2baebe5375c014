// The print quality level: the resolution feature's answers, except that an application which
// manages the resolution itself is offered no resolutions (Dword key 196 of the private devmode
// block is 2).
#pragma once

#include <windows.h>

#include "common/devmode/TPrivateDm.h"
#include "uiplugin/features/CZoruFeature.h"

class CPrintQualityLevelFeature : public CZoruFeature {
 public:
  // The Dword key that says who manages the resolution, and its value for the application.
  static constexpr DWORD ResolutionManagerKey = 196;
  static constexpr DWORD ManagedByApplication = 2;

  DWORD OnDeviceCapabilities(HANDLE hPrinter, LPCWSTR deviceName, WORD capability, void* output,
                             DEVMODEW* publicDevmode, void* oemDevmode, DWORD oldValue, DWORD* result,
                             int* handled) override;

  // Whether the block says that the application manages the resolution; false for a null printer
  // or block.
  static bool isResolutionManagedByApplication(HANDLE hPrinter, const _TPrivateDm* privateDevmode);
};
