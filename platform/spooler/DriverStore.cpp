/*
 * Keeps printer drivers as files in one shared version folder plus a registry key for each driver
 * name. Install checks the caller's structure, works out where each file comes from, copies the
 * files and then writes the record, which Load reads back. The record holds bare file names, and
 * InstalledPath turns one into a full path. KeepFiles and DiscardKeptFiles take their file list
 * from a DriverRecord, so both need the record loaded before Install overwrites it, as a newer
 * driver may name other files.
 */
#include "DriverStore.h"

#include "SpoolerFiles.h"
#include "SpoolerKey.h"
#include "SpoolerPaths.h"
#include "windows.h"

namespace spooler {
namespace {

struct DriverFile {
  std::u16string source;  // where it is copied from
  std::u16string name;    // its name in the version folder
};

// A file given by name only is taken from the folder of the driver file, or, when that is given
// by name too, is expected in the version folder already.
DriverFile Locate(const std::u16string& given, const std::u16string& driverPath) {
  // With the driver file given as "C:\staging\UNIDRV.DLL", a bare "UNIDRVUI.DLL" gets the source
  // "C:\staging\UNIDRVUI.DLL", while a text holding a slash of either kind is used as it stands.
  // In both cases only the last part is kept as the name.
  const std::u16string name = FileNamePart(given);
  if (given.find_first_of(u"\\/") != std::u16string::npos) return {given, name};
  const std::u16string folder = DirectoryPart(driverPath);
  return {(folder.empty() ? DriverVersionDirectory() : folder) + u"\\" + name, name};
}

// All sources must exist before anything is copied, so a failed install changes nothing.
DWORD CopyDriverFiles(const std::vector<DriverFile>& files) {
  for (const DriverFile& file : files) {
    if (!FileExists(file.source)) return ERROR_FILE_NOT_FOUND;
  }
  if (!EnsureDirectory(DriverVersionDirectory())) return ERROR_PATH_NOT_FOUND;
  for (const DriverFile& file : files) {
    const std::u16string target = DriverStore::InstalledPath(file.name);
    // A file given by bare name along with a bare driver path already has its source in the
    // version folder, so there is nothing to copy.
    if (EqualsIgnoreCase(file.source, target)) continue;
    if (!CopyFileW(file.source.c_str(), target.c_str(), FALSE)) return GetLastError();
  }
  return ERROR_SUCCESS;
}

DWORD Record(const DriverRecord& driver) {
  LONG error = ERROR_SUCCESS;
  std::optional<SpoolerKey> key = SpoolerKey::Create(DriverKey(driver.name), &error);
  if (!key) return static_cast<DWORD>(error);
  // The braced list is built in full before the loop runs, so all eight values are attempted even
  // when an early one fails. The first failure in list order is the one answered.
  for (LONG status :
       {key->WriteDword(u"Version", driver.version), key->WriteString(u"Driver", driver.driverFile),
        key->WriteString(u"Data File", driver.dataFile), key->WriteString(u"Configuration File", driver.configFile),
        key->WriteString(u"Help File", driver.helpFile),
        key->WriteMultiString(u"Dependent Files", driver.dependentFiles),
        key->WriteString(u"Monitor", driver.monitorName), key->WriteString(u"Datatype", driver.defaultDatatype)}) {
    if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
  }
  return ERROR_SUCCESS;
}

constexpr int kMostKeptDrivers = 999;

// Every file of an installed driver, by its name in the version folder.
std::vector<std::u16string> FilesOf(const DriverRecord& driver) {
  std::vector<std::u16string> files;
  for (const std::u16string* file : {&driver.driverFile, &driver.dataFile, &driver.configFile, &driver.helpFile}) {
    if (!file->empty()) files.push_back(*file);
  }
  files.insert(files.end(), driver.dependentFiles.begin(), driver.dependentFiles.end());
  return files;
}

}  // namespace

DWORD DriverStore::Install(DWORD level, const BYTE* driverInfo) {
  if (level != 2 && level != 3) return ERROR_INVALID_LEVEL;
  if (!driverInfo) return ERROR_INVALID_PARAMETER;
  // DRIVER_INFO_3W begins with the fields of DRIVER_INFO_2W.
  const auto* info2 = reinterpret_cast<const DRIVER_INFO_2W*>(driverInfo);
  // Stays null for level 2, whose structure ends before the help file, dependent files, monitor
  // and datatype; those members then stay empty in the record.
  const auto* info3 = level == 3 ? reinterpret_cast<const DRIVER_INFO_3W*>(driverInfo) : nullptr;
  const std::u16string name = TextOf(info2->pName);
  const std::u16string environment = TextOf(info2->pEnvironment);
  if (!environment.empty() && !EqualsIgnoreCase(environment, kEnvironment)) return ERROR_INVALID_ENVIRONMENT;
  // The name becomes part of a registry key path, where a backslash would start a further subkey.
  // Version 3 is the only one taken, since the files go to a single version folder.
  if (name.empty() || name.find_first_of(u"\\,") != std::u16string::npos || info2->cVersion != 3 ||
      TextOf(info2->pDriverPath).empty() || TextOf(info2->pDataFile).empty() || TextOf(info2->pConfigFile).empty()) {
    return ERROR_INVALID_PARAMETER;
  }
  const std::u16string driverPath = TextOf(info2->pDriverPath);
  std::vector<DriverFile> files;
  // Does two jobs for each file: queues its source for copying and answers the bare name for the
  // record. An empty text queues nothing, so an optional file may be left out.
  auto add = [&](const std::u16string& given) -> std::u16string {
    if (given.empty()) return given;
    files.push_back(Locate(given, driverPath));
    return files.back().name;
  };
  DriverRecord driver;
  driver.name = name;
  driver.driverFile = add(driverPath);
  driver.dataFile = add(TextOf(info2->pDataFile));
  driver.configFile = add(TextOf(info2->pConfigFile));
  if (info3) {
    driver.helpFile = add(TextOf(info3->pHelpFile));
    // The list may be long; it ends at its first empty text.
    for (const WCHAR* entry = info3->pDependentFiles; entry && *entry;
         entry += std::char_traits<char16_t>::length(entry) + 1) {
      driver.dependentFiles.push_back(add(entry));
    }
    driver.monitorName = TextOf(info3->pMonitorName);
    driver.defaultDatatype = TextOf(info3->pDefaultDataType);
  }
  // Recording comes last, so a failed copy never leaves a new record behind.
  if (DWORD status = CopyDriverFiles(files)) return status;
  return Record(driver);
}

std::optional<DriverRecord> DriverStore::Load(const std::u16string& driverName) {
  if (driverName.empty()) return std::nullopt;
  std::optional<SpoolerKey> key = SpoolerKey::Open(DriverKey(driverName));
  if (!key) return std::nullopt;
  key->Load();
  DriverRecord driver;
  driver.name = driverName;
  driver.version = key->DwordOr(u"Version", 3);
  driver.driverFile = key->StringOr(u"Driver", u"");
  driver.dataFile = key->StringOr(u"Data File", u"");
  driver.configFile = key->StringOr(u"Configuration File", u"");
  driver.helpFile = key->StringOr(u"Help File", u"");
  driver.dependentFiles = key->ReadMultiString(u"Dependent Files");
  driver.monitorName = key->StringOr(u"Monitor", u"");
  driver.defaultDatatype = key->StringOr(u"Datatype", u"");
  return driver;
}

std::optional<std::u16string> DriverStore::KeepFiles(const DriverRecord& driver, DWORD* error) {
  const std::u16string old = DriverVersionDirectory() + u"\\Old";
  // The first number no earlier upgrade still holds.
  std::u16string folder;
  // The empty folder forces the first pass, which tries "Old\1"; the loop goes on while the path
  // just built exists. With 1 and 2 taken it stops at "Old\3", and with all 999 taken it gives up.
  for (int number = 1; folder.empty() || GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES; ++number) {
    if (number > kMostKeptDrivers) {
      *error = ERROR_CANTWRITE;
      return std::nullopt;
    }
    const std::string digits = std::to_string(number);
    folder = old + u"\\" + std::u16string(digits.begin(), digits.end());
  }
  if (!EnsureDirectory(folder)) {
    *error = ERROR_PATH_NOT_FOUND;
    return std::nullopt;
  }
  for (const std::u16string& file : FilesOf(driver)) {
    const std::u16string installed = InstalledPath(file);
    // A recorded file that is no longer installed is passed over, so a damaged driver can still be
    // upgraded.
    if (!FileExists(installed)) continue;
    if (!CopyFileW(installed.c_str(), (folder + u"\\" + file).c_str(), FALSE)) {
      *error = GetLastError();
      // The error is fetched before this cleanup, because the deletions can replace the last
      // error.
      DiscardKeptFiles(folder, driver);
      return std::nullopt;
    }
  }
  return folder;
}

void DriverStore::DiscardKeptFiles(const std::u16string& folder, const DriverRecord& driver) {
  // Results are ignored on purpose: after a partly finished KeepFiles some of these files were
  // never copied. RemoveDirectoryW refuses a folder that still holds anything, so "Old" survives
  // while another kept folder is in it.
  for (const std::u16string& file : FilesOf(driver)) DeleteFileW((folder + u"\\" + file).c_str());
  RemoveDirectoryW(folder.c_str());
  // "Old" itself goes with the last folder in it.
  RemoveDirectoryW(DirectoryPart(folder).c_str());
}

std::u16string DriverStore::InstalledPath(const std::u16string& fileName) {
  return fileName.empty() ? fileName : DriverVersionDirectory() + u"\\" + fileName;
}

}  // namespace spooler
