/*
 * Runs CPrinterService against a spooler, registry, user and device discovery that the tests
 * arrange themselves. A typical test adds a printer, opens a service on its name or handle, and
 * compares the answers with the driver fixture's files and the printer's stored data. Queries that
 * rest on the driver INI or data file need Initialize first. The process log is shared: a test
 * empties it with TakeProcessLog just before the calls whose messages it checks. Settings made on
 * the way, such as registry keys, affect later steps of the same test, so their order matters.
 */
#include "common/printer/CPrinterService.h"

#include <sqlite3.h>
#include <strsafe.h>
#include <winuser.h>

#include "DriverFixtureTestSupport.h"
#include "common/data/Database.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CRegistry.h"
#include "common/diagnostics/VOZException.h"
#include "common/ownership/LocalBlock.h"
#include "standin/CurrentUser.h"
#include "FailEachCall.h"
#include "standin/FunctionDiscovery.h"
#include "standin/Spooler.h"

namespace {

using driverfixture::FixtureDriverTest;

// Exactly 45 characters, the length at which the WSD pattern is tried at all; a shorter or longer
// variant would be classified by its monitor.
constexpr WCHAR kWsdPort[] = u"WSD-0a1b2c3d-1111-2222-3333-444455556666.0065";

// The whole message must match, so a changed number or name inside it counts as not logged.
bool Logged(const std::vector<zlogtest::LogRecordText>& records, const std::u16string& message) {
  for (const auto& record : records) {
    if (record.message == message) return true;
  }
  return false;
}

// Adds to the driver fixture a way to change one product value in the data file, and drops the
// database connection before the fixture is torn down.
class PrinterServiceTest : public FixtureDriverTest {
 protected:
  // Writes the product's printer-utility type into the printer's data file.
  static void SetUtilityType(CPrinterService& service, const std::string& type) {
    WCHAR dataFile[MAX_PATH] = {};
    // The path is known only after Initialize has succeeded on this service. A failed ASSERT
    // leaves just this helper; the calling test goes on.
    ASSERT_EQ(service.DWGetZDFPath(dataFile), ZORU_SUCCESS);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(standin::HostPath(dataFile).c_str(), &db), SQLITE_OK);
    // An UPDATE that matches no row still returns SQLITE_OK, so the row with KeyID 30 has to be in
    // the data file already.
    const std::string sql = "UPDATE PRODUCT_DATA SET KeyValue = '" + type + "' WHERE KeyID = 30";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }

  // The data file's connection of this thread goes with the test's system root.
  void TearDown() override {
    Database::RemoveAndCloseConnection();
    FixtureDriverTest::TearDown();
  }
};

