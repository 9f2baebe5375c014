/*
 * Checks PortChoice::From through its public answers: two tables cover the texts it accepts and
 * those it refuses, and a last test covers a TCP/IP port already made in the spooler. The refusals
 * are compared word for word, so a changed message text fails here too.
 */
#include "tools/ocelctl/PortChoice.h"

#include <gtest/gtest.h>

#include "FreshSystemRootTest.h"
#include "products/driver/PrinterSetup.h"

namespace {

using Kind = PortChoice::Kind;

// From searches the spooler of the current system root, so the tests run on the fixture's root
// rather than on whatever ports an earlier test made.
class PortChoiceTest : public standin::testing::FreshSystemRootTest {};

// Fits the one accepted form: groups of 8, 4, 4, 4 and 12 hex digits, a dot, then four more.
constexpr char kWsdPort[] = "WSD-0a1b2c3d-1111-2222-3333-444455556666.0065";

TEST_F(PortChoiceTest, PortsAndAddressesThatFit) {
  struct Case {
    std::optional<std::string> port;
    std::optional<std::string> address;
    Kind kind;
    // Differs from the port given where the spooler spells it otherwise ("file:" gives "FILE:") or
    // where the "IP_" prefix is cut from a port not yet made.
    std::string portText;
    // Stays empty for a TCP/IP port even when an address was given, since that address only has to
    // match.
    std::string wsdAddress;
  } cases[] = {
      {std::nullopt, std::nullopt, Kind::Local, "FILE:", ""},
      {"FILE:", std::nullopt, Kind::Local, "FILE:", ""},
      {"file:", std::nullopt, Kind::Local, "FILE:", ""},  // the existing port, not a second one
      {"LPT1:", std::nullopt, Kind::Local, "LPT1:", ""},
      {"NUL:", std::nullopt, Kind::Local, "NUL:", ""},
      {"C:\\out\\plot.prn", std::nullopt, Kind::File, "C:\\out\\plot.prn", ""},
      {"\\\\server\\share\\plot.prn", std::nullopt, Kind::File, "\\\\server\\share\\plot.prn", ""},
      {"USB001", std::nullopt, Kind::Usb, "USB001", ""},
      {"10.1.2.3", std::nullopt, Kind::Tcp, "10.1.2.3", ""},
      {"10.1.2.3", "10.1.2.3", Kind::Tcp, "10.1.2.3", ""},
      {"IP_10.1.2.3", "10.1.2.3", Kind::Tcp, "10.1.2.3", ""},
      {"plotter-3.example.com", std::nullopt, Kind::Tcp, "plotter-3.example.com", ""},
      {"fe80::5", std::nullopt, Kind::Tcp, "fe80::5", ""},
      {kWsdPort, "fe80::5", Kind::Wsd, kWsdPort, "fe80::5"},
      {kWsdPort, "plotter.local", Kind::Wsd, kWsdPort, "plotter.local"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto choice = PortChoice::From(c.port, c.address, problem);
    // Must stop the test on failure, as the lines below read the choice.
    ASSERT_TRUE(choice.has_value()) << c.port.value_or("(none)") << ": " << problem;
    EXPECT_EQ(choice->PortKind(), c.kind) << *c.port;
    EXPECT_EQ(choice->PortText(), c.portText);
    EXPECT_EQ(choice->WsdAddress(), c.wsdAddress);
  }
}

TEST_F(PortChoiceTest, TextsThatNameNoPortAndAddressesWithoutAPortForThem) {
  struct Case {
    std::optional<std::string> port;
    std::optional<std::string> address;
    std::string problem;
  } cases[] = {
      {"", std::nullopt, "bad value \"\" for --port: a port needs a name"},
      {"my printer", std::nullopt,
       "bad value \"my printer\" for --port: not a port name, a file path, a host name or a network address"},
      {"10.1.2.300", std::nullopt,
       "bad value \"10.1.2.300\" for --port: not a port name, a file path, a host name or a network address"},
      {"IP_", std::nullopt,
       "bad value \"IP_\" for --port: not a port name, a file path, a host name or a network address"},
      {"-plotter.", std::nullopt,
       "bad value \"-plotter.\" for --port: not a port name, a file path, a host name or a network address"},
      {"out/plot.prn", std::nullopt,
       "bad value \"out/plot.prn\" for --port: a file port is a full path such as C:\\out\\plot.prn"},
      {"my port:", std::nullopt, "bad value \"my port:\" for --port: a local port is a name such as LPT1: or COM3:"},
      {"WSD-1234", "fe80::5",
       "bad value \"WSD-1234\" for --port: a WSD port is named WSD-<device GUID>.<4 hex digits>"},
      {kWsdPort, std::nullopt, "a WSD port needs the device's --address"},
      {kWsdPort, "not an address", "bad value \"not an address\" for --address: not a host name or network address"},
      {std::nullopt, "10.1.2.3", "--address is only for a WSD or TCP/IP port; the port FILE: takes none"},
      {"USB001", "10.1.2.3", "--address is only for a WSD or TCP/IP port; the port USB001 takes none"},
      {"C:\\out\\plot.prn", "10.1.2.3",
       "--address is only for a WSD or TCP/IP port; the port C:\\out\\plot.prn takes none"},
      {"10.1.2.3", "10.1.2.4", "--address 10.1.2.4 does not match the address of the TCP/IP port (10.1.2.3)"},
  };
  for (const auto& c : cases) {
    std::string problem;
    // The expected message doubles as the row's label when a bad text is accepted.
    EXPECT_FALSE(PortChoice::From(c.port, c.address, problem).has_value()) << c.problem;
    EXPECT_EQ(problem, c.problem);
  }
}

TEST_F(PortChoiceTest, AnExistingTcpPortIsKnownByItsMonitorAndAddress) {
  std::u16string made;
  // Makes the port first, so that the calls below find it in the spooler instead of judging the
  // text by its form.
  ASSERT_EQ(PrinterSetup::EnsurePort(u"plotter.example.com", u"", made), static_cast<DWORD>(ERROR_SUCCESS));
  std::string problem;
  const auto choice = PortChoice::From("IP_plotter.example.com", "plotter.example.com", problem);
  ASSERT_TRUE(choice.has_value()) << problem;
  EXPECT_EQ(choice->PortKind(), Kind::Tcp);
  // An existing port keeps its full name; had it not been made, the same text would have given
  // "plotter.example.com".
  EXPECT_EQ(choice->PortText(), "IP_plotter.example.com");
  // The address compared is the one read back from the port, not one cut from its name, and the
  // message shows it.
  EXPECT_FALSE(PortChoice::From("IP_plotter.example.com", "10.9.9.9", problem).has_value());
  EXPECT_EQ(problem, "--address 10.9.9.9 does not match the address of the TCP/IP port (plotter.example.com)");
}

}  // namespace
