#include "common/zdf/CZDFManager.h"

#include <strsafe.h>
#include <winspool.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/data/DatabaseConnection.h"
#include "common/data/FailedReadWatch.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/FileHandle.h"
#include "common/ownership/LocalBlock.h"
#include "common/zdf/CZDFPipeline.h"
#include "common/zdf/DataFileDefect.h"
#include "common/zdf/CZoruCabExtraction.h"
#include "common/zdf/ExtractionFailureWatch.h"
#include "common/zdf/IZDFPrinterAccess.h"

namespace {

constexpr WCHAR kClassAndMethod[] = u"CZDFManager::get";
constexpr WCHAR kZDFInfoKey[] = u"QXZDFInfo";
constexpr WCHAR kZDFFileValue[] = u"ZDFFile";

// "C:\..." or "\\server\...": a relative name (the reset marker "0.fdz" among them) would be
// looked up in whatever folder the process happens to be in.
bool IsAbsolutePath(LPCWSTR path) {
  const bool drive = iswalpha(path[0]) && path[1] == u':' && path[2] == u'\\';
  return drive || (path[0] == u'\\' && path[1] == u'\\');
}

bool OpensForReading(LPCWSTR path) {
  const FileHandle file(
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

// What a file looked like when it was found usable: its size, write time and creation time.
struct FileStamp {
  uint64_t size = 0;
  uint64_t written = 0;
  uint64_t created = 0;
  bool operator==(const FileStamp&) const = default;
};

std::optional<FileStamp> StampOf(LPCWSTR path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return std::nullopt;
  auto wide = [](DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; };
  return FileStamp{wide(data.nFileSizeHigh, data.nFileSizeLow),
                   wide(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime),
                   wide(data.ftCreationTime.dwHighDateTime, data.ftCreationTime.dwLowDateTime)};
}

// The data files this process found usable. Reading a printer's settings sets up several printer
// services, each asking for the data file, and the check opens the database and reads its whole
// schema: a file unchanged since it passed is not checked again.
class UsableFiles {
 public:
  // What keeps the file from being used (CZDFManager::DataFileFault); empty when it may be.
  static DataFileDefect Fault(LPCWSTR path) {
    // Stamped before the check: a change made while it runs is checked next time.
    const std::optional<FileStamp> stamp = IsAbsolutePath(path) ? StampOf(path) : std::nullopt;
    if (stamp && OpensForReading(path) && Remembered(path, *stamp)) return DataFileDefect();
    DataFileDefect fault =
        IsAbsolutePath(path) ? CZDFManager::DataFileFault(path) : DataFileDefect(DataFileDefect::Kind::NoFullPath);
    std::lock_guard<std::mutex> lock(Lock());
    if (fault.None() && stamp) {
      Stamps()[path] = *stamp;
    } else {
      Stamps().erase(path);
    }
    return fault;
  }

 private:
  static bool Remembered(LPCWSTR path, const FileStamp& stamp) {
    std::lock_guard<std::mutex> lock(Lock());
    const auto found = Stamps().find(path);
    return found != Stamps().end() && found->second == stamp;
  }
  static std::mutex& Lock() {
    static std::mutex lock;
    return lock;
  }
  // Gone with the library that holds it: a driver library is loaded and unloaded many times.
  static std::map<std::u16string, FileStamp, std::less<>>& Stamps() {
    static std::map<std::u16string, FileStamp, std::less<>> stamps;
    return stamps;
  }
};

// Every table the driver reads: the feature model, its constraints and upgrades, the settings'
// defaults, the sheets' layout, the QuickSets, the services links and the job's commands. A file
// without one builds a model that fails, or one that lets through what the missing rows forbid.
// The model and the job are nothing without the first four's rows; the others may be empty.
struct TableRead {
  const char* name;
  bool needsRows;
};
constexpr TableRead kTablesRead[] = {
    {"PRODUCT_DATA", true},
    {"CAP_FEATURES_INFO", true},
    {"CAP_OPTIONS_INFO", true},
    {"FDT4115", true},
    {"CAP_TREEVIEW_INFO", false},
    {"PC_FEATURE", false},
    {"PC_OPTION", false},
    {"CONSTRAINT_ACTION", false},
    {"CONSTRAINT_ACTION_RELATIONSHIP", false},
    {"CONSTRAINT_PRECONDITION", false},
    {"CONSTRAINT_PRECONDITION_RELATIONSHIP", false},
    {"FEATURE_DEPENDENCY_MAP", false},
    {"UPGRADE_OPTION_INFO", false},
    {"DEVMODES", false},
    {"FDT4318", false},
    {"FDT4328", false},
    {"UI_WIDGETS_INFO", false},
    {"UI_WINDOWS_INFO", false},
    {"QUICKSET_REGIONAL_OPTIONS", false},
    {"QUICKSET_UPGRADE_MAP", false},
    {"PRINTER_SERVICES_LINK", false},
    {"HB_COMMAND_LIST", false},
};

ExtractionFailureWatch::Cause FailureCause(CZoruCabExtraction::Outcome outcome) {
  switch (outcome) {
    case CZoruCabExtraction::Outcome::Extracted:
      return ExtractionFailureWatch::Cause::None;
    case CZoruCabExtraction::Outcome::CabinetUnreadable:
      return ExtractionFailureWatch::Cause::CabinetUnreadable;
    case CZoruCabExtraction::Outcome::MemberMissing:
      return ExtractionFailureWatch::Cause::MemberMissing;
    case CZoruCabExtraction::Outcome::MemberUnwritten:
      return ExtractionFailureWatch::Cause::DataFileUnwritten;
  }
  return ExtractionFailureWatch::Cause::CabinetUnreadable;
}

void LogFailure(const ExtractionFailureWatch::Failure& failure) {
  switch (failure.cause) {
    case ExtractionFailureWatch::Cause::None:
      return;
    case ExtractionFailureWatch::Cause::CabinetUnreadable:
      ZLogHRESULT(LogLevel::Error, kClassAndMethod, __LINE__, u"The cabinet could not be read", failure.error);
      return;
    case ExtractionFailureWatch::Cause::MemberMissing:
      ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"%s holds no %s", failure.cabinet.c_str(),
                  failure.member.c_str());
      return;
    case ExtractionFailureWatch::Cause::DataFileUnwritten:
      ZLogHRESULT(LogLevel::Error, kClassAndMethod, __LINE__, u"The data file could not be written", failure.error);
      return;
    case ExtractionFailureWatch::Cause::DataFileUnusable: {
      const std::string english = failure.fault.English();
      const std::u16string fault(english.begin(), english.end());
      ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"%s taken out of %s cannot be used: %s",
                  failure.member.c_str(), failure.cabinet.c_str(), fault.c_str());
      return;
    }
  }
}

}  // namespace

