/*
 * Finds the driver package's folder, checks that its files would make a working driver, and hands
 * it to the spooler. The checks run from cheap to costly: the folder, the fixed list of files, the
 * INI file's entries, the contents behind them, and last a trial build if the caller passes one;
 * the first fault found ends the run. Problem and Install share the dependent file list and the
 * choice of main file, so a name added to that list is both checked and installed. Install checks
 * nothing itself, so Problem has to be called first.
 */
#include "products/driver/DriverPackage.h"

#include <unistd.h>
#include <winspool.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "products/driver/DriverPackageContents.h"
#include "products/driver/PackageTexts.h"
#include "standin/Paths.h"

namespace {

// Until the platform's core driver is in the package, the rendering plug-in stands as the
// driver's main file.
constexpr WCHAR kCoreDriver[] = u"UNIDRV.DLL";
constexpr WCHAR kRenderPlugin[] = u"ocelrender.dll";
constexpr WCHAR kDataFile[] = u"QXI41LX.GPD";
// The driver's interface library, in front of the core driver's UI library beside it.
constexpr WCHAR kConfigFile[] = u"ocelfilter.dll";
constexpr WCHAR kCoreDriverUI[] = u"unidrvui.dll";

// The name is narrowed one code unit at a time, which suits the ASCII names used here. An error
// while looking, such as a folder that cannot be read, counts as the file not being there.
bool HostFileExists(const std::string& folder, const std::u16string& name) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(folder) / std::string(name.begin(), name.end()), error);
}

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// The INI file's entries the driver cannot work without, by section: the data cabinet and the data
// file in it, the strings, the presentation and the resources, and the plug-ins the core driver
// loads. Those that name a file of the package are looked for in the folder too.
struct IniEntry {
  const char16_t* section;
  const char16_t* key;
  bool fileOfThePackage;
};
constexpr char16_t kCabinetKey[] = u"ZORU_ZDF_CAB_FILE";
constexpr char16_t kDataFileKey[] = u"ZORU_DB_DATA";
constexpr IniEntry kIniEntries[] = {
    {u"ComponentFiles", kCabinetKey, true},        {u"ComponentFiles", kDataFileKey, false},
    {u"ComponentFiles", u"ZORU_STRING_DLL", true}, {u"ComponentFiles", u"ZORU_UI_DLL", true},
    {u"ComponentFiles", u"ZORU_UI_PLUGIN", true},  {u"ComponentFiles", u"PRODUCT_DATA_FILE", true},
    {u"OEMFiles", u"OEMConfigFile1", true},        {u"OEMFiles", u"OEMDriverFile1", true},
};

std::string ProgramFolder() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : self.parent_path().string();
}

}  // namespace

std::string DriverPackage::Folder() {
  // A variable that is set but empty counts as not set. A folder given this way is returned
  // without a look at it, so a wrong one comes to light in Problem as a missing folder or file.
  if (const char* given = std::getenv("OCEL_DRIVER_PACKAGE"); given && *given) return given;
  const std::string besideProgram = ProgramFolder() + "/driver";
  // The INI file alone decides whether the folder beside the program is taken; a package there
  // that lacks other files is still chosen, and Problem then names what is missing.
  if (HostFileExists(besideProgram, IniFile)) return besideProgram;
  return OCEL_BUILD_DRIVER_PACKAGE;
}

std::vector<std::u16string> DriverPackage::DependentFiles() {
  return {IniFile,       u"QXIHL41.CAB",  u"QXI41LX.CAB", u"QXSTRINGS.DLL", u"ocellink.dll", u"QXPREVIEW.DLL",
          u"ocelui.dll", u"ocelview.dll", u"ocelres.dll", kRenderPlugin,    kCoreDriverUI};
}

