// Printers: open, close, query, add and delete.
#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include "AccessPolicy.h"
#include "ApiResult.h"
#include "DriverEvents.h"
#include "DriverStore.h"
#include "JobRecordsUpgrade.h"
#include "JobStore.h"
#include "PerUserDevmode.h"
#include "PortStore.h"
#include "PrinterHandles.h"
#include "PrinterStore.h"
#include "RecordPacker.h"
#include "SpoolerKey.h"
#include "standin/Spooler.h"
#include "winddiui.h"
#include "winspool.h"

using namespace spooler;

namespace {

// Windows' defaults for a printer's port time-outs (milliseconds).
constexpr DWORD kDeviceNotSelectedTimeout = 15000;
constexpr DWORD kTransmissionRetryTimeout = 45000;

// Process-wide values that SetPrintExecutionData stores and GetPrintExecutionData reports, atomic
// because the two may run on different threads. A client of 0 stands for the calling process
// itself.
std::atomic<DWORD> g_executionContext{PRINT_EXECUTION_CONTEXT_APPLICATION};
std::atomic<DWORD> g_executionClient{0};

// The common path of OpenPrinterW, OpenPrinter2W and AddPrinterW: parse the name, make sure that
// the server or printer exists, settle the access, then register a handle. The output is cleared
// first and set last, so a failed open leaves the caller with a null handle.
BOOL OpenLocation(const WCHAR* name, HANDLE* phPrinter, const PRINTER_DEFAULTSW* defaults) {
  if (!phPrinter) return FailWith(ERROR_INVALID_PARAMETER);
  *phPrinter = nullptr;
  std::optional<PrinterLocation> location = ParsePrinterName(name);
  if (!location) return FailWith(ERROR_INVALID_PRINTER_NAME);
  if (location->IsServer()) {
    // A print server counts as known once its ports key exists, which PortStore::EnsureServer
    // creates. The local machine needs no such test.
    if (location->IsRemote() && !SpoolerKey::Exists(PortsKey(location->server))) {
      return FailWith(ERROR_INVALID_PRINTER_NAME);
    }
  } else {
    std::optional<PrinterRecord> record = PrinterStore::Load(*location);
    if (!record) return FailWith(ERROR_INVALID_PRINTER_NAME);
    location->printer = record->name;  // the name as the printer was made
  }
  // Without defaults the access asked for is 0, and the policy decides what that yields. The
  // handle remembers the granted mask, and later calls test it with Holds instead of asking the
  // policy again.
  std::optional<ACCESS_MASK> granted =
      AccessPolicy::Grant(defaults ? defaults->DesiredAccess : 0, location->IsServer());
  if (!granted) return FailWith(ERROR_ACCESS_DENIED);
  auto handle = std::make_shared<PrinterHandle>();
  handle->location = *location;
  handle->granted = *granted;
  *phPrinter = PrinterHandles::Instance().Add(std::move(handle));
  return TRUE;
}

// Fills one PRINTER_INFO structure for the level asked for and returns a status, which GetPrinterW
// turns into its result. Names and attributes are worked out once up front, so the levels that
// report them agree with each other.
DWORD PackPrinterInfo(const PrinterLocation& location, const PrinterRecord& printer, DWORD level, BYTE* buffer,
                      DWORD cbBuf, DWORD* pcbNeeded) {
  const std::u16string fullName = location.FullName();
  const std::u16string serverName = location.ServerName();
  const DWORD attributes = PrinterStore::ReportedAttributes(location, printer);
  // The server name is NULL for a printer of this machine.
  auto server = [&](RecordPacker& pack) { return serverName.empty() ? nullptr : pack.String(serverName); };
  switch (level) {
    case 1:
      return PackRecords<PRINTER_INFO_1W>(buffer, cbBuf, pcbNeeded, 1, [&](size_t, auto& info, RecordPacker& pack) {
        info.Flags = 0;
        // Full name, driver and location joined by commas, as in "Lab,Plotter driver,Room 2"; with
        // an empty location the text ends in a comma.
        info.pDescription = pack.String(fullName + u"," + printer.driverName + u"," + printer.location);
        info.pName = pack.String(fullName);
        info.pComment = pack.String(printer.comment);
      });
    case 2: {
      // Runs before the jobs are counted, and only for this level, since no other one here reports
      // a job count. The count covers jobs still spooling, so printed jobs that the printer keeps
      // are not in it.
      JobRecordsUpgrade::Once();
      const DWORD jobs = JobStore::SpoolingCount(fullName);
      return PackRecords<PRINTER_INFO_2W>(buffer, cbBuf, pcbNeeded, 1, [&](size_t, auto& info, RecordPacker& pack) {
        info.pServerName = server(pack);
        info.pPrinterName = pack.String(fullName);
        info.pShareName = pack.String(printer.shareName);
        info.pPortName = pack.String(printer.portName);
        info.pDriverName = pack.String(printer.driverName);
        info.pComment = pack.String(printer.comment);
        info.pLocation = pack.String(printer.location);
        // The default devmode of the printer itself, or null when the record has none. Level 8
        // reports the same one; the user's own appears only at level 9.
        info.pDevMode =
            printer.devmode.empty()
                ? nullptr
                : reinterpret_cast<LPDEVMODEW>(pack.Bytes(printer.devmode.data(), printer.devmode.size(), 8));
        info.pSepFile = pack.String(printer.separatorFile);
        info.pPrintProcessor = pack.String(printer.printProcessor);
        info.pDatatype = pack.String(printer.datatype);
        info.pParameters = pack.String(printer.parameters);
        info.pSecurityDescriptor = nullptr;
        info.Attributes = attributes;
        info.Priority = printer.priority;
        info.DefaultPriority = printer.defaultPriority;
        info.StartTime = printer.startTime;
        info.UntilTime = printer.untilTime;
        info.Status = printer.status;
        info.cJobs = jobs;
        info.AveragePPM = 0;
      });
    }
    case 4:
      return PackRecords<PRINTER_INFO_4W>(buffer, cbBuf, pcbNeeded, 1, [&](size_t, auto& info, RecordPacker& pack) {
        info.pPrinterName = pack.String(fullName);
        info.pServerName = server(pack);
        info.Attributes = attributes;
      });
    case 5:
      return PackRecords<PRINTER_INFO_5W>(buffer, cbBuf, pcbNeeded, 1, [&](size_t, auto& info, RecordPacker& pack) {
        info.pPrinterName = pack.String(fullName);
        info.pPortName = pack.String(printer.portName);
        info.Attributes = attributes;
        info.DeviceNotSelectedTimeout = kDeviceNotSelectedTimeout;
        info.TransmissionRetryTimeout = kTransmissionRetryTimeout;
      });
    case 8:
      return PackRecords<PRINTER_INFO_8W>(buffer, cbBuf, pcbNeeded, 1, [&](size_t, auto& info, RecordPacker& pack) {
        info.pDevMode =
            printer.devmode.empty()
                ? nullptr
                : reinterpret_cast<LPDEVMODEW>(pack.Bytes(printer.devmode.data(), printer.devmode.size(), 8));
      });
    case 9: {
      // The user's own default devmode; without one the printer's default applies.
      const std::vector<BYTE> perUser = PerUserDevmode::Read(fullName);
      // The bytes were read under the full name, the same key that SetPrinterInfo writes and
      // DeletePrinter clears. All three have to use the same form of the name, or a stored devmode
      // would not be found again.
      return PackRecords<PRINTER_INFO_9W>(buffer, cbBuf, pcbNeeded, 1, [&](size_t, auto& info, RecordPacker& pack) {
        info.pDevMode =
            perUser.empty() ? nullptr : reinterpret_cast<LPDEVMODEW>(pack.Bytes(perUser.data(), perUser.size(), 8));
      });
    }
    default:
      return ERROR_INVALID_LEVEL;
  }
}

// A printer added without a default devmode takes the driver's defaults as its own (levels 2 and 8).
// Without them it stands as added: a call without an input devmode then starts from the driver's
// defaults all the same.
void KeepDriverDefaults(const PrinterLocation& location) {
  // The driver is asked before the record is loaded, so a change made to the record during that
  // call is not overwritten by the update below.
  std::vector<BYTE> defaults = DriverEvents::DriverDefaultDevmode(location);
  std::optional<PrinterRecord> record = PrinterStore::Load(location);
  if (defaults.empty() || !record) return;
  record->devmode = std::move(defaults);
  static_cast<void>(PrinterStore::Update(location, *record));
}

// The checks for a printer about to be added, where the first one that fails gives the status: the
// user's right, the printer's name, the required texts, then the driver and the port. The
// printer's own record is not written here.
DWORD ValidateNewPrinter(const std::u16string& server, const PRINTER_INFO_2W& info) {
  if (AccessPolicy::CurrentUserIsRestricted()) return ERROR_ACCESS_DENIED;
  if (!IsValidPrinterName(TextOf(info.pPrinterName))) return ERROR_INVALID_PRINTER_NAME;
  if (TextOf(info.pPortName).empty() || TextOf(info.pDriverName).empty() || TextOf(info.pPrintProcessor).empty()) {
    return ERROR_INVALID_PARAMETER;
  }
  if (!DriverStore::Load(info.pDriverName)) return ERROR_UNKNOWN_PRINTER_DRIVER;
  // Has to come before the port lookup: a print server that is not known yet has no list of ports,
  // so even "LPT1:" would be reported as unknown there.
  if (!PortStore::EnsureServer(server)) return ERROR_CANTWRITE;
  if (!PortStore::Find(server, info.pPortName)) return ERROR_UNKNOWN_PORT;
  return ERROR_SUCCESS;
}

// The values of a PRINTER_INFO_2W that a printer takes over its own. Its name and where it is
// connected stay; a print processor, port and driver must be given and known.
DWORD ChangePrinter(const PrinterLocation& location, PrinterRecord printer, const PRINTER_INFO_2W& info) {
  // The name may be left null or given in its full or short form in whatever case. Anything else
  // would be a rename, which this call refuses.
  if (info.pPrinterName != nullptr && !EqualsIgnoreCase(TextOf(info.pPrinterName), location.FullName()) &&
      !EqualsIgnoreCase(TextOf(info.pPrinterName), printer.name)) {
    return ERROR_INVALID_PARAMETER;
  }
  // The new record is built from the caller's structure, not merged into the old one, so whatever
  // is not carried over below takes the value that was passed in. A caller who wants to change one
  // field should therefore read level 2 first and send it all back.
  PrinterRecord changed = PrinterStore::FromInfo2(info);
  if (changed.printProcessor.empty() || changed.portName.empty() || changed.driverName.empty()) {
    return ERROR_INVALID_PARAMETER;
  }
  if (!DriverStore::Load(changed.driverName)) return ERROR_UNKNOWN_PRINTER_DRIVER;
  if (!PortStore::Find(location.server, changed.portName)) return ERROR_UNKNOWN_PORT;
  changed.name = printer.name;
  changed.status = printer.status;
  // A structure without a devmode keeps the printer's present default instead of clearing it. The
  // old record came in by value, so its bytes can be moved out.
  if (changed.devmode.empty()) changed.devmode = std::move(printer.devmode);
  return PrinterStore::Update(location, changed);
}

// Loads the record first, so a handle whose printer has since been deleted gets
// ERROR_INVALID_PRINTER_NAME at whatever level. Each level then makes its own checks, as the
// rights they need differ.
DWORD SetPrinterInfo(const PrinterHandle& handle, DWORD level, const BYTE* buffer) {
  std::optional<PrinterRecord> printer = PrinterStore::Load(handle.location);
  if (!printer) return ERROR_INVALID_PRINTER_NAME;
  switch (level) {
    case 2:
      if (buffer == nullptr) return ERROR_INVALID_PARAMETER;
      if (!handle.Holds(PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
      return ChangePrinter(handle.location, std::move(*printer), *reinterpret_cast<const PRINTER_INFO_2W*>(buffer));
    case 8: {
      // The printer's global devmode is the administrator's to change.
      if (buffer == nullptr) return ERROR_INVALID_PARAMETER;
      if (!handle.Holds(PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
      const DEVMODEW* devmode = reinterpret_cast<const PRINTER_INFO_8W*>(buffer)->pDevMode;
      // Null is refused here, whereas at level 9 it means removal. The size must cover a whole
      // DEVMODEW before the copy below takes the public and the private part, for instance 220 +
      // 64 = 284 bytes.
      if (devmode == nullptr || devmode->dmSize < sizeof(DEVMODEW)) return ERROR_INVALID_PARAMETER;
      const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
      printer->devmode.assign(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
      return PrinterStore::Update(handle.location, *printer);
    }
    case 9: {
      // The user's own devmode: any user may keep his, with use access only.
      if (buffer == nullptr) return ERROR_INVALID_PARAMETER;
      // A null devmode passes through and removes the user's own, after which level 9 of
      // GetPrinterW reports null again.
      return PerUserDevmode::Write(handle.location.FullName(),
                                   reinterpret_cast<const PRINTER_INFO_9W*>(buffer)->pDevMode);
    }
    default:
      return ERROR_INVALID_LEVEL;
  }
}

}  // namespace

namespace standin {

// Passing 0 as the client makes GetPrintExecutionData report the calling process's own id again.
void SetPrintExecutionData(DWORD context, DWORD clientProcessId) {
  g_executionContext = context;
  g_executionClient = clientProcessId;
}

}  // namespace standin

extern "C" {

BOOL WINAPI OpenPrinterW(LPCWSTR pPrinterName, HANDLE* phPrinter, LPPRINTER_DEFAULTSW pDefault) {
  return GuardedQuery([&] { return OpenLocation(pPrinterName, phPrinter, pDefault); });
}

BOOL WINAPI OpenPrinter2W(LPCWSTR pPrinterName, HANDLE* phPrinter, LPPRINTER_DEFAULTSW pDefault,
                          PPRINTER_OPTIONSW pOptions) {
  // The options only steer the platform's client-side cache, which the stand-in has not.
  (void)pOptions;
  return GuardedQuery([&] { return OpenLocation(pPrinterName, phPrinter, pDefault); });
}

BOOL WINAPI ClosePrinter(HANDLE hPrinter) {
  return GuardedBool([&]() -> BOOL {
    // Taking the handle out of the table first keeps later calls from finding it. The lock then
    // waits for whoever holds the mutex before the job is dropped. It is declared after the shared
    // pointer and so is released before the handle, and the mutex inside it, can be destroyed.
    std::shared_ptr<PrinterHandle> handle = PrinterHandles::Instance().Remove(hPrinter);
    if (!handle) return FALSE;
    std::lock_guard<std::mutex> lock(handle->mutex);
    handle->job.reset();  // a job still open is lost
    return TRUE;
  });
}

BOOL WINAPI GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  return GuardedQuery([&]() -> BOOL {
    std::shared_ptr<PrinterHandle> handle = PrinterHandles::Instance().FindPrinter(hPrinter);
    if (!handle) return FALSE;
    if (!pcbNeeded) return FailWith(ERROR_INVALID_PARAMETER);
    // The record is loaded on each call and not kept in the handle, so changes made through other
    // handles show up, and a printer deleted in the meantime is reported as an invalid name.
    std::optional<PrinterRecord> printer = PrinterStore::Load(handle->location);
    if (!printer) return FailWith(ERROR_INVALID_PRINTER_NAME);
    return FromStatus(PackPrinterInfo(handle->location, *printer, Level, pPrinter, cbBuf, pcbNeeded));
  });
}

BOOL WINAPI SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD Command) {
  return GuardedBool([&]() -> BOOL {
    std::shared_ptr<PrinterHandle> handle = PrinterHandles::Instance().FindPrinter(hPrinter);
    if (!handle) return FALSE;
    // Pausing, resuming and purging are not kept by the stand-in.
    if (Command != 0) return FailWith(ERROR_INVALID_PARAMETER);
    return FromStatus(SetPrinterInfo(*handle, Level, pPrinter));
  });
}

// Adds a printer in steps that build on each other: validate, write the record, open a handle, let
// the driver initialize. If opening or the driver fails, the handle is closed and the record
// deleted again. `opened` lives outside the guarded part, so it has to be null whenever that part
// fails.
HANDLE WINAPI AddPrinterW(LPCWSTR pName, DWORD Level, LPBYTE pPrinter) {
  HANDLE opened = nullptr;
  // The answer is the printer's handle: none and the last error tell a failure.
  static_cast<void>(GuardedBool([&]() -> BOOL {
    if (Level != 2) return FailWith(ERROR_INVALID_LEVEL);
    if (!pPrinter) return FailWith(ERROR_INVALID_PARAMETER);
    std::optional<std::u16string> server = ParseServerName(pName);
    if (!server) return FailWith(ERROR_INVALID_NAME);
    const auto& info = *reinterpret_cast<const PRINTER_INFO_2W*>(pPrinter);
    if (DWORD status = ValidateNewPrinter(*server, info)) return FailWith(status);
    const PrinterLocation location{*server, TextOf(info.pPrinterName)};
    // The record must exist before the open below, which loads it to find the printer.
    // ERROR_SUCCESS is 0, so the condition holds only for a failure.
    if (DWORD status = PrinterStore::Create(location, PrinterStore::FromInfo2(info))) return FailWith(status);
    // The printer is added whole, with the handle its caller is given, or not at all.
    const BOOL handed = GuardedBool([&] {
      PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
      const std::u16string fullName = location.FullName();
      // The full name is used so that a printer added to a print server is looked up there and not
      // on this machine. Full access is requested because the new handle is what the caller will
      // use to configure or delete the printer.
      return OpenLocation(fullName.c_str(), &opened, &defaults);
    });
    // The driver sets the new printer up; a driver that cannot leaves no printer behind.
    if (handed && DriverEvents::PrinterEvent(location, PRINTER_EVENT_INITIALIZE)) {
      // A devmode supplied by the caller wins; the driver's defaults are taken only when he gave
      // none, and only after the driver has initialized the printer.
      if (info.pDevMode == nullptr) KeepDriverDefaults(location);
      return TRUE;
    }
    // Saved before the clean-up, whose own calls may change the last error. If the driver refuses
    // while the last error is ERROR_SUCCESS, ERROR_INVALID_PRINTER_COMMAND is used, so that the
    // caller never gets a null handle together with a success code.
    const DWORD error =
        handed ? (GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_INVALID_PRINTER_COMMAND) : GetLastError();
    if (handed) {
      // Closes the handle before the record goes and clears the variable, since it is what the
      // function returns.
      ClosePrinter(opened);
      opened = nullptr;
    }
    // The first failure is the one reported; a record that will not go either is left to RemovePrinter.
    static_cast<void>(PrinterStore::Delete(location));
    return FailWith(error);
  }));
  return opened;
}

BOOL WINAPI DeletePrinter(HANDLE hPrinter) {
  return GuardedBool([&]() -> BOOL {
    std::shared_ptr<PrinterHandle> handle = PrinterHandles::Instance().FindPrinter(hPrinter);
    if (!handle) return FALSE;
    // The right must have been granted when the handle was opened; it is not asked for again here.
    if (!handle->Holds(DELETE)) return FailWith(ERROR_ACCESS_DENIED);
    // The driver clears up after the printer while its data is still there; the printer goes
    // whatever the driver answers.
    DriverEvents::PrinterEvent(handle->location, PRINTER_EVENT_DELETE);
    const DWORD status = PrinterStore::Delete(handle->location);
    // Users' preferences go only once the record is gone, so a printer that could not be deleted
    // keeps them. The handle stays registered until ClosePrinter is called.
    if (status == ERROR_SUCCESS) PerUserDevmode::RemoveForEveryUser(handle->location.FullName());
    return FromStatus(status);
  });
}

BOOL WINAPI GetPrintExecutionData(PRINT_EXECUTION_DATA* pData) {
  if (!pData) return FailWith(ERROR_INVALID_PARAMETER);
  pData->context = static_cast<PRINT_EXECUTION_CONTEXT>(g_executionContext.load());
  // Loaded once, so the test and the reported id use the same number even if another thread sets a
  // new one in between.
  const DWORD client = g_executionClient.load();
  pData->clientAppPID = client ? client : GetCurrentProcessId();
  return TRUE;
}

}  // extern "C"
