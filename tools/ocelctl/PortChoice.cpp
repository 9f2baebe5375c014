/*
 * Turns the --port and --address texts into a kind of port, the text that names or makes it and,
 * for WSD, a device address. The spooler's own ports are searched first; a text that matches none
 * of them is sorted by its form, from the most distinctive shapes down to a host name. The address
 * is judged only once the kind is known, so existing and new ports meet the same rules. A misfit
 * at any step fills the problem text and yields nullopt.
 */
#include "tools/ocelctl/PortChoice.h"

#include <arpa/inet.h>
#include <winspool.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <regex>

#include "common/ports/CTCPPort.h"
#include "tools/ocelctl/CommandReport.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

// An array rather than a pointer, so that sizeof less one gives the prefix's length, 3, when it is
// cut off.
constexpr char kTcpPrefix[] = "IP_";

// The sizes are compared first because std::equal reads b for as long as a lasts. The unsigned
// char parameters keep bytes above 127 from reaching tolower as negative values, which it does not
// take.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// Starting rfind at 0 lets it match only at the front, without searching the rest. Case counts
// here, unlike in the port lookup.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

struct ExistingPort {
  std::string name;
  bool tcp = false;
};

// The spooler's port of that name (names compare without case, as the spooler's do).
std::optional<ExistingPort> FindExistingPort(const std::string& name) {
  DWORD needed = 0;
  DWORD returned = 0;
  // Called without a buffer, this only reports the bytes needed.
  EnumPortsW(nullptr, 2, nullptr, 0, &needed, &returned);
  if (needed == 0) return std::nullopt;
  auto block = std::make_unique<BYTE[]>(needed);
  // A failure here reads as no such port, and the caller goes on to judge the text by its form.
  if (!EnumPortsW(nullptr, 2, block.get(), needed, &needed, &returned)) return std::nullopt;
  // The entries' strings lie in the same block, so they are copied out before it is freed on
  // return.
  const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(block.get());
  for (DWORD index = 0; index < returned; ++index) {
    const std::string portName = WideToUtf8(ports[index].pPortName);
    if (!EqualsIgnoringCase(portName, name)) continue;
    const std::string monitor = WideToUtf8(ports[index].pMonitorName);
    const std::string description = WideToUtf8(ports[index].pDescription);
    // Either sign is enough to make it a TCP/IP port. The name returned is the spooler's spelling:
    // "file:" finds "FILE:".
    return ExistingPort{portName, EqualsIgnoringCase(monitor, "TCPMON.DLL") || description == "Standard TCP/IP Port"};
  }
  return std::nullopt;
}

// The address a TCP/IP port's monitor keeps for it.
std::string TcpPortAddress(const std::string& portName) {
  const std::u16string name = Utf8ToWide(portName);
  CTCPPort port(name.c_str());
  WCHAR address[CPrinterPort::NameChars] = {};
  // Empty when the port gives no address; a given --address then matches nothing and is reported
  // against "none known".
  return port.GetIPAddress(CPrinterPort::NameChars, address) ? WideToUtf8(address) : std::string();
}

bool IsHostName(const std::string& text) {
  // A label has 1 to 63 characters (1 + 61 + 1) and neither starts nor ends with a hyphen.
  static const std::regex kLabel("[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?");
  if (text.empty() || text.size() > 253) return false;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    // Every label must match, the last one too: a trailing dot leaves an empty label, which fails.
    if (!std::regex_match(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start), kLabel))
      return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

// True for an empty text as well; inet_pton then refuses it in IsNetworkAddress.
bool IsDigitsAndDots(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == '.' || std::isdigit(c); });
}

// A path the spooler writes a port's jobs to: a drive path or a share path.
bool IsFilePath(const std::string& text) {
  // More than three characters, so a bare root such as "C:\" is no file.
  const bool drivePath = text.size() > 3 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':' &&
                         (text[2] == '\\' || text[2] == '/');
  return drivePath || (text.size() > 2 && StartsWith(text, "\\\\"));
}

