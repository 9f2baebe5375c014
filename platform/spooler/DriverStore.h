// The printer drivers installed on the machine: their files in the driver directory's version
// folder "3" and their description in the registry (file names only, as the platform keeps it).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "winspool.h"

namespace spooler {

struct DriverRecord {
  std::u16string name;
  DWORD version = 3;
  std::u16string driverFile;
  std::u16string dataFile;
  std::u16string configFile;
  std::u16string helpFile;
  std::vector<std::u16string> dependentFiles;
  std::u16string monitorName;
  std::u16string defaultDatatype;
};

class DriverStore {
 public:
  // Installs a driver from DRIVER_INFO_2W or DRIVER_INFO_3W: copies its files into the version
  // folder and records it. Answers a platform error code.
  [[nodiscard]] static DWORD Install(DWORD level, const BYTE* driverInfo);
  static std::optional<DriverRecord> Load(const std::u16string& driverName);
  // Copies the files of an installed driver into a folder of their own ("...\3\Old\<n>"), so that
  // they stay reachable while a newer driver of the same name replaces them. The folder, or
  // nullopt with the error when it cannot be made.
  static std::optional<std::u16string> KeepFiles(const DriverRecord& driver, DWORD* error);
  // Deletes a folder KeepFiles made, with the files it holds.
  static void DiscardKeptFiles(const std::u16string& folder, const DriverRecord& driver);
  // "C:\Windows\System32\spool\drivers\x64\3\<file>"; empty for an empty file name.
  static std::u16string InstalledPath(const std::u16string& fileName);
};

}  // namespace spooler
