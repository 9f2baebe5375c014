#include "common/ports/CWSPort.h"

#include <functiondiscovery.h>
#include <gtest/gtest.h>

#include "standin/FunctionDiscovery.h"

namespace {

constexpr WCHAR kPort[] = u"WSD-0a1b2c3d-1111-2222-3333-444455556666.0065";

std::u16string WsPortAddress(LPCWSTR portName) {
  CWSPort port(portName);
  WCHAR address[256] = {};
  return port.GetIPAddress(256, address) ? address : u"<none>";
}

TEST(WsdPortTest, TheAddressIsWhatFunctionDiscoveryReportsForThePortsDevice) {
  ASSERT_TRUE(standin::SetFunctionDiscoveryDevice(kPort, {u"10.7.7.7"}));
  EXPECT_EQ(WsPortAddress(kPort), u"10.7.7.7");
  // Of several addresses the last one counts.
  ASSERT_TRUE(standin::SetFunctionDiscoveryDevice(kPort, {u"fe80::7", u"10.8.8.8"}));
  EXPECT_EQ(WsPortAddress(kPort), u"10.8.8.8");
  ASSERT_TRUE(standin::SetFunctionDiscoveryDevice(kPort, {}));
  EXPECT_EQ(WsPortAddress(kPort), u"<none>");
  ASSERT_TRUE(standin::SetFunctionDiscoveryDevice(kPort, {u""}));
  EXPECT_EQ(WsPortAddress(kPort), u"<none>");
  EXPECT_EQ(WsPortAddress(u"WSD-unknown"), u"<none>");
  CWSPort port(kPort);
  WCHAR address[4] = {};
  EXPECT_FALSE(port.GetIPAddress(0, address));
  EXPECT_FALSE(port.GetIPAddress(4, nullptr));
}

TEST(WsdPortTest, TheQueryLeavesTheThreadsComAsItWas) {
  ASSERT_TRUE(standin::SetFunctionDiscoveryDevice(kPort, {u"10.7.7.7"}));
  // A thread of the other threading model (a UI thread) keeps its COM and gets the address.
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  EXPECT_EQ(WsPortAddress(kPort), u"10.7.7.7");
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
  CoUninitialize();
  CoUninitialize();
  // A thread without COM gets it for the query only.
  EXPECT_EQ(WsPortAddress(kPort), u"10.7.7.7");
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_FunctionDiscovery, nullptr, CLSCTX_ALL, IID_IFunctionDiscovery, &object),
            CO_E_NOTINITIALIZED);
}

}  // namespace
