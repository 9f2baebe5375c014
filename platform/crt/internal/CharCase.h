// Internal to the platform stand-in: Unicode simple case mapping of UTF-16 units, independent of
// the host's locale settings. Shared by the C runtime, the kernel and the user library.
#pragma once

#include <cstddef>

namespace standin::crt {

class CharCase {
 public:
  static char16_t Upper(char16_t c);
  static char16_t Lower(char16_t c);
  // The platform's one case-blind rule, taken by its comparisons and by the registry's names: two
  // characters are the same when a lower or an upper case mapping joins them (i, I, ı and İ; s, S
  // and ſ; µ, μ and Μ; σ, ς and Σ; k, K and the Kelvin sign), letters of the supplementary planes
  // too. FoldedAt gives the lower-case key of the character at a text's unit (a surrogate pair is
  // one character) and moves index past it; UpperKey gives the same key in upper case.
  static char32_t FoldedAt(const char16_t* text, size_t& index, size_t count);
  static char32_t UpperKey(char32_t key);
  // Case-insensitive comparison of at most count units by those keys (as the CRT: by lower case).
  static int CompareNoCase(const char16_t* a, const char16_t* b, size_t count);
  static bool IsSpace(char16_t c);
  static bool IsAlpha(char16_t c);
};

}  // namespace standin::crt
