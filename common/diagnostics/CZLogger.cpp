// The logger of one deliverable.
#include "common/diagnostics/CZLogger.h"

#include <strsafe.h>

#include <bit>
#include <cmath>
#include <climits>
#include <iterator>
#include <stdexcept>

#include "common/diagnostics/CDebugConfigFile.h"
#include "common/diagnostics/CLock.h"
#include "common/diagnostics/CZoruEncode.h"
#include "common/diagnostics/LogModule.h"
#include "common/diagnostics/ZLog.h"

namespace {

constexpr LONG kTargetDebugger = 0;
constexpr LONG kTargetLogFile = 1;
constexpr LONG kLevelByte = 0xFF;
constexpr LONG kUnknownLevel = 6;
constexpr LONG kCategoryBits[] = {LogCategory::UndrvEntry,  LogCategory::SQLQueries, LogCategory::MemoryMgt,
                                  LogCategory::Performance, LogCategory::Bidi,       LogCategory::Reserved};

// Guards the creation of this deliverable's logger; initialised when the library is loaded.
CCSWrapper g_loggerLock;
// Set once the static instance has been destroyed at exit: later calls log nothing.
std::atomic<bool> g_loggerRetired{false};

// The text after the first "," (all of it when there is none).
std::string AfterFirstComma(const std::string& text) {
  const size_t comma = text.find(',');
  return comma == std::string::npos ? text : text.substr(comma + 1);
}

LONG ElapsedMilliseconds(double seconds) {
  const double milliseconds = std::trunc(seconds * 1000.0);
  if (!(milliseconds >= static_cast<double>(INT_MIN))) return INT_MIN;
  if (milliseconds > static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<LONG>(milliseconds);
}

}  // namespace

std::atomic<CZLogger*> CZLogger::s_pInstance{nullptr};

CZLogger* CZLogger::GetInstance() {
  if (CZLogger* instance = s_pInstance.load(std::memory_order_acquire)) return instance;
  if (g_loggerRetired.load(std::memory_order_acquire)) return nullptr;
  try {
    CLock<CCSWrapper> lock(&g_loggerLock);
    if (!s_pInstance.load(std::memory_order_relaxed)) {
      static CZLogger logger(g_ZLogModuleId);
      s_pInstance.store(&logger, std::memory_order_release);
    }
  } catch (...) {
    return nullptr;
  }
  return s_pInstance.load(std::memory_order_acquire);
}

CZLogger::CZLogger(LONG moduleId)
    : m_lLevelMask(-1), m_lModuleId(moduleId), m_lOutputTarget(kTargetLogFile), m_categoryEnabled{} {
  BuildPaths();
  m_lLevelMask = 0;
  // Without a readable configuration the logger stays as it was set above: nothing is logged.
  static_cast<void>(ReadDebugConfig());
  RotateLogFile();
  m_timer.Start();
}

CZLogger::~CZLogger() {
  CZLogger* self = this;
  if (s_pInstance.compare_exchange_strong(self, nullptr)) g_loggerRetired.store(true);
}

void CZLogger::BuildPaths() {
  WCHAR systemDirectory[MAX_PATH] = {};
  WCHAR systemVolume[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(systemDirectory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH || !GetVolumePathNameW(systemDirectory, systemVolume, MAX_PATH))
    throw std::runtime_error("system volume not found");
  StringCchPrintfW(m_szLogFile, MAX_PATH, u"%s%s", systemVolume, u"ZLOG\\zlog.csv");
  StringCchPrintfW(m_szOldLogFile, MAX_PATH, u"%s%s", systemVolume, u"ZLOG\\zlog_old.csv");
  StringCchPrintfW(m_szLogFolder, MAX_PATH, u"%s%s", systemVolume, u"ZLOG");
  WCHAR configFile[MAX_PATH] = {};
  StringCchPrintfW(configFile, MAX_PATH, u"%s%s", systemVolume, u"ZLOG\\DIRORI.cfg");
  if (WideCharToMultiByte(CP_UTF8, 0, configFile, -1, m_szConfigFile, MAX_PATH, nullptr, nullptr) == 0)
    m_szConfigFile[0] = '\0';
}

BOOL CZLogger::ReadConfigFile(std::string& levelSetting) {
  BOOL levelSeen = FALSE;
  CDebugConfigFile::ForEachEntry(m_szConfigFile, [&](const std::string& key, const std::string& value) {
    if (key == "logs_debug") {
      levelSetting = value;
      levelSeen = TRUE;
    } else if (key == "logs_output_target") {
      m_lOutputTarget = CDebugConfigFile::ParseInteger(value);
    }
    return true;
  });
  return levelSeen;
}

BOOL CZLogger::ReadDebugConfig() {
  std::string levelSetting;
  if (!ReadConfigFile(levelSetting)) return FALSE;
  // "a,b,mask": the third field, or the last one when there are fewer.
  std::string maskField = AfterFirstComma(AfterFirstComma(levelSetting));
  maskField = maskField.substr(0, maskField.find(','));
  m_lLevelMask = CDebugConfigFile::ParseInteger(maskField);
  for (size_t index = 0; index < std::size(kCategoryBits); ++index) {
    if ((m_lLevelMask & kCategoryBits[index]) == 0) continue;
    m_categoryEnabled[index] = 1;
    m_lLevelMask -= kCategoryBits[index];
  }
  return TRUE;
}

void CZLogger::RotateLogFile() {
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (!GetFileAttributesExW(m_szLogFile, GetFileExInfoStandard, &attributes)) return;
  const ULONGLONG size =
      (static_cast<ULONGLONG>(attributes.nFileSizeHigh) << 32) | static_cast<ULONGLONG>(attributes.nFileSizeLow);
  if (size > kRotateAboveBytes) MoveFileExW(m_szLogFile, m_szOldLogFile, MOVEFILE_REPLACE_EXISTING);
}

LONG CZLogger::FilterFlags(LONG flags) const {
  if (flags <= m_lLevelMask) return flags;
  for (size_t index = 0; index < std::size(kCategoryBits); ++index) {
    if (!m_categoryEnabled[index]) flags &= ~kCategoryBits[index];
  }
  if (flags == 0) flags = kUnknownLevel;
  if ((flags & kLevelByte) > m_lLevelMask) flags &= ~kLevelByte;
  return flags;
}

void CZLogger::Print(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR format, va_list args) {
  const LONG written = FilterFlags(flags);
  if (written == 0 || !format) return;
  WCHAR message[kMessageChars + 1];
  // A longer text, or one that cannot be formatted, is cut after kMessageChars characters.
  StringCchVPrintfW(message, std::size(message), format, args);
  message[kMessageChars] = u'\0';
  WriteRecord(written, classAndMethod, line, message);
}

void CZLogger::WriteRecord(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR message) {
  CLock<CCSWrapper> lock(&m_writeLock);
  const LONG elapsed = ElapsedMilliseconds(m_timer.ElapsedSeconds());
  SYSTEMTIME now{};
  GetLocalTime(&now);
  std::u16string record;
  CZoruEncode encoder;
  encoder.Encode(record, now, elapsed, GetCurrentProcessId(), GetCurrentThreadId(), m_lModuleId, flags, message,
                 classAndMethod, line);
  m_timer.Start();
  if (m_lOutputTarget == kTargetDebugger) {
    OutputDebugStringW(record.c_str());
  } else if (m_lOutputTarget == kTargetLogFile) {
    AppendToLogFile(record);
  }
}

void CZLogger::AppendToLogFile(const std::u16string& record) {
  // Append-only access: every write lands at the end of the file as one piece, so records of
  // other processes and deliverables writing at the same time are never overwritten.
  HANDLE file = CreateFileW(m_szLogFile, FILE_APPEND_DATA, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    CreateDirectoryW(m_szLogFolder, nullptr);
    file = CreateFileW(m_szLogFile, FILE_APPEND_DATA, FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
  }
  static_assert(sizeof(WCHAR) == 2 && std::endian::native == std::endian::little, "UTF-16LE records");
  const DWORD bytes = static_cast<DWORD>(record.size() * sizeof(WCHAR));
  DWORD written = 0;
  if (!WriteFile(file, record.data(), bytes, &written, nullptr) && written > 0 && written < bytes) {
    // A record is written whole or not at all: the part that found room (a disk that filled up, a
    // size limit) is taken back, so that the next record starts a line of its own.
    LARGE_INTEGER size{};
    LARGE_INTEGER start{};
    if (GetFileSizeEx(file, &size) && size.QuadPart >= written) {
      start.QuadPart = size.QuadPart - written;
      if (SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) static_cast<void>(SetEndOfFile(file));
    }
  }
  CloseHandle(file);
}