bool DriverPackage::IsInstalled() {
  WCHAR directory[MAX_PATH] = {};
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(directory), sizeof(directory), &needed))
    return false;
  // The "3" folder goes with cVersion 3 in Install: version 3 drivers live in that subfolder of
  // the driver directory, so the two must change together.
  const std::u16string ini = std::u16string(directory) + u"\\3\\" + IniFile;
  return GetFileAttributesW(ini.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string DriverPackage::Problem(const std::string& folder, const ModelTrial& trial) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return PackageTexts::Text(PackageText::NoFolder, {folder});
  std::vector<std::u16string> files = DependentFiles();
  // These two are not dependent files, because Install passes them in fields of their own, so they
  // are added here to be checked as well.
  files.insert(files.end(), {kDataFile, kConfigFile});
  if (!HostFileExists(folder, kCoreDriver)) files.push_back(kRenderPlugin);
  for (const std::u16string& file : files) {
    if (!HostFileExists(folder, file)) return PackageTexts::Text(PackageText::FileMissing, {Narrow(file)});
  }
  const std::u16string ini = standin::WindowsPath(folder + "/" + Narrow(IniFile));
  std::u16string cabinet;
  std::u16string dataFile;
  for (const IniEntry& entry : kIniEntries) {
    WCHAR value[MAX_PATH] = {};
    // With an empty default, a missing section, a missing key and an entry without a value all
    // leave value[0] at zero and get the same message.
    GetPrivateProfileStringW(entry.section, entry.key, u"", value, MAX_PATH, ini.c_str());
    if (!value[0]) {
      return PackageTexts::Text(PackageText::IniNamesNoEntry,
                                {Narrow(IniFile), Narrow(entry.key), Narrow(entry.section)});
    }
    // The data file's entry has the flag off: it names a member of the cabinet, not a file in the
    // folder, and is looked for when the cabinet is opened.
    if (entry.fileOfThePackage && !HostFileExists(folder, value)) {
      return PackageTexts::Text(PackageText::NamedFileMissing, {Narrow(value), Narrow(IniFile), Narrow(entry.key)});
    }
    // The view makes this a comparison of characters; two plain pointers would be compared by
    // address.
    if (entry.key == std::u16string_view(kCabinetKey)) cabinet = value;
    if (entry.key == std::u16string_view(kDataFileKey)) dataFile = value;
  }
  // The files are there; what they hold must make a working driver too.
  if (std::string problem = DriverPackageContents::Problem(folder, cabinet, dataFile, kDataFile); !problem.empty()) {
    return problem;
  }
  // Without a trial the package passes as if the model had been built. A trial that could not be
  // carried out is reported as a problem too, with the temporary folder named in the text.
  switch (trial ? trial(folder) : Trial::Built) {
    case Trial::Built:
      return std::string();
    case Trial::NotBuilt:
      return PackageTexts::Text(
          PackageText::PackageDataFileDamaged,
          {Narrow(dataFile), Narrow(cabinet), PackageTexts::Text(PackageText::ModelNotBuiltFromIt)});
    case Trial::NotTriedOut:
      break;
  }
  std::error_code noTemporary;
  return PackageTexts::Text(PackageText::NotTriedOut, {std::filesystem::temp_directory_path(noTemporary).string()});
}

DWORD DriverPackage::Install(const std::string& folder) {
  const std::u16string driverFile = HostFileExists(folder, kCoreDriver) ? kCoreDriver : kRenderPlugin;
  const std::u16string driverPath =
      standin::WindowsPath(folder + "/" + std::string(driverFile.begin(), driverFile.end()));
  // The spooler wants one block of names, each ended by a null, with one more null after the last:
  // "A\0B\0\0".
  std::u16string dependents;
  for (const std::u16string& file : DependentFiles()) {
    // A file must not be both main file and dependent. Without UNIDRV.DLL in the folder,
    // ocelrender.dll becomes the main file and ten of the eleven listed names remain.
    if (file == driverFile) continue;
    dependents += file;
    dependents.push_back(u'\0');
  }
  dependents.push_back(u'\0');
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = const_cast<LPWSTR>(DriverName);
  info.pEnvironment = const_cast<LPWSTR>(u"Windows x64");
  // The record only points at driverPath and dependents, so both must live until the call below
  // returns.
  info.pDriverPath = const_cast<LPWSTR>(driverPath.c_str());
  info.pDataFile = const_cast<LPWSTR>(kDataFile);
  info.pConfigFile = const_cast<LPWSTR>(kConfigFile);
  info.pDependentFiles = dependents.data();
  info.pDefaultDataType = const_cast<LPWSTR>(u"RAW");
  return AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE*>(&info), APD_COPY_NEW_FILES) ? ERROR_SUCCESS
                                                                                             : GetLastError();
}
