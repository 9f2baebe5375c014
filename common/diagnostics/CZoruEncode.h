// Builds one log record: a UTF-16 comma-separated line ended by CR LF.
#pragma once

#include <windows.h>

#include <string>

class CZoruEncode {
 public:
  CZoruEncode() = default;
  virtual ~CZoruEncode() = default;
  CZoruEncode(const CZoruEncode&) = delete;
  CZoruEncode& operator=(const CZoruEncode&) = delete;

  // Appends the record to out: local date and time, elapsed milliseconds, this builder's address,
  // process and thread ids, then quoted module, categories and level, message, class and method,
  // and source line.
  void Encode(std::u16string& out, const SYSTEMTIME& localTime, LONG elapsedMilliseconds, DWORD processId,
              DWORD threadId, LONG moduleId, LONG flags, LPCWSTR message, LPCWSTR classAndMethod, ULONG line) const;

  // "FilterUI" ... "XPSRender", or "Unknown_DLL with id = <id>".
  static std::u16string ModuleName(LONG moduleId);
  // Names of the categories in flags joined by "/", then the level's name when the level is not 0.
  static std::u16string CategoriesAndLevel(LONG flags);
};
