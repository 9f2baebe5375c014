// The CRT's wide-string functions over char16_t, the platform's wchar_t.
#include <climits>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <strings.h>

#include "CharCase.h"
#include "crtwide.h"

using standin::crt::CharCase;

namespace {

// The limit is tested before s[n] is read, so nothing at or beyond max is touched. A result equal
// to max means that no terminator was found, which callers use to detect an unterminated buffer.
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
  // With a finite count, src need not be terminated, since at most count characters of it are
  // read.
  size_t length = BoundedLength(src, count == _TRUNCATE ? SIZE_MAX : count);
  // Callers must guarantee used < destSize, or this subtraction wraps to a huge room. With
  // destSize 8 and used 5, two characters fit beside the terminator.
  size_t room = destSize - used - 1;
  if (length > room) {
    if (count != _TRUNCATE) {
      // Clears from the very start, so a failed append also discards the text that was already in
      // dest.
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
  // A null source is accepted only when zero characters are asked for; either way dest ends up as
  // an empty string.
  if (!src) {
    dest[0] = 0;
    return count == 0 ? 0 : EINVAL;
  }
  return SecureAppend(dest, destSize, 0, src, count);
}

template <typename CharT>
errno_t SecureCat(CharT* dest, size_t destSize, const CharT* src, size_t count) {
  if (!dest || destSize == 0) return EINVAL;
  size_t used = BoundedLength(dest, destSize);
  // used == destSize means dest has no terminator. It has to be caught here because SecureAppend
  // would otherwise compute a wrapped room.
  if (!src || used == destSize) {
    dest[0] = 0;
    return EINVAL;
  }
  return SecureAppend(dest, destSize, used, src, count);
}

// The mapping is a template argument, so one body serves both upper and lower case. The terminator
// is looked for before the first change, so an unterminated string is emptied rather than half
// converted.
template <char16_t (*Map)(char16_t)>
errno_t SecureMapCase(char16_t* str, size_t size) {
  if (!str) return EINVAL;
  if (BoundedLength(str, size) == size) {
    // Size 0 also lands in this branch, and then there is no element that may be written.
    if (size > 0) str[0] = 0;
    return EINVAL;
  }
  for (; *str; ++str) *str = Map(*str);
  return 0;
}

// Returns 99 for a non-digit, the terminator included. That is above the largest base, 36, so a
// plain "less than base" test ends every digit loop.
int DigitValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'z') return c - u'a' + 10;
  if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
  return 99;
}

// strtol-style parsing: leading blanks, sign, base prefix; the magnitude saturates.
struct ParsedInteger {
  bool negative = false;
  // Once set it stays set, and magnitude is then meaningless, so the converters test this flag
  // first.
  bool overflow = false;
  // Tells "0" from a text without digits; it decides whether the end pointer moves.
  bool any = false;
  unsigned long long magnitude = 0;
};

ParsedInteger ParseInteger(const char16_t* s, char16_t** end, int base) {
  ParsedInteger result;
  const char16_t* p = s;
  // Set before any parsing, so when no digits follow, end points at the original start and not
  // behind skipped blanks or a sign.
  if (end) *end = const_cast<char16_t*>(s);
  if (!s || base < 0 || base == 1 || base > 36) return result;
  while (CharCase::IsSpace(*p)) ++p;
  if (*p == u'-' || *p == u'+') result.negative = *p++ == u'-';
  // The prefix counts only if a hex digit follows it. "0xg" is therefore read as the number 0,
  // with end left on the x. The && chain stops at the terminator, so p[2] is not read beyond a
  // short string.
  if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
    p += 2;
    base = 16;
  } else if (base == 0) {
    // The leading 0 is not skipped: it is itself a valid octal digit, so a lone "0" still counts
    // as a number. "017" gives 1 * 8 + 7 = 15.
    base = p[0] == u'0' ? 8 : 10;
  }
  for (int d; (d = DigitValue(*p)) < base; ++p) {
    result.any = true;
    // Dividing the remaining range avoids a multiplication that could wrap. The loop keeps going
    // after an overflow so that end still lands behind the last digit.
    if (result.magnitude > (ULLONG_MAX - d) / base) {
      result.overflow = true;
    } else {
      result.magnitude = result.magnitude * base + d;
    }
  }
  if (result.any && end) *end = const_cast<char16_t*>(p);
  return result;
}

