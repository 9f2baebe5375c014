#include "ports/CTCPPort.h"

#include <gtest/gtest.h>

#include "standin/Spooler.h"

namespace {

std::u16string AddressOf(LPCWSTR portName, DWORD length = 256) {
  CTCPPort port(portName);
  WCHAR address[256] = {};
  return port.GetIPAddress(length, address) ? address : u"<none>";
}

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
  AddPort(u"IP_nothing", u"TCPMON.DLL", {{u"IPAddress", u""}, {u"HostName", u""}, {u"QXNetworkPrinterID", u""}});
  EXPECT_EQ(AddressOf(u"IP_10.1.2.3"), u"10.1.2.3");
  EXPECT_EQ(AddressOf(u"IP_v6"), u"fe80::1");
  EXPECT_EQ(AddressOf(u"IP_host"), u"plotter.example.com");
  EXPECT_EQ(AddressOf(u"IP_device"), u"QX-LX44-0042");
  EXPECT_EQ(AddressOf(u"IP_nothing"), u"<none>");
  EXPECT_EQ(AddressOf(u"IP_unlisted"), u"<none>");
  // The caller's buffer must hold the address and its terminator.
  EXPECT_EQ(AddressOf(u"IP_10.1.2.3", 8), u"<none>");
  EXPECT_EQ(AddressOf(u"IP_10.1.2.3", 9), u"10.1.2.3");
}

TEST(TcpPortTest, TheAddressFoundIsKept) {
  AddPort(u"IP_kept", u"TCPMON.DLL", {{u"IPAddress", u"10.5.5.5"}});
  CTCPPort port(u"IP_kept");
  WCHAR address[256] = {};
  ASSERT_TRUE(port.GetIPAddress(256, address));
  ASSERT_TRUE(standin::DeleteSpoolerPort(u"IP_kept"));
  address[0] = 0;
  EXPECT_TRUE(port.GetIPAddress(256, address));
  EXPECT_EQ(std::u16string(address), u"10.5.5.5");
}

}  // namespace
