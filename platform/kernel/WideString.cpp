// The CRT's wide-string functions over WCHAR and the base layer's lstr*/Char* helpers.
#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <strings.h>

#include "CharCase.h"
#include "crtwide.h"
#include "winbase.h"

using standin::kernel::CharCase;

namespace {

// Implements null-terminated 16-bit string routines: measuring, bounded copying, case mapping,
// searching, comparing, number conversion and path splitting. The public functions are mostly thin
// wrappers over the templates and helpers in the anonymous namespace. The copy and append families
// meet in SecureAppend, integer parsing runs through ParseInteger and then a range clamp, and
// integer formatting ends in IntegerToText. Case folding and character classes come from CharCase,
// so comparison and mapping rest on the same tables. Failures are reported through errno_t
// results, or through errno for the integer parsers.
template <typename CharT>
size_t BoundedLength(const CharT* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}

// Copies count characters of src behind dest[used] under the secure-copy rules: _TRUNCATE cuts
// (STRUNCATE), any other shortfall empties the destination (ERANGE).
template <typename CharT>
errno_t SecureAppend(CharT* dest, size_t destSize, size_t used, const CharT* src, size_t count) {
  // A finite count limits how far src is read, so src needs no terminator within its first count
  // characters.
  size_t length = BoundedLength(src, count == _TRUNCATE ? SIZE_MAX : count);
  // Callers must ensure used < destSize, otherwise this subtraction wraps. One place is kept for
  // the terminator: destSize 4 with used 0 gives room 3, so "abcdef" under _TRUNCATE becomes
  // "abc".
  size_t room = destSize - used - 1;
  if (length > room) {
    if (count != _TRUNCATE) {
      // Clearing dest[0] rather than dest[used] drops the text that was there before an append as
      // well.
      dest[0] = 0;
      return ERANGE;
    }
    for (size_t i = 0; i < room; ++i) dest[used + i] = src[i];
    dest[used + room] = 0;
    return STRUNCATE;
  }
  for (size_t i = 0; i < length; ++i) dest[used + i] = src[i];
  dest[used + length] = 0;
  return 0;
}

template <typename CharT>
errno_t SecureCopy(CharT* dest, size_t destSize, const CharT* src, size_t count) {
  if (!dest || destSize == 0) return EINVAL;
  // A null source with a count of 0 is a successful empty copy; with another count it is an error,
  // and the destination is emptied in both cases.
  if (!src) {
    dest[0] = 0;
    return count == 0 ? 0 : EINVAL;
  }
  return SecureAppend(dest, destSize, 0, src, count);
}

template <typename CharT>
errno_t SecureCat(CharT* dest, size_t destSize, const CharT* src, size_t count) {
  if (!dest || destSize == 0) return EINVAL;
  // The scan is bounded, so used == destSize means that dest holds no terminator and there is no
  // end to append at.
  size_t used = BoundedLength(dest, destSize);
  if (!src || used == destSize) {
    dest[0] = 0;
    return EINVAL;
  }
  return SecureAppend(dest, destSize, used, src, count);
}

// Map is a template argument, so upper and lower casing share one loop that rewrites the string in
// place.
template <WCHAR (*Map)(WCHAR)>
errno_t SecureMapCase(WCHAR* str, size_t size) {
  if (!str) return EINVAL;
  // The terminator must lie within size before anything is mapped, because the loop below runs
  // until it meets one. A size of 0 also lands here, and then nothing is written.
  if (BoundedLength(str, size) == size) {
    if (size > 0) str[0] = 0;
    return EINVAL;
  }
  for (; *str; ++str) *str = Map(*str);
  return 0;
}

int DigitValue(WCHAR c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  // 99 is above the largest base, 36, so a character that is no digit ends the parsing loop by the
  // same comparison as a digit too large for the base.
  return 99;
}

// strtol-style parsing: leading blanks, sign, base prefix; the magnitude saturates.
struct ParsedInteger {
  bool negative = false;
  bool overflow = false;
  bool any = false;
  unsigned long long magnitude = 0;
};

ParsedInteger ParseInteger(const WCHAR* s, WCHAR** end, int base) {
  ParsedInteger result;
  const WCHAR* p = s;
  // Set before validation, so that input without digits reports the start of the string, ahead of
  // skipped blanks and sign.
  if (end) *end = const_cast<WCHAR*>(s);
  if (!s || base < 0 || base == 1 || base > 36) return result;
  while (CharCase::IsSpace(*p)) ++p;
  if (*p == u'-' || *p == u'+') result.negative = *p++ == u'-';
  // The prefix counts only when a hex digit follows. "0x1F" gives 31, while "0xg" parses as the
  // single digit 0 and leaves the end at the x.
  if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    base = p[0] == u'0' ? 8 : 10;
  }
  for (int d; (d = DigitValue(*p)) < base; ++p) {
    result.any = true;
    // Tests whether magnitude * base + d would exceed ULLONG_MAX without computing it. After an
    // overflow the loop keeps consuming digits, so the end pointer still lands behind the whole
    // number.
    if (result.magnitude > (ULLONG_MAX - d) / base) {
      result.overflow = true;
    } else {
      result.magnitude = result.magnitude * base + d;
    }
  }
  if (result.any && end) *end = const_cast<WCHAR*>(p);
  return result;
}

