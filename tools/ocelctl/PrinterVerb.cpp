#include "tools/ocelctl/PrinterVerb.h"

#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <memory>
#include <string>

#include "products/driver/DriverPackage.h"
#include "products/driver/PrinterSetup.h"
#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/printer/CPrinterService.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"

namespace {

constexpr WCHAR kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";

std::u16string Wide(const std::string& text) {
  WCHAR buffer[1024] = {};
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, buffer, 1024);
  return buffer;
}

std::string Narrow(LPCWSTR text) {
  if (!text) return std::string();
  char buffer[2048] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof(buffer), nullptr, nullptr);
  return buffer;
}

std::string ErrorText(DWORD code) {
  WCHAR text[256] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 256, nullptr);
  std::string narrow = Narrow(text);
  while (!narrow.empty() && (narrow.back() == '\n' || narrow.back() == '\r')) narrow.pop_back();
  return "error " + std::to_string(code) + (narrow.empty() ? "" : ": " + narrow);
}

// The file name after the last backslash.
std::string FileName(LPCWSTR path) {
  const std::string text = Narrow(path);
  const size_t slash = text.find_last_of('\\');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

void ShowDriverFiles(CPrinterService& service, std::ostream& out) {
  DRIVER_INFO_3W* driver = nullptr;
  if (!service.getDriverInfo3Struct(&driver)) return;
  out << "driver files:\n"
      << "  driver        " << FileName(driver->pDriverPath) << "\n"
      << "  data          " << FileName(driver->pDataFile) << "\n"
      << "  configuration " << FileName(driver->pConfigFile) << "\n";
  for (const WCHAR* entry = driver->pDependentFiles; entry && *entry; entry += wcslen(entry) + 1)
    out << "  dependent     " << FileName(entry) << "\n";
  LocalFree(driver);
}

void ShowComponentFiles(CPrinterService& service, std::ostream& out) {
  out << "component files:\n";
  for (LPCWSTR tag : {u"ZORU_ZDF_CAB_FILE", u"ZORU_DB_DATA", u"PRINTER_SERVICES_LINKS_ZDF", u"ZORU_STRING_DLL",
                      u"ZORU_UI_DLL", u"PRODUCT_DATA_FILE", u"Component_F_B", u"Component_F_C", u"Component_F_D"}) {
    WCHAR file[CPrinterService::ComponentChars] = {};
    out << "  " << Narrow(tag) << "=" << (service.GetComponentFileName(file, tag, nullptr) ? Narrow(file) : "")
        << "\n";
  }
}

void ShowProductData(LPCWSTR dataFile, std::ostream& out) {
  CZoruProductDataTicketMgr productData;
  if (productData.DWSetTicket(dataFile, Database::GetInstance()) != ZORU_SUCCESS) {
    out << "product data: (the data file cannot be opened)\n";
    return;
  }
  out << "product data:\n";
  for (int key = 0; key < CZoruProductDataTicketMgr::KeyCount; ++key) {
    std::string value;
    if (productData.GetProductDataValue(key, value) == ZORU_SUCCESS && !value.empty())
      out << "  " << key << "=" << value << "\n";
  }
  // The tool's thread is done with the data file.
  Database::RemoveAndCloseConnection();
}

}  // namespace

std::string PrinterVerb::Usage() const {
  return "usage: ocelctl printer add NAME [--port PORT] [--address ADDRESS]\n"
         "       ocelctl printer show NAME\n"
         "       ocelctl printer list\n"
         "       ocelctl printer remove NAME\n\n"
         "add installs the LX44 driver package when it is not installed yet and adds the printer on\n"
         "PORT (default FILE:): an existing port (FILE:, LPT1:, COM3:, ...), a file path whose file\n"
         "receives the jobs, USB001, a WSD port name (WSD-...) with the device's --address, or a\n"
         "network address or host name, which gets a standard TCP/IP port IP_<address>.\n"
         "show prints the printer's port and its kind, its network address, the driver's files, the\n"
         "component files of the driver INI, the data file and the product data.\n";
}

int PrinterVerb::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::string action = args.empty() ? "" : args[0];
  if (action == "add" && args.size() >= 2) return Add(args, out, err);
  if (action == "show" && args.size() == 2) return Show(args[1], out, err);
  if (action == "list" && args.size() == 1) return List(out, err);
  if (action == "remove" && args.size() == 2) return Remove(args[1], out, err);
  err << Usage();
  return kExitUsage;
}