template <typename Signed>
Signed ToSigned(const ParsedInteger& v, Signed min, Signed max) {
  // The negative side reaches one further: for int32_t the limit is 2147483648 with a minus sign
  // and 2147483647 without.
  unsigned long long limit =
      v.negative ? static_cast<unsigned long long>(max) + 1 : static_cast<unsigned long long>(max);
  if (v.overflow || v.magnitude > limit) {
    errno = ERANGE;
    return v.negative ? min : max;
  }
  // The negation is done in unsigned arithmetic, because the magnitude of the minimum has no
  // positive signed counterpart.
  return v.negative ? static_cast<Signed>(0 - v.magnitude) : static_cast<Signed>(v.magnitude);
}

template <typename Unsigned>
Unsigned ToUnsigned(const ParsedInteger& v, Unsigned max) {
  // The range check looks at the magnitude before the sign is applied. "-1" therefore passes and
  // wraps to 4294967295 for 32 bits, without setting errno.
  if (v.overflow || v.magnitude > max) {
    errno = ERANGE;
    return max;
  }
  Unsigned value = static_cast<Unsigned>(v.magnitude);
  return v.negative ? static_cast<Unsigned>(0 - value) : value;
}

errno_t IntegerToText(unsigned long long magnitude, bool negative, char16_t* buffer, size_t size, int radix) {
  if (!buffer || size == 0) return EINVAL;
  // Empties the buffer up front, so the later error returns leave a terminated empty string.
  buffer[0] = 0;
  if (radix < 2 || radix > 36) return EINVAL;
  // The longest text is 64 binary digits, and a sign adds one more, so 72 is enough for any radix
  // from 2 to 36.
  char16_t digits[72];
  size_t n = 0;
  // Digits come out lowest first and are reversed on output. The body runs at least once, so 0
  // yields "0".
  do {
    int d = static_cast<int>(magnitude % radix);
    digits[n++] = static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10);
    magnitude /= radix;
  } while (magnitude);
  if (negative) digits[n++] = u'-';
  // Counts the terminator: "123456" needs a size of 7.
  if (n + 1 > size) return ERANGE;
  for (size_t i = 0; i < n; ++i) buffer[i] = digits[n - 1 - i];
  buffer[n] = 0;
  return 0;
}

}  // namespace

size_t wcslen(const char16_t* s) { return BoundedLength(s, SIZE_MAX); }
size_t wcsnlen(const char16_t* s, size_t maxCount) { return s ? BoundedLength(s, maxCount) : 0; }

int wcscmp(const char16_t* a, const char16_t* b) { return wcsncmp(a, b, SIZE_MAX); }

// Compares UTF-16 code units, not code points, so a surrogate pair sorts below U+E000 to U+FFFF.
// Reaching a shared terminator ends the comparison, which lets wcscmp pass SIZE_MAX as count.
int wcsncmp(const char16_t* a, const char16_t* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (!a[i]) return 0;
  }
  return 0;
}

int _wcsicmp(const char16_t* a, const char16_t* b) { return CharCase::CompareNoCase(a, b, SIZE_MAX); }
int _wcsnicmp(const char16_t* a, const char16_t* b, size_t count) { return CharCase::CompareNoCase(a, b, count); }

const char16_t* wcschr(const char16_t* s, char16_t c) {
  for (;; ++s) {
    // Testing for a match before the end lets a search for 0 return the terminator's position.
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}
// The cast to const selects the other overload; without it the function would call itself forever.
char16_t* wcschr(char16_t* s, char16_t c) { return const_cast<char16_t*>(wcschr(static_cast<const char16_t*>(s), c)); }

const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  const char16_t* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return found;
  }
}
char16_t* wcsrchr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(wcsrchr(static_cast<const char16_t*>(s), c));
}