template <typename Signed>
Signed ToSigned(const ParsedInteger& v, Signed min, Signed max) {
  // The negative range reaches one further than the positive: for 32 bits the limit is 2147483648
  // with a minus sign and 2147483647 without.
  unsigned long long limit = v.negative ? static_cast<unsigned long long>(max) + 1 : static_cast<unsigned long long>(max);
  if (v.overflow || v.magnitude > limit) {
    errno = ERANGE;
    return v.negative ? min : max;
  }
  // Negating in unsigned arithmetic avoids signed overflow at the minimum, whose magnitude has no
  // positive signed counterpart.
  return v.negative ? static_cast<Signed>(0 - v.magnitude) : static_cast<Signed>(v.magnitude);
}

// A minus sign wraps the value instead of failing: "-1" as a 32-bit result is 4294967295 with
// errno untouched. The range check applies to the magnitude, before negation.
template <typename Unsigned>
Unsigned ToUnsigned(const ParsedInteger& v, Unsigned max) {
  if (v.overflow || v.magnitude > max) {
    errno = ERANGE;
    return max;
  }
  Unsigned value = static_cast<Unsigned>(v.magnitude);
  return v.negative ? static_cast<Unsigned>(0 - value) : value;
}

errno_t IntegerToText(unsigned long long magnitude, bool negative, WCHAR* buffer, size_t size, int radix) {
  if (!buffer || size == 0) return EINVAL;
  buffer[0] = 0;
  if (radix < 2 || radix > 36) return EINVAL;
  // The longest result is 64 binary digits; sign and digits therefore fit with room to spare.
  WCHAR digits[72];
  size_t n = 0;
  // Digits come out lowest first and are reversed when copied. The body runs at least once so that
  // zero yields "0".
  do {
    int d = static_cast<int>(magnitude % radix);
    digits[n++] = static_cast<WCHAR>(d < 10 ? u'0' + d : u'a' + d - 10);
    magnitude /= radix;
  } while (magnitude);
  if (negative) digits[n++] = u'-';
  // The length is checked before copying, so a short buffer keeps the empty string set above
  // rather than partial digits.
  if (n + 1 > size) return ERANGE;
  for (size_t i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
  buffer[n] = 0;
  return 0;
}

// The platform's word sort in brief: alphabetical regardless of case, lower case first on a tie.
int WordCompare(LPCWSTR a, LPCWSTR b, bool ignoreCase) {
  // A null string sorts before a non-null one, and two nulls are equal.
  if (!a || !b) return a == b ? 0 : (a ? 1 : -1);
  int folded = CharCase::CompareNoCase(a, b, SIZE_MAX);
  if (folded != 0 || ignoreCase) return folded;
  // Reached only when the strings match apart from case, so the first differing character decides:
  // "a" comes before "A".
  for (size_t i = 0;; ++i) {
    if (a[i] != b[i]) return CharCase::Lower(a[i]) == a[i] ? -1 : 1;
    if (!a[i]) return 0;
  }
}

}  // namespace

size_t wcslen(const WCHAR* s) { return BoundedLength(s, SIZE_MAX); }
size_t wcsnlen(const WCHAR* s, size_t maxCount) { return s ? BoundedLength(s, maxCount) : 0; }

int wcscmp(const WCHAR* a, const WCHAR* b) { return wcsncmp(a, b, SIZE_MAX); }

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (!a[i]) return 0;
  }
  return 0;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) { return CharCase::CompareNoCase(a, b, SIZE_MAX); }
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) { return CharCase::CompareNoCase(a, b, count); }

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
  for (;; ++s) {
    // Testing for c before the terminator lets a search for 0 return the terminator's position.
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}
// The cast to const selects the overload above; without it this function would call itself.
WCHAR* wcschr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
  const WCHAR* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return found;
  }
}
WCHAR* wcsrchr(WCHAR* s, WCHAR c) { return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c)); }

const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find) {
  size_t n = wcslen(find);
  if (n == 0) return s;
  for (; *s; ++s) {
    // wcsncmp stops at a terminator, so a tail shorter than find is not read past its end.
    if (wcsncmp(s, find, n) == 0) return s;
  }
  return nullptr;
}
WCHAR* wcsstr(WCHAR* s, const WCHAR* find) { return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(s), find)); }

