// Test support, included only by test programs: files through the platform's file calls (so tests
// see the same drives as the logger, "C:\ZLOG\..."), the parts of a record, and a process logger
// that writes every record to the debugger, where tests read it.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "common/diagnostics/CZLogger.h"
#include "standin/DebugOutput.h"

namespace zlogtest {

inline SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second, WORD milliseconds) {
  SYSTEMTIME time{};
  time.wYear = year;
  time.wMonth = month;
  time.wDay = day;
  time.wHour = hour;
  time.wMinute = minute;
  time.wSecond = second;
  time.wMilliseconds = milliseconds;
  return time;
}

// Replaces path (its folder is created) with the given bytes.
inline void WriteTextFile(LPCWSTR path, const std::string& bytes) {
  std::u16string folder(path);
  folder.resize(folder.rfind(u'\\'));
  CreateDirectoryW(folder.c_str(), nullptr);
  HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

// The file's bytes; empty when it cannot be opened.
inline std::string ReadBytes(LPCWSTR path) {
  std::string bytes;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char chunk[65536];
  DWORD read = 0;
  while (ReadFile(file, chunk, sizeof(chunk), &read, nullptr) && read > 0) bytes.append(chunk, read);
  CloseHandle(file);
  return bytes;
}

inline bool FileExists(LPCWSTR path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

// ASCII text as UTF-16.
inline std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// UTF-16LE bytes as text.
inline std::u16string AsUtf16(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t index = 0; index < text.size(); ++index)
    text[index] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * index]) |
                                        (static_cast<unsigned char>(bytes[2 * index + 1]) << 8));
  return text;
}

// The records of a log text, each with its CR LF.
inline std::vector<std::u16string> SplitRecords(const std::u16string& text) {
  std::vector<std::u16string> records;
  size_t start = 0;
  for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
    records.push_back(text.substr(start, end + 2 - start));
  if (start < text.size()) records.push_back(text.substr(start));
  return records;
}

// Field index (0-based) of a record's comma-separated head: 0 date, 1 time, 2 elapsed, 3 address,
// 4 process, 5 thread. The quoted fields follow.
inline std::u16string HeadField(const std::u16string& record, size_t index) {
  size_t start = 0;
  for (size_t skipped = 0; skipped < index; ++skipped) start = record.find(u',', start) + 1;
  return record.substr(start, record.find(u',', start) - start);
}

// The quoted fields of a record.
struct LogRecordText {
  std::u16string module;
  std::u16string categories;
  std::u16string message;
  std::u16string classAndMethod;
  std::u16string line;
};

// Splits a record's quoted fields; the message may itself hold quotes and commas.
inline LogRecordText QuotedFields(const std::u16string& record) {
  LogRecordText fields;
  const std::u16string separator = u"\",\"";
  size_t start = record.find(u'"');
  const size_t end = record.rfind(u"\"\r\n");
  if (start == std::u16string::npos || end == std::u16string::npos || end <= start) return fields;
  const std::u16string inner = record.substr(start + 1, end - start - 1);
  const size_t afterModule = inner.find(separator);
  const size_t afterCategories = inner.find(separator, afterModule + 3);
  const size_t beforeLine = inner.rfind(separator);
  const size_t beforeClass = inner.rfind(separator, beforeLine - 1);
  fields.module = inner.substr(0, afterModule);
  fields.categories = inner.substr(afterModule + 3, afterCategories - afterModule - 3);
  fields.message = inner.substr(afterCategories + 3, beforeClass - afterCategories - 3);
  fields.classAndMethod = inner.substr(beforeClass + 3, beforeLine - beforeClass - 3);
  fields.line = inner.substr(beforeLine + 3);
  return fields;
}

constexpr WCHAR kConfigFile[] = u"C:\\ZLOG\\DIRORI.cfg";
constexpr WCHAR kLogFile[] = u"C:\\ZLOG\\zlog.csv";
constexpr WCHAR kOldLogFile[] = u"C:\\ZLOG\\zlog_old.csv";

// Makes the process's own logger (the one ZLogMessage uses) write every call to the debugger.
class ProcessLoggerOnDebugger : public ::testing::Environment {
 public:
  void SetUp() override {
    WriteTextFile(kConfigFile, "logs_debug=0,0,16383\nlogs_output_target=0\n");
    CZLogger::GetInstance();
    standin::ClearDebugOutput();
  }
};
inline ::testing::Environment* const g_processLoggerOnDebugger =
    ::testing::AddGlobalTestEnvironment(new ProcessLoggerOnDebugger);

// The quoted fields of the records the process logger wrote since the last call.
inline std::vector<LogRecordText> TakeProcessLog() {
  std::vector<LogRecordText> records;
  for (const std::u16string& record : standin::TakeDebugOutput()) records.push_back(QuotedFields(record));
  return records;
}

// The messages of the records the process logger wrote since the last call.
inline std::vector<std::u16string> TakeProcessLogMessages() {
  std::vector<std::u16string> messages;
  for (const LogRecordText& record : TakeProcessLog()) messages.push_back(record.message);
  return messages;
}

}  // namespace zlogtest
