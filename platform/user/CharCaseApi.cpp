// CharUpperW and CharLowerW: a text mapped in place, or one character passed in the pointer;
// CharUpperBuffW: a counted text mapped in place.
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

DWORD WINAPI CharUpperBuffW(LPWSTR text, DWORD length) {
  if (text == nullptr) return 0;
  for (DWORD i = 0; i < length; ++i) text[i] = CharCase::Upper(text[i]);
  return length;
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