// Follows one printer across Initialize: the spooler's answers are there from the start, while
// component names and the data-file path fail before it and succeed after it.
TEST_F(PrinterServiceTest, APrinterOfAFreshRootKnowsItsDriverFilesAndDataFile) {
  AddPrinter(u"FX1");
  CPrinterService service(u"FX1");
  ASSERT_NE(service.PrinterHandle(), nullptr);
  WCHAR name[MAX_PATH] = {};
  EXPECT_TRUE(service.GetPrinterName(name, MAX_PATH));
  EXPECT_EQ(std::u16string(name), u"FX1");
  EXPECT_TRUE(service.GetDriverName(name));
  EXPECT_EQ(std::u16string(name), driverfixture::DriverName);
  EXPECT_TRUE(service.isPrinterLocal());

  // Before Initialize nothing of the INI is known.
  WCHAR component[CPrinterService::ComponentChars] = {};
  // Emptied here so that the message checked below can only come from the two calls in between.
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(service.GetComponentFileName(component, u"ZORU_UI_DLL", nullptr));
  WCHAR zdf[MAX_PATH] = {};
  EXPECT_EQ(service.DWGetZDFPath(zdf), ZORU_FAILURE);
  EXPECT_TRUE(Logged(zlogtest::TakeProcessLog(), u"Printer Service not initialized"));

  ASSERT_TRUE(service.Initialize());
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_TRUE(service.BIsKnownDriverFamily());
  // Dependent-file paths are kept upper-cased.
  std::u16string helpCabinet = driverfixture::DriverDirectoryFile(driverfixture::HelpCabinet);
  CharUpperW(helpCabinet.data());
  EXPECT_EQ(std::u16string(service.QXIHLFilePath()), helpCabinet);
  const std::pair<LPCWSTR, LPCWSTR> components[] = {
      {u"ZORU_STRING_DLL", u"FXSTRINGS.DLL"}, {u"ZORU_UI_DLL", u"FXVIEW.DLL"},
      {u"PRODUCT_DATA_FILE", u"FXRES.DLL"},   {u"Component_F_C", u"FXRENDER.DLL"},
      {u"ZORU_ZDF_CAB_FILE", u"QXI40FX.CAB"}, {u"PRINTER_SERVICES_LINKS_ZDF", u"FIXLINK.ZDF"}};
  for (const auto& [tag, file] : components) {
    EXPECT_TRUE(service.GetComponentFileName(component, tag, nullptr)) << std::string(tag, tag + wcslen(tag));
    EXPECT_EQ(std::u16string(component), file);
  }
  EXPECT_FALSE(service.GetComponentFileName(component, u"NO_SUCH_KEY", nullptr));
  WCHAR cabinet[256] = {};
  zlogtest::TakeProcessLog();
  // A null output buffer is refused with a last error of its own, which is read before another
  // call can change it.
  EXPECT_FALSE(service.getFilePathFromTag(u"ZORU_ZDF_CAB_FILE", nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_TRUE(Logged(zlogtest::TakeProcessLog(), u"filepath is invalid"));
  EXPECT_TRUE(service.getFilePathFromTag(u"ZORU_ZDF_CAB_FILE", cabinet));
  EXPECT_EQ(std::u16string(cabinet), driverfixture::DriverDirectoryFile(driverfixture::DataCabinet));
  ASSERT_EQ(service.DWGetZDFPath(zdf), ZORU_SUCCESS);
  EXPECT_TRUE(zlogtest::FileExists(zdf));
}

// Covers both ways a service gets its handle: reopened with full access, when it owns and closes
// its own, or borrowed from the caller, when it must leave it open.
TEST_F(PrinterServiceTest, ABorrowedHandleIsNeverClosed) {
  AddPrinter(u"P1");
  HANDLE given = Open(u"P1");
  {
    // A printer that can be reopened with full access gets a handle of the service's own.
    CPrinterService service(given);
    EXPECT_NE(service.PrinterHandle(), given);
    EXPECT_NE(service.PrinterHandle(), nullptr);
  }
  // Succeeds only if the service's destructor closed its own handle and not this one.
  EXPECT_TRUE(ClosePrinter(given));
  // With the user restricted, reopening with full access fails, and the service has to fall back
  // on the handle it was given.
  standin::SetRestrictedUser(standin::CurrentUserName(), true);
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  HANDLE handle = nullptr;
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P1"), &handle, &use));
  {
    CPrinterService service(handle);
    EXPECT_EQ(service.PrinterHandle(), handle);
    // A user who may not write printer data cannot be given a user GUID.
    zlogtest::TakeProcessLog();
    EXPECT_EQ(service.CreateGUID(), ZORU_FAILURE);
    EXPECT_TRUE(Logged(zlogtest::TakeProcessLog(), u"SetPrinterDataEx Failure"));
    EXPECT_TRUE(service.IsPrinterDataAccessDenied());
  }
  // Still the caller's to use and close.
  DWORD needed = 0;
  // The size query works only on a live handle. needed starts at 0, so a value above 0 shows that
  // the destructor left the handle open.
  GetPrinterW(handle, 1, nullptr, 0, &needed);
  EXPECT_GT(needed, 0u);
  EXPECT_TRUE(ClosePrinter(handle));
  // Lifts the restriction again, since it belongs to the user and not to this printer.
  standin::SetRestrictedUser(standin::CurrentUserName(), false);
}

// The driver is registered by hand because the fixture's own driver brings an INI file. Initialize
// must then fail and leave the service in the state of one that was never initialized.
TEST_F(PrinterServiceTest, APrinterWithoutDriverIniFailsAtTheCabinetStep) {
  // A driver whose dependent files hold no INI file.
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = const_cast<LPWSTR>(u"Plain");
  const std::u16string driverPath = driverfixture::FolderFile(driverfixture::CoreDriver);
  info.pDriverPath = const_cast<LPWSTR>(driverPath.c_str());
  info.pDataFile = const_cast<LPWSTR>(driverfixture::DataFile);
  info.pConfigFile = const_cast<LPWSTR>(driverfixture::ConfigFile);
  // pDependentFiles is a list ended by an empty string: the written \0 ends the one name and the
  // literal's own terminator ends the list.
  WCHAR dependents[] = u"FXSTRINGS.DLL\0";
  info.pDependentFiles = dependents;
  ASSERT_TRUE(AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&info), 0));
  PRINTER_INFO_2W printer{};
  printer.pPrinterName = const_cast<LPWSTR>(u"Plain1");
  printer.pPortName = const_cast<LPWSTR>(u"FILE:");
  printer.pDriverName = const_cast<LPWSTR>(u"Plain");
  printer.pPrintProcessor = const_cast<LPWSTR>(u"winprint");
  // AddPrinterW returns an open handle. Closing it keeps the printer, which is then opened by name
  // below.
  ClosePrinter(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer)));

  CPrinterService service(u"Plain1");
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(service.Initialize());
  const auto log = zlogtest::TakeProcessLog();
  // Both messages are expected, the missing cabinet and the missing data-file path that follows
  // from it.
  EXPECT_TRUE(Logged(log, u"Unable to find a valid ZDF CAB file in ini file"));
  EXPECT_TRUE(Logged(log, u"Unable to get ZDF path"));
  EXPECT_FALSE(service.BIsKnownDriverFamily());
  WCHAR component[CPrinterService::ComponentChars] = {};
  EXPECT_FALSE(service.GetComponentFileName(component, u"ZORU_UI_DLL", nullptr));
}

