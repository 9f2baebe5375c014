// Case mapping through ICU's simple (one to one) case mapping of the Unicode character data; the
// character classes through the host's C.UTF-8 tables (the process locale stays untouched).
#include "CharCase.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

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

// Lower, upper, lower: a letter whose upper case another letter shares (ı and i share I) and one
// whose lower case another shares (the Kelvin sign and K share k) end on one key.
UChar32 Folded(UChar32 c) { return u_tolower(u_toupper(u_tolower(c))); }

// The mappings of the first 256 code points (ASCII and Latin-1, most of every name and text the
// platform compares), taken once from ICU itself: a look-up instead of ICU's tries per character.
constexpr UChar32 kLatinCount = 0x100;
struct LatinCase {
  char16_t upper[kLatinCount];
  char16_t lower[kLatinCount];
  char32_t folded[kLatinCount];
  char32_t upperKey[kLatinCount];
};

const LatinCase& Latin() {
  static const LatinCase table = [] {
    LatinCase made{};
    for (UChar32 c = 0; c < kLatinCount; ++c) {
      // Every mapping of these stays within the basic plane (ÿ's upper case and µ's are beyond Latin-1).
      made.upper[c] = static_cast<char16_t>(u_toupper(c));
      made.lower[c] = static_cast<char16_t>(u_tolower(c));
      made.folded[c] = static_cast<char32_t>(Folded(c));
      made.upperKey[c] = static_cast<char32_t>(u_toupper(c));
    }
    return made;
  }();
  return table;
}

}  // namespace

char16_t CharCase::Upper(char16_t c) {
  if (c < kLatinCount) return Latin().upper[c];
  if (IsSurrogate(c)) return c;
  const UChar32 mapped = u_toupper(c);
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

char16_t CharCase::Lower(char16_t c) {
  if (c < kLatinCount) return Latin().lower[c];
  if (IsSurrogate(c)) return c;
  const UChar32 mapped = u_tolower(c);
  return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : c;
}

char32_t CharCase::FoldedAt(const char16_t* text, size_t& index, size_t count) {
  UChar32 c = text[index++];
  if (c < kLatinCount) return Latin().folded[c];
  // A pair of surrogates within the count is one character of the supplementary planes.
  if (U16_IS_LEAD(c) && index < count && U16_IS_TRAIL(text[index])) c = U16_GET_SUPPLEMENTARY(c, text[index++]);
  return static_cast<char32_t>(Folded(c));
}

char32_t CharCase::UpperKey(char32_t key) {
  if (key < kLatinCount) return Latin().upperKey[key];
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(key)));
}

int CharCase::CompareNoCase(const char16_t* a, const char16_t* b, size_t count) {
  for (size_t i = 0, j = 0; i < count && j < count;) {
    // The same unit (not half of a pair) is the same key: no mapping needed.
    if (a[i] == b[j] && !IsSurrogate(a[i])) {
      if (a[i] == 0) return 0;
      ++i;
      ++j;
      continue;
    }
    const char32_t la = FoldedAt(a, i, count);
    const char32_t lb = FoldedAt(b, j, count);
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
