/*
 * Carries out the actions of "ocelctl printer": adding, showing, listing, moving and removing
 * printers and installing their driver. Actions binds each action word to its handler, which
 * changes the system through DriverPackage and PrinterSetup and reads printer details through
 * CPrinterService. Add and SetPort take the same path from PortChoice to EnsurePort, and the port
 * name that comes back, not the typed text, goes into the calls and messages that follow. List and
 * InstallDriver both walk the registry with PrinterNames. Results are written to the stream, while
 * failures and usage errors go through the report, whose return value becomes the exit code.
 */
#include "tools/ocelctl/PrinterVerb.h"

#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "products/driver/DriverPackage.h"
#include "products/driver/PrinterSetup.h"
#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "common/zdf/CZDFManager.h"
#include "common/zdf/ExtractionFailureWatch.h"
#include "tools/ocelctl/DataFileConnectionUse.h"
#include "tools/ocelctl/DataFileTrouble.h"
#include "tools/ocelctl/PackageModelCheck.h"
#include "tools/ocelctl/PortChoice.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"

namespace {

// Each subkey here carries the name of one printer, which is all that PrinterNames reads.
constexpr WCHAR kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";

// Words an EnsurePort failure for both Add and SetPort. It names the port as PortChoice gives it,
// because a failed call has no resulting port name to show.
std::string CannotMakePort(const PortChoice& port, DWORD status) {
  return ToolTexts::Text(ToolText::CannotMakePort, {port.PortText(), CommandReport::SystemError(status)});
}

// The file name after the last backslash.
std::string FileName(LPCWSTR path) {
  const std::string text = WideToUtf8(path);
  const size_t slash = text.find_last_of('\\');
  // Without a backslash the text is already a bare name; with one, C:\dir\x.dll gives x.dll.
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

void ShowDriverFiles(CPrinterService& service, std::ostream& out) {
  DRIVER_INFO_3W* driver = nullptr;
  // When the driver cannot be read the whole section is left out, heading included, and Show goes
  // on with the next one.
  if (!service.getDriverInfo3Struct(&driver)) return;
  // The names become strings of their own here, before LocalFree releases the driver structure.
  std::vector<std::pair<ToolText, std::string>> files = {
      {ToolText::FileOfDriver, FileName(driver->pDriverPath)},
      {ToolText::FileOfData, FileName(driver->pDataFile)},
      {ToolText::FileOfConfiguration, FileName(driver->pConfigFile)}};
  // The dependent files are null-terminated names in a row, closed by an empty one. For a.dll and
  // b.dll each step of wcslen + 1 = 6 characters passes a name and its terminator, and the third
  // look finds the empty name and stops. A null pointer or an empty list adds no rows.
  for (const WCHAR* entry = driver->pDependentFiles; entry && *entry; entry += wcslen(entry) + 1)
    files.emplace_back(ToolText::FileDependent, FileName(entry));
  LocalFree(driver);
  // The kinds in a column as wide as the widest.
  size_t widest = 0;
  // Uses the same measure as the padding below; with two different measures the unsigned
  // subtraction there could wrap to a huge count.
  for (const auto& file : files) widest = std::max(widest, ShownWidth(ToolTexts::Text(file.first)));
  out << ToolTexts::Text(ToolText::DriverFilesHeading) << "\n";
  for (const auto& [kind, name] : files) {
    const std::string shown = ToolTexts::Text(kind);
    // With a widest kind of 13, a kind 6 wide gets 13 - 6 + 1 = 8 spaces, and the widest itself
    // gets one, so the names line up.
    out << "  " << shown << std::string(widest - ShownWidth(shown) + 1, ' ') << name << "\n";
  }
}

void ShowComponentFiles(CPrinterService& service, std::ostream& out) {
  out << ToolTexts::Text(ToolText::ComponentFilesHeading) << "\n";
  // Each tag gets its line even when the lookup fails; nothing then follows the equals sign, so
  // the set of rows stays the same for every printer.
  for (LPCWSTR tag : {u"ZORU_ZDF_CAB_FILE", u"ZORU_DB_DATA", u"PRINTER_SERVICES_LINKS_ZDF", u"ZORU_STRING_DLL",
                      u"ZORU_UI_DLL", u"PRODUCT_DATA_FILE", u"Component_F_B", u"Component_F_C", u"Component_F_D"}) {
    WCHAR file[CPrinterService::ComponentChars] = {};
    out << "  " << WideToUtf8(tag) << "=" << (service.GetComponentFileName(file, tag, nullptr) ? WideToUtf8(file) : "")
        << "\n";
  }
}

void ShowProductData(LPCWSTR dataFile, std::ostream& out) {
  // Declared before productData and so destroyed after it, which keeps it alive through all the
  // reads below.
  const DataFileConnectionUse dataFileUse;
  CZoruProductDataTicketMgr productData;
  if (productData.DWSetTicket(dataFile, Database::GetInstance()) != ZORU_SUCCESS) {
    out << ToolTexts::Text(ToolText::ProductDataHeading) << " " << ToolTexts::Text(ToolText::DataFileUnopened) << "\n";
    return;
  }
  out << ToolTexts::Text(ToolText::ProductDataHeading) << "\n";
  // Keys without a value are skipped, so the printed numbers may have gaps; the number shown is
  // the key itself, not a running count.
  for (int key = 0; key < CZoruProductDataTicketMgr::KeyCount; ++key) {
    std::string value;
    if (productData.GetProductDataValue(key, value) == ZORU_SUCCESS && !value.empty())
      out << "  " << key << "=" << value << "\n";
  }
}

// The printers of this machine; none when no printer was ever added.
std::vector<std::u16string> PrinterNames(LSTATUS* status) {
  std::vector<std::u16string> names;
  HKEY printers = nullptr;
  *status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, &printers);
  // Only the missing key is turned into success. Another open error stays in status for the
  // caller, and the null handle then returns an empty list.
  if (*status == ERROR_FILE_NOT_FOUND) *status = ERROR_SUCCESS;
  if (printers == nullptr) return names;
  for (DWORD index = 0;; ++index) {
    WCHAR name[MAX_PATH] = {};
    // RegEnumKeyExW takes the buffer size in this variable and overwrites it with the length of
    // the name, so it is set again for each call.
    DWORD length = MAX_PATH;
    // The index grows until the call answers ERROR_NO_MORE_ITEMS, which is the normal way out of
    // this loop.
    if (RegEnumKeyExW(printers, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name);
  }
  RegCloseKey(printers);
  return names;
}

}  // namespace

// The synopsis has to be kept in step with the table in Actions: an action or option changed there
// must be changed here by hand.
std::string PrinterVerb::Usage() const {
  return "usage: ocelctl printer add NAME [--port PORT] [--address ADDRESS]\n"
         "       ocelctl printer show NAME\n"
         "       ocelctl printer list\n"
         "       ocelctl printer set-port NAME --port PORT [--address ADDRESS]\n"
         "       ocelctl printer remove NAME\n"
         "       ocelctl printer install-driver [--from FOLDER]\n\n"
         "add installs the LX44 driver package when it is not installed yet and adds the printer on\n"
         "PORT (default FILE:):\n"
         "  an existing port (FILE:, LPT1:, COM3:, ...) or a new local port NAME:\n"
         "  a full file path (C:\\out\\plot.prn) whose file receives the jobs\n"
         "  USB001 (USB and digits), a USB printing port\n"
         "  WSD-<device GUID>.<4 hex digits>, a WSD port, with the device's --address\n"
         "  a host name or network address, which gets a standard TCP/IP port IP_<address>\n"
         "--address is only for a WSD port (needed) or a TCP/IP port (it must be the port's address).\n"
         "set-port moves the printer to another PORT (as add takes it), keeping its settings, every\n"
         "user's preferences, forms and QuickSets. remove deletes the printer with all of those.\n"
         "show prints the printer's port and its kind, its network address, the driver's files, the\n"
         "component files of the driver INI, the data file and the product data.\n"
         "install-driver installs the driver package from FOLDER (default: the package the tool uses)\n"
         "over the installed driver: the spooler upgrades each printer on it, which carries the\n"
         "printer's settings over to the new driver.\n";
}

// Each entry gives the action word, its operands, its options and its handler. The four actions
// that change the system also carry a text, while show and list have none. The table does not mark
// --port as required for set-port, so SetPort checks that itself.
std::vector<Verb::Action> PrinterVerb::Actions() {
  return {{"add", {"NAME"}, {{"--port"}, {"--address"}}, Calls(&PrinterVerb::Add), ToolText::AddsPrinter},
          {"show", {"NAME"}, {}, Calls(&PrinterVerb::Show)},
          {"list", {}, {}, Calls(&PrinterVerb::List)},
          {"set-port", {"NAME"}, {{"--port"}, {"--address"}}, Calls(&PrinterVerb::SetPort), ToolText::MovesPrinter},
          {"remove", {"NAME"}, {}, Calls(&PrinterVerb::Remove), ToolText::RemovesPrinter},
          {"install-driver", {}, {{"--from"}}, Calls(&PrinterVerb::InstallDriver), ToolText::InstallsDriver}};
}

// Works from the checks that change nothing to the steps that do: name, port choice and existing
// printer first, then driver, port and printer. The driver and port must be there before
// AddPrinter can refer to them. No step is undone here when a later one fails, so a driver
// installed on the way stays installed.
int PrinterVerb::Add(const Arguments& args, const CommandReport& report, std::ostream& out) {
  // Spaces around a name are no part of it (as the platform's add-printer dialog takes it).
  const std::string& typed = args.Operand(0);
  const size_t first = typed.find_first_not_of(" \t");
  // For two spaces, "Plot A" and one space, first is 2 and the last kept position is 7, so the
  // length is 7 - 2 + 1 = 6. A name of nothing but blanks has no first position, and the test for
  // npos keeps substr from throwing on it.
  const std::string printerName =
      first == std::string::npos ? std::string() : typed.substr(first, typed.find_last_not_of(" \t") - first + 1);
  if (printerName.empty()) return report.UsageError(CommandReport::EmptyOperand("NAME"));
  std::string problem;
  const auto port = PortChoice::From(args.Value("--port"), args.Value("--address"), problem);
  if (!port) return report.UsageError(problem);
  // The sense is turned round here: no problem means that the printer opens, so the name is
  // already taken.
  if (!PrinterCheck::Problem(printerName))
    return report.Failure(ToolTexts::Text(ToolText::PrinterExists, {printerName}));
  if (!DriverPackage::IsInstalled()) {
    const std::string folder = DriverPackage::Folder();
    // No printer has a driver to keep yet: a printer whose data file builds no model says so and
    // names the file, and install-driver tries a package out before it replaces the driver.
    if (const std::string problem = DriverPackage::Problem(folder); !problem.empty())
      return report.Failure(ToolTexts::Text(ToolText::CannotInstallDriver, {folder, problem}));
    // Install, like the PrinterSetup calls below, returns zero for success, so the branch is
    // entered only with a real error code in status.
    if (DWORD status = DriverPackage::Install(folder)) {
      return report.Failure(
          ToolTexts::Text(ToolText::CannotInstallDriver, {folder, CommandReport::SystemError(status)}));
    }
    out << ToolTexts::Text(ToolText::DriverInstalled, {WideToUtf8(DriverPackage::DriverName), folder}) << "\n";
  }
  std::u16string portName;
  // Fills portName with the name the port goes by, which may differ from the text given: the usage
  // text promises a port called IP_<address> for a network address.
  if (DWORD status = PrinterSetup::EnsurePort(Utf8ToWide(port->PortText()), Utf8ToWide(port->WsdAddress()), portName))
    return report.Failure(CannotMakePort(*port, status));
  const std::u16string name = Utf8ToWide(printerName);
  if (DWORD status = PrinterSetup::AddPrinter(name, portName))
    return report.Failure(
        ToolTexts::Text(ToolText::CannotAddPrinter, {printerName, CommandReport::SystemError(status)}));
  CPrinterService service(name.c_str());
  // As the UI plug-in does at install: the address the printer's web pages are reached at (a
  // printer without one is added all the same).
  static_cast<void>(service.BSetPrinterIPForEWS());
  out << ToolTexts::Text(ToolText::PrinterAdded, {printerName, WideToUtf8(portName.c_str()),
                                                  WideToUtf8(PortTypeToString(service.IdentifyPort()))})
      << "\n";
  return kExitOk;
}

// Prints each part as soon as it is known, so when the data file turns out to be missing the user
// already has the port, the address and the file lists, and the failure comes last.
int PrinterVerb::Show(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& name = args.Operand(0);
  if (const auto problem = PrinterCheck::Problem(name)) return report.Failure(*problem);
  const std::u16string wideName = Utf8ToWide(name);
  CPrinterService service(wideName.c_str());
  // Holds the driver's name first and the port's name after it; GetIPAddressForPort below needs
  // the port's name still in it.
  WCHAR text[MAX_PATH] = {};
  out << ToolTexts::Text(ToolText::ShownPrinter, {name}) << "\n";
  out << ToolTexts::Text(ToolText::ShownDriver, {service.GetDriverName(text) ? WideToUtf8(text) : ""}) << "\n";
  // Unread, the port is shown empty rather than as the driver's name read into the same text.
  if (!service.GetPortName(text, MAX_PATH)) text[0] = 0;
  out << ToolTexts::Text(ToolText::ShownPort, {WideToUtf8(text), WideToUtf8(PortTypeToString(service.IdentifyPort()))})
      << "\n";
  // The address and device page lines are left out when their lookup fails, unlike the driver and
  // port lines, which are printed with an empty value.
  WCHAR address[256] = {};
  if (service.GetIPAddressForPort(text, address))
    out << ToolTexts::Text(ToolText::ShownAddress, {WideToUtf8(address)}) << "\n";
  WCHAR url[MAX_PATH] = {};
  if (service.GetCompleteURLFromWebLink(u"/", url))
    out << ToolTexts::Text(ToolText::ShownDevicePage, {WideToUtf8(url)}) << "\n";
  out << ToolTexts::Text(ToolText::ShownLocal,
                         {ToolTexts::Text(service.isPrinterLocal() ? ToolText::Yes : ToolText::No)})
      << "\n";
  // Created before Initialize and kept until DataFileTrouble::Why takes it, so that it spans the
  // steps that lead to the data file.
  const ExtractionFailureWatch extraction;
  // The result is only looked at after the two file lists, which are shown even when this fails;
  // the data file path is then not asked for at all.
  const bool initialized = service.Initialize();
  ShowDriverFiles(service, out);
  ShowComponentFiles(service, out);
  WCHAR dataFile[MAX_PATH] = {};
  if (!initialized || service.DWGetZDFPath(dataFile) != ZORU_SUCCESS)
    return report.Failure(ToolTexts::Text(ToolText::DataFileNotFound, {name}));
  // A data file that could not be made is answered all the same: its name is no file.
  if (!CZDFManager::IsUsableDataFile(dataFile)) {
    return report.Failure(ToolTexts::Text(ToolText::DataFileNotMade, {name, DataFileTrouble::Why(extraction)}));
  }
  out << ToolTexts::Text(ToolText::ShownDataFile, {WideToUtf8(dataFile)}) << "\n";
  ShowProductData(dataFile, out);
  return kExitOk;
}

int PrinterVerb::List(const Arguments&, const CommandReport& report, std::ostream& out) {
  LSTATUS status = ERROR_SUCCESS;
  // No printers with a good status is no failure: the loop then prints nothing and the exit code
  // is still kExitOk.
  const std::vector<std::u16string> names = PrinterNames(&status);
  if (status != ERROR_SUCCESS)
    return report.Failure(ToolTexts::Text(ToolText::CannotReadPrinters, {CommandReport::SystemError(status)}));
  for (const std::u16string& name : names) {
    CPrinterService service(name.c_str());
    // Both buffers start zeroed for each printer, so a failed read cannot repeat the value of the
    // printer before it.
    WCHAR driver[MAX_PATH] = {};
    WCHAR port[MAX_PATH] = {};
    // Unread, a column stays empty.
    static_cast<void>(service.GetDriverName(driver));
    static_cast<void>(service.GetPortName(port, MAX_PATH));
    // The columns are name, port and driver, split by tabs. An empty column keeps its tab, so a
    // reader of the output can rely on the positions.
    out << WideToUtf8(name.c_str()) << "\t" << WideToUtf8(port) << "\t" << WideToUtf8(driver) << "\n";
  }
  return kExitOk;
}

int PrinterVerb::SetPort(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  // PortChoice::From accepts a missing port, as add does with its default, but a move needs a
  // stated target, so this is refused before the choice is made.
  if (!args.Value("--port")) return report.UsageError(CommandReport::MissingValue("--port"));
  std::string problem;
  const auto port = PortChoice::From(args.Value("--port"), args.Value("--address"), problem);
  if (!port) return report.UsageError(problem);
  // Looked up before EnsurePort, so that a mistyped printer name does not leave a new port behind.
  if (const auto missing = PrinterCheck::Problem(printerName)) return report.Failure(*missing);
  std::u16string portName;
  if (DWORD status = PrinterSetup::EnsurePort(Utf8ToWide(port->PortText()), Utf8ToWide(port->WsdAddress()), portName))
    return report.Failure(CannotMakePort(*port, status));
  const std::u16string name = Utf8ToWide(printerName);
  if (DWORD status = PrinterSetup::ChangePort(name, portName)) {
    return report.Failure(ToolTexts::Text(
        ToolText::CannotMovePrinter, {printerName, WideToUtf8(portName.c_str()), CommandReport::SystemError(status)}));
  }
  // Made after ChangePort, so that the address and the port type below are taken from the port the
  // printer has now.
  CPrinterService service(name.c_str());
  // The address the printer's web pages are reached at follows the port (a port without one is
  // taken all the same).
  static_cast<void>(service.BSetPrinterIPForEWS());
  out << ToolTexts::Text(ToolText::PrinterMoved, {printerName, WideToUtf8(portName.c_str()),
                                                  WideToUtf8(PortTypeToString(service.IdentifyPort()))})
      << "\n";
  return kExitOk;
}

int PrinterVerb::Remove(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& name = args.Operand(0);
  // Gives a missing printer the same wording as show and set-port; the status below then speaks
  // for the removal itself.
  if (const auto problem = PrinterCheck::Problem(name)) return report.Failure(*problem);
  if (DWORD status = PrinterSetup::RemovePrinter(Utf8ToWide(name)))
    return report.Failure(ToolTexts::Text(ToolText::CannotRemovePrinter, {name, CommandReport::SystemError(status)}));
  out << ToolTexts::Text(ToolText::PrinterRemoved, {name}) << "\n";
  return kExitOk;
}

int PrinterVerb::InstallDriver(const Arguments& args, const CommandReport& report, std::ostream& out) {
  // Without --from the folder is the same default that Add installs from. The argument of value_or
  // is evaluated in either case, so Folder is called even when --from is given.
  const std::string folder = args.Value("--from").value_or(DriverPackage::Folder());
  // A package that cannot make a working driver is refused before any printer is moved to it.
  if (const std::string problem = DriverPackage::Problem(folder, PackageModelCheck::TryOut); !problem.empty())
    return report.Failure(ToolTexts::Text(ToolText::CannotInstallDriverKept, {folder, problem}));
  // Asked before Install, because afterwards the driver counts as installed either way, and both
  // the message and the list of printers depend on the difference.
  const bool upgrade = DriverPackage::IsInstalled();
  if (DWORD status = DriverPackage::Install(folder))
    return report.Failure(ToolTexts::Text(ToolText::CannotInstallDriver, {folder, CommandReport::SystemError(status)}));
  out << ToolTexts::Text(upgrade ? ToolText::DriverUpgraded : ToolText::DriverInstalled,
                         {WideToUtf8(DriverPackage::DriverName), folder})
      << "\n";
  // After a first install there is no earlier driver that printers could have been upgraded from,
  // so there is nothing to list.
  if (!upgrade) return kExitOk;
  LSTATUS status = ERROR_SUCCESS;
  // The driver is already in place by now, so this list only informs: status is not turned into a
  // failure, and a list that cannot be opened names no printers.
  for (const std::u16string& name : PrinterNames(&status)) {
    CPrinterService service(name.c_str());
    WCHAR driver[MAX_PATH] = {};
    // Wrapped in a string so that the characters are compared and not the address of the buffer.
    // Printers on other drivers, or whose driver cannot be read, are passed over.
    if (service.GetDriverName(driver) && std::u16string(driver) == DriverPackage::DriverName)
      out << ToolTexts::Text(ToolText::PrinterUpgraded, {WideToUtf8(name.c_str())}) << "\n";
  }
  return kExitOk;
}
