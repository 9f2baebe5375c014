/*
 * Creates, repoints and removes printers through the spooler, and makes the port a printer needs
 * from the text a person or a search gives. EnsurePort comes first: it works out the kind of port
 * from the form of the text and returns the port's real name, which AddPrinter or ChangePort then
 * takes. AddPrinter names the package's driver, so that driver has to be installed before. Except
 * for PortExists, the methods return ERROR_SUCCESS or an error code.
 */
#include "products/driver/PrinterSetup.h"

#include <winspool.h>

#include <memory>
#include <vector>

#include "common/ownership/PrinterHandle.h"
#include "products/driver/DriverPackage.h"
#include "standin/FunctionDiscovery.h"
#include "standin/Spooler.h"
#include "standin/UnidrvUI.h"

namespace {

// At least one digit must follow the prefix: "USB001" is such a name, "USB" and "USB1a" are not.
bool IsUsbPortName(const std::u16string& text) {
  if (text.size() <= 3 || text.compare(0, 3, u"USB") != 0) return false;
  for (size_t index = 3; index < text.size(); ++index) {
    if (text[index] < u'0' || text[index] > u'9') return false;
  }
  return true;
}

// Tells a numeric address from a host name by its characters alone; the number of parts and their
// ranges are not looked at, so "1.2" passes too.
bool IsDottedNumbers(const std::u16string& text) {
  for (WCHAR c : text) {
    if (c != u'.' && (c < u'0' || c > u'9')) return false;
  }
  return true;
}

// A standard TCP/IP port as its monitor keeps it: the address by its kind.
standin::SpoolerPort TcpPort(const std::u16string& address) {
  standin::SpoolerPort port;
  port.name = u"IP_" + address;
  port.monitorName = u"TCPMON.DLL";
  port.description = u"Standard TCP/IP Port";
  // The colon is tested first, as neither of the other kinds contains one. The fields of the kinds
  // that do not apply are written as empty values.
  if (address.find(u':') != std::u16string::npos) {
    port.monitorValues = {{u"IPV6AddressEx", address}, {u"IPAddress", u""}, {u"HostName", u""}};
  } else if (IsDottedNumbers(address)) {
    port.monitorValues = {{u"IPAddress", address}, {u"HostName", u""}};
  } else {
    port.monitorValues = {{u"IPAddress", u""}, {u"HostName", address}};
  }
  return port;
}

}  // namespace

bool PrinterSetup::PortExists(const std::u16string& portName, const std::u16string& server) {
  LPWSTR serverName = server.empty() ? nullptr : const_cast<LPWSTR>(server.c_str());
  DWORD needed = 0;
  DWORD returned = 0;
  // The first call has no buffer and only asks for the size; a size of zero means there is nothing
  // to list.
  EnumPortsW(serverName, 1, nullptr, 0, &needed, &returned);
  if (needed == 0) return false;
  auto block = std::make_unique<BYTE[]>(needed);
  // If the list grows between the two calls, the buffer is too small, this call fails and the
  // answer is false.
  if (!EnumPortsW(serverName, 1, block.get(), needed, &needed, &returned)) return false;
  const auto* ports = reinterpret_cast<const PORT_INFO_1W*>(block.get());
  for (DWORD index = 0; index < returned; ++index) {
    // The names lie in the same block as the records, so they are compared while it is held. The
    // comparison is exact, upper and lower case included.
    if (ports[index].pName && portName == ports[index].pName) return true;
  }
  return false;
}

