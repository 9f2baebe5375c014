/*
 * Keeps ports as registry values, one value per port, with a second key for the settings that
 * belong to the port's monitor. Lookups go through List, which creates the local machine's default
 * ports when they are first needed, while a print server has to be made known by EnsureServer or
 * Add. Add and Remove treat the monitor's key under the same conditions, so the two have to be
 * changed together. The functions that classify a port or build its device file look at the name
 * alone and never touch the registry.
 */
#include "PortStore.h"

#include <string_view>

#include "SpoolerKey.h"
#include "SpoolerPaths.h"
#include "winspool.h"

namespace spooler {
namespace {

constexpr char16_t kLocalPortMonitor[] = u"Local Port";
constexpr char16_t kDiscardingPort[] = u"NUL:";
// The port that asks the person for a file: the job names it, or nothing is written.
constexpr char16_t kAskingPort[] = u"FILE:";
constexpr char16_t kDeviceFolder[] = u"C:\\ports";

// Stored as a list of texts: monitor, description, port type in decimal.
std::vector<std::u16string> Encode(const standin::SpoolerPort& port) {
  // The number consists of ASCII digits, so widening it unit by unit gives the same text in
  // UTF-16.
  std::string number = std::to_string(port.portType);
  return {port.monitorName, port.description, std::u16string(number.begin(), number.end())};
}

standin::SpoolerPort Decode(const RegistryValue& value) {
  std::vector<std::u16string> fields =
      SplitMultiString(reinterpret_cast<const WCHAR*>(value.data.data()), value.data.size() / sizeof(WCHAR));
  // Makes the three reads below valid for a value that holds fewer texts; the added ones are
  // empty.
  fields.resize(3);
  standin::SpoolerPort port;
  port.name = value.name;
  port.monitorName = fields[0];
  port.description = fields[1];
  port.portType = 0;
  // Reads up to the first unit that is no digit: "3" gives 0 * 10 + 3 = 3, and an empty text
  // leaves 0.
  for (char16_t digit : fields[2]) {
    if (digit < u'0' || digit > u'9') break;
    port.portType = port.portType * 10 + static_cast<DWORD>(digit - u'0');
  }
  return port;
}

bool WritePort(const SpoolerKey& ports, const standin::SpoolerPort& port) {
  return ports.WriteMultiString(port.name, Encode(port)) == ERROR_SUCCESS;
}

}  // namespace

std::optional<std::vector<standin::SpoolerPort>> PortStore::List(const std::u16string& server) {
  // Only the local machine, whose server name is empty, is set up on demand. Doing the same for a
  // print server would make every name known and nullopt would no longer tell an unknown one.
  if (server.empty()) EnsureServer(server);
  std::optional<SpoolerKey> key = SpoolerKey::Open(PortsKey(server));
  if (!key) return std::nullopt;
  std::vector<standin::SpoolerPort> ports;
  for (const RegistryValue& value : key->Values()) {
    if (value.type == REG_MULTI_SZ) ports.push_back(Decode(value));
  }
  return ports;
}

// The comparison ignores case, and the result carries the name as it was stored. An unknown server
// and an unknown port both give nullopt.
std::optional<standin::SpoolerPort> PortStore::Find(const std::u16string& server, const std::u16string& portName) {
  std::optional<std::vector<standin::SpoolerPort>> ports = List(server);
  if (!ports) return std::nullopt;
  for (const standin::SpoolerPort& port : *ports) {
    if (EqualsIgnoreCase(port.name, portName)) return port;
  }
  return std::nullopt;
}

bool PortStore::EnsureServer(const std::u16string& server) {
  // An existing key is left as it is, so a default port that was removed does not come back.
  if (SpoolerKey::Exists(PortsKey(server))) return true;
  bool created = false;
  std::optional<SpoolerKey> key = SpoolerKey::Create(PortsKey(server), nullptr, &created);
  if (!key) return false;
  // Someone else may have made the key since the check above; only the caller that really created
  // it writes the defaults.
  if (!created) return true;
  for (const char16_t* name :
       {u"LPT1:", u"LPT2:", u"LPT3:", u"COM1:", u"COM2:", u"COM3:", u"COM4:", u"FILE:", kDiscardingPort}) {
    if (!WritePort(*key, {name, kLocalPortMonitor, kLocalPortMonitor, PORT_TYPE_WRITE, {}})) return false;
  }
  return true;
}

bool PortStore::Add(const std::u16string& server, const standin::SpoolerPort& port) {
  // Adding a port to an unknown print server makes that server known, default ports included.
  if (port.name.empty() || !EnsureServer(server)) return false;
  std::optional<SpoolerKey> key = SpoolerKey::Open(PortsKey(server));
  if (!key || !WritePort(*key, port)) return false;
  if (port.monitorValues.empty()) return true;
  // The monitor's own record of the port; key names cannot hold backslashes.
  if (port.name.find(u'\\') != std::u16string::npos || port.monitorName.empty()) return false;
  std::optional<SpoolerKey> monitorKey = SpoolerKey::Create(MonitorPortKey(server, port.monitorName, port.name));
  if (!monitorKey) return false;
  for (const auto& [name, text] : port.monitorValues) {
    if (monitorKey->WriteString(name, text) != ERROR_SUCCESS) return false;
  }
  return true;
}

bool PortStore::Remove(const std::u16string& server, const std::u16string& portName) {
  // The stored port is read before its value goes, because its exact name and its monitor are
  // needed to find the monitor's key.
  std::optional<standin::SpoolerPort> port = Find(server, portName);
  std::optional<SpoolerKey> key = SpoolerKey::Open(PortsKey(server));
  if (!port || !key || key->DeleteValue(port->name) != ERROR_SUCCESS) return false;
  // Add makes no monitor key for a port with a backslash in its name or without a monitor, so
  // there is none to delete for those.
  if (!port->monitorName.empty() && port->name.find(u'\\') == std::u16string::npos) {
    SpoolerKey::DeleteTree(MonitorPortKey(server, port->monitorName, port->name));
  }
  return true;
}

bool PortStore::IsFilePort(const std::u16string& portName) {
  // The length is tested before the units are read. "C:\a" has four units and is a file, "C:\" has
  // three and is not, and "LPT1:" fails because its second unit is no colon.
  const bool drivePath = portName.size() > 3 && portName[1] == u':' && (portName[2] == u'\\' || portName[2] == u'/');
  const bool uncPath = portName.size() > 2 && portName.rfind(u"\\\\", 0) == 0;
  return drivePath || uncPath;
}

bool PortStore::IsDiscardingPort(const std::u16string& portName) { return EqualsIgnoreCase(portName, kDiscardingPort); }

bool PortStore::IsDevicePort(const std::u16string& portName) {
  return !portName.empty() && !IsFilePort(portName) && !IsDiscardingPort(portName) &&
         !EqualsIgnoreCase(portName, kAskingPort);
}

std::u16string PortStore::DeviceFile(const std::u16string& portName) {
  std::u16string name = portName;
  // Works on a copy, so the port keeps its name: "LPT1:" gives "C:\ports\LPT1_.prn". Control
  // characters are replaced as well.
  for (char16_t& unit : name) {
    if (unit < 0x20 || std::u16string_view(u"\\/:*?\"<>|").find(unit) != std::u16string_view::npos) unit = u'_';
  }
  return std::u16string(kDeviceFolder) + u"\\" + name + u".prn";
}

}  // namespace spooler