// Memory running out in the lookup of the driver, the spooler's own part included, is out of memory:
// never a printer without driver information while the spooler says memory ran out. Nothing is left
// allocated.
TEST_F(PrinterServiceTest, DriverInformationThatRunsOutOfMemoryThrows) {
  AddPrinter(u"LX44");
  CPrinterService service(u"LX44");
  ASSERT_NE(service.PrinterHandle(), nullptr);
  // NotFoundForWantOfMemory is the outcome the test exists to rule out: a plain "no" to the caller
  // while the last error says that memory ran out.
  enum class Outcome { Found, NotFound, NotFoundForWantOfMemory, OutOfMemory, OtherException };
  int outOfMemory = 0;
  // Runs the lookup again and again with a different allocation failing each time. The run with
  // nth 0 is the one that must find the driver.
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    DRIVER_INFO_3W* driver = nullptr;
    Outcome outcome = Outcome::OtherException;
    try {
      // Lives only inside the try block, so the checks after it run without the armed failure.
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      outcome = service.getDriverInfo3Struct(&driver) ? Outcome::Found : Outcome::NotFound;
      // Read directly after the call, before anything else can replace the last error.
      const DWORD error = GetLastError();
      if (outcome == Outcome::NotFound && (error == ERROR_NOT_ENOUGH_MEMORY || error == ERROR_OUTOFMEMORY)) {
        outcome = Outcome::NotFoundForWantOfMemory;
      }
    } catch (const std::bad_alloc&) {
      outcome = Outcome::OutOfMemory;
    } catch (const VOZException& exception) {
      // Another code leaves the outcome at OtherException, which fails the test below.
      if (exception.Code() == E_OUTOFMEMORY) outcome = Outcome::OutOfMemory;
    }
    // Takes ownership whatever the outcome, so a block handed out by a successful run is freed;
    // driver stays null if the call never set it.
    const LocalBlock owned(driver);
    if (nth == 0) {
      EXPECT_EQ(outcome, Outcome::Found);
      return;
    }
    EXPECT_NE(outcome, Outcome::NotFoundForWantOfMemory);
    EXPECT_NE(outcome, Outcome::OtherException);
    // Counted because a lookup that still finds the driver despite a failed allocation is allowed
    // too; the total is checked after all runs.
    if (outcome == Outcome::OutOfMemory) ++outOfMemory;
  });
  // The spooler's own allocations, not only the block's.
  EXPECT_GT(outOfMemory, 1);
}