CZDFManager::CZDFManager(IZDFPrinterAccess* printer, DWORD modelId, LPCWSTR cabinetPath, LPCWSTR memberName)
    : m_pPrinter(printer), m_dwModelId(modelId) {
  if (cabinetPath) StringCchCopyW(m_wcsCabPath, MAX_PATH, cabinetPath);
  if (memberName) StringCchCopyW(m_wcsMemberName, MemberChars, memberName);
}

std::vector<std::string> CZDFManager::TablesTheDriverReads() {
  std::vector<std::string> names;
  for (const TableRead& table : kTablesRead) names.emplace_back(table.name);
  return names;
}

bool CZDFManager::IsUsableDataFile(LPCWSTR path) { return path && IsAbsolutePath(path) && DataFileFault(path).None(); }

DataFileDefect CZDFManager::DataFileFault(LPCWSTR path) {
  if (!path || !OpensForReading(path)) return DataFileDefect(DataFileDefect::Kind::CannotBeOpened);
  DatabaseConnection db;
  if (!db.Open(path, DatabaseConnection::Access::ReadOnly)) {
    return DataFileDefect(DataFileDefect::Kind::NotADatabase, db.ErrorMessage());
  }
  if (db.QueryInt("SELECT COUNT(*) FROM pragma_quick_check WHERE quick_check <> 'ok'", -1) != 0) {
    return DataFileDefect(DataFileDefect::Kind::PagesDoNotCheckOut, db.ErrorMessage());
  }
  for (const TableRead& table : kTablesRead) {
    const std::string named =
        std::string("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = '") + table.name + "'";
    if (db.QueryInt(named.c_str(), 0) != 1) return DataFileDefect(DataFileDefect::Kind::NoTable, table.name);
    if (!table.needsRows) continue;
    const std::string rows = "SELECT COUNT(*) FROM " + DatabaseConnection::QuoteIdentifier(table.name);
    if (db.QueryInt(rows.c_str(), 0) <= 0) return DataFileDefect(DataFileDefect::Kind::EmptyTable, table.name);
  }
  return DataFileDefect();
}

