// The entry points of the core driver's UI library, as its module exports them: each records the
// call in the journal (standin/UnidrvUIJournal.h), then answers it through the core driver UI host.
#pragma once

#include <winddiui.h>
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <type_traits>

namespace standin::unidrvui {

// The class id of the PrintTicket provider the library offers to the driver's interface library.
// {46AC151B-8490-4531-96CC-55BF2BF19E11}
inline constexpr CLSID CLSID_CoreTicketProvider = {
    0x46AC151B, 0x8490, 0x4531, {0x96, 0xCC, 0x55, 0xBF, 0x2B, 0xF1, 0x9E, 0x11}};

template <typename T>
uintptr_t AsNumber(T value) {
  if constexpr (std::is_pointer_v<T>) {
    return reinterpret_cast<uintptr_t>(value);
  } else {
    return static_cast<uintptr_t>(value);
  }
}

// Records the call; the armed answer when a test gave one; throws when a test armed a fault.
std::optional<uintptr_t> Record(const char* entry, std::initializer_list<uintptr_t> arguments);

template <typename Result, typename Body>
Result Journaled(const char* entry, std::initializer_list<uintptr_t> arguments, Body&& body) {
  if (std::optional<uintptr_t> answer = Record(entry, arguments)) return static_cast<Result>(*answer);
  return body();
}

LONG DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
LONG DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
[[nodiscard]] BOOL ConvertDevMode(LPWSTR pPrinterName, PDEVMODEW pdmIn, PDEVMODEW pdmOut, PLONG pcbNeeded, DWORD fMode);
[[nodiscard]] DWORD DeviceCapabilities(HANDLE hPrinter, PWSTR pDeviceName, WORD iDevCap, PVOID pvOutput,
                                       PDEVMODEW pDevMode);
[[nodiscard]] DWORD SplDeviceCaps(HANDLE hPrinter, PWSTR pDeviceName, WORD Capability, PVOID pOutput, DWORD cchBufSize,
                                  PDEVMODEW pDevmode);
[[nodiscard]] BOOL QueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo);
INT DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
[[nodiscard]] BOOL DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM lParam);
[[nodiscard]] BOOL PrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam);
[[nodiscard]] BOOL QueryColorProfile(HANDLE hPrinter, PDEVMODEW pdevmode, ULONG ulQueryMode, PVOID pvProfileData,
                                     ULONG* pcbProfileData, FLONG* pflProfileData);
[[nodiscard]] BOOL QueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevMode, DWORD dwLevel, LPBYTE lpAttributeInfo);
[[nodiscard]] BOOL UpgradePrinter(DWORD Level, LPBYTE pDriverUpgradeInfo);
[[nodiscard]] HRESULT GetClassObject(REFCLSID rclsid, REFIID riid, void** ppv);

}  // namespace standin::unidrvui
