// The plug-in object's upkeep of a printer's stored state: on a driver upgrade the cached data
// file is dropped and the global devmode's option ids are carried over to the new driver; on a
// printer's initialisation the install date, model and web-server address are recorded; on its
// deletion its per-user keys and its extracted data file go.
#include <shlobj.h>
#include <strsafe.h>
#include <winreg.h>
#include <winspool.h>

#include <string>

#include "common/data/Database.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/PrinterHandle.h"
#include "common/ownership/RegistryKey.h"
#include "common/printer/CPrinterService.h"
#include "common/printer/CRegistry.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/printerkeys/CRegistryKeysCreationOnInstallation.h"

namespace {

constexpr WCHAR kDataFileValue[] = u"ZDFFile";
constexpr WCHAR kPreviousDriverVersion[] = u"PreviousDriverVersion";
constexpr WCHAR kProfileList[] = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
#ifndef CSIDL_LOCAL_APPDATA
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
#endif
constexpr size_t kSidChars = 256;
constexpr size_t kReasonChars = 160;

PrinterHandle OpenWithAllAccess(LPCWSTR printerName) {
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  HANDLE opened = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &opened, &defaults)) opened = nullptr;
  return PrinterHandle(opened);
}

// Whether a path names a data file directly inside a folder (ending in a backslash).
bool IsDataFileIn(LPCWSTR path, LPCWSTR folder) {
  const size_t folderLength = wcslen(folder);
  if (folderLength == 0 || folder[folderLength - 1] != u'\\' || _wcsnicmp(path, folder, folderLength) != 0) {
    return false;
  }
  LPCWSTR name = path + folderLength;
  const size_t nameLength = wcslen(name);
  constexpr size_t kExtension = 4;  // ".zdf"
  if (nameLength <= kExtension || _wcsnicmp(name + nameLength - kExtension, u".zdf", kExtension) != 0) return false;
  for (LPCWSTR at = name; *at != 0; ++at) {
    if (*at == u'\\' || *at == u'/' || *at == u':') return false;
  }
  return true;
}

// The folders the driver extracts its data files to: the temporary folder and the local
// application data's "Temp" folder, each with its backslash.
bool IsInDriverFolders(LPCWSTR path) {
  WCHAR folder[MAX_PATH + 1] = {};
  if (GetTempPathW(MAX_PATH, folder) != 0 && IsDataFileIn(path, folder)) return true;
  folder[0] = 0;
  return SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder)) &&
         folder[0] != 0 && SUCCEEDED(StringCchCatW(folder, MAX_PATH, u"\\Temp\\")) && IsDataFileIn(path, folder);
}

// The data file a printer's data names, when it is one the driver extracted; empty otherwise.
std::u16string ExtractedDataFile(HANDLE printer) {
  WCHAR path[MAX_PATH + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataW(printer, const_cast<LPWSTR>(kDataFileValue), &type, reinterpret_cast<BYTE*>(path),
                      MAX_PATH * sizeof(WCHAR), &needed) != ERROR_SUCCESS ||
      type != REG_SZ || path[0] == 0) {
    return std::u16string();
  }
  return path;
}

// Deletes the printer's extracted data file when it lies in the driver's folders. Each extraction
// is a file of a random name of its own, which only this printer's value names.
void DeleteOwnDataFile(HANDLE printer, LPCWSTR method) {
  const std::u16string path = ExtractedDataFile(printer);
  if (path.empty()) return;
  // The value is printer data anyone with access to the printer may have written.
  if (!IsInDriverFolders(path.c_str())) {
    ZLogMessage(LogLevel::Warning, method, __LINE__, u"%s is no data file of the driver's folders: not deleted",
                path.c_str());
    return;
  }
  if (!DeleteFileW(path.c_str())) ZLogMessage(LogLevel::Warning, method, __LINE__, u"ZDF Files not deleted");
}

}  // namespace