bool CZDFManager::ReadStoredPath(WCHAR (&path)[MAX_PATH], bool local) {
  std::memset(path, 0, sizeof(path));
  HANDLE printer = m_pPrinter->PrinterHandle();
  if (local) {
    WCHAR stored[MAX_PATH + 1] = {};
    DWORD type = 0;
    DWORD needed = 0;
    if (GetPrinterDataW(printer, const_cast<LPWSTR>(kZDFFileValue), &type, reinterpret_cast<BYTE*>(stored),
                        MAX_PATH * sizeof(WCHAR), &needed) != ERROR_SUCCESS) {
      return false;
    }
    return SUCCEEDED(StringCchCopyW(path, MAX_PATH, stored)) && path[0];
  }
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!m_pPrinter->ReadUserValue(kZDFInfoKey, kZDFFileValue, &data, &size)) return false;
  const LocalBlock ownedData(data);
  // A path cut to fit would name some other file.
  const bool copied = SUCCEEDED(StringCchCopyW(path, MAX_PATH, reinterpret_cast<LPCWSTR>(data)));
  if (!copied) path[0] = 0;
  return copied && path[0];
}

void CZDFManager::StorePath(LPCWSTR path, bool local) {
  HANDLE printer = m_pPrinter->PrinterHandle();
  const DWORD bytes = static_cast<DWORD>((wcslen(path) + 1) * sizeof(WCHAR));
  if (local) {
    if (SetPrinterDataW(printer, const_cast<LPWSTR>(kZDFFileValue), REG_SZ,
                        reinterpret_cast<BYTE*>(const_cast<LPWSTR>(path)), bytes) != ERROR_SUCCESS) {
      ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"SetPrinterData Failure");
    }
    return;
  }
  m_pPrinter->WriteUserValue(kZDFInfoKey, u"UpdateNowModelId", reinterpret_cast<const BYTE*>(&m_dwModelId),
                             sizeof(m_dwModelId), REG_DWORD);
  m_pPrinter->WriteUserValue(kZDFInfoKey, kZDFFileValue, reinterpret_cast<const BYTE*>(path), bytes, REG_SZ);
}

DWORD CZDFManager::get(LPWSTR out) {
  if (!out) return 0;
  const bool local = m_pPrinter && m_pPrinter->IsLocal();
  WCHAR path[MAX_PATH];
  const FailedReadWatch failedReads;
  if (m_pPrinter && ReadStoredPath(path, local) && UsableFiles::Fault(path).None()) {
    StringCchCopyW(out, MAX_PATH, path);
    return 0;
  }
  if (failedReads.Failed()) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"The stored data file %s could not be read", path);
    out[0] = 0;
    return 1;
  }
  WCHAR temp[MAX_PATH] = {};
  path[0] = 0;
  if (m_pPrinter && GetTempPathW(MAX_PATH, temp) != 0) m_pPrinter->GetRandomDataFileName(temp, path);
  ExtractionFailureWatch::Failure failure{
      ExtractionFailureWatch::Cause::None, 0, m_wcsCabPath, m_wcsMemberName, path, DataFileDefect()};
  bool extracted = false;
  if (path[0]) {
    CZoruCabExtraction extraction;
    extracted = extraction.ExtractFile(m_wcsMemberName, path, m_wcsCabPath) && OpensForReading(path);
    failure.error = extracted ? NO_ERROR : GetLastError();
    failure.cause = FailureCause(extraction.LastOutcome());
  }
  // No name in the temporary folder, or a file the walk said it wrote and that is not there.
  if (!extracted && failure.cause == ExtractionFailureWatch::Cause::None) {
    failure.cause = ExtractionFailureWatch::Cause::DataFileUnwritten;
  }
  if (extracted) {
    char utf8Path[CZDFPipeline::PathBytes] = {};
    if (WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8Path, CZDFPipeline::PathBytes, nullptr, nullptr) != 0) {
      CZDFPipeline pipeline(utf8Path, m_wcsCabPath, m_pPrinter);
      pipeline.Run();
    }
    // Only a sound data file is remembered: a failed extraction is tried again next time.
    failure.fault = UsableFiles::Fault(path);
    if (!failure.fault.None()) failure.cause = ExtractionFailureWatch::Cause::DataFileUnusable;
  }
  // A file that could not be read to tell is not answered.
  if (failedReads.Failed()) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"The extracted data file %s could not be read", path);
    DeleteFileW(path);
    out[0] = 0;
    return 1;
  }
  if (failure.cause == ExtractionFailureWatch::Cause::None) {
    StorePath(path, local);
  } else {
    LogFailure(failure);
    ExtractionFailureWatch::Record(failure);
    if (path[0]) DeleteFileW(path);
  }
  StringCchCopyW(out, MAX_PATH, path);
  return 0;
}
