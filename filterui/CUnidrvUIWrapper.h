// The core driver's UI library (unidrvui.dll) as the filter holds it: loaded from the filter's own
// folder at process attach, its thirteen entry points kept, and one forwarding method per export.
// The pointers are written only by Load and cleared only by Unload (under the loader lock), so the
// forwarders read them without a lock.
#pragma once

#include <unknwn.h>
#include <winddiui.h>
#include <windows.h>

#include "common/diagnostics/ZLog.h"

// The flags of an export's "Entering" and "Exiting" lines; the timed ones also go to the Performance
// category.
constexpr LONG FILTER_ENTRY_LINE = LogLevel::Verbose | LogCategory::UndrvEntry;
constexpr LONG FILTER_TIMED_ENTRY_LINE = FILTER_ENTRY_LINE | LogCategory::Performance;

// The private device-capability index the filter answers itself, and its reply.
constexpr WORD FILTER_PRIVATE_CAPABILITY = 0x5851;
constexpr WORD FILTER_PRIVATE_CAPABILITY_TAG = 0x5852;
constexpr DWORD FILTER_PRIVATE_CAPABILITY_REPLY_SIZE = 34;
constexpr size_t FILTER_PRIVATE_CAPABILITY_TEXT_BYTES = 32;

class CUnidrvUIWrapper {
 public:
  CUnidrvUIWrapper();
  virtual ~CUnidrvUIWrapper();
  CUnidrvUIWrapper(const CUnidrvUIWrapper&) = delete;
  CUnidrvUIWrapper& operator=(const CUnidrvUIWrapper&) = delete;

  // TRUE when unidrvui.dll beside the given module is loaded and all thirteen entry points were
  // found. A second call after a successful one does nothing.
  [[nodiscard]] BOOL Load(HMODULE hModule);
  void Unload();

  [[nodiscard]] DWORD DrvSplDeviceCaps(HANDLE hPrinter, PWSTR pDeviceName, WORD Capability, PVOID pOutput,
                                       DWORD cchBufSize, PDEVMODEW pDevmode);
  [[nodiscard]] BOOL DevQueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo);
  [[nodiscard]] BOOL DrvConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded,
                                       DWORD fMode);
  [[nodiscard]] DWORD DrvDeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput,
                                            PDEVMODEW pDevMode);
  LONG DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
  INT DrvDocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
  // UI calls are forwarded; calls without UI also get the private modes and the paper fix-up.
  LONG DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
  [[nodiscard]] BOOL DrvDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);
  [[nodiscard]] BOOL DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam);
  [[nodiscard]] BOOL DrvQueryColorProfile(HANDLE hPrinter, PDEVMODEW pdevmode, ULONG ulQueryMode, PVOID pvProfileData,
                                          ULONG* pcbProfileData, FLONG* pflProfileData);
  [[nodiscard]] BOOL DrvQueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel, LPBYTE lpAttributeInfo);
  [[nodiscard]] BOOL DrvUpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo);
  // The core library's class objects; S_OK with nothing written when its entry point is missing.
  [[nodiscard]] HRESULT DrvDllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);

 private:
  // A forwarded call of the core library's entry point, or 0 with an Error line when it is missing.
  template <typename Pointer, typename... Args>
  auto Call(LPCWSTR method, LPCWSTR pointerName, Pointer pointer, Args... args) -> decltype(pointer(args...));
  // The document-property call without UI (its header is set).
  LONG DocumentPropertiesWithoutUI(LPARAM lParam);

  HMODULE m_hModule;
  decltype(&::DevQueryPrintEx) m_fpfnDevQueryPrintEx;
  decltype(&::DrvConvertDevMode) m_fpfnDrvConvertDevMode;
  decltype(&::DrvDeviceCapabilities) m_fpfnDrvDeviceCapabilities;
  decltype(&::DrvDevicePropertySheets) m_fpfnDrvDevicePropertySheets;
  decltype(&::DrvDocumentEvent) m_fpfnDrvDocumentEvent;
  decltype(&::DrvDocumentPropertySheets) m_fpfnDrvDocumentPropertySheets;
  decltype(&::DrvDriverEvent) m_fpfnDrvDriverEvent;
  decltype(&::DrvPrinterEvent) m_fpfnDrvPrinterEvent;
  decltype(&::DrvQueryColorProfile) m_fpfnDrvQueryColorProfile;
  decltype(&::DrvQueryJobAttributes) m_fpfnDrvQueryJobAttributes;
  decltype(&::DrvSplDeviceCaps) m_fpfnDrvSplDeviceCaps;
  decltype(&::DrvUpgradePrinter) m_fpfnDrvUpgradePrinter;
  LPFNGETCLASSOBJECT m_fpfnDllGetClassObject;
};

// The process's instance, which the exports use.
CUnidrvUIWrapper& TheUnidrvUIWrapper();

template <typename Pointer, typename... Args>
auto CUnidrvUIWrapper::Call(LPCWSTR method, LPCWSTR pointerName, Pointer pointer, Args... args)
    -> decltype(pointer(args...)) {
  if (pointer != nullptr) return pointer(args...);
  ZLogMessage(LogLevel::Error | LogCategory::UndrvEntry, method, __LINE__, u"Function pointer %s is null", pointerName);
  return 0;
}