const char16_t* wcsstr(const char16_t* s, const char16_t* find) {
  size_t n = wcslen(find);
  if (n == 0) return s;
  for (; *s; ++s) {
    // This cannot read beyond the end of s: the first n characters of find are nonzero, so s's
    // terminator is a mismatch that stops the comparison.
    if (wcsncmp(s, find, n) == 0) return s;
  }
  return nullptr;
}
char16_t* wcsstr(char16_t* s, const char16_t* find) {
  return const_cast<char16_t*>(wcsstr(static_cast<const char16_t*>(s), find));
}

// The loop must test s[n] itself, because wcschr also finds the terminator of accept and would let
// the scan run past the end of s.
size_t wcsspn(const char16_t* s, const char16_t* accept) {
  size_t n = 0;
  while (s[n] && wcschr(accept, s[n])) ++n;
  return n;
}

size_t wcscspn(const char16_t* s, const char16_t* reject) {
  size_t n = 0;
  while (s[n] && !wcschr(reject, s[n])) ++n;
  return n;
}

errno_t wcscpy_s(char16_t* dest, size_t destSize, const char16_t* src) {
  // SIZE_MAX - 1 stands for "the whole string" and differs from _TRUNCATE, which is SIZE_MAX.
  // Passing the latter would cut a long text instead of returning ERANGE.
  return SecureCopy(dest, destSize, src, SIZE_MAX - 1);
}
errno_t wcsncpy_s(char16_t* dest, size_t destSize, const char16_t* src, size_t count) {
  return SecureCopy(dest, destSize, src, count);
}
errno_t wcscat_s(char16_t* dest, size_t destSize, const char16_t* src) {
  return SecureCat(dest, destSize, src, SIZE_MAX - 1);
}
errno_t wcsncat_s(char16_t* dest, size_t destSize, const char16_t* src, size_t count) {
  return SecureCat(dest, destSize, src, count);
}
errno_t strcpy_s(char* dest, size_t destSize, const char* src) { return SecureCopy(dest, destSize, src, SIZE_MAX - 1); }
errno_t strncpy_s(char* dest, size_t destSize, const char* src, size_t count) {
  return SecureCopy(dest, destSize, src, count);
}
errno_t strcat_s(char* dest, size_t destSize, const char* src) { return SecureCat(dest, destSize, src, SIZE_MAX - 1); }

errno_t _wcsupr_s(char16_t* str, size_t size) { return SecureMapCase<CharCase::Upper>(str, size); }
errno_t _wcslwr_s(char16_t* str, size_t size) { return SecureMapCase<CharCase::Lower>(str, size); }

char16_t towupper(char16_t c) { return CharCase::Upper(c); }
char16_t towlower(char16_t c) { return CharCase::Lower(c); }
int iswspace(char16_t c) { return CharCase::IsSpace(c); }
int iswdigit(char16_t c) { return c >= u'0' && c <= u'9'; }
int iswalpha(char16_t c) { return CharCase::IsAlpha(c); }
int iswalnum(char16_t c) { return iswdigit(c) || CharCase::IsAlpha(c); }
int iswxdigit(char16_t c) { return DigitValue(c) < 16; }

int32_t wcstol(const char16_t* s, char16_t** end, int base) {
  return ToSigned<int32_t>(ParseInteger(s, end, base), INT32_MIN, INT32_MAX);
}
uint32_t wcstoul(const char16_t* s, char16_t** end, int base) {
  return ToUnsigned<uint32_t>(ParseInteger(s, end, base), UINT32_MAX);
}
int64_t _wcstoi64(const char16_t* s, char16_t** end, int base) {
  return ToSigned<int64_t>(ParseInteger(s, end, base), INT64_MIN, INT64_MAX);
}
uint64_t _wcstoui64(const char16_t* s, char16_t** end, int base) {
  return ToUnsigned<uint64_t>(ParseInteger(s, end, base), UINT64_MAX);
}
int _wtoi(const char16_t* s) { return wcstol(s, nullptr, 10); }
int32_t _wtol(const char16_t* s) { return wcstol(s, nullptr, 10); }
int64_t _wtoi64(const char16_t* s) { return _wcstoi64(s, nullptr, 10); }

