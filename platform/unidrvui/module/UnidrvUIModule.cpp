// Exports of the core driver's UI library (unidrvui.dll).
#include <winddiui.h>
#include <windows.h>

#include "UnidrvUIEntries.h"

namespace ui = standin::unidrvui;

extern "C" {

// Gives the print system the driver's configuration entry points and hands each call to the
// function of namespace ui that does the work. Arguments pass through unchanged and the result
// comes back as it is, so no checks, conversions or state live at this level. The entry points are
// looked up by exported name, which is why they sit in an extern "C" block that keeps C++ mangling
// off them. Renaming one or altering its parameters breaks callers that this build cannot detect.
DECLSPEC_EXPORT LONG WINAPI DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return ui::DocumentPropertySheets(pPSUIInfo, lParam);
}

DECLSPEC_EXPORT LONG WINAPI DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return ui::DevicePropertySheets(pPSUIInfo, lParam);
}

DECLSPEC_EXPORT BOOL WINAPI DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded,
                                              DWORD fMode) {
  return ui::ConvertDevMode(pPrinterName, pdmIn, pdmOut, pcbNeeded, fMode);
}

// No buffer size comes with pvOutput, so the callee cannot learn from the arguments how much room
// the caller provided.
DECLSPEC_EXPORT DWORD WINAPI DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput,
                                                   PDEVMODEW pDevMode) {
  return ui::DeviceCapabilities(hPrinter, pDeviceName, iDevCap, pvOutput, pDevMode);
}

// Unlike DrvDeviceCapabilities, this one carries cchBufSize, the room in pOutput. It has to reach
// the callee together with the pointer it describes.
DECLSPEC_EXPORT DWORD WINAPI DrvSplDeviceCaps(HANDLE hPrinter, PWSTR pDeviceName, WORD Capability, PVOID pOutput,
                                              DWORD cchBufSize, PDEVMODEW pDevmode) {
  return ui::SplDeviceCaps(hPrinter, pDeviceName, Capability, pOutput, cchBufSize, pDevmode);
}

DECLSPEC_EXPORT BOOL WINAPI DevQueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo) { return ui::QueryPrintEx(pDQPInfo); }

DECLSPEC_EXPORT INT WINAPI DrvDocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                            PVOID pvOut) {
  return ui::DocumentEvent(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
}

DECLSPEC_EXPORT BOOL WINAPI DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam) {
  return ui::DriverEvent(dwDriverEvent, dwLevel, pDriverInfo, lParam);
}

DECLSPEC_EXPORT BOOL WINAPI DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam) {
  return ui::PrinterEvent(pPrinterName, DriverEvent, Flags, lParam);
}

DECLSPEC_EXPORT BOOL WINAPI DrvQueryColorProfile(HANDLE hPrinter, PDEVMODEW pdevmode, ULONG ulQueryMode,
                                                 PVOID pvProfileData, ULONG* pcbProfileData, FLONG* pflProfileData) {
  return ui::QueryColorProfile(hPrinter, pdevmode, ulQueryMode, pvProfileData, pcbProfileData, pflProfileData);
}

DECLSPEC_EXPORT BOOL WINAPI DrvQueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel,
                                                  LPBYTE lpAttributeInfo) {
  return ui::QueryJobAttributes(hPrinter, pDevMode, dwLevel, lpAttributeInfo);
}

DECLSPEC_EXPORT BOOL WINAPI DrvUpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo) {
  return ui::UpgradePrinter(Level, pDriverUpgradeInfo);
}

// COM asks here for a class factory. By COM's rules a successful call leaves a reference in ppv
// that the caller must release.
DECLSPEC_EXPORT HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
  return ui::GetClassObject(rclsid, riid, ppv);
}

}  // extern "C"
