// The logger of one deliverable: reads the debug configuration once, filters each call and writes
// one record to the debugger or appends it to the log file on the system volume.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdarg>
#include <string>

#include "common/diagnostics/CCSWrapper.h"
#include "common/diagnostics/CTimer.h"

class CZLogger {
 public:
  // Characters of a formatted message that are written; the rest is cut.
  static constexpr size_t kMessageChars = 1000;
  // A log file larger than this is moved aside when a logger is created.
  static constexpr ULONGLONG kRotateAboveBytes = 10000000;

  // This deliverable's logger, created on first use; null when creation failed.
  static CZLogger* GetInstance();

  // A logger that stamps moduleId on its records; reads the configuration and rotates the log
  // file now. Throws when the system volume cannot be found.
  explicit CZLogger(LONG moduleId);
  ~CZLogger();
  CZLogger(const CZLogger&) = delete;
  CZLogger& operator=(const CZLogger&) = delete;

  // The flags a call is written with, 0 when it is not written.
  LONG FilterFlags(LONG flags) const;
  // Filters, formats and writes one call; a null format writes nothing.
  void Print(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR format, va_list args);

 private:
  void BuildPaths();
  [[nodiscard]] BOOL ReadDebugConfig();
  [[nodiscard]] BOOL ReadConfigFile(std::string& levelSetting);
  void RotateLogFile();
  void WriteRecord(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR message);
  void AppendToLogFile(const std::u16string& record);

  LONG m_lLevelMask;
  LONG m_lModuleId;
  LONG m_lOutputTarget;
  CTimer m_timer;
  // UndrvEntry, SQLQueries, MemoryMgt, Performance, Bidi, Reserved.
  LONG m_categoryEnabled[6];
  WCHAR m_szLogFile[MAX_PATH];
  WCHAR m_szOldLogFile[MAX_PATH];
  WCHAR m_szLogFolder[MAX_PATH];
  char m_szConfigFile[MAX_PATH];
  // Serialises records of this logger: the timer is shared by every thread.
  CCSWrapper m_writeLock;

  static std::atomic<CZLogger*> s_pInstance;
};
