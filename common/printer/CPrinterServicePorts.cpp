// CPrinterService: what kind of port the printer is on, the network address behind it and the
// device URLs built from it.
#include <strsafe.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/ports/CTCPPort.h"
#include "common/ports/CWSPort.h"
#include "common/printer/CPrinterService.h"

namespace {

// The maker's port monitors and the description of its standard TCP/IP port.
constexpr WCHAR kMakerDiscoveryMonitor[] = u"QXDISCMON.DLL";
constexpr WCHAR kMakerLargeFormatMonitor[] = u"QXLFPORTMON.DLL";
constexpr WCHAR kMakerTcpDescription[] = u"QX Standard TCP/IP Port";

// The kind of a port from its 8-bit name alone; port_none when the name fits no pattern.
PortType ClassifyPortName(const char* name) {
  const size_t length = std::strlen(name);
  char after = 0;
  unsigned int number = 0;
  // Each pattern has a fixed length, so the length picks the patterns worth trying. "LPT12:" has
  // six characters and meets only the USB pattern, which leaves it to the monitor lookup.
  switch (length) {
    case 0:
      return port_none;
    case 2:
      return name[0] >= 'A' && name[0] <= 'Z' && name[1] == ':' ? port_usbstor : port_none;
    case 5:
      if (std::strcmp(name, "FILE:") == 0) return port_file;
      // The suppressed %*u does not count in sscanf's result, so 1 means only that a character
      // followed the number; for "LPT1:" it is the colon.
      if (std::sscanf(name, "LPT%*u%c", &after) == 1 && after == ':') return port_lpt;
      if (std::sscanf(name, "COM%*u%c", &after) == 1 && after == ':') return port_serial;
      if (std::sscanf(name, "Ne%*u%c", &after) == 1 && after == ':') return port_virtual;
      // Here the number counts and nothing may follow it: "TS001" converts once, whereas a
      // trailing character would make the result 2.
      if (std::sscanf(name, "TS%u%c", &number, &after) == 1) return port_virtual;
      return port_none;
    case 6:
      return std::sscanf(name, "USB%u%c", &number, &after) == 1 ? port_usbprint : port_none;
    case 45:
      // Only the last group is stored, so a full match returns exactly 1. The groups and
      // separators add up to the 45 characters of this case.
      return std::sscanf(name, "WSD-%*8x-%*04x-%*04x-%*04x-%*012x.%04x%c", &number, &after) == 1 ? port_wsd : port_none;
    default:
      return name[length - 1] == ':' ? port_other : port_none;
  }
}

// The kind of a port from the monitor that owns it, among the ports of the server.
PortType ClassifyByMonitor(LPCWSTR serverName, LPCWSTR portName) {
  DWORD needed = 0;
  DWORD returned = 0;
  LPWSTR server = const_cast<LPWSTR>(serverName);
  std::unique_ptr<BYTE[]> block;
  // The first call passes no buffer, to learn the size. It can succeed only when there is nothing
  // to list; otherwise ERROR_INSUFFICIENT_BUFFER is the expected failure.
  if (EnumPortsW(server, 2, nullptr, 0, &needed, &returned)) {
    needed = 0;  // no ports at all
  } else if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return port_invalid;
  }
  if (needed > 0) {
    // The list may grow between the two calls; the second then fails and the answer is
    // port_invalid, as it is when memory runs out.
    block.reset(new (std::nothrow) BYTE[needed]());
    if (!block || !EnumPortsW(server, 2, block.get(), needed, &needed, &returned)) return port_invalid;
  }
  const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(block.get());
  // The first port of exactly this name decides. With an empty list, returned is 0 and the null
  // block is never read.
  for (DWORD index = 0; index < returned; ++index) {
    const PORT_INFO_2W& port = ports[index];
    if (!port.pPortName || wcscmp(port.pPortName, portName) != 0) continue;
    const LPCWSTR monitor = port.pMonitorName ? port.pMonitorName : u"";
    const LPCWSTR description = port.pDescription ? port.pDescription : u"";
    // The monitor or the description is enough on its own, so a port of another monitor described
    // as "Standard TCP/IP Port" counts as TCP.
    if (_wcsicmp(monitor, u"TCPMON.DLL") == 0 || _wcsicmp(monitor, u"QXTCPMON.DLL") == 0 ||
        _wcsicmp(monitor, kMakerDiscoveryMonitor) == 0 || wcscmp(description, u"Standard TCP/IP Port") == 0 ||
        wcscmp(description, kMakerTcpDescription) == 0) {
      return port_tcp;
    }
    if (_wcsicmp(monitor, kMakerLargeFormatMonitor) == 0) return port_eps;
    return port_other;
  }
  return port_other;
}

}  // namespace

