// Entry points of ocelfilter: the driver-UI exports, each forwarded to the core driver's UI library
// through the process's CUnidrvUIWrapper, and the filter's own PrintTicket provider class.
#include <winddiui.h>
#include <windows.h>

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/ZLog.h"
#include "filterui/CDrvPtProviderCF.h"
#include "filterui/CUnidrvUIWrapper.h"

// Attaching fails when the core driver's UI library cannot be loaded, so that the loader refuses
// the filter.
extern "C" DECLSPEC_EXPORT BOOL WINAPI DllMain(HINSTANCE hModule, DWORD dwReason, LPVOID pReserved) {
  // FALSE is the guard's answer when the body throws; on an attach the loader takes it as a
  // refusal.
  return GuardedEntry(FailureEntry<BOOL>(u"DllMain", __LINE__, FALSE), [&]() -> BOOL {
    switch (dwReason) {
      case DLL_PROCESS_ATTACH:
        // The exports that go through the wrapper need this load to have succeeded. It also fails
        // when the core library is found but lacks an export, so a half-filled wrapper is never
        // left attached.
        if (!TheUnidrvUIWrapper().Load(reinterpret_cast<HMODULE>(hModule))) {
          ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, u"DllMain", __LINE__,
                      u"DLL_PROCESS_ATTACH  Loading unidrvui.dll Failed");
          return FALSE;
        }
        return TRUE;
      case DLL_PROCESS_DETACH:
        // This runs after a refused attach too: the loader calls the entry point with
        // DLL_PROCESS_DETACH once an attach has answered FALSE. Unload therefore has to cope with
        // a wrapper whose Load failed.
        TheUnidrvUIWrapper().Unload();
        return TRUE;
      // Thread attach and detach need no work, and the loader ignores the answer for them.
      default:
        return TRUE;
    }
  });
}

extern "C" {

// The forwarding exports have no guard of their own. The wrapper's method of the same name logs
// entry and exit and turns an exception into this export's failure value, here 0xFFFFFFFF.
DECLSPEC_EXPORT DWORD WINAPI DrvSplDeviceCaps(HANDLE hPrinter, PWSTR pDeviceName, WORD Capability, PVOID pOutput,
                                              DWORD cchBufSize, PDEVMODEW pDevmode) {
  return TheUnidrvUIWrapper().DrvSplDeviceCaps(hPrinter, pDeviceName, Capability, pOutput, cchBufSize, pDevmode);
}

DECLSPEC_EXPORT BOOL WINAPI DevQueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo) {
  return TheUnidrvUIWrapper().DevQueryPrintEx(pDQPInfo);
}

// Goes to the class factory's static method, not through the wrapper, so the core library has no
// say in unloading.
DECLSPEC_EXPORT HRESULT DllCanUnloadNow() { return CDrvPtProviderCF::CanUnloadNow(); }

DECLSPEC_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  return CDrvPtProviderCF::GetClassObject(rclsid, riid, ppv);
}

// An exception gives FALSE with the last error set to ERROR_UNIDENTIFIED_ERROR; DrvUpgradePrinter
// does the same.
DECLSPEC_EXPORT BOOL WINAPI DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded,
                                              DWORD fMode) {
  return TheUnidrvUIWrapper().DrvConvertDevMode(pPrinterName, pdmIn, pdmOut, pcbNeeded, fMode);
}

// Not a pure forward: the wrapper answers capability 0x5851 itself, with 34 as the size even when
// pvOutput is null. An exception gives 0xFFFFFFFF.
DECLSPEC_EXPORT DWORD WINAPI DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput,
                                                   PDEVMODEW pDevMode) {
  return TheUnidrvUIWrapper().DrvDeviceCapabilities(hPrinter, pDeviceName, iDevCap, pvOutput, pDevMode);
}

DECLSPEC_EXPORT LONG WINAPI DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return TheUnidrvUIWrapper().DrvDevicePropertySheets(pPSUIInfo, lParam);
}

// An exception gives -1 here, not 0.
DECLSPEC_EXPORT INT WINAPI DrvDocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                            PVOID pvOut) {
  return TheUnidrvUIWrapper().DrvDocumentEvent(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
}

// With a null pPSUIInfo, lParam points to a DOCUMENTPROPERTYHEADER, whose fMode may carry one of
// the filter's own modes. An exception gives 0.
DECLSPEC_EXPORT LONG WINAPI DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return TheUnidrvUIWrapper().DrvDocumentPropertySheets(pPSUIInfo, lParam);
}

DECLSPEC_EXPORT BOOL WINAPI DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  return TheUnidrvUIWrapper().DrvDriverEvent(dwDriverEvent, dwLevel, pDriverInfo, lParam);
}

DECLSPEC_EXPORT BOOL WINAPI DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam) {
  return TheUnidrvUIWrapper().DrvPrinterEvent(pPrinterName, DriverEvent, Flags, lParam);
}

DECLSPEC_EXPORT BOOL WINAPI DrvQueryColorProfile(HANDLE hPrinter, PDEVMODEW pdevmode, ULONG ulQueryMode,
                                                 PVOID pvProfileData, ULONG* pcbProfileData, FLONG* pflProfileData) {
  return TheUnidrvUIWrapper().DrvQueryColorProfile(hPrinter, pdevmode, ulQueryMode, pvProfileData, pcbProfileData,
                                                   pflProfileData);
}

DECLSPEC_EXPORT BOOL WINAPI DrvQueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel,
                                                  LPBYTE lpAttributeInfo) {
  return TheUnidrvUIWrapper().DrvQueryJobAttributes(hPrinter, pDevMode, dwLevel, lpAttributeInfo);
}

DECLSPEC_EXPORT BOOL WINAPI DrvUpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo) {
  return TheUnidrvUIWrapper().DrvUpgradePrinter(Level, pDriverUpgradeInfo);
}

}  // extern "C"