DWORD PrinterSetup::EnsurePort(const std::u16string& text, const std::u16string& wsdAddress, std::u16string& portName,
                               const std::u16string& server) {
  // Cleared first, so that the caller has an empty name after any failure.
  portName.clear();
  if (text.empty()) return ERROR_INVALID_PARAMETER;
  const bool wsd = text.compare(0, 4, u"WSD-") == 0;
  // A WSD name does not tell where the device is, so its address must come with it.
  if (wsd && wsdAddress.empty()) return ERROR_INVALID_PARAMETER;
  standin::SpoolerPort port;
  port.name = text;
  if (wsd) {
    port.monitorName = u"WSD Port";
    port.description = u"WSD Port";
  } else if (PortExists(text, server)) {
    portName = text;
    return ERROR_SUCCESS;
  } else if (IsUsbPortName(text)) {
    port.monitorName = u"USB Monitor";
    port.description = u"Virtual printer port for USB";
  } else if (text.back() == u':' || text.find_first_of(u"\\/") != std::u16string::npos) {
    // Names such as "LPT1:" and file paths belong here; what is left after this branch is taken
    // for a network address or host name.
    port.monitorName = u"Local Port";
    port.description = u"Local Port";
  } else {
    port = TcpPort(text);
  }
  // The name is looked up again because it may be a new one: "printer7" has become "IP_printer7",
  // which may exist already. A WSD name has not been looked up before this.
  if (!PortExists(port.name, server) && !standin::AddSpoolerPort(port, server)) return ERROR_CANTWRITE;
  // Done for an existing WSD port as well, so that a device found at a new address is recorded
  // under its old port.
  if (wsd && !standin::SetFunctionDiscoveryDevice(port.name, {wsdAddress})) return ERROR_CANTWRITE;
  portName = port.name;
  return ERROR_SUCCESS;
}

DWORD PrinterSetup::AddPrinter(const std::u16string& printerName, const std::u16string& portName,
                               const std::u16string& server) {
  PRINTER_INFO_2W info{};
  info.pPrinterName = const_cast<LPWSTR>(printerName.c_str());
  info.pPortName = const_cast<LPWSTR>(portName.c_str());
  info.pDriverName = const_cast<LPWSTR>(DriverPackage::DriverName);
  info.pPrintProcessor = const_cast<LPWSTR>(u"winprint");
  info.pDatatype = const_cast<LPWSTR>(u"RAW");
  info.Attributes = PRINTER_ATTRIBUTE_QUEUED | PRINTER_ATTRIBUTE_LOCAL;
  const PrinterHandle printer(
      AddPrinterW(server.empty() ? nullptr : const_cast<LPWSTR>(server.c_str()), 2, reinterpret_cast<BYTE*>(&info)));
  if (!printer) return GetLastError();
  // The core driver's part of a new printer: the forms of the printer's own papers, so that the
  // driver's paper ids are the same for every program. The spooler's initialisation of the printer
  // made them already when the package has its interface library; a package without one (the
  // tests' package of placeholders) gets them here.
  return standin::UnidrvUI::InstallPrinterForms(printer.get());
}

// Level 2 sets the printer's whole record, so the current one is read first and written back with
// only the port changed; a record filled with the port alone would lose the other settings.
DWORD PrinterSetup::ChangePort(const std::u16string& printerName, const std::u16string& portName) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE opened = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &opened, &defaults)) return GetLastError();
  const PrinterHandle printer(opened);
  DWORD needed = 0;
  GetPrinterW(printer.get(), 2, nullptr, 0, &needed);
  if (needed == 0) return GetLastError();
  std::vector<BYTE> block(needed);
  if (!GetPrinterW(printer.get(), 2, block.data(), needed, &needed)) return GetLastError();
  auto* info = reinterpret_cast<PRINTER_INFO_2W*>(block.data());
  // The record's field takes a pointer to writable text, hence the copy, which must live until
  // SetPrinterW has returned.
  std::u16string port = portName;
  info->pPortName = port.data();
  return SetPrinterW(printer.get(), 2, block.data(), 0) ? ERROR_SUCCESS : GetLastError();
}

DWORD PrinterSetup::RemovePrinter(const std::u16string& printerName) {
  // Deleting needs a handle opened with administrative rights, which a plain open without these
  // defaults would not ask for.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE opened = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(printerName.c_str()), &opened, &defaults)) return GetLastError();
  const PrinterHandle printer(opened);
  return DeletePrinter(printer.get()) ? ERROR_SUCCESS : GetLastError();
}