// Tries the name first and asks the spooler only when the name tells nothing. port_invalid means
// the printer or the port list could not be read; an empty port name stays port_none.
PortType CPrinterService::IdentifyPort() {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::IdentifyPort";
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(PrinterInfo(2));
  if (!info || !info->pPortName) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Could not get PortName");
    return port_invalid;
  }
  const LPCWSTR portName = info->pPortName;
  const LPCWSTR serverName = info->pServerName && info->pServerName[0] ? info->pServerName : nullptr;
  const LPCWSTR shownServer = serverName ? serverName : u"localhost";
  ZLogMessage(LogLevel::Verbose, kClassAndMethod, __LINE__, u"Identifying port type for %s on %s", portName,
              shownServer);

  char* narrowPort = nullptr;
  PortType kind = port_none;
  // A failed conversion leaves port_none, so the monitor still gets its say.
  if (QXStr::QXWcsToMbs(portName, &narrowPort, CP_THREAD_ACP)) {
    kind = ClassifyPortName(narrowPort);
    delete[] narrowPort;
  }
  // A name that fits no pattern is known by the monitor that owns the port.
  if (kind == port_none && portName[0]) kind = ClassifyByMonitor(serverName, portName);

  if (kind == port_invalid) {
    ZLogMessage(LogLevel::Warning, kClassAndMethod, __LINE__, u"Cannot identify port %s on %s", portName, shownServer);
  } else {
    ZLogMessage(LogLevel::Verbose, kClassAndMethod, __LINE__, u"Port %s on %s identified as %s(%d)", portName,
                shownServer, PortTypeToString(kind), kind);
  }
  return kind;
}

BOOL CPrinterService::GetIPAddressForPort(LPCWSTR portName, LPWSTR out) {
  if (!portName || !out) return FALSE;
  // Local parallel, serial and USB ports have no network address.
  for (LPCWSTR local : {u"LPT1:", u"LPT2:", u"LPT3:", u"COM1:", u"COM2:", u"COM3:", u"COM4:"}) {
    if (wcscmp(portName, local) == 0) return FALSE;
  }
  if (wcsncmp(portName, u"USB", 3) == 0) return FALSE;
  return QueryPortIPAddress(portName, out);
}

// The kind comes from the printer's own port but the address is asked of portName, so both must be
// the same port for the answer to fit. out must hold 256 characters.
BOOL CPrinterService::QueryPortIPAddress(LPCWSTR portName, LPWSTR out) {
  std::unique_ptr<CPrinterPort> port;
  switch (IdentifyPort()) {
    case port_wsd:
      port = std::make_unique<CWSPort>(portName);
      break;
    case port_tcp:
      port = std::make_unique<CTCPPort>(portName);
      break;
    default:
      return FALSE;
  }
  return port->GetIPAddress(256, out);
}

// Puts an IPv6 address in brackets in place: "fe80::1" becomes "[fe80::1]", two characters longer,
// which capacity must allow for. The same pointer comes back even after a failure.
LPWSTR CPrinterService::PWGetIPV6Address(LPWSTR address, size_t capacity) {
  if (!address || !address[0]) return address;
  WCHAR bracketed[PathChars] = {};
  if (FAILED(StringCchPrintfW(bracketed, PathChars, u"[%s]", address)) ||
      FAILED(QXStr::QXWcsCpy(address, capacity, bracketed))) {
    ZLogMessage(LogLevel::Error, u"CPrinterService::PWGetIPV6Address", __LINE__, u"QXWcsCpy failed");
  }
  return address;
}

// Appends link unchanged, so it has to bring its own leading slash. out must hold PathChars
// characters.
BOOL CPrinterService::GetCompleteURLFromWebLink(LPCWSTR link, LPWSTR out) {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::GetCompleteURLFromWebLink";
  if (!link || !link[0] || !out) return FALSE;
  if (IdentifyPort() == port_usbprint) {
    WCHAR portName[PathChars] = {};
    // A URL without its port would open some other page.
    if (!GetPortName(portName, PathChars)) {
      out[0] = 0;
      return FALSE;
    }
    // A cut URL would open some other page.
    if (FAILED(StringCchPrintfW(out, PathChars, u"qxpudcs://BIDI~%s~80%s", portName, link))) {
      ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"StringCchPrintfW failed");
      out[0] = 0;
      return FALSE;
    }
    return TRUE;
  }
  if (!bIsNetworkPort()) return FALSE;
  // One character more than GetPrinterDataW may fill keeps the zeroed last one as terminator.
  WCHAR address[PathChars + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(m_hPrinter, const_cast<LPWSTR>(u"QXEWSIPAddress"), &type, reinterpret_cast<BYTE*>(address),
                      PathChars * sizeof(WCHAR), &needed) != ERROR_SUCCESS) {
    return FALSE;
  }
  if (WCHAR* comma = wcschr(address, u',')) *comma = 0;
  // The flag must be gone by now, or it would end up inside the brackets. Without brackets a URL
  // would take a colon of the address for the port separator.
  if (wcschr(address, u':')) PWGetIPV6Address(address, PathChars);
  if (FAILED(StringCchPrintfW(out, PathChars, u"http://%s%s", address, link))) {
    out[0] = 0;
    return FALSE;
  }
  return TRUE;
}
