// The callbacks through which the presentation library reports the user's actions to the UI
// plug-in. The slot order is fixed between the two libraries. ApplySettings answers 0, or
// ZORU_FAILURE when the settings could not be written into the sheet's devmode (it stays as it was,
// and what was changed is still pending).
#pragma once

#include <windows.h>

class CPrinterService;

class IZoruConfigUICallbacksIntf {
 public:
  virtual ~IZoruConfigUICallbacksIntf() = default;                                                             // 0
  [[nodiscard]] virtual DWORD SetCheckPoint(DWORD featureId, DWORD flag) = 0;                                  // 1
  [[nodiscard]] virtual DWORD OnNotify(DWORD featureId, DWORD flag) = 0;                                       // 2
  [[nodiscard]] virtual DWORD OnNotifyPost(DWORD featureId, DWORD* refresh, DWORD flag, DWORD noDialog) = 0;   // 3
  [[nodiscard]] virtual DWORD OnKillFocusNotify(DWORD featureId, void* unused, LONG_PTR value) = 0;            // 4
  [[nodiscard]] virtual DWORD ApplySettings() = 0;                                                             // 5
  [[nodiscard]] virtual DWORD OnControlClicked(DWORD featureId) = 0;                                           // 6
  [[nodiscard]] virtual DWORD OnHyperLinkNotify(DWORD featureId) = 0;                                          // 7
  [[nodiscard]] virtual DWORD OnMouseNotify(DWORD featureId, HWND window, void* data, UINT message) = 0;       // 8
  [[nodiscard]] virtual DWORD OnFeatureNotify(DWORD featureId) = 0;                                            // 9
  [[nodiscard]] virtual DWORD ShowHelp(HWND window, DWORD helpId) = 0;                                         // 10
  [[nodiscard]] virtual DWORD GetHelpID(DWORD featureId, DWORD* helpId, LONG_PTR unused) = 0;                  // 11
  [[nodiscard]] virtual DWORD DrawPreview(DWORD featureId, HWND window, LONG_PTR value) = 0;                   // 12
  virtual HMODULE GetResourceInstance() = 0;                                                                   // 13
  virtual CPrinterService* GetPrinterService() = 0;                                                            // 14
  [[nodiscard]] virtual DWORD AddNotification(DWORD featureId, DWORD optionId, DWORD reason, DWORD kind) = 0;  // 15
  [[nodiscard]] virtual DWORD RefreshAppliedSelections() = 0;                                                  // 16
  [[nodiscard]] virtual DWORD EscapeSubFeature(DWORD featureId, DWORD escape, void* in, void* out) = 0;        // 17
};
