// The LX44 driver package: where its files are, and installing it through the spooler the way the
// platform's setup does (AddPrinterDriverExW copies the files into the driver directory).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class DriverPackage {
 public:
  static constexpr WCHAR DriverName[] = u"LX44 Large Format";
  static constexpr WCHAR IniFile[] = u"QXI41LX.INI";

  // The package's host folder: $OCEL_DRIVER_PACKAGE when set, else "driver" beside the running
  // program when it is there, else the build tree's package.
  static std::string Folder();
  // The files the driver lists as dependent files, the INI file first.
  static std::vector<std::u16string> DependentFiles();
  // True when the driver's INI file is in the driver directory.
  static bool IsInstalled();
  // What keeps the package in the folder from making a working driver, in words for the person
  // ("its file ocelui.dll is missing"); empty when every file is there, the INI file names each
  // component the driver reads, and their contents are sound (DriverPackageContents). Checked
  // before anything is installed, so that no printer is moved to a driver that cannot work.
  static std::string Problem(const std::string& folder);
  // Installs the driver from the folder; ERROR_SUCCESS or the spooler's error.
  [[nodiscard]] static DWORD Install(const std::string& folder = Folder());
};