void CTarnuUnidrvPlugin::deleteZDFEntryFromRegistry(LPCWSTR printerName) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::deleteZDFEntryFromRegistry";
  ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"Entering UpgradePrinter->deleteZDFEntryFromRegistry()");
  PrinterHandle printer = OpenWithAllAccess(printerName);
  if (!printer) return;
  getDriverVersion(printer.get());
  // The superseded file goes with the value that names it: each upgrade would leave one behind.
  DeleteOwnDataFile(printer.get(), kMethod);
  // The next use of the data file extracts it again, from the new driver's cabinet.
  if (DeletePrinterDataW(printer.get(), kDataFileValue) != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"DeletePrinterData Failure");
  }
}

void CTarnuUnidrvPlugin::getDriverVersion(HANDLE hPrinter) {
  ZLogMessage(LogLevel::Verbose, u"CTarnuUnidrvPlugin::getDriverVersion", __LINE__,
              u"Entering UpgradePrinter->getDriverVersion()");
  // The thread's data file is still the one of the driver being replaced.
  DWORD version = 0;
  if (Database* database = Database::GetInstance()) {
    DatabaseStatement statement;
    if (database->prepareStatement("SELECT MAX(NewVersion) FROM UPGRADE_OPTION_INFO", statement) == SQLITE_OK &&
        statement.Step() == SQLITE_ROW) {
      version = static_cast<DWORD>(database->zorudb_column_int(statement, "MAX(NewVersion)"));
    }
    database->zorudb_finalize_stmt(statement);
  }
  if (SetPrinterDataW(hPrinter, const_cast<LPWSTR>(kPreviousDriverVersion), REG_DWORD,
                      reinterpret_cast<BYTE*>(&version), sizeof(version)) != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, u"CTarnuUnidrvPlugin::createPreviousDriverVersionRegkey", __LINE__,
                u"createPreviousDriverVersionRegkey Failure");
  }
}

void CTarnuUnidrvPlugin::updateGlobalDevMode(LPCWSTR printerName) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::updateGlobalDevMode";
  ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"Entering UpgradePrinter->updateGlobalDevMode()");
  PrinterHandle printer = OpenWithAllAccess(printerName);
  if (!printer) return;
  DWORD needed = 0;
  GetPrinterW(printer.get(), 8, nullptr, 0, &needed);
  if (needed == 0) return;
  LocalBlock buffer(LocalAlloc(LPTR, needed));
  if (!buffer) ThrowVOZException(kMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  if (!GetPrinterW(printer.get(), 8, BlockAs<BYTE>(buffer), needed, &needed)) {
    if (GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetPrinter() failed retrieving PPRINTER_INFO_8 info.");
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"updateGlobalDevMode Failed");
    }
    return;
  }
  auto* info = BlockAs<PRINTER_INFO_8W>(buffer);
  _TPrivateDm* block = nullptr;
  if (info->pDevMode == nullptr || !FindPrivateDevmode(info->pDevMode, &block)) return;
  if (!CZoruDevmode::RemapOptionIds(printer.get(), block, kMethod)) return;

  if (!SetPrinterW(printer.get(), 8, BlockAs<BYTE>(buffer), 0)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"SetPrinter() Failed Updating Devmode");
  }
}

void CTarnuUnidrvPlugin::InitializePrinterWork(LPCWSTR printerName) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::PrinterEvent";
  CPrinterService service(printerName);
  if (service.PrinterHandle() == nullptr || !service.EnsureInitialized()) return;
  SYSTEMTIME now{};
  GetSystemTime(&now);
  WCHAR date[256] = {};
  StringCchPrintfW(date, 256, u"%02d/%02d/%04d:%02d:%02d:%02d", now.wMonth, now.wDay, now.wYear, now.wHour, now.wMinute,
                   now.wSecond);
  if (SetPrinterDataW(service.PrinterHandle(), const_cast<LPWSTR>(u"InstallDate"), REG_SZ,
                      reinterpret_cast<BYTE*>(date),
                      static_cast<DWORD>((wcslen(date) + 1) * sizeof(WCHAR))) != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"InstallDate not written");
  }
  if (service.BIsKnownDriverFamily() && service.isPrinterLocal() && m_pZoruConfigController != nullptr) {
    DWORD modelId = 0;
    char modelName[MAX_PATH] = {};
    // A printer that does not answer keeps the model it was installed with.
    static_cast<void>(m_pZoruConfigController->UpdatePrinterModelFromDevice(&modelId, modelName));
  }
  // The printer's web address is written where the sheets find it; one not found leaves the one before.
  static_cast<void>(service.BSetPrinterIPForEWS());
  // The print system's setting that lets every user manage forms (the driver's custom papers are
  // forms) is the installation's to make, here, and never a side effect of opening the preferences.
  // A failure is logged by the call; the printer works without it.
  static_cast<void>(CRegistryKeysCreationOnInstallation::BSetRegistryKeys(
      CRegistryKeysCreationOnInstallation::PrintKey, CRegistryKeysCreationOnInstallation::ManageFormsValue,
      CRegistryKeysCreationOnInstallation::ManageFormsData));
}