// Without a printer every query answers no, logging why where the query names its reason.
TEST_F(PrinterServiceTest, WithoutAPrinterEveryQueryAnswersNo) {
  // The typed null selects the constructor that takes a handle; a bare nullptr would fit the one
  // that takes a printer name just as well.
  const HANDLE none = nullptr;
  CPrinterService service(none);
  EXPECT_EQ(service.PrinterHandle(), nullptr);
  // Starts as "x" so that the empty text checked below proves that GetPrinterName cleared it.
  WCHAR text[MAX_PATH] = u"x";
  zlogtest::TakeProcessLog();
  // The calls from here to Initialize produce the message list compared at the end, so adding,
  // dropping or moving one changes that list.
  EXPECT_FALSE(service.GetPrinterName(text, MAX_PATH));
  EXPECT_EQ(text[0], 0);
  EXPECT_FALSE(service.GetDriverName(text));
  EXPECT_FALSE(service.isPrinterLocal());
  EXPECT_FALSE(service.BSetPrinterIPForEWS());
  EXPECT_EQ(service.IdentifyPort(), port_invalid);
  EXPECT_FALSE(service.bIsNetworkPort());
  EXPECT_EQ(service.CreateGUID(), ZORU_FAILURE);
  EXPECT_FALSE(service.getFilePathFromTag(u"ZORU_ZDF_CAB_FILE", text));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_FALSE(service.Initialize());
  std::vector<std::u16string> messages;
  std::u16string remoteModelIdLogger;
  for (const auto& record : zlogtest::TakeProcessLog()) {
    // Cut to 32 characters to keep the list short, which is why one expected entry ends in a space
    // and another in "CAB f". The comparison on the next line uses the full text.
    messages.push_back(record.message.substr(0, 32));
    if (record.message == u"Unable to get printer name") remoteModelIdLogger = record.classAndMethod;
  }
  // The remote model id is read by a method of its own, which logs under its own name.
  EXPECT_EQ(remoteModelIdLogger, u"CPrinterService::ReadRemoteModelId");
  // Not local without a handle: Initialize takes the road of a remote printer (an empty name opens
  // the print server, which has no model id) and fails at the cabinet.
  const std::vector<std::u16string> expected{u"Could not get PortName",
                                             u"m_hPrinter is NULL",
                                             u"m_hPrinter is NULL",
                                             u"m_hPrinter is invalid",
                                             u"m_hPrinter is NULL",
                                             u"Unable to get printer name",
                                             u"Unable to find a valid ZDF file ",
                                             u"m_hPrinter is invalid",
                                             u"Unable to find a valid ZDF CAB f",
                                             u"Unable to get ZDF path"};
  // Compares number and order as well, so an additional message fails the test just as a missing
  // one does.
  EXPECT_EQ(messages, expected);
}

