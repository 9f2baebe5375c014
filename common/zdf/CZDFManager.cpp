#include "common/zdf/CZDFManager.h"

#include <strsafe.h>
#include <winspool.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "common/data/DatabaseConnection.h"
#include "common/data/FailedReadWatch.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/FileHandle.h"
#include "common/ownership/LocalBlock.h"
#include "common/zdf/CZDFPipeline.h"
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
  static bool Checked(LPCWSTR path) {
    // Stamped before the check: a change made while it runs is checked next time.
    const std::optional<FileStamp> stamp = IsAbsolutePath(path) ? StampOf(path) : std::nullopt;
    if (stamp && OpensForReading(path) && Remembered(path, *stamp)) return true;
    const bool usable = CZDFManager::IsUsableDataFile(path);
    std::lock_guard<std::mutex> lock(Lock());
    if (usable && stamp) {
      Stamps()[path] = *stamp;
    } else {
      Stamps().erase(path);
    }
    return usable;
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

}  // namespace

CZDFManager::CZDFManager(IZDFPrinterAccess* printer, DWORD modelId, LPCWSTR cabinetPath, LPCWSTR memberName)
    : m_pPrinter(printer), m_dwModelId(modelId) {
  if (cabinetPath) StringCchCopyW(m_wcsCabPath, MAX_PATH, cabinetPath);
  if (memberName) StringCchCopyW(m_wcsMemberName, MemberChars, memberName);
}

bool CZDFManager::IsUsableDataFile(LPCWSTR path) {
  if (!path || !IsAbsolutePath(path) || !OpensForReading(path)) return false;
  DatabaseConnection db;
  if (!db.Open(path, DatabaseConnection::Access::ReadOnly)) return false;
  // A file that is no database, or another one, fails here.
  return db.QueryInt(
             "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
             "('PRODUCT_DATA', 'CAP_FEATURES_INFO', 'CAP_OPTIONS_INFO')",
             -1) == 3;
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
  if (m_pPrinter && ReadStoredPath(path, local) && UsableFiles::Checked(path)) {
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
  bool extracted = false;
  if (path[0]) {
    CZoruCabExtraction extraction;
    extracted = extraction.ExtractFile(m_wcsMemberName, path, m_wcsCabPath);
    if (!extracted && GetLastError() != NO_ERROR) {
      const DWORD error = GetLastError();
      ZLogHRESULT(LogLevel::Error, kClassAndMethod, __LINE__, u"The data file could not be written", error);
      ExtractionFailureWatch::Record(path, error);
    }
    extracted = extracted && OpensForReading(path);
  }
  if (extracted) {
    char utf8Path[CZDFPipeline::PathBytes] = {};
    if (WideCharToMultiByte(CP_UTF8, 0, path, -1, utf8Path, CZDFPipeline::PathBytes, nullptr, nullptr) != 0) {
      CZDFPipeline pipeline(utf8Path, m_wcsCabPath, m_pPrinter);
      pipeline.Run();
    }
  }
  // Only a sound data file is remembered: a failed extraction is tried again next time. A file that
  // could not be read to tell is not answered.
  const bool usable = extracted && UsableFiles::Checked(path);
  if (failedReads.Failed()) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"The extracted data file %s could not be read", path);
    DeleteFileW(path);
    out[0] = 0;
    return 1;
  }
  if (usable) {
    StorePath(path, local);
  } else {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Unable to extract %s from %s", m_wcsMemberName,
                m_wcsCabPath);
    if (path[0]) DeleteFileW(path);
  }
  StringCchCopyW(out, MAX_PATH, path);
  return 0;
}
