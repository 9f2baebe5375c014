// What a printer's driver hears of the spooler's work, through the entry points of its interface
// library: a printer added (PRINTER_EVENT_INITIALIZE, and its default devmode asked for) or about to
// be deleted (PRINTER_EVENT_DELETE), and a newer driver installed over the one its printers use
// (DrvUpgradePrinter for each printer).
#pragma once

#include <string>
#include <vector>

#include "DriverStore.h"
#include "SpoolerPaths.h"

namespace spooler {

class DriverEvents {
 public:
  // DrvPrinterEvent of the printer's driver for the printer's name. True when the driver reported
  // success, and when its library cannot be loaded or has no such entry (nothing to tell it then).
  static bool PrinterEvent(const PrinterLocation& printer, int event);
  // The driver's default devmode for the printer (DrvConvertDevMode with CDM_DRIVER_DEFAULT), which
  // the spooler keeps as the default devmode of a printer added without one. Empty when the driver
  // cannot give it or its library has no such entry.
  static std::vector<BYTE> DriverDefaultDevmode(const PrinterLocation& printer);
  // DrvUpgradePrinter of the new driver for every printer that uses it, the old driver's files in
  // oldDirectory: level 2 first and, when the driver refuses it, level 1, as the platform does. A
  // printer whose driver refuses both keeps its settings as they were; the install stands.
  static void UpgradePrinters(const DriverRecord& driver, const std::u16string& oldDirectory);
};

}  // namespace spooler