// Where the printer lives and how it prints, from its attributes.
TEST_F(PrinterServiceTest, LocalityAndDirectPrintingComeFromTheAttributes) {
  // The third argument puts the printer on a server, and the service then opens it under its full
  // name "\\srv\Remote".
  AddPrinter(u"Remote", u"FILE:", u"\\\\srv");
  CPrinterService remote(u"\\\\srv\\Remote");
  EXPECT_FALSE(remote.isPrinterLocal());
  // A network printer of a cluster node is the machine's own.
  HKEY cluster = nullptr;
  // The bare key is enough; no value is written to it.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Cluster", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &cluster, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(cluster);
  // The same object is asked again, so the answer must not be remembered from the first call.
  EXPECT_TRUE(remote.isPrinterLocal());

  PRINTER_INFO_2W printer{};
  printer.pPrinterName = const_cast<LPWSTR>(u"Direct");
  printer.pPortName = const_cast<LPWSTR>(u"FILE:");
  printer.pDriverName = const_cast<LPWSTR>(driverfixture::DriverName);
  printer.pPrintProcessor = const_cast<LPWSTR>(u"winprint");
  printer.Attributes = PRINTER_ATTRIBUTE_DIRECT;
  ClosePrinter(AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer)));
  AddPrinter(u"Queued");
  const std::pair<LPCWSTR, int> cases[] = {{u"Direct", 1}, {u"Queued", 0}};
  for (const auto& [name, expected] : cases) {
    CPrinterService service(name);
    // Starts at -1, so a result of 0 has to be written by the method and cannot be left over.
    int directly = -1;
    EXPECT_EQ(service.IsPrintDirectlyToPrinter(&directly), expected);
    EXPECT_EQ(directly, expected);
  }
}

// One printer port and the kind expected for it. With a monitor given, the test first registers
// the port with the spooler.
struct PortCase {
  LPCWSTR portName;
  LPCWSTR monitor;  // null: a port the spooler has from the start
  LPCWSTR description;
  PortType expected;
};

// One printer per port form; the kind comes from the name where it has a pattern, else from the
// monitor that owns the port.
TEST_F(PrinterServiceTest, EachPortFormHasItsKind) {
  const PortCase cases[] = {
      {u"LPT1:", nullptr, nullptr, port_lpt},
      {u"COM3:", nullptr, nullptr, port_serial},
      {u"USB001", u"USB Monitor", u"Virtual printer port for USB", port_usbprint},
      {u"E:", u"Local Port", u"Local Port", port_usbstor},
      {u"FILE:", nullptr, nullptr, port_file},
      {u"Ne01:", u"Local Port", u"Local Port", port_virtual},
      {u"TS001", u"Local Port", u"Local Port", port_virtual},
      {kWsdPort, u"WSD Port", u"WSD Port", port_wsd},
      {u"IP_10.1.2.3", u"TCPMON.DLL", u"Standard TCP/IP Port", port_tcp},
      {u"MyPlotter", u"Other Monitor", u"Standard TCP/IP Port", port_tcp},
      {u"XYZ", u"QXLFPORTMON.DLL", u"Large format port", port_eps},
      {u"IP_10.9.9.9", u"Local Port", u"Local Port", port_other},
      {u"lpt1:", u"Local Port", u"Local Port", port_other},
      {u"C:\\out\\plot.prn", u"Local Port", u"Local Port", port_other},
      {u"LPT12:", u"Local Port", u"Local Port", port_other},
  };
  int index = 0;
  for (const PortCase& c : cases) {
    if (c.monitor) {
      standin::SpoolerPort port;
      port.name = c.portName;
      port.monitorName = c.monitor;
      port.description = c.description;
      ASSERT_TRUE(standin::AddSpoolerPort(port));
    }
    // Names run PA, PB, PC and so on in table order. Inserting a row shifts the later ones, and
    // with them the name used after the loop.
    const std::u16string printer = u"P" + std::u16string(1, static_cast<char16_t>(u'A' + index++));
    AddPrinter(printer, c.portName);
    CPrinterService service(printer.c_str());
    EXPECT_EQ(service.IdentifyPort(), c.expected) << std::string(c.portName, c.portName + wcslen(c.portName));
  }
  // A port the spooler no longer lists is some other port.
  ASSERT_TRUE(standin::DeleteSpoolerPort(u"XYZ"));
  // "PK" is the printer of row 10, counted from 0, whose port "XYZ" has just been deleted. As the
  // name fits no pattern, the lookup among the spooler's ports comes up empty.
  CPrinterService gone(u"PK");
  zlogtest::TakeProcessLog();
  EXPECT_EQ(gone.IdentifyPort(), port_other);
  // The 12 is the numeric value of port_other, so renumbering PortType breaks this text; 13 below
  // has no name of its own.
  EXPECT_TRUE(Logged(zlogtest::TakeProcessLog(), u"Port XYZ on localhost identified as port_other(12)"));
  EXPECT_EQ(std::u16string(PortTypeToString(port_invalid)), u"port_invalid");
  EXPECT_EQ(std::u16string(PortTypeToString(13)), u"port_<unknown>");
}

