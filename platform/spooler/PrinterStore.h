// The printers the spooler knows, one registry key each (the platform's own value names), with
// their printer data below it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "SpoolerPaths.h"
#include "winspool.h"

namespace spooler {

struct PrinterRecord {
  std::u16string name;
  std::u16string shareName;
  std::u16string portName;
  std::u16string driverName;
  std::u16string comment;
  std::u16string location;
  std::u16string separatorFile;
  std::u16string printProcessor;
  std::u16string datatype;
  std::u16string parameters;
  DWORD attributes = 0;
  DWORD priority = 1;
  DWORD defaultPriority = 0;
  DWORD startTime = 0;
  DWORD untilTime = 0;
  DWORD status = 0;
  std::vector<BYTE> devmode;  // the printer's default devmode, empty when none was given
};

class PrinterStore {
 public:
  static bool Exists(const PrinterLocation& location);
  static std::optional<PrinterRecord> Load(const PrinterLocation& location);
  // Creates the printer's key with its values and an empty "PrinterDriverData" key.
  [[nodiscard]] static DWORD Create(const PrinterLocation& location, const PrinterRecord& record);
  // Writes the record's values over those of an existing printer.
  [[nodiscard]] static DWORD Update(const PrinterLocation& location, const PrinterRecord& record);
  [[nodiscard]] static DWORD Delete(const PrinterLocation& location);
  // The printers of this machine and of the print servers it reaches that use the driver.
  static std::vector<PrinterLocation> UsingDriver(const std::u16string& driverName);
  // The record of a PRINTER_INFO_2W given to AddPrinterW (validated by the caller).
  static PrinterRecord FromInfo2(const PRINTER_INFO_2W& info);
  // Attributes as reported: a printer of a print server is a network printer, others local.
  static DWORD ReportedAttributes(const PrinterLocation& location, const PrinterRecord& record);
};

}  // namespace spooler
