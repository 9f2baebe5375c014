// Printer drivers: install, query, and where their files live.
#include <cstring>

#include "AccessPolicy.h"
#include "ApiResult.h"
#include "DriverEvents.h"
#include "DriverStore.h"
#include "PrinterHandles.h"
#include "PrinterStore.h"
#include "RecordPacker.h"
#include "winspool.h"

using namespace spooler;

namespace {

// A null or empty name stands for kEnvironment; any other must equal it apart from case.
bool IsKnownEnvironment(const WCHAR* environment) {
  return !environment || !*environment || EqualsIgnoreCase(environment, kEnvironment);
}

// Fills one record of the asked level through PackRecords, whose callback sets the fields. It
// answers a status code, which GetPrinterDriverW passes through FromStatus to become a BOOL and
// last error.
DWORD PackDriverInfo(const DriverRecord& driver, DWORD level, BYTE* buffer, DWORD cbBuf, DWORD* pcbNeeded) {
  // The files as the platform reports them: full paths in the version folder.
  auto path = [](RecordPacker& pack, const std::u16string& file) {
    return pack.String(DriverStore::InstalledPath(file));
  };
  // The generic info parameter lets levels 2 and 3 share this code, since both structures have
  // these fields under the same names.
  auto fill2 = [&](auto& info, RecordPacker& pack) {
    info.cVersion = driver.version;
    info.pName = pack.String(driver.name);
    info.pEnvironment = pack.String(kEnvironment);
    info.pDriverPath = path(pack, driver.driverFile);
    info.pDataFile = path(pack, driver.dataFile);
    info.pConfigFile = path(pack, driver.configFile);
  };
  switch (level) {
    case 1:
      return PackRecords<DRIVER_INFO_1W>(buffer, cbBuf, pcbNeeded, 1, [&](size_t, auto& info, RecordPacker& pack) {
        info.pName = pack.String(driver.name);
      });
    case 2:
      return PackRecords<DRIVER_INFO_2W>(buffer, cbBuf, pcbNeeded, 1,
                                         [&](size_t, auto& info, RecordPacker& pack) { fill2(info, pack); });
    case 3:
      return PackRecords<DRIVER_INFO_3W>(buffer, cbBuf, pcbNeeded, 1, [&](size_t, auto& info, RecordPacker& pack) {
        fill2(info, pack);
        info.pHelpFile = path(pack, driver.helpFile);
        std::vector<std::u16string> dependents;
        for (const std::u16string& file : driver.dependentFiles) dependents.push_back(DriverStore::InstalledPath(file));
        info.pDependentFiles = pack.MultiString(dependents);
        info.pMonitorName = pack.String(driver.monitorName);
        info.pDefaultDataType = pack.String(driver.defaultDatatype);
      });
    default:
      // An unknown level is refused before PackRecords runs, so *pcbNeeded keeps the value the
      // caller put there.
      return ERROR_INVALID_LEVEL;
  }
}

}  // namespace