bool IsUsbPortName(const std::string& text) {
  // At least one digit must follow: "USB" alone is not taken as a USB port.
  return text.size() > 3 && StartsWith(text, "USB") &&
         std::all_of(text.begin() + 3, text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// WSD-<device GUID>.<four hex digits>, the only form the driver knows as a WSD port.
bool IsWsdPortName(const std::string& text) {
  static const std::regex kWsd(
      "WSD-[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\.[0-9A-Fa-f]{4}");
  return std::regex_match(text, kWsd);
}

// A local port the spooler knows by its name: "LPT1:", "COM3:", "NUL:", ...
bool IsLocalPortName(const std::string& text) {
  // The whole text must match, so a space, as in "my port:", is refused.
  static const std::regex kLocal("[A-Za-z][A-Za-z0-9]*:");
  return std::regex_match(text, kLocal);
}

std::string NotAPort(const std::string& text, ToolText reason) {
  return CommandReport::BadValue("--port", text, ToolTexts::Text(reason));
}

std::string NoAddressFor(const std::string& port) { return ToolTexts::Text(ToolText::PortTakesNoAddress, {port}); }

}  // namespace

bool PortChoice::IsNetworkAddress(const std::string& text) {
  unsigned char address[16] = {};
  // A host name cannot hold a colon, so one settles that the text must be IPv6.
  if (text.find(':') != std::string::npos) return inet_pton(AF_INET6, text.c_str(), address) == 1;
  if (IsDigitsAndDots(text)) return inet_pton(AF_INET, text.c_str(), address) == 1;
  return IsHostName(text);
}

std::optional<PortChoice> PortChoice::From(const std::optional<std::string>& port,
                                           const std::optional<std::string>& address, std::string& problem) {
  // Only a missing --port means FILE:; one given as an empty text is refused below.
  const std::string text = port.value_or("FILE:");
  if (text.empty()) {
    problem = NotAPort(text, ToolText::PortNeedsName);
    return std::nullopt;
  }
  std::optional<PortChoice> choice;
  std::string tcpAddress;  // the address a TCP/IP port reaches
  if (const auto existing = FindExistingPort(text)) {
    // The monitor's answer comes before the name's form, since a TCP/IP port can have a name of
    // any shape.
    const Kind kind = existing->tcp                        ? Kind::Tcp
                      : StartsWith(existing->name, "WSD-") ? Kind::Wsd
                      : IsUsbPortName(existing->name)      ? Kind::Usb
                      : IsFilePath(existing->name)         ? Kind::File
                                                           : Kind::Local;
    choice = PortChoice(kind, existing->name);
    if (kind == Kind::Tcp) tcpAddress = TcpPortAddress(existing->name);
  } else if (StartsWith(text, "WSD-")) {
    // Refused here because the host name rule further down would accept a text such as "WSD-1234".
    if (!IsWsdPortName(text)) {
      problem = NotAPort(text, ToolText::WsdPortNaming);
      return std::nullopt;
    }
    choice = PortChoice(Kind::Wsd, text);
  } else if (IsUsbPortName(text)) {
    choice = PortChoice(Kind::Usb, text);
  } else if (IsFilePath(text)) {
    choice = PortChoice(Kind::File, text);
  } else if (text.find_first_of("\\/") != std::string::npos) {
    // A slash outside a full path, as in "out/plot.prn", gets its own message rather than the
    // general one.
    problem = NotAPort(text, ToolText::FilePortIsFullPath);
    return std::nullopt;
  } else if (text.back() == ':') {
    if (!IsLocalPortName(text)) {
      problem = NotAPort(text, ToolText::LocalPortNaming);
      return std::nullopt;
    }
    choice = PortChoice(Kind::Local, text);
  } else {
    // A network address or host name, or the name its TCP/IP port gets ("IP_<address>").
    tcpAddress = StartsWith(text, kTcpPrefix) ? text.substr(sizeof(kTcpPrefix) - 1) : text;
    if (!IsNetworkAddress(tcpAddress)) {
      problem = NotAPort(text, ToolText::NotAPortAtAll);
      return std::nullopt;
    }
    choice = PortChoice(Kind::Tcp, tcpAddress);
  }

  if (choice->m_kind == Kind::Wsd) {
    if (!address) {
      problem = ToolTexts::Text(ToolText::WsdPortNeedsAddress);
      return std::nullopt;
    }
    if (!IsNetworkAddress(*address)) {
      problem = CommandReport::BadValue("--address", *address, ToolTexts::Text(ToolText::NotAnAddress));
      return std::nullopt;
    }
    choice->m_wsdAddress = *address;
  } else if (address && choice->m_kind != Kind::Tcp) {
    problem = NoAddressFor(choice->m_portText);
    return std::nullopt;
  } else if (address && !EqualsIgnoringCase(*address, tcpAddress)) {
    // For TCP/IP the address is only a check, compared as text without case.
    problem = ToolTexts::Text(ToolText::AddressDoesNotMatch,
                              {*address, tcpAddress.empty() ? ToolTexts::Text(ToolText::NoneKnown) : tcpAddress});
    return std::nullopt;
  }
  // An accepted TCP/IP address is not kept in the choice; it equals the one the port already has.
  return choice;
}
