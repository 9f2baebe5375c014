// The logging calls of the system and the debug configuration look-up.
#include "common/diagnostics/ZLog.h"

#include <cstdarg>
#include <iterator>

#include "common/diagnostics/CDebugConfigFile.h"
#include "common/diagnostics/CZLogger.h"

namespace {

constexpr char kFixedConfigFile[] = "C:\\ZLOG\\DIRORI.cfg";
constexpr DWORD kSystemMessageChars = 256;

}  // namespace

// With no logger instance the record is dropped silently. Exceptions stop here, so callers may log
// from places that must not throw.
void ZLogMessageV(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR format, va_list args) {
  try {
    if (CZLogger* logger = CZLogger::GetInstance()) logger->Print(flags, classAndMethod, line, format, args);
  } catch (...) {
    // Logging never disturbs the caller.
  }
}

void ZLogMessage(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  ZLogMessageV(flags, classAndMethod, line, format, args);
  va_end(args);
}

void ZLogHRESULT(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR text, HRESULT code) {
  WCHAR systemMessage[kSystemMessageChars] = {};
  // Only the low 16 bits are looked up: 0x8007007A becomes 0x7A, Win32 error 122. Inserts are
  // ignored because no arguments are passed for them; a message keeps its %1 as text.
  const DWORD found = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                     static_cast<DWORD>(code) & 0xFFFF, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                     systemMessage, static_cast<DWORD>(std::size(systemMessage)), nullptr);
  if (found) {
    if (text)
      ZLogMessage(flags, classAndMethod, line, u"%s; com error = %s", text, systemMessage);
    else
      ZLogMessage(flags, classAndMethod, line, u"com error = %s", systemMessage);
    return;
  }
  LPWSTR lookupError = nullptr;
  // Explains why the look-up itself failed, so GetLastError is read before any logging can change
  // it. The system allocates this buffer, hence the LocalFree below.
  const DWORD explained = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      GetLastError(), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<LPWSTR>(&lookupError), 0, nullptr);
  if (explained && lookupError) {
    // Reported under this function's own name at level Error, whatever flags the caller passed.
    ZLogMessage(LogLevel::Error, u"ZLogHRESULT", __LINE__, u"FormatMessage failed: %s", lookupError);
    LocalFree(lookupError);
  } else {
    ZLogMessage(LogLevel::Error, u"ZLogHRESULT", __LINE__, u"FormatMessage failed.");
  }
}

// Keys match exactly, including case. The first match ends the walk, so a later duplicate is
// ignored, and value stays untouched when nothing matches. A null key counts as not found.
DWORD ReadFromFile(const char* key, std::string& value, const char* path) {
  if (!key) return 1;
  bool found = false;
  CDebugConfigFile::ForEachEntry(path, [&](const std::string& entryKey, const std::string& entryValue) {
    if (entryKey != key) return true;
    value = entryValue;
    found = true;
    return false;
  });
  return found ? 0 : 1;
}

DWORD ReadFromFile(const char* key, std::string& value) { return ReadFromFile(key, value, kFixedConfigFile); }