int PrinterVerb::Add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string port = "FILE:";
  std::string address;
  for (size_t index = 2; index < args.size(); index += 2) {
    if (index + 1 >= args.size() || (args[index] != "--port" && args[index] != "--address")) {
      err << Usage();
      return kExitUsage;
    }
    (args[index] == "--port" ? port : address) = args[index + 1];
  }
  if (!DriverPackage::IsInstalled()) {
    const std::string folder = DriverPackage::Folder();
    if (DWORD status = DriverPackage::Install(folder)) {
      err << "ocelctl printer add: cannot install the driver from " << folder << ": " << ErrorText(status) << "\n";
      return kExitFailure;
    }
    out << "driver " << Narrow(DriverPackage::DriverName) << " installed from " << folder << "\n";
  }
  std::u16string portName;
  if (DWORD status = PrinterSetup::EnsurePort(Wide(port), Wide(address), portName)) {
    err << "ocelctl printer add: cannot make the port " << port << ": " << ErrorText(status)
        << (status == ERROR_INVALID_PARAMETER ? " (a WSD port needs --address)" : "") << "\n";
    return kExitFailure;
  }
  const std::u16string name = Wide(args[1]);
  if (DWORD status = PrinterSetup::AddPrinter(name, portName)) {
    err << "ocelctl printer add: cannot add " << args[1] << ": " << ErrorText(status) << "\n";
    return kExitFailure;
  }
  CPrinterService service(name.c_str());
  // As the UI plug-in does at install: the address the printer's web pages are reached at.
  service.BSetPrinterIPForEWS();
  out << "printer " << args[1] << " added on port " << Narrow(portName.c_str()) << " ("
      << Narrow(PortTypeToString(service.IdentifyPort())) << ")\n";
  return kExitOk;
}

int PrinterVerb::Show(const std::string& name, std::ostream& out, std::ostream& err) {
  const std::u16string wideName = Wide(name);
  CPrinterService service(wideName.c_str());
  if (!service.PrinterHandle()) {
    err << "ocelctl printer show: no printer " << name << ": " << ErrorText(GetLastError()) << "\n";
    return kExitFailure;
  }
  WCHAR text[MAX_PATH] = {};
  out << "printer: " << name << "\n";
  out << "driver: " << (service.GetDriverName(text) ? Narrow(text) : "") << "\n";
  service.GetPortName(text, MAX_PATH);
  out << "port: " << Narrow(text) << " (" << Narrow(PortTypeToString(service.IdentifyPort())) << ")\n";
  WCHAR address[256] = {};
  if (service.GetIPAddressForPort(text, address)) out << "address: " << Narrow(address) << "\n";
  WCHAR url[MAX_PATH] = {};
  if (service.GetCompleteURLFromWebLink(u"/", url)) out << "device page: " << Narrow(url) << "\n";
  out << "local: " << (service.isPrinterLocal() ? "yes" : "no") << "\n";
  const bool initialized = service.Initialize();
  ShowDriverFiles(service, out);
  ShowComponentFiles(service, out);
  WCHAR dataFile[MAX_PATH] = {};
  if (!initialized || service.DWGetZDFPath(dataFile) != ZORU_SUCCESS) {
    err << "ocelctl printer show: the driver's data file of " << name << " cannot be found\n";
    return kExitFailure;
  }
  out << "data file: " << Narrow(dataFile) << "\n";
  ShowProductData(dataFile, out);
  return kExitOk;
}

int PrinterVerb::List(std::ostream& out, std::ostream& err) {
  HKEY printers = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPrintersKey, 0, KEY_READ, &printers) != ERROR_SUCCESS) return kExitOk;
  for (DWORD index = 0;; ++index) {
    WCHAR name[MAX_PATH] = {};
    DWORD length = MAX_PATH;
    if (RegEnumKeyExW(printers, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    CPrinterService service(name);
    WCHAR driver[MAX_PATH] = {};
    WCHAR port[MAX_PATH] = {};
    service.GetDriverName(driver);
    service.GetPortName(port, MAX_PATH);
    out << Narrow(name) << "\t" << Narrow(port) << "\t" << Narrow(driver) << "\n";
  }
  RegCloseKey(printers);
  return kExitOk;
}

int PrinterVerb::Remove(const std::string& name, std::ostream& out, std::ostream& err) {
  if (DWORD status = PrinterSetup::RemovePrinter(Wide(name))) {
    err << "ocelctl printer remove: cannot remove " << name << ": " << ErrorText(status) << "\n";
    return kExitFailure;
  }
  out << "printer " << name << " removed\n";
  return kExitOk;
}