// The address behind the printer's port, what is stored for its web pages, and its device URL.
struct AddressCase {
  standin::SpoolerPort port;  // no monitor: a port the spooler has from the start
  LPCWSTR wsdAddress;         // of the WSD port's device; empty: none
  LPCWSTR storedAddress;      // "QXEWSIPAddress"
  LPCWSTR url;                // of the link "/index.htm"; empty: none
};

// A standard TCP/IP port as its monitor keeps it.
standin::SpoolerPort TcpPort(const std::u16string& name,
                             std::vector<std::pair<std::u16string, std::u16string>> monitorValues) {
  return {name, u"TCPMON.DLL", u"Standard TCP/IP Port", 1, std::move(monitorValues)};
}

TEST_F(PrinterServiceTest, NetworkAndUsbPortsGiveAddressesAndWebLinks) {
  // Each row gives one route to an address: IPv4, IPv6, host name, or the device behind a WSD
  // port. USB gets a URL without any address, and the last two get neither. Stored addresses end
  // in ",0", which the URLs must not show.
  const AddressCase cases[] = {
      {TcpPort(u"IP_10.1.2.3", {{u"IPAddress", u"10.1.2.3"}, {u"HostName", u""}}), u"", u"10.1.2.3,0",
       u"http://10.1.2.3/index.htm"},
      {TcpPort(u"IP_fe80::1", {{u"IPV6AddressEx", u"fe80::1"}, {u"IPAddress", u""}, {u"HostName", u""}}), u"",
       u"fe80::1,0", u"http://[fe80::1]/index.htm"},
      {TcpPort(u"IP_plotter.example.com", {{u"IPAddress", u""}, {u"HostName", u"plotter.example.com"}}), u"",
       u"plotter.example.com,0", u"http://plotter.example.com/index.htm"},
      {{kWsdPort, u"WSD Port", u"WSD Port"}, u"10.7.7.7", u"10.7.7.7,0", u"http://10.7.7.7/index.htm"},
      {{u"USB001", u"USB Monitor", u"Virtual printer port for USB"}, u"", u"", u"qxpudcs://BIDI~USB001~80/index.htm"},
      {{u"FILE:"}, u"", u"", u""},
      {{u"LPT1:"}, u"", u"", u""},
  };
  int index = 0;
  for (const AddressCase& c : cases) {
    const std::string port(c.port.name.begin(), c.port.name.end());
    if (!c.port.monitorName.empty()) {
      ASSERT_TRUE(standin::AddSpoolerPort(c.port)) << port;
    }
    // The device is registered under the port's name, which is how the WSD row gets from its port
    // to 10.7.7.7.
    if (c.wsdAddress[0] != 0) {
      ASSERT_TRUE(standin::SetFunctionDiscoveryDevice(c.port.name, {c.wsdAddress}));
    }
    const std::u16string printer = u"N" + std::u16string(1, static_cast<char16_t>(u'A' + index++));
    AddPrinter(printer, c.port.name);
    CPrinterService service(printer.c_str());
    // Has to come before the URL check, because network URLs are built from the value it stores.
    // It answers TRUE for the local ports too, whose stored value is empty.
    EXPECT_TRUE(service.BSetPrinterIPForEWS());
    EXPECT_EQ(PrinterText(service.PrinterHandle(), u"QXEWSIPAddress"), std::u16string(c.storedAddress));
    // Zeroed for each row, so a refused link compares equal to the empty URL of the table.
    WCHAR url[MAX_PATH] = {};
    EXPECT_EQ(service.GetCompleteURLFromWebLink(u"/index.htm", url), c.url[0] != 0);
    EXPECT_EQ(std::u16string(url), std::u16string(c.url)) << port;
  }
  // "NA" is the printer of the first row, so the port named below is its own and of the TCP kind.
  CPrinterService service(u"NA");
  WCHAR address[256] = {};
  EXPECT_TRUE(service.GetIPAddressForPort(u"IP_10.1.2.3", address));
  EXPECT_EQ(std::u16string(address), u"10.1.2.3");
  // Local ports are answered from their names alone: the printer's port is not even identified.
  zlogtest::TakeProcessLog();
  // The prefix alone decides; "USB002" need not exist. address still holds the earlier result, but
  // only the return value matters here.
  EXPECT_FALSE(service.GetIPAddressForPort(u"USB002", address));
  EXPECT_FALSE(service.GetIPAddressForPort(u"COM1:", address));
  // IdentifyPort logs on every path through it, so an empty log proves that it was not called.
  EXPECT_TRUE(zlogtest::TakeProcessLog().empty());
}

