// Where the spooler keeps things: registry paths of printers, drivers, ports, forms and jobs, the
// folders of drivers and spool files, and how a printer name splits into server and printer.
#pragma once

#include <optional>
#include <string>

#include "windef.h"

namespace spooler {

// A printer or a print server named the platform's way: "P1" (local printer), "\\srv\P1" (a
// printer of print server "srv"), NULL, "" or "\\srv" (a server itself).
struct PrinterLocation {
  std::u16string server;   // empty: the local machine
  std::u16string printer;  // empty: the server itself

  bool IsRemote() const { return !server.empty(); }
  bool IsServer() const { return printer.empty(); }
  // "\\srv" for a remote location, empty for the local machine.
  std::u16string ServerName() const;
  // The name the platform reports: "P1" or "\\srv\P1".
  std::u16string FullName() const;
};

// Nullopt when the text is not a valid printer or server name.
std::optional<PrinterLocation> ParsePrinterName(const WCHAR* name);
// A server given as "srv" or "\\srv" (empty or NULL: the local machine).
std::optional<std::u16string> ParseServerName(const WCHAR* name);
// Printer names exclude backslashes and commas and hold at most 220 characters.
bool IsValidPrinterName(const std::u16string& name);

// Registry paths under HKEY_LOCAL_MACHINE.
std::u16string PrintRootKey(const std::u16string& server);
// The print servers reached from this machine: one sub-key each, named by the server.
std::u16string ServersKey();
std::u16string PrinterKey(const PrinterLocation& location);
std::u16string PortsKey(const std::u16string& server);
std::u16string MonitorPortKey(const std::u16string& server, const std::u16string& monitor, const std::u16string& port);
std::u16string FormsKey();
std::u16string DriverKey(const std::u16string& driverName);
std::u16string StandInKey();
std::u16string JobsKey();
// The jobs still spooling, one value each: the job's id (five digits) naming its printer.
std::u16string SpoolingJobsKey();

// Folders (platform paths, no trailing backslash).
std::u16string DriverDirectory();         // "C:\Windows\System32\spool\drivers\x64"
std::u16string DriverVersionDirectory();  // DriverDirectory() + "\3"
std::u16string SpoolDirectory();          // "C:\Windows\System32\spool\PRINTERS"

constexpr char16_t kEnvironment[] = u"Windows x64";
constexpr char16_t kPrinterDriverDataKey[] = u"PrinterDriverData";

// Text helpers shared by the spooler's parts.
bool EqualsIgnoreCase(const std::u16string& a, const std::u16string& b);
std::u16string FileNamePart(const std::u16string& path);
std::u16string DirectoryPart(const std::u16string& path);  // without the trailing backslash
std::u16string TextOf(const WCHAR* text);                  // NULL is empty

}  // namespace spooler