void CTarnuUnidrvPlugin::DeletePrinterWork(LPCWSTR printerName) {
  CPrinterService service(printerName);
  HANDLE printer = service.PrinterHandle();
  if (printer != nullptr) {
    DWRegistrykeyDeletion(printer);
  } else {
    ZLogMessage(LogLevel::Warning, u"CTarnuUnidrvPlugin::PrinterEvent", __LINE__, u"Handle of Printer is NULL");
  }
  // This thread's connections only: other threads of the process may be reading their data files.
  Database::RemoveAndCloseConnection();
  if (printer != nullptr) deleteZDFFromTempFolder(printer);
}

void CTarnuUnidrvPlugin::DWRegistrykeyDeletion(HANDLE hPrinter) {
  constexpr WCHAR kMethod[] = u"CTarnuUnidrvPlugin::DWRegistrykeyDeletion";
  ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"Entering VRegistrykeyDeletion");
  // One character more than the value may fill, so the text always ends.
  WCHAR guid[MAX_PATH / 2 + 1] = {};
  DWORD type = 0;
  DWORD needed = 0;
  if (GetPrinterDataExW(hPrinter, CRegistry::GuidKey, CRegistry::GuidValue, &type, reinterpret_cast<BYTE*>(guid),
                        MAX_PATH, &needed) != ERROR_SUCCESS ||
      guid[0] == 0) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"GUID not found");
    return;
  }
  if (!CRegistry::IsWellFormedUserGuid(guid)) {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"GUID \"%s\" is not well formed: no per-user key deleted", guid);
    return;
  }
  RegistryKey profiles;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kProfileList, 0, KEY_READ, profiles.put()) != ERROR_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The key cannot be opened from the specified path");
    return;
  }
  ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"The key is opened successfully from the path given");
  for (DWORD index = 0;; ++index) {
    WCHAR sid[kSidChars + 1] = {};
    DWORD sidChars = kSidChars + 1;
    if (RegEnumKeyExW(profiles.get(), index, sid, &sidChars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    WCHAR path[MAX_PATH] = {};
    if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s\\%s%s", sid, CRegistry::UserRoot, guid))) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"StringCchPrintfW Failure");
      continue;
    }
    const LSTATUS status = RegDeleteTreeW(HKEY_USERS, path);
    if (status == ERROR_SUCCESS) {
      ZLogMessage(LogLevel::Verbose, kMethod, __LINE__,
                  u"Deleting the key and its subkeys from the path HKEY_USERS\\%s\\Software\\Corvane\\%s", sid, guid);
    } else {
      WCHAR reason[kReasonChars] = {};
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(status), 0,
                     reason, kReasonChars, nullptr);
      ZLogMessage(LogLevel::Warning, kMethod, __LINE__,
                  u"Cannot delete the key and its subkeys from the path HKEY_USERS\\%s\\Software\\Corvane\\%s. "
                  u"Reason - %s",
                  sid, guid, reason);
    }
  }
  ZLogMessage(LogLevel::Verbose, kMethod, __LINE__, u"Exiting VRegistrykeyDeletion");
}

void CTarnuUnidrvPlugin::deleteZDFFromTempFolder(HANDLE hPrinter) {
  // Only the printer's own data file: other printers' files in the same folders are in use.
  DeleteOwnDataFile(hPrinter, u"CTarnuUnidrvPlugin::deleteZDFFromTempFolder");
}
