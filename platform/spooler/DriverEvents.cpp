/*
 * Calls into a printer driver's interface library on the spooler's behalf. Each method finds the
 * library by driver name, looks up one exported entry and calls it with names copied into local
 * strings, because the entries take writable pointers. A missing entry is an ordinary case with
 * its own quiet result. The library object stays in scope until the last call through the entry is
 * done.
 */
#include "DriverEvents.h"

#include <optional>
#include <vector>

#include "InterfaceLibrary.h"
#include "PrinterStore.h"
#include "SpoolerKey.h"
#include "winddiui.h"

namespace spooler {

bool DriverEvents::PrinterEvent(const PrinterLocation& printer, int event) {
  std::optional<PrinterRecord> record = PrinterStore::Load(printer);
  if (!record) return false;
  const InterfaceLibrary library = InterfaceLibrary::OfDriver(record->driverName);
  auto* entry = library.Entry<decltype(DrvPrinterEvent)>("DrvPrinterEvent");
  if (entry == nullptr) return true;
  std::u16string name = printer.FullName();
  return entry(name.data(), event, 0, 0) != FALSE;
}

std::vector<BYTE> DriverEvents::DriverDefaultDevmode(const PrinterLocation& printer) {
  std::optional<PrinterRecord> record = PrinterStore::Load(printer);
  if (!record) return {};
  const InterfaceLibrary library = InterfaceLibrary::OfDriver(record->driverName);
  auto* entry = library.Entry<decltype(DrvConvertDevMode)>("DrvConvertDevMode");
  if (entry == nullptr) return {};
  std::u16string name = printer.FullName();
  // Asked without a buffer, the driver tells the size its devmodes take.
  LONG size = 0;
  // This first call is expected to return FALSE and set only the size, so a TRUE answer counts as
  // failure. The size test also catches a driver that left it at 0 or made it negative, before the
  // cast to size_t.
  if (entry(name.data(), nullptr, nullptr, &size, CDM_DRIVER_DEFAULT) || size < static_cast<LONG>(sizeof(DEVMODEW))) {
    return {};
  }
  std::vector<BYTE> devmode(static_cast<size_t>(size));
  auto* made = reinterpret_cast<DEVMODEW*>(devmode.data());
  if (!entry(name.data(), nullptr, made, &size, CDM_DRIVER_DEFAULT)) return {};
  // The driver's own header decides the final length, but only within the buffer. With dmSize 220
  // and dmDriverExtra 100, whole is 320: a 400-byte buffer is cut to 320, a 300-byte one gives an
  // empty result.
  const size_t whole = static_cast<size_t>(made->dmSize) + made->dmDriverExtra;
  if (made->dmSize < sizeof(DEVMODEW) || whole > devmode.size()) return {};
  devmode.resize(whole);
  return devmode;
}

void DriverEvents::UpgradePrinters(const DriverRecord& driver, const std::u16string& oldDirectory) {
  const InterfaceLibrary library = InterfaceLibrary::OfDriver(driver.name);
  auto* entry = library.Entry<decltype(DrvUpgradePrinter)>("DrvUpgradePrinter");
  if (entry == nullptr) return;
  // The new driver as the spooler describes it: full paths in the version folder.
  std::u16string oldFolder = oldDirectory;
  std::u16string name = driver.name;
  std::u16string environment = kEnvironment;
  std::u16string driverPath = DriverStore::InstalledPath(driver.driverFile);
  std::u16string dataFile = DriverStore::InstalledPath(driver.dataFile);
  std::u16string configFile = DriverStore::InstalledPath(driver.configFile);
  std::u16string helpFile = DriverStore::InstalledPath(driver.helpFile);
  std::vector<std::u16string> dependents;
  for (const std::u16string& file : driver.dependentFiles) dependents.push_back(DriverStore::InstalledPath(file));
  std::u16string dependentFiles = JoinMultiString(dependents);
  std::u16string monitor = driver.monitorName;
  std::u16string datatype = driver.defaultDatatype;
  // Two nulls form an empty multi-string, so the driver gets a valid list with no previous names.
  std::u16string previousNames(2, u'\0');
  // Turns an empty string into a null pointer, the form in which an absent file, monitor or
  // datatype is passed.
  auto text = [](std::u16string& value) { return value.empty() ? nullptr : value.data(); };
  for (const PrinterLocation& printer : PrinterStore::UsingDriver(driver.name)) {
    std::u16string printerName = printer.FullName();
    DRIVER_UPGRADE_INFO_2W info2{printerName.data(),  oldFolder.data(),      driver.version, text(name),
                                 environment.data(),  text(driverPath),      text(dataFile), text(configFile),
                                 text(helpFile),      dependentFiles.data(), text(monitor),  text(datatype),
                                 previousNames.data()};
    // Success at level 2 moves on to the next printer. The level 1 result is not looked at, so one
    // refusal does not stop the loop.
    if (entry(2, reinterpret_cast<LPBYTE>(&info2))) continue;
    DRIVER_UPGRADE_INFO_1W info1{printerName.data(), oldFolder.data()};
    entry(1, reinterpret_cast<LPBYTE>(&info1));
  }
}

}  // namespace spooler