// The address must be followed by a comma and a flag of 0 or 1. An address alone, a flag of 2 and
// an empty value are all refused.
TEST_F(PrinterServiceTest, OnlyAnAddressWithItsFlagMarksANetworkPort) {
  AddPrinter(u"P1");
  CPrinterService service(u"P1");
  auto setAddress = [&](LPCWSTR text) {
    SetPrinterDataW(service.PrinterHandle(), const_cast<LPWSTR>(u"QXEWSIPAddress"), REG_SZ,
                    reinterpret_cast<BYTE*>(const_cast<LPWSTR>(text)), static_cast<DWORD>((wcslen(text) + 1) * 2));
  };
  const std::pair<LPCWSTR, BOOL> cases[] = {
      {u"10.1.2.3,0", TRUE}, {u"10.1.2.3,1", TRUE}, {u"10.1.2.3", FALSE}, {u"10.1.2.3,2", FALSE}, {u"", FALSE}};
  for (const auto& [text, expected] : cases) {
    // Rewritten under the same service object, so bIsNetworkPort must read the value anew at each
    // call.
    setAddress(text);
    EXPECT_EQ(service.bIsNetworkPort(), expected);
  }
}

// Goes through three states in order: no utility key, the general utility installed, and a product
// that names no utility although both keys exist.
TEST_F(PrinterServiceTest, PrinterUtilityIsFoundByTheProductsUtilityType) {
  AddPrinter(u"P1");
  CPrinterService service(u"P1");
  ASSERT_TRUE(service.Initialize());
  // Starts at -1 so that the 0 below shows the method writes its result even when it answers no.
  int installed = -1;
  EXPECT_FALSE(service.IsPrinterUtilityInstalled(&installed));
  EXPECT_EQ(installed, 0);
  // The product's utility type is 1: the general printer utility, path in "RunPU".
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wow6432Node\\Corvane\\QX Printer Utility", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const WCHAR path[] = u"C:\\Program Files\\QX\\PrinterUtility.exe";
  // sizeof counts the terminator as well, so the stored string is complete.
  RegSetValueExW(key, u"RunPU", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof(path));
  RegCloseKey(key);
  EXPECT_TRUE(service.IsPrinterUtilityInstalled(&installed));
  WCHAR found[MAX_PATH] = {};
  EXPECT_TRUE(service.GetPrinterUtilityPath(found));
  EXPECT_EQ(std::u16string(found), path);

  // A product whose utility type is neither 0 nor 1 names no utility, whatever is installed.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wow6432Node\\Corvane\\QX Large Format Utility", 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExW(key, u"AppExe", 0, REG_SZ, reinterpret_cast<const BYTE*>(path), sizeof(path));
  RegCloseKey(key);
  // A second printer is used so that its type is changed before its service is first asked about a
  // utility.
  AddPrinter(u"P2");
  CPrinterService other(u"P2");
  ASSERT_TRUE(other.Initialize());
  // Needs the Initialize above for the data file's path. Both registry keys remain in place, so
  // the refusals below can only come from the type.
  SetUtilityType(other, "2");
  EXPECT_FALSE(other.IsPrinterUtilityInstalled(&installed));
  EXPECT_FALSE(other.GetPrinterUtilityPath(found));
}

