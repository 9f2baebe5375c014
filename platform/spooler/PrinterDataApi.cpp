// Printer data, flat (the key "PrinterDriverData") and under named keys.
#include "ApiResult.h"
#include "PrinterDataStore.h"
#include "PrinterHandles.h"
#include "standin/Faults.h"
#include "winspool.h"

using namespace spooler;

namespace {

// Runs work on the printer of the handle; a handle that is not an open printer answers
// ERROR_INVALID_HANDLE.
template <typename Work>
DWORD OnPrinter(HANDLE hPrinter, Work&& work) {
  // The lookup and the work both run inside GuardedStatus, so running out of memory in either
  // becomes a returned status and does not leave the C interface as an exception.
  return GuardedStatus([&]() -> DWORD {
    // The shared pointer keeps the record alive until work returns, even if another thread closes
    // the handle meanwhile. The store reads only its location and granted rights, never the job,
    // so the record's mutex is not taken.
    std::shared_ptr<PrinterHandle> handle = PrinterHandles::Instance().FindPrinter(hPrinter);
    if (!handle) return ERROR_INVALID_HANDLE;
    return work(*handle);
  });
}

}  // namespace

extern "C" {

// Forwards to the keyed function, so handle check and size answers are the same for both forms.
DWORD WINAPI GetPrinterDataW(HANDLE hPrinter, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                             LPDWORD pcbNeeded) {
  return GetPrinterDataExW(hPrinter, kPrinterDriverDataKey, pValueName, pType, pData, nSize, pcbNeeded);
}

// Through SetPrinterDataExW a flat write also meets the simulated write fault there.
DWORD WINAPI SetPrinterDataW(HANDLE hPrinter, LPCWSTR pValueName, DWORD Type, const BYTE* pData, DWORD cbData) {
  return SetPrinterDataExW(hPrinter, kPrinterDriverDataKey, pValueName, Type, pData, cbData);
}

DWORD WINAPI DeletePrinterDataW(HANDLE hPrinter, LPCWSTR pValueName) {
  return DeletePrinterDataExW(hPrinter, kPrinterDriverDataKey, pValueName);
}

DWORD WINAPI GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData,
                               DWORD nSize, LPDWORD pcbNeeded) {
  return OnPrinter(hPrinter, [&](const PrinterHandle& handle) {
    return PrinterDataStore::Get(handle, pKeyName, pValueName, pType, pData, nSize, pcbNeeded);
  });
}

DWORD WINAPI SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, const BYTE* pData,
                               DWORD cbData) {
  return OnPrinter(hPrinter, [&](const PrinterHandle& handle) -> DWORD {
    // Asked once the handle is known to be good and before the store is called, so a simulated
    // fault leaves the registry as it was.
    if (standin::FailsNow(standin::FaultKind::kRegistryWrite)) return ERROR_CANTWRITE;
    return PrinterDataStore::Set(handle, pKeyName, pValueName, Type, pData, cbData);
  });
}

DWORD WINAPI DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName) {
  return OnPrinter(hPrinter,
                   [&](const PrinterHandle& handle) { return PrinterDataStore::Delete(handle, pKeyName, pValueName); });
}

DWORD WINAPI EnumPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPBYTE pEnumValues, DWORD cbEnumValues,
                                LPDWORD pcbEnumValues, LPDWORD pnEnumValues) {
  return OnPrinter(hPrinter, [&](const PrinterHandle& handle) {
    return PrinterDataStore::EnumValues(handle, pKeyName, pEnumValues, cbEnumValues, pcbEnumValues, pnEnumValues);
  });
}

// Unlike the other keyed calls, this one takes an empty key name, which lists the keys directly
// below the printer's own. cbSubkey and pcbSubkey count bytes, not characters.
DWORD WINAPI EnumPrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName, LPWSTR pSubkey, DWORD cbSubkey, LPDWORD pcbSubkey) {
  return OnPrinter(hPrinter, [&](const PrinterHandle& handle) {
    return PrinterDataStore::EnumKeys(handle, pKeyName, pSubkey, cbSubkey, pcbSubkey);
  });
}

DWORD WINAPI DeletePrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName) {
  return OnPrinter(hPrinter,
                   [&](const PrinterHandle& handle) { return PrinterDataStore::DeleteKey(handle, pKeyName); });
}

}  // extern "C"
