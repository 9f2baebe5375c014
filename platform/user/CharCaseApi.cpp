// CharUpperW and CharLowerW: a text mapped in place, or one character passed in the pointer.
#include "CharCase.h"
#include "winuser.h"

using standin::crt::CharCase;

extern "C" {

LPWSTR WINAPI CharUpperW(LPWSTR text) {
  if (IS_INTRESOURCE(text)) {
    return reinterpret_cast<LPWSTR>(
        static_cast<ULONG_PTR>(CharCase::Upper(static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(text)))));
  }
  for (WCHAR* p = text; *p; ++p) *p = CharCase::Upper(*p);
  return text;
}

LPWSTR WINAPI CharLowerW(LPWSTR text) {
  if (IS_INTRESOURCE(text)) {
    return reinterpret_cast<LPWSTR>(
        static_cast<ULONG_PTR>(CharCase::Lower(static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(text)))));
  }
  for (WCHAR* p = text; *p; ++p) *p = CharCase::Lower(*p);
  return text;
}

}  // extern "C"
