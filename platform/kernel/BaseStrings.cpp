// The base layer's string helpers lstrlen, lstrcmp, lstrcmpi and lstrcpyn.
#include <cstring>

#include "CharCase.h"
#include "crtwide.h"
#include "winbase.h"

using standin::crt::CharCase;

namespace {

// The platform's word sort in brief: alphabetical regardless of case, lower case first on a tie.
int WordCompare(LPCWSTR a, LPCWSTR b, bool ignoreCase) {
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  int folded = CharCase::CompareNoCase(a, b, SIZE_MAX);
  if (folded != 0 || ignoreCase) return folded;
  for (size_t i = 0;; ++i) {
    if (a[i] != b[i]) return CharCase::Lower(a[i]) == a[i] ? -1 : 1;
    if (!a[i]) return 0;
  }
}

}  // namespace

extern "C" {

int WINAPI lstrlenW(LPCWSTR s) { return s ? static_cast<int>(wcslen(s)) : 0; }
int WINAPI lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }
int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) { return WordCompare(a, b, false); }
int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) { return WordCompare(a, b, true); }

LPWSTR WINAPI lstrcpynW(LPWSTR dest, LPCWSTR src, int maxLength) {
  if (!dest || !src || maxLength <= 0) return dest;
  int i = 0;
  for (; i + 1 < maxLength && src[i]; ++i) dest[i] = src[i];
  dest[i] = 0;
  return dest;
}

}  // extern "C"