extern "C" {

BOOL WINAPI AddPrinterDriverExW(LPCWSTR pName, DWORD Level, LPBYTE pDriverInfo, DWORD dwFileCopyFlags) {
  // One driver store serves this machine and the print servers it reaches; every install copies
  // the files given, whatever the copy flags ask.
  (void)pName;
  (void)dwFileCopyFlags;
  return GuardedBool([&]() -> BOOL {
    if (AccessPolicy::CurrentUserIsRestricted()) return FailWith(ERROR_ACCESS_DENIED);
    // A driver of the same name is replaced: its files are kept aside while the printers on it
    // are upgraded to the new one.
    const bool known = (Level == 2 || Level == 3) && pDriverInfo != nullptr;
    // Levels 2 and 3 both begin with cVersion and pName, so the name can be read through
    // DRIVER_INFO_2W for either. With another level or a null pointer nothing is read here, and
    // Install alone judges the input.
    const std::optional<DriverRecord> replaced =
        known ? DriverStore::Load(TextOf(reinterpret_cast<const DRIVER_INFO_2W*>(pDriverInfo)->pName)) : std::nullopt;
    std::optional<std::u16string> kept;
    if (replaced) {
      DWORD error = ERROR_SUCCESS;
      // Has to come before Install, while the old files are still the ones in place. If they
      // cannot be kept, the call ends with the error from KeepFiles and nothing is installed.
      kept = DriverStore::KeepFiles(*replaced, &error);
      if (!kept) return FailWith(error);
    }
    const DWORD status = DriverStore::Install(Level, pDriverInfo);
    if (status == ERROR_SUCCESS && replaced) {
      // Loaded again so that UpgradePrinters gets the record as stored after the install, not the
      // old one. If nothing is found the upgrade is skipped and the call still succeeds.
      if (std::optional<DriverRecord> installed = DriverStore::Load(replaced->name)) {
        DriverEvents::UpgradePrinters(*installed, *kept);
      }
    }
    // Runs after the upgrade, because UpgradePrinters names this folder to the driver as the place
    // of the old files, and also after a failed install. kept is set only when replaced is, so
    // both can be dereferenced.
    if (kept) DriverStore::DiscardKeptFiles(*kept, *replaced);
    return FromStatus(status);
  });
}

BOOL WINAPI AddPrinterDriverW(LPCWSTR pName, DWORD Level, LPBYTE pDriverInfo) {
  return AddPrinterDriverExW(pName, Level, pDriverInfo, APD_COPY_NEW_FILES);
}

BOOL WINAPI GetPrinterDriverW(HANDLE hPrinter, LPCWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo, DWORD cbBuf,
                              LPDWORD pcbNeeded) {
  return GuardedQuery([&]() -> BOOL {
    std::shared_ptr<PrinterHandle> handle = PrinterHandles::Instance().FindPrinter(hPrinter);
    // No error code is set at this step, unlike the later ones: the lookup goes from handle to
    // printer to driver, and those failures each name their own error.
    if (!handle) return FALSE;
    if (!pcbNeeded) return FailWith(ERROR_INVALID_PARAMETER);
    if (!IsKnownEnvironment(pEnvironment)) return FailWith(ERROR_INVALID_ENVIRONMENT);
    std::optional<PrinterRecord> printer = PrinterStore::Load(handle->location);
    if (!printer) return FailWith(ERROR_INVALID_PRINTER_NAME);
    std::optional<DriverRecord> driver = DriverStore::Load(printer->driverName);
    if (!driver) return FailWith(ERROR_UNKNOWN_PRINTER_DRIVER);
    return FromStatus(PackDriverInfo(*driver, Level, pDriverInfo, cbBuf, pcbNeeded));
  });
}

BOOL WINAPI GetPrinterDriverDirectoryW(LPCWSTR pName, LPCWSTR pEnvironment, DWORD Level, LPBYTE pDriverDirectory,
                                       DWORD cbBuf, LPDWORD pcbNeeded) {
  (void)pName;  // the one driver store
  return GuardedBool([&]() -> BOOL {
    if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
    if (!pcbNeeded) return FailWith(ERROR_INVALID_PARAMETER);
    if (!IsKnownEnvironment(pEnvironment)) return FailWith(ERROR_INVALID_ENVIRONMENT);
    const std::u16string directory = DriverDirectory();
    // Counted in bytes with the terminating null: a path of 40 characters needs (40 + 1) * 2 = 82.
    const DWORD needed = static_cast<DWORD>((directory.size() + 1) * sizeof(WCHAR));
    *pcbNeeded = needed;
    // The size is already stored, so a caller can ask with a null buffer and call again with
    // enough room.
    if (!pDriverDirectory || cbBuf < needed) return FailWith(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(pDriverDirectory, directory.c_str(), needed);
    return TRUE;
  });
}

}  // extern "C"