double wcstod(const char16_t* s, char16_t** end) {
  if (end) *end = const_cast<char16_t*>(s);
  if (!s) return 0.0;
  // Numbers are ASCII: the ASCII prefix is parsed in the C locale and the end mapped back 1:1.
  std::string ascii;
  for (const char16_t* p = s; *p && *p < 0x80; ++p) ascii += static_cast<char>(*p);
  // Created once and kept for the life of the process. With the process locale, a decimal comma
  // setting would make "12.5" stop after 12.
  static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  char* asciiEnd = nullptr;
  double value = strtod_l(ascii.c_str(), &asciiEnd, cLocale);
  // Each byte of ascii came from one char16_t, so the offset is valid in s as well. For " 12.5mm"
  // it is 5.
  if (end) *end = const_cast<char16_t*>(s + (asciiEnd - ascii.c_str()));
  return value;
}
double _wtof(const char16_t* s) { return wcstod(s, nullptr); }

errno_t _itow_s(int value, char16_t* buffer, size_t size, int radix) {
  // Only radix 10 shows a sign; other radices print the bit pattern.
  bool negative = radix == 10 && value < 0;
  // Widening before the negation keeps INT_MIN correct, giving 2147483648. The uint32_t cast stops
  // sign extension to 64 bits, so -1 in radix 16 is eight f digits.
  unsigned long long magnitude = negative ? 0ULL - static_cast<long long>(value) : static_cast<uint32_t>(value);
  return IntegerToText(magnitude, negative, buffer, size, radix);
}
errno_t _ltow_s(int32_t value, char16_t* buffer, size_t size, int radix) { return _itow_s(value, buffer, size, radix); }
errno_t _ultow_s(uint32_t value, char16_t* buffer, size_t size, int radix) {
  return IntegerToText(value, false, buffer, size, radix);
}
errno_t _i64tow_s(int64_t value, char16_t* buffer, size_t size, int radix) {
  bool negative = radix == 10 && value < 0;
  // Negating as unsigned gives the right magnitude for INT64_MIN too, where a signed negation
  // would overflow.
  unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  return IntegerToText(magnitude, negative, buffer, size, radix);
}
errno_t _ui64tow_s(uint64_t value, char16_t* buffer, size_t size, int radix) {
  return IntegerToText(value, false, buffer, size, radix);
}

// Works in three passes: check the arguments, cut the path into views, then write. Nothing is
// written until all four parts are known and measured, so the outputs are either all filled or all
// emptied.
errno_t _wsplitpath_s(const char16_t* path, char16_t* drive, size_t driveSize, char16_t* dir, size_t dirSize,
                      char16_t* fname, size_t fnameSize, char16_t* ext, size_t extSize) {
  struct Part {
    char16_t* out;
    size_t size;
    std::u16string_view text;
  };
  Part parts[4] = {{drive, driveSize, {}}, {dir, dirSize, {}}, {fname, fnameSize, {}}, {ext, extSize, {}}};
  for (const Part& part : parts) {
    // A buffer and its size must be both given or both omitted; a mismatch returns before any
    // output is touched.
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
    // The directory keeps its last separator. Removing it from rest also means that a dot in a
    // folder name cannot be taken for an extension: "a.b\c" has none.
    parts[1].text = rest.substr(0, slash + 1);
    rest.remove_prefix(slash + 1);
  }
  size_t dot = rest.find_last_of(u'.');
  // Without a dot the position is npos and substr takes the whole rest. For ".profile" the name is
  // empty and the extension is ".profile".
  parts[2].text = rest.substr(0, dot);
  if (dot != std::u16string_view::npos) parts[3].text = rest.substr(dot);
  bool fits = true;
  // Strictly less, to leave room for the terminator. Omitted outputs cannot cause a failure.
  for (const Part& part : parts) fits = fits && (!part.out || part.text.size() < part.size);
  for (const Part& part : parts) {
    if (!part.out) continue;
    size_t n = fits ? part.text.size() : 0;
    // string_view::copy adds no terminator, hence the explicit zero after it.
    part.text.copy(part.out, n);
    part.out[n] = 0;
  }
  return fits ? 0 : ERANGE;
}

int _stricmp(const char* a, const char* b) {
  int r = strcasecmp(a, b);
  // strcasecmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
int _strnicmp(const char* a, const char* b, size_t count) {
  int r = strncasecmp(a, b, count);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
