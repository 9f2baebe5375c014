// The LX44 driver package: where its files are, and installing it through the spooler the way the
// platform's setup does (AddPrinterDriverExW copies the files into the driver directory).
#pragma once

#include <windows.h>

#include <functional>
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
  // How trying out the feature model of a package's printers ended.
  enum class Trial {
    Built,
    NotBuilt,     // the driver builds no model from the package's data file
    NotTriedOut,  // the package could not be set up apart to be tried out
  };
  // Builds the feature model a printer of the package in the folder would get, with nothing of the
  // system changed: given by a program that builds the model.
  using ModelTrial = std::function<Trial(const std::string& folder)>;

  // What keeps the package in the folder from making a working driver, in words for the person
  // ("its file ocelui.dll is missing"); empty when every file is there, the INI file names each
  // component the driver reads, their contents are sound (DriverPackageContents) and, with a trial,
  // the driver builds its feature model from them. Checked before anything is installed, so that
  // no printer is moved to a driver that cannot work.
  static std::string Problem(const std::string& folder, const ModelTrial& trial = {});
  // Installs the driver from the folder; ERROR_SUCCESS or the spooler's error.
  [[nodiscard]] static DWORD Install(const std::string& folder = Folder());
};