TEST_F(PrinterServiceTest, RandomFileNamesAreFreshNamesOfTheirKind) {
  AddPrinter(u"P1");
  CPrinterService service(u"P1");
  WCHAR name[MAX_PATH] = {};
  for (int kind : {CPrinterService::RandomDataFile, CPrinterService::RandomHelpFile}) {
    service.getRandomFileName(u"C:\\Windows\\Temp\\", name, kind);
    const std::u16string text(name);
    ASSERT_EQ(text.rfind(u"C:\\Windows\\Temp\\", 0), 0u);
    // The folder is 16 characters long and the extension 4, hence 20 less than the whole: a name
    // of 28 characters leaves 8 for the number.
    const std::u16string number = text.substr(16, text.size() - 20);
    EXPECT_EQ(text.substr(text.size() - 4), kind == 0 ? u".zdf" : u".chm");
    ASSERT_FALSE(number.empty());
    EXPECT_NE(number[0], u'0');
    EXPECT_LE(number.size(), 8u);
    // The method only picks a name; it must not create the file.
    EXPECT_FALSE(zlogtest::FileExists(name));
  }
  wcscpy_s(name, u"unchanged");
  // 2 is neither of the two kinds, and the buffer must then be left as it was.
  service.getRandomFileName(u"C:\\Windows\\Temp\\", name, 2);
  EXPECT_EQ(std::u16string(name), u"unchanged");
}

TEST_F(PrinterServiceTest, StoredFeatureOptionComesFromWholeRecordsOnly) {
  AddPrinter(u"P1");
  CPrinterService service(u"P1");
  // Writes the words one after another as one binary value, four bytes each; PutRegInt moves
  // cursor on by itself. Each call replaces the earlier value.
  auto store = [&](const std::vector<DWORD>& words) {
    std::vector<BYTE> bytes(words.size() * 4);
    BYTE* cursor = bytes.data();
    for (DWORD word : words) CRegistry::PutRegInt(&cursor, word);
    HKEY key = nullptr;
    ASSERT_TRUE(CRegistry::GetGUIDKeyForRestrictedUser(service.PrinterHandle(), u"RegFeatureDataStore", &key, 1));
    RegSetValueExW(key, u"RegFeatureStore", 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
    RegCloseKey(key);
  };
  DWORD option = 77;
  // Eight words make 32 bytes, two records of four words. The second record starts with the
  // feature asked for, and its third word, 2, is the option.
  store({4114, 1, 3, 1, 4175, 1, 2, 1});
  service.GetStoredFeatureOption(4175, &option);
  EXPECT_EQ(option, 2u);
  // 77 occurs nowhere in the stored words, so finding it afterwards means that nothing was
  // written.
  option = 77;
  // The complete record for 4175 is still there, yet 40 is no multiple of 16, so the whole value
  // is ignored.
  store({4114, 1, 3, 1, 4175, 1, 2, 1, 4175, 1});  // 40 bytes: not whole records
  service.GetStoredFeatureOption(4175, &option);
  EXPECT_EQ(option, 77u);
}

}  // namespace

// Only a product of utility type 1 asks the large-format utility whether it takes job identifiers.
TEST_F(PrinterServiceTest, JobIdentifiersGoToTheUtilityOnlyWhenItSaysSo) {
  AddPrinter(u"P1");
  CPrinterService service(u"P1");
  ASSERT_TRUE(service.Initialize());
  EXPECT_FALSE(service.IsUuidAvailable());  // no utility key
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wow6432Node\\Corvane\\QX Large Format Utility", 0, nullptr,
                            0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // 2 shows that a value being present is not enough. Ending with 1 matters: it stays stored, so
  // the last check can fail only because of the product's type.
  for (DWORD value : {2u, 1u}) {
    RegSetValueExW(key, u"UUID_Available", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    EXPECT_EQ(service.IsUuidAvailable(), value == 1) << value;
  }
  RegCloseKey(key);

  // Changes the data file under a service already in use, so the type must be read afresh and not
  // kept from the calls above.
  SetUtilityType(service, "0");
  EXPECT_FALSE(service.IsUuidAvailable());
}