size_t wcsspn(const WCHAR* s, const WCHAR* accept) {
  // The test for the terminator must come first, since wcschr finds 0 at the end of accept and the
  // scan would run on past s.
  size_t n = 0;
  while (s[n] && wcschr(accept, s[n])) ++n;
  return n;
}

size_t wcscspn(const WCHAR* s, const WCHAR* reject) {
  size_t n = 0;
  while (s[n] && !wcschr(reject, s[n])) ++n;
  return n;
}

// SIZE_MAX - 1 stands for the whole string while staying distinct from _TRUNCATE, so a source that
// does not fit gives ERANGE instead of being cut.
errno_t wcscpy_s(WCHAR* dest, size_t destSize, const WCHAR* src) { return SecureCopy(dest, destSize, src, SIZE_MAX - 1); }
errno_t wcsncpy_s(WCHAR* dest, size_t destSize, const WCHAR* src, size_t count) {
  return SecureCopy(dest, destSize, src, count);
}
errno_t wcscat_s(WCHAR* dest, size_t destSize, const WCHAR* src) { return SecureCat(dest, destSize, src, SIZE_MAX - 1); }
errno_t wcsncat_s(WCHAR* dest, size_t destSize, const WCHAR* src, size_t count) {
  return SecureCat(dest, destSize, src, count);
}
errno_t strcpy_s(char* dest, size_t destSize, const char* src) { return SecureCopy(dest, destSize, src, SIZE_MAX - 1); }
errno_t strncpy_s(char* dest, size_t destSize, const char* src, size_t count) {
  return SecureCopy(dest, destSize, src, count);
}
errno_t strcat_s(char* dest, size_t destSize, const char* src) { return SecureCat(dest, destSize, src, SIZE_MAX - 1); }

errno_t _wcsupr_s(WCHAR* str, size_t size) { return SecureMapCase<CharCase::Upper>(str, size); }
errno_t _wcslwr_s(WCHAR* str, size_t size) { return SecureMapCase<CharCase::Lower>(str, size); }

WCHAR towupper(WCHAR c) { return CharCase::Upper(c); }
WCHAR towlower(WCHAR c) { return CharCase::Lower(c); }
int iswspace(WCHAR c) { return CharCase::IsSpace(c); }
int iswdigit(WCHAR c) { return c >= u'0' && c <= u'9'; }
int iswalpha(WCHAR c) { return CharCase::IsAlpha(c); }
int iswalnum(WCHAR c) { return iswdigit(c) || CharCase::IsAlpha(c); }
int iswxdigit(WCHAR c) { return DigitValue(c) < 16; }

LONG wcstol(const WCHAR* s, WCHAR** end, int base) { return ToSigned<LONG>(ParseInteger(s, end, base), INT32_MIN, INT32_MAX); }
ULONG wcstoul(const WCHAR* s, WCHAR** end, int base) { return ToUnsigned<ULONG>(ParseInteger(s, end, base), UINT32_MAX); }
LONGLONG _wcstoi64(const WCHAR* s, WCHAR** end, int base) {
  return ToSigned<LONGLONG>(ParseInteger(s, end, base), INT64_MIN, INT64_MAX);
}
ULONGLONG _wcstoui64(const WCHAR* s, WCHAR** end, int base) {
  return ToUnsigned<ULONGLONG>(ParseInteger(s, end, base), UINT64_MAX);
}
int _wtoi(const WCHAR* s) { return wcstol(s, nullptr, 10); }
LONG _wtol(const WCHAR* s) { return wcstol(s, nullptr, 10); }
LONGLONG _wtoi64(const WCHAR* s) { return _wcstoi64(s, nullptr, 10); }

double wcstod(const WCHAR* s, WCHAR** end) {
  if (end) *end = const_cast<WCHAR*>(s);
  if (!s) return 0.0;
  // Numbers are ASCII: the ASCII prefix is parsed in the C locale and the end mapped back 1:1.
  std::string ascii;
  for (const WCHAR* p = s; *p && *p < 0x80; ++p) ascii += static_cast<char>(*p);
  // Created once and kept for the life of the process; it fixes the decimal point as "." whatever
  // locale the program has set.
  static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  char* asciiEnd = nullptr;
  double value = strtod_l(ascii.c_str(), &asciiEnd, cLocale);
  if (end) *end = const_cast<WCHAR*>(s + (asciiEnd - ascii.c_str()));
  return value;
}
double _wtof(const WCHAR* s) { return wcstod(s, nullptr); }

