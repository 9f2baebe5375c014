// A printer port whose network address can be looked up; the address found is kept.
#pragma once

#include <windows.h>

class CPrinterPort {
 public:
  static constexpr size_t NameChars = MAX_PATH;

  explicit CPrinterPort(LPCWSTR portName);
  // 1 when an address is known and was copied into out (length in characters), 0 otherwise.
  [[nodiscard]] virtual BOOL GetIPAddress(DWORD length, LPWSTR out) = 0;
  virtual ~CPrinterPort();

  CPrinterPort(const CPrinterPort&) = delete;
  CPrinterPort& operator=(const CPrinterPort&) = delete;

 protected:
  WCHAR m_wcsPortName[NameChars] = {};
  WCHAR m_wcsIP[NameChars] = {};
  BOOL m_bResolved = FALSE;
};
