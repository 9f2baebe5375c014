/*
 * Writes a fixed set of printer-data values once for a printer and then a marker that stops later
 * runs. CreateOptionPost drives this: it fetches the printer handle through the worker, looks for
 * the marker, writes the rows and sets the marker. FeatureInit has to supply the worker
 * beforehand. Failures are logged or end the work early, but CreateOptionPost answers success on
 * every path. The machine-wide write is static and uses neither the worker nor the handle.
 */
#include "uiplugin/printerkeys/CRegistryKeysCreationOnInstallation.h"

#include <winreg.h>
#include <winspool.h>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

DWORD CRegistryKeysCreationOnInstallation::FeatureInit(CZoruConfigWorker* worker, int classId,
                                                       IZoruConfigFeatureDataReader* reader) {
  // With either pointer null nothing is kept, and the answer is still success.
  if (worker != nullptr && reader != nullptr) {
    // The base keeps the worker and the class id, and cannot fail.
    static_cast<void>(CZoruFeature::FeatureInit(worker, classId, reader));
    m_pFeatureDataReader = reader;
  }
  return ZORU_SUCCESS;
}

bool CRegistryKeysCreationOnInstallation::SetPrinterHandle() {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CRegistryKeysCreationOnInstallation::SetPrinterHandle", __LINE__, ERROR_INVALID_DATA,
           u"m_pConfigWorker is NULL");
    return false;
  }
  CPrinterService* service = m_pConfigWorker->GetPrinterService();
  if (service == nullptr) return false;
  if (!service->EnsureInitialized()) return false;
  // The handle is borrowed from the service and is not closed by this class; it is fetched again
  // on each CreateOptionPost.
  m_hPrinter = service->PrinterHandle();
  return m_hPrinter != nullptr;
}

DWORD CRegistryKeysCreationOnInstallation::CreateOptionPost() {
  if (!SetPrinterHandle()) return ZORU_SUCCESS;
  // Only the value's size is asked: any marker, whatever its data, says the work was done.
  DWORD type = 0;
  DWORD needed = 0;
  // With no buffer the call cannot return data, so its result is ignored: an existing DWORD sets
  // needed to 4, a missing value leaves it 0.
  GetPrinterDataW(m_hPrinter, MarkerValue, &type, nullptr, 0, &needed);
  if (needed != 0) return ZORU_SUCCESS;
  createRegKeysOnInstallation();
  // The marker comes last, so work broken off before this point is done again at the next opening;
  // writing the rows twice only stores the same data.
  if (!BSetPrinterDriverDataRegistryKeys(MarkerValue, 1)) {
    ZLogMessage(LogLevel::Error, u"CRegistryKeysCreationOnInstallation::CreateOptionPost", __LINE__,
                u"Unable to create registry key for %s", MarkerValue);
  }
  return ZORU_SUCCESS;
}

void CRegistryKeysCreationOnInstallation::createRegKeysOnInstallation() {
  for (const Row& row : PrinterRows) {
    if (!BSetPrinterDriverDataRegistryKeys(row.valueName, row.data)) {
      ZLogMessage(LogLevel::Error, u"CRegistryKeysCreationOnInstallation::createRegKeysOnInstallation", __LINE__,
                  u"Unable to create registry key for %s", PrinterDataKey);
    }
  }
}

BOOL CRegistryKeysCreationOnInstallation::BSetRegistryKeys(LPCWSTR keyPath, LPCWSTR valueName, DWORD data) {
  constexpr WCHAR kMethod[] = u"CRegistryKeysCreationOnInstallation::BSetRegistryKeys";
  HKEY opened = nullptr;
  // Opens an existing key and never creates one, so an unknown path ends in FALSE, as does a
  // caller without full access to the key.
  LONG status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_ALL_ACCESS, &opened);
  if (status == ERROR_SUCCESS) {
    // Takes over the opened handle and closes it at the end of the block, whether or not the value
    // was written.
    RegistryKey key(opened);
    status = RegSetValueExW(key.get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  }
  if (status != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"RegOpenKeyEx failed for %s", valueName);
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Unable to create registry key for %s\\%s", keyPath, valueName);
    return FALSE;
  }
  return TRUE;
}

BOOL CRegistryKeysCreationOnInstallation::BSetPrinterDriverDataRegistryKeys(LPCWSTR valueName, DWORD data) {
  constexpr WCHAR kMethod[] = u"CRegistryKeysCreationOnInstallation::BSetPrinterDriverDataRegistryKeys";
  // The handle is null until CreateOptionPost has fetched it, so a direct call before that is
  // refused.
  if (m_hPrinter == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_hPrinter is NULL");
    return FALSE;
  }
  if (SetPrinterDataW(m_hPrinter, valueName, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) !=
      ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"SetPrinterData failed for %s", valueName);
    return FALSE;
  }
  return TRUE;
}
