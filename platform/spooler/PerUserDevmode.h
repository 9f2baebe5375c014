// The current user's own default devmode of each printer (his printing preferences), kept where
// the platform keeps it: one REG_BINARY value per printer name under "Printers\DevModePerUser"
// of HKEY_CURRENT_USER.
#pragma once

#include <string>
#include <vector>

#include "windows.h"
#include "wingdi.h"

namespace spooler {

class PerUserDevmode {
 public:
  // The stored devmode; empty when there is none or the value is not a whole devmode.
  static std::vector<BYTE> Read(const std::u16string& printerName);
  // A null devmode removes the user's devmode. ERROR_SUCCESS or the registry's error.
  [[nodiscard]] static DWORD Write(const std::u16string& printerName, const DEVMODEW* devmode);
  // Every user's devmode of the printer removed, as the printer itself goes: a printer added
  // again under the name starts from its own defaults.
  static void RemoveForEveryUser(const std::u16string& printerName);
};

}  // namespace spooler