errno_t _itow_s(int value, WCHAR* buffer, size_t size, int radix) {
  bool negative = radix == 10 && value < 0;
  // Only radix 10 shows a sign. Elsewhere the cast to uint32_t keeps the 32-bit pattern without
  // sign extension, so -1 in radix 16 is "ffffffff".
  unsigned long long magnitude = negative ? 0ULL - static_cast<long long>(value) : static_cast<uint32_t>(value);
  return IntegerToText(magnitude, negative, buffer, size, radix);
}
errno_t _ltow_s(LONG value, WCHAR* buffer, size_t size, int radix) { return _itow_s(value, buffer, size, radix); }
errno_t _ultow_s(ULONG value, WCHAR* buffer, size_t size, int radix) { return IntegerToText(value, false, buffer, size, radix); }
errno_t _i64tow_s(LONGLONG value, WCHAR* buffer, size_t size, int radix) {
  bool negative = radix == 10 && value < 0;
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  return IntegerToText(magnitude, negative, buffer, size, radix);
}
errno_t _ui64tow_s(ULONGLONG value, WCHAR* buffer, size_t size, int radix) {
  return IntegerToText(value, false, buffer, size, radix);
}

errno_t _wsplitpath_s(const WCHAR* path, WCHAR* drive, size_t driveSize, WCHAR* dir, size_t dirSize, WCHAR* fname,
                      size_t fnameSize, WCHAR* ext, size_t extSize) {
  struct Part {
    WCHAR* out;
    size_t size;
    std::u16string_view text;
  };
  Part parts[4] = {{drive, driveSize, {}}, {dir, dirSize, {}}, {fname, fnameSize, {}}, {ext, extSize, {}}};
  for (const Part& part : parts) {
    // A part is skipped by passing null with size 0; one without the other is rejected before any
    // output is written.
    if ((part.out == nullptr) != (part.size == 0)) return EINVAL;
  }
  if (!path) return EINVAL;
  std::u16string_view rest(path);
  if (rest.size() >= 2 && rest[1] == u':') {
    parts[0].text = rest.substr(0, 2);
    rest.remove_prefix(2);
  }
  size_t slash = rest.find_last_of(u"\\/");
  if (slash != std::u16string_view::npos) {
    parts[1].text = rest.substr(0, slash + 1);
    rest.remove_prefix(slash + 1);
  }
  // Searched after the directory is removed, so dots in folder names do not count.
  // "C:\d.x\a.tar.gz" splits into "C:", "\d.x\", "a.tar" and ".gz".
  size_t dot = rest.find_last_of(u'.');
  parts[2].text = rest.substr(0, dot);
  if (dot != std::u16string_view::npos) parts[3].text = rest.substr(dot);
  bool fits = true;
  // Sizes are checked for all requested parts before writing: if one is too small, every requested
  // part becomes an empty string.
  for (const Part& part : parts) fits = fits && (!part.out || part.text.size() < part.size);
  for (const Part& part : parts) {
    if (!part.out) continue;
    size_t n = fits ? part.text.size() : 0;
    part.text.copy(part.out, n);
    part.out[n] = 0;
  }
  return fits ? 0 : ERANGE;
}

int _stricmp(const char* a, const char* b) {
  int r = strcasecmp(a, b);
  // Reduces the host's result, whose magnitude is unspecified, to -1, 0 or 1.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
int _strnicmp(const char* a, const char* b, size_t count) {
  int r = strncasecmp(a, b, count);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

extern "C" {

int WINAPI lstrlenW(LPCWSTR s) { return s ? static_cast<int>(wcslen(s)) : 0; }
int WINAPI lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }
int WINAPI lstrcmpW(LPCWSTR a, LPCWSTR b) { return WordCompare(a, b, false); }
int WINAPI lstrcmpiW(LPCWSTR a, LPCWSTR b) { return WordCompare(a, b, true); }

LPWSTR WINAPI lstrcpynW(LPWSTR dest, LPCWSTR src, int maxLength) {
  if (!dest || !src || maxLength <= 0) return dest;
  int i = 0;
  // maxLength includes the terminator: 4 copies at most three characters, cutting longer text
  // silently.
  for (; i + 1 < maxLength && src[i]; ++i) dest[i] = src[i];
  dest[i] = 0;
  return dest;
}

LPWSTR WINAPI CharUpperW(LPWSTR text) {
  // A pointer value below 0x10000 is a single character rather than an address; it is mapped and
  // returned in the same form. Null takes this branch too, so it is not dereferenced.
  if (IS_INTRESOURCE(text)) {
    return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(CharCase::Upper(static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(text)))));
  }
  for (WCHAR* p = text; *p; ++p) *p = CharCase::Upper(*p);
  return text;
}

LPWSTR WINAPI CharLowerW(LPWSTR text) {
  if (IS_INTRESOURCE(text)) {
    return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(CharCase::Lower(static_cast<WCHAR>(reinterpret_cast<ULONG_PTR>(text)))));
  }
  for (WCHAR* p = text; *p; ++p) *p = CharCase::Lower(*p);
  return text;
}

}  // extern "C"
