/*
 * Finds the path of a driver's configuration file, from a printer handle or from a driver name,
 * and holds the loaded module for as long as the object lives. When no path is found the object
 * simply has no module.
 */
#include "InterfaceLibrary.h"

#include <vector>

#include "DriverStore.h"
#include "SpoolerPaths.h"
#include "winspool.h"

namespace spooler {

InterfaceLibrary InterfaceLibrary::OfPrinter(HANDLE printer) {
  DWORD needed = 0;
  // This call is expected to fail and only reports the size the block needs.
  GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
  if (needed == 0) return InterfaceLibrary(u"");
  std::vector<BYTE> block(needed);
  if (!GetPrinterDriverW(printer, nullptr, 3, block.data(), needed, &needed)) return InterfaceLibrary(u"");
  const auto* driver = reinterpret_cast<const DRIVER_INFO_3W*>(block.data());
  return InterfaceLibrary(TextOf(driver->pConfigFile));
}

InterfaceLibrary InterfaceLibrary::OfDriver(const std::u16string& driverName) {
  std::optional<DriverRecord> driver = DriverStore::Load(driverName);
  return InterfaceLibrary(driver ? DriverStore::InstalledPath(driver->configFile) : u"");
}

InterfaceLibrary::InterfaceLibrary(const std::u16string& path) {
  if (!path.empty()) m_module = LoadLibraryW(path.c_str());
}

InterfaceLibrary::InterfaceLibrary(InterfaceLibrary&& other) noexcept : m_module(other.m_module) {
  // Clearing the source keeps its destructor from freeing the module a second time.
  other.m_module = nullptr;
}

InterfaceLibrary::~InterfaceLibrary() {
  if (m_module != nullptr) FreeLibrary(m_module);
}

}  // namespace spooler
