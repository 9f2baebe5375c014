/*
 * Builds registry paths and folder names, and splits printer and server names into their parts.
 * The parsers remove the leading "\\" and check each part, because the key functions join the
 * parts into paths without checking them again. The key functions that take a server go through
 * PrintRootKey, which picks the local root or the server's own branch, so the same layout below it
 * serves both. Nothing is stored here, and no registry key or folder is created.
 */
#include "SpoolerPaths.h"

#include "windows.h"

namespace spooler {
namespace {

constexpr char16_t kPrintRoot[] = u"SYSTEM\\CurrentControlSet\\Control\\Print";
// Print servers reached from this machine keep their state where the platform caches the
// printers of remote servers.
constexpr char16_t kServersRoot[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Providers\\LanMan Print Services\\Servers\\";
constexpr size_t kMaxPrinterName = 220;

bool IsValidServerPart(const std::u16string& server) {
  // The server's name becomes a single registry sub-key, so it may not contain a backslash, which
  // would add a level, nor exceed the 255 characters of a key name.
  return !server.empty() && server.find(u'\\') == std::u16string::npos && server.size() <= 255;
}

std::u16string SystemDirectory() {
  WCHAR buffer[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(buffer, MAX_PATH);
  // When the buffer is too small the call returns the size it needs instead of filling it, so such
  // a length must not be used to build the text.
  if (length == 0 || length >= MAX_PATH) return u"C:\\Windows\\System32";
  return std::u16string(buffer, length);
}

}  // namespace

std::u16string PrinterLocation::ServerName() const { return server.empty() ? u"" : u"\\\\" + server; }

std::u16string PrinterLocation::FullName() const { return server.empty() ? printer : ServerName() + u"\\" + printer; }

// NULL and "" give the local server. "\\srv\P1" loses its first two characters, the next backslash
// is found at 3, and the parts are "srv" and "P1".
std::optional<PrinterLocation> ParsePrinterName(const WCHAR* name) {
  std::u16string text = TextOf(name);
  if (text.empty()) return PrinterLocation{};
  // Without the leading pair the whole text is a local printer name, so "a\b" is rejected for its
  // backslash.
  if (text.rfind(u"\\\\", 0) != 0) {
    if (!IsValidPrinterName(text)) return std::nullopt;
    return PrinterLocation{u"", text};
  }
  std::u16string rest = text.substr(2);
  size_t slash = rest.find(u'\\');
  // Without a further backslash, substr up to npos takes the whole rest as the server, and the
  // empty printer marks the server itself.
  PrinterLocation location{rest.substr(0, slash), slash == std::u16string::npos ? u"" : rest.substr(slash + 1)};
  if (!IsValidServerPart(location.server)) return std::nullopt;
  // The printer is checked only if a backslash followed the server: "\\srv" is valid, "\\srv\" is
  // not.
  if (slash != std::u16string::npos && !IsValidPrinterName(location.printer)) return std::nullopt;
  return location;
}

std::optional<std::u16string> ParseServerName(const WCHAR* name) {
  std::u16string text = TextOf(name);
  // The prefix is optional here. "\\" alone becomes empty and so means the local machine, whereas
  // ParsePrinterName rejects it.
  if (text.rfind(u"\\\\", 0) == 0) text.erase(0, 2);
  if (text.empty()) return text;
  if (!IsValidServerPart(text)) return std::nullopt;
  return text;
}

bool IsValidPrinterName(const std::u16string& name) {
  return !name.empty() && name.size() <= kMaxPrinterName && name.find_first_of(u"\\,") == std::u16string::npos;
}

std::u16string PrintRootKey(const std::u16string& server) {
  // The servers' root ends in a backslash, so the name is appended directly; the local root has
  // none, and callers add their own.
  return server.empty() ? std::u16string(kPrintRoot) : kServersRoot + server;
}

std::u16string ServersKey() {
  std::u16string key = kServersRoot;
  key.pop_back();  // the backslash before a server's name
  return key;
}

std::u16string PrinterKey(const PrinterLocation& location) {
  return PrintRootKey(location.server) + u"\\Printers\\" + location.printer;
}

std::u16string PortsKey(const std::u16string& server) { return PrintRootKey(server) + u"\\Ports"; }

std::u16string MonitorPortKey(const std::u16string& server, const std::u16string& monitor, const std::u16string& port) {
  return PrintRootKey(server) + u"\\Monitors\\" + monitor + u"\\Ports\\" + port;
}

std::u16string FormsKey() { return std::u16string(kPrintRoot) + u"\\Forms"; }

// Takes no server: like the forms and job keys, drivers are kept under the local root only.
std::u16string DriverKey(const std::u16string& driverName) {
  return std::u16string(kPrintRoot) + u"\\Environments\\" + kEnvironment + u"\\Drivers\\Version-3\\" + driverName;
}

std::u16string StandInKey() { return std::u16string(kPrintRoot) + u"\\StandIn"; }

std::u16string JobsKey() { return StandInKey() + u"\\Jobs"; }

std::u16string SpoolingJobsKey() { return StandInKey() + u"\\Spooling Jobs"; }

std::u16string DriverDirectory() { return SystemDirectory() + u"\\spool\\drivers\\x64"; }

std::u16string DriverVersionDirectory() { return DriverDirectory() + u"\\3"; }

std::u16string SpoolDirectory() { return SystemDirectory() + u"\\spool\\PRINTERS"; }

bool EqualsIgnoreCase(const std::u16string& a, const std::u16string& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }

// Accepts both kinds of slash, and the last one decides: "a/b\c.txt" gives "c.txt", and a path
// that ends in a slash gives an empty name.
std::u16string FileNamePart(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// A path without any slash gives an empty text, and "C:\x" gives "C:" without the backslash.
std::u16string DirectoryPart(const std::u16string& path) {
  size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? u"" : path.substr(0, slash);
}

std::u16string TextOf(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace spooler
