// Setting up printers of the driver package: the port a person names (made when the spooler does
// not have it yet), and the printer on it.
#pragma once

#include <windows.h>

#include <string>

class PrinterSetup {
 public:
  // The port a text names, on the local machine (empty server) or a print server:
  //   an existing port by its name ("FILE:", "LPT1:", "COM3:", ...);
  //   "WSD-..." a WSD port, whose device Function Discovery reports at wsdAddress;
  //   "USB" and digits a USB printing port; a name ending in ":" a local port;
  //   a file path ("C:\out\plot.prn") a port whose jobs land in that file;
  //   anything else a network address or host name, reached through a standard TCP/IP port
  //   "IP_<address>".
  // ERROR_SUCCESS with the port's name, or an error (ERROR_INVALID_PARAMETER for an empty text or
  // a WSD port without an address).
  [[nodiscard]] static DWORD EnsurePort(const std::u16string& text, const std::u16string& wsdAddress,
                                        std::u16string& portName, const std::u16string& server = u"");
  // Adds the printer with the package's driver on the port; ERROR_SUCCESS or the spooler's error.
  [[nodiscard]] static DWORD AddPrinter(const std::u16string& printerName, const std::u16string& portName,
                                        const std::u16string& server = u"");
  // Moves the printer to another port through SetPrinterW level 2, keeping everything else of it;
  // ERROR_SUCCESS or the spooler's error.
  [[nodiscard]] static DWORD ChangePort(const std::u16string& printerName, const std::u16string& portName);
  [[nodiscard]] static DWORD RemovePrinter(const std::u16string& printerName);

 private:
  static bool PortExists(const std::u16string& portName, const std::u16string& server);
};
