// Ports with their monitors and descriptions, of this machine and of print servers.
#include <gtest/gtest.h>

#include "SpoolerKey.h"
#include "SpoolerTestSupport.h"
#include "standin/Spooler.h"

using namespace spooler_test;

namespace {

// Lists the ports at level 2, where an empty server name stands for this machine. The returned
// structures point to texts inside `storage`, so the caller has to keep that buffer unchanged for
// as long as it reads them.
std::vector<PORT_INFO_2W> Ports(const std::u16string& server, std::vector<BYTE>& storage) {
  std::u16string name = server;
  DWORD count = 0;
  storage = QueryWithSize([&](BYTE* buffer, DWORD size, DWORD* needed) {
    return EnumPortsW(name.empty() ? nullptr : name.data(), 2, buffer, size, needed, &count);
  });
  const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(storage.data());
  return std::vector<PORT_INFO_2W>(ports, ports + count);
}

// The result points into the vector passed in, which is why the tests keep each list in a named
// variable. Unlike PortStore::Find, the comparison is case-sensitive.
const PORT_INFO_2W* FindPort(const std::vector<PORT_INFO_2W>& ports, const std::u16string& name) {
  for (const PORT_INFO_2W& port : ports) {
    if (name == port.pPortName) return &port;
  }
  return nullptr;
}

// Checks a sample of the default ports, including the asking and the discarding one, for the
// monitor, description and type that EnsureServer gives them all.
TEST(SpoolerPorts, MachineStartsWithTheLocalPorts) {
  std::vector<BYTE> storage;
  std::vector<PORT_INFO_2W> ports = Ports(u"", storage);
  for (const char16_t* name : {u"LPT1:", u"COM1:", u"FILE:", u"NUL:"}) {
    const PORT_INFO_2W* port = FindPort(ports, name);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(std::u16string(port->pMonitorName), u"Local Port");
    EXPECT_EQ(std::u16string(port->pDescription), u"Local Port");
    EXPECT_EQ(port->fPortType, static_cast<DWORD>(PORT_TYPE_WRITE));
  }
}

TEST(SpoolerPorts, AddedTcpPortIsListedWithItsMonitorAndItsMonitorKeys) {
  const std::u16string name = u"IP_10.1.2.3";
  standin::SpoolerPort port{name,
                            u"TCPMON.DLL",
                            u"Standard TCP/IP Port",
                            PORT_TYPE_WRITE | PORT_TYPE_READ,
                            {{u"IPAddress", u"10.1.2.3"}, {u"HostName", u""}}};
  ASSERT_TRUE(standin::AddSpoolerPort(port));

  std::vector<BYTE> storage;
  const std::vector<PORT_INFO_2W> ports = Ports(u"", storage);
  const PORT_INFO_2W* listed = FindPort(ports, name);
  ASSERT_NE(listed, nullptr);
  EXPECT_EQ(std::u16string(listed->pMonitorName), u"TCPMON.DLL");
  EXPECT_EQ(std::u16string(listed->pDescription), u"Standard TCP/IP Port");
  EXPECT_EQ(listed->fPortType, static_cast<DWORD>(PORT_TYPE_WRITE | PORT_TYPE_READ));

  // The monitor's settings live apart from the port's own value, under the monitor's name and then
  // the port's; an empty text such as HostName is recorded too.
  std::optional<spooler::SpoolerKey> key =
      spooler::SpoolerKey::Open(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\TCPMON.DLL\\Ports\\" + name);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ReadString(u"IPAddress"), u"10.1.2.3");
  EXPECT_EQ(key->ReadString(u"HostName"), u"");

  ASSERT_TRUE(standin::DeleteSpoolerPort(name));
  // This refills `storage`, so the texts behind `ports` and `listed` must not be read from here
  // on.
  const std::vector<PORT_INFO_2W> after = Ports(u"", storage);
  EXPECT_EQ(FindPort(after, name), nullptr);
  EXPECT_FALSE(
      spooler::SpoolerKey::Open(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\TCPMON.DLL\\Ports\\" + name));
}

TEST(SpoolerPorts, PrintServerHasItsOwnPorts) {
  // A fresh name is needed because the first query must meet a server that nobody has added yet.
  const std::u16string server = u"\\\\" + UniqueName(u"srv");
  DWORD needed = 0;
  DWORD count = 0;
  std::u16string unknown = server;
  EXPECT_FALSE(EnumPortsW(unknown.data(), 2, nullptr, 0, &needed, &count));
  // An unknown server must not look like a size query, or a caller would come back with a larger
  // buffer instead of giving up.
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  ASSERT_TRUE(standin::AddSpoolerPort({u"WSD-PORT", u"WSD Port", u"WSD Port", PORT_TYPE_WRITE, {}}, server));
  std::vector<BYTE> storage;
  std::vector<PORT_INFO_2W> ports = Ports(server, storage);
  // The added port and the defaults appear together, since adding the first port is what made the
  // server known.
  EXPECT_NE(FindPort(ports, u"WSD-PORT"), nullptr);
  EXPECT_NE(FindPort(ports, u"LPT1:"), nullptr);
  // A second buffer keeps the texts of the server's list valid while the local list is read.
  std::vector<BYTE> localStorage;
  const std::vector<PORT_INFO_2W> local = Ports(u"", localStorage);
  EXPECT_EQ(FindPort(local, u"WSD-PORT"), nullptr);
}

TEST(SpoolerPorts, LevelOneNamesThePorts) {
  DWORD count = 0;
  std::vector<BYTE> storage = QueryWithSize(
      [&](BYTE* buffer, DWORD size, DWORD* needed) { return EnumPortsW(nullptr, 1, buffer, size, needed, &count); });
  ASSERT_GT(count, 0u);
  // "LPT1:" is the first default that EnsureServer writes, so this also relies on the listing
  // keeping that order.
  EXPECT_EQ(std::u16string(reinterpret_cast<const PORT_INFO_1W*>(storage.data())[0].pName), u"LPT1:");
}

}  // namespace
