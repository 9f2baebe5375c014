// The diagnostic logger's calls: one call per event, filtered by the debug configuration file.
#pragma once

#include <windows.h>

#include <cstdarg>
#include <string>

// Level in the low byte of the flags.
namespace LogLevel {
constexpr LONG NoLogs = 0;
constexpr LONG Exception = 1;
constexpr LONG Error = 2;
constexpr LONG Warning = 3;
constexpr LONG General = 4;
constexpr LONG Verbose = 5;
}  // namespace LogLevel

// Category bits above the level byte.
namespace LogCategory {
constexpr LONG UndrvEntry = 0x100;
constexpr LONG SQLQueries = 0x200;
constexpr LONG MemoryMgt = 0x400;
constexpr LONG Performance = 0x800;
constexpr LONG Bidi = 0x1000;
constexpr LONG Reserved = 0x2000;
}  // namespace LogCategory

// Module ids written in every record.
namespace LogModule {
constexpr LONG FilterUI = 0;
constexpr LONG Presentation = 1;
constexpr LONG UIPlugin = 2;
constexpr LONG CommonRenderExtn = 3;
constexpr LONG QXPrint = 4;
constexpr LONG PSRender = 5;
constexpr LONG XPSRender = 6;
}  // namespace LogModule

// Logs one event: flags (level and categories), the calling "Class::Method", the source line and a
// wide printf format with its arguments (%s wide, %S narrow). Never fails, never throws.
void ZLogMessage(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR format, ...);
// The same with the arguments as a va_list, for callers that take a format of their own.
void ZLogMessageV(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR format, va_list args);

// Logs a text (may be null) together with the system's message for an HRESULT or Win32 code.
void ZLogHRESULT(LONG flags, LPCWSTR classAndMethod, ULONG line, LPCWSTR text, HRESULT code);

// Value of a key of the debug configuration file "C:\ZLOG\DIRORI.cfg": 0 when found, 1 otherwise.
[[nodiscard]] DWORD ReadFromFile(const char* key, std::string& value);
// The rendering plug-in's form, with the file's path given by the caller.
[[nodiscard]] DWORD ReadFromFile(const char* key, std::string& value, const char* path);
