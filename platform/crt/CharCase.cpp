// Case mapping through the host's C.UTF-8 character tables (the process locale stays untouched).
#include "CharCase.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace standin::crt {
namespace {

locale_t Utf8Locale() {
  static locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(0));
    return l;
  }();
  return locale;
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

}  // namespace

char16_t CharCase::Upper(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (IsSurrogate(c)) return c;
  if (locale_t l = Utf8Locale()) {
    wint_t mapped = towupper_l(static_cast<wint_t>(c), l);
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
  }
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

char16_t CharCase::Lower(char16_t c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  if (IsSurrogate(c)) return c;
  if (locale_t l = Utf8Locale()) {
    wint_t mapped = towlower_l(static_cast<wint_t>(c), l);
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
  }
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  return c;
}

int CharCase::CompareNoCase(const char16_t* a, const char16_t* b, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    char16_t la = Lower(a[i]);
    char16_t lb = Lower(b[i]);
    if (la != lb) return la < lb ? -1 : 1;
    if (la == 0) return 0;
  }
  return 0;
}

bool CharCase::IsSpace(char16_t c) {
  if (c < 0x80) return c == u' ' || (c >= 0x09 && c <= 0x0D);
  locale_t l = Utf8Locale();
  return l && !IsSurrogate(c) && iswspace_l(static_cast<wint_t>(c), l);
}

bool CharCase::IsAlpha(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  locale_t l = Utf8Locale();
  return l && !IsSurrogate(c) && iswalpha_l(static_cast<wint_t>(c), l);
}

}  // namespace standin::crt
