#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "FreshSystemRootTest.h"
#include "standin/FunctionDiscovery.h"

namespace {

using verbtest::Has;
using verbtest::Outcome;

Outcome RunVerb(const std::vector<std::string>& args) { return verbtest::RunVerb<PrinterVerb>(args); }

class PrinterVerbTest : public standin::testing::FreshSystemRootTest {};

TEST_F(PrinterVerbTest, AddThenShowInAFreshRoot) {
  const Outcome added = RunVerb({"add", "LX44", "--port", "10.1.2.3"});
  ASSERT_EQ(added.code, kExitOk) << added.err;
  EXPECT_TRUE(Has(added.out, "driver LX44 Large Format installed from")) << added.out;
  EXPECT_TRUE(Has(added.out, "printer LX44 added on port IP_10.1.2.3 (port_tcp)")) << added.out;

  const Outcome shown = RunVerb({"show", "LX44"});
  ASSERT_EQ(shown.code, kExitOk) << shown.err;
  for (const char* line :
       {"printer: LX44\n", "driver: LX44 Large Format\n", "port: IP_10.1.2.3 (port_tcp)\n", "address: 10.1.2.3\n",
        "device page: http://10.1.2.3/\n", "local: yes\n", "  dependent     QXI41LX.INI\n",
        "  configuration ocelfilter.dll\n", "  ZORU_ZDF_CAB_FILE=QXI41LX.CAB\n", "  ZORU_UI_DLL=ocelview.dll\n",
        "data file: C:\\Windows\\Temp\\", "product data:\n", "  1=5\n", "  30=1\n"}) {
    EXPECT_TRUE(Has(shown.out, line)) << line << "\n" << shown.out;
  }
  // The second printer finds the driver installed.
  const Outcome second = RunVerb({"add", "Plotter", "--port", "USB001"});
  ASSERT_EQ(second.code, kExitOk) << second.err;
  EXPECT_FALSE(Has(second.out, "installed from"));
  EXPECT_TRUE(Has(second.out, "(port_usbprint)"));

  const Outcome listed = RunVerb({"list"});
  EXPECT_TRUE(Has(listed.out, "LX44\tIP_10.1.2.3\tLX44 Large Format\n")) << listed.out;
  EXPECT_TRUE(Has(listed.out, "Plotter\tUSB001\tLX44 Large Format\n")) << listed.out;
  EXPECT_EQ(RunVerb({"remove", "Plotter"}).code, kExitOk);
  EXPECT_FALSE(Has(RunVerb({"list"}).out, "Plotter"));
}

TEST_F(PrinterVerbTest, InstallingTheDriverAgainUpgradesItsPrinters) {
  const Outcome first = RunVerb({"install-driver"});
  ASSERT_EQ(first.code, kExitOk) << first.err;
  EXPECT_TRUE(Has(first.out, "driver LX44 Large Format installed from")) << first.out;
  ASSERT_EQ(RunVerb({"add", "LX44"}).code, kExitOk);
  ASSERT_EQ(RunVerb({"add", "Plotter", "--port", "USB001"}).code, kExitOk);

  const Outcome again = RunVerb({"install-driver"});
  ASSERT_EQ(again.code, kExitOk) << again.err;
  for (const char* line :
       {"driver LX44 Large Format upgraded from", "printer LX44 upgraded\n", "printer Plotter upgraded\n"})
    EXPECT_TRUE(Has(again.out, line)) << line << "\n" << again.out;
  const Outcome missing = RunVerb({"install-driver", "--from", "/nonexistent"});
  EXPECT_EQ(missing.code, kExitFailure);
  EXPECT_TRUE(Has(missing.err, "cannot install the driver from /nonexistent")) << missing.err;
}

TEST_F(PrinterVerbTest, WsdPortsNeedTheirAddress) {
  const std::string port = "WSD-0a1b2c3d-1111-2222-3333-444455556666.0065";
  const Outcome refused = RunVerb({"add", "W", "--port", port});
  EXPECT_EQ(refused.code, kExitUsage);
  EXPECT_TRUE(Has(refused.err, "ocelctl printer add: a WSD port needs the device's --address\n"));
  ASSERT_EQ(RunVerb({"add", "W", "--port", port, "--address", "fe80::5"}).code, kExitOk);
  EXPECT_TRUE(Has(RunVerb({"show", "W"}).out, "device page: http://[fe80::5]/\n"));
}

TEST_F(PrinterVerbTest, ErrorsGoToStderrWithTheirExitCodes) {
  for (const auto& args :
       std::vector<std::vector<std::string>>{{}, {"add"}, {"show"}, {"add", "X", "--port"}, {"frobnicate", "X"}}) {
    const Outcome bad = RunVerb(args);
    EXPECT_EQ(bad.code, kExitUsage);
    EXPECT_TRUE(bad.out.empty());
    EXPECT_FALSE(bad.err.empty());
  }
  const Outcome missing = RunVerb({"show", "Nobody"});
  EXPECT_EQ(missing.code, kExitFailure);
  EXPECT_EQ(missing.err, "ocelctl printer show: printer \"Nobody\" not found\n");
  EXPECT_EQ(RunVerb({"remove", "Nobody"}).code, kExitFailure);
}

}  // namespace
