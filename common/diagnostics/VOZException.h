// The one exception type of the system: an error code and three short texts.
#pragma once

#include <windows.h>

class VOZException {
 public:
  explicit VOZException(LONG code);
  VOZException(const VOZException& other);
  VOZException& operator=(const VOZException&) = delete;
  ~VOZException();

  LONG Code() const { return m_lErrorCode; }
  const char* FirstText() const { return m_pszText1; }
  const char* SecondText() const { return m_pszText2; }
  const char* ThirdText() const { return m_pszText3; }

 private:
  LONG m_lErrorCode;
  char* m_pszText1;
  char* m_pszText2;
  DWORD m_dwSpare;
  char* m_pszText3;
};

// The throw convention: logs "Throwing error = %d message = %s" at level Exception under the
// thrower's "Class::Method", then throws VOZException(code).
[[noreturn]] void ThrowVOZException(LPCWSTR classAndMethod, ULONG line, LONG code, LPCWSTR message);
