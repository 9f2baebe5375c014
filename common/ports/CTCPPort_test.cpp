/*
 * Checks how a TCP/IP port finds, limits and keeps its address. Ports are registered under a
 * monitor with chosen values, and CTCPPort is then asked for the address by port name. The cases
 * cover the order in which the values are tried, the size of the caller's buffer, the longest
 * address the cache accepts, and a second call after the port was deleted.
 */
#include "common/ports/CTCPPort.h"

#include <gtest/gtest.h>
#include <winreg.h>

#include "ZLogTestSupport.h"
#include "standin/Spooler.h"

namespace {

std::u16string TcpPortAddress(LPCWSTR portName, DWORD length = 256) {
  CTCPPort port(portName);
  WCHAR address[256] = {};
  return port.GetIPAddress(length, address) ? address : u"<none>";
}

// Returns void because ASSERT_TRUE leaves the function with a plain return; a failure ends this
// helper, not the calling test.
void AddPort(LPCWSTR name, LPCWSTR monitor, std::vector<std::pair<std::u16string, std::u16string>> values) {
  standin::SpoolerPort port;
  port.name = name;
  port.monitorName = monitor;
  port.description = u"Standard TCP/IP Port";
  port.monitorValues = std::move(values);
  ASSERT_TRUE(standin::AddSpoolerPort(port));
}

// The first of IPv6 address, address, host name and device id that is set is the address.
TEST(TcpPortTest, TheAddressIsTheFirstSetValueOfThePortsMonitor) {
  AddPort(u"IP_10.1.2.3", u"TCPMON.DLL", {{u"IPV6AddressEx", u""}, {u"IPAddress", u"10.1.2.3"}});
  AddPort(u"IP_v6", u"TCPMON.DLL", {{u"IPV6AddressEx", u"fe80::1"}, {u"IPAddress", u"10.1.2.4"}});
  AddPort(u"IP_host", u"TCPMON.DLL", {{u"IPAddress", u""}, {u"HostName", u"plotter.example.com"}});
  AddPort(u"IP_device", u"QXTCPMON.DLL",
          {{u"IPAddress", u""}, {u"HostName", u""}, {u"QXNetworkPrinterID", u"QX-LX44-0042"}});
  // All three values are readable but empty, so the search is abandoned without an address.
  AddPort(u"IP_nothing", u"TCPMON.DLL", {{u"IPAddress", u""}, {u"HostName", u""}, {u"QXNetworkPrinterID", u""}});
  EXPECT_EQ(TcpPortAddress(u"IP_10.1.2.3"), u"10.1.2.3");
  EXPECT_EQ(TcpPortAddress(u"IP_v6"), u"fe80::1");
  EXPECT_EQ(TcpPortAddress(u"IP_host"), u"plotter.example.com");
  EXPECT_EQ(TcpPortAddress(u"IP_device"), u"QX-LX44-0042");
  EXPECT_EQ(TcpPortAddress(u"IP_nothing"), u"<none>");
  // This name was not added, so no monitor's ports match it.
  EXPECT_EQ(TcpPortAddress(u"IP_unlisted"), u"<none>");
  // The caller's buffer must hold the address and its terminator.
  EXPECT_EQ(TcpPortAddress(u"IP_10.1.2.3", 8), u"<none>");
  EXPECT_EQ(TcpPortAddress(u"IP_10.1.2.3", 9), u"10.1.2.3");
}

// An address that fills the whole cache (stored without a terminator) ends the search with none,
// though a later value of the port would give one.
TEST(TcpPortTest, AnAddressTooLongForTheCacheIsRefusedWhole) {
  AddPort(u"IP_long", u"TCPMON.DLL", {{u"IPAddress", u"10.1.2.9"}});
  AddPort(u"IP_259", u"TCPMON.DLL", {{u"IPAddress", u"10.1.2.9"}});
  // The cache has 260 units with the terminator: 259 characters just fit, 260 do not.
  const struct {
    LPCWSTR port;
    size_t characters;
    bool kept;
  } cases[] = {{u"IP_long", 260, false}, {u"IP_259", 259, true}};
  for (const auto& c : cases) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(
                  HKEY_LOCAL_MACHINE,
                  (u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\TCPMON.DLL\\Ports\\" + std::u16string(c.port))
                      .c_str(),
                  0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    const std::u16string address(c.characters, u'a');
    ASSERT_EQ(RegSetValueExW(key, u"IPV6AddressEx", 0, REG_SZ, reinterpret_cast<const BYTE*>(address.data()),
                             static_cast<DWORD>(address.size() * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    zlogtest::TakeProcessLog();
    CTCPPort port(c.port);
    // One unit larger than the cache, so a refusal cannot come from the caller's buffer.
    WCHAR out[MAX_PATH + 1] = {};
    EXPECT_EQ(port.GetIPAddress(MAX_PATH + 1, out), c.kept ? TRUE : FALSE);
    // A refused call returns before writing, so the buffer keeps its initial zeros and reads as
    // empty.
    EXPECT_EQ(std::u16string(out), c.kept ? address : u"");
    bool logged = false;
    for (const auto& record : zlogtest::TakeProcessLog())
      logged |= record.message == u"Failed to Copy the String from Source wcsIpAddress to Destination m_wcsIP";
    EXPECT_EQ(logged, !c.kept);
  }
}

TEST(TcpPortTest, TheAddressFoundIsKept) {
  AddPort(u"IP_kept", u"TCPMON.DLL", {{u"IPAddress", u"10.5.5.5"}});
  CTCPPort port(u"IP_kept");
  WCHAR address[256] = {};
  ASSERT_TRUE(port.GetIPAddress(256, address));
  ASSERT_TRUE(standin::DeleteSpoolerPort(u"IP_kept"));
  // Cleared so that the text compared below must come from the second call, which has only the
  // cached address to answer with.
  address[0] = 0;
  EXPECT_TRUE(port.GetIPAddress(256, address));
  EXPECT_EQ(std::u16string(address), u"10.5.5.5");
}

}  // namespace
