// A printer driver's interface library (its configuration file), loaded for one call the way the
// spooler loads it for the driver-UI entry points: from the driver directory's version folder.
#pragma once

#include <string>

#include "windows.h"

namespace spooler {

class InterfaceLibrary {
 public:
  // The library of the driver of the printer an open handle names.
  static InterfaceLibrary OfPrinter(HANDLE printer);
  // The library of the installed driver of that name.
  static InterfaceLibrary OfDriver(const std::u16string& driverName);

  ~InterfaceLibrary();
  InterfaceLibrary(InterfaceLibrary&& other) noexcept;
  InterfaceLibrary& operator=(InterfaceLibrary&&) = delete;
  InterfaceLibrary(const InterfaceLibrary&) = delete;
  InterfaceLibrary& operator=(const InterfaceLibrary&) = delete;

  // An entry point of the library; null when the library did not load or does not export it.
  template <typename Function>
  Function* Entry(const char* name) const {
    return m_module != nullptr ? reinterpret_cast<Function*>(GetProcAddress(m_module, name)) : nullptr;
  }

 private:
  explicit InterfaceLibrary(const std::u16string& path);
  HMODULE m_module = nullptr;
};

}  // namespace spooler
