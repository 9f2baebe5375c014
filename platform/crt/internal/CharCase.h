// Internal to the platform stand-in: Unicode simple case mapping of UTF-16 units, independent of
// the host's locale settings. Shared by the C runtime, the kernel and the user library.
#pragma once

#include <cstddef>

namespace standin::crt {

class CharCase {
 public:
  static char16_t Upper(char16_t c);
  static char16_t Lower(char16_t c);
  // Case-insensitive comparison of at most count units (as the CRT: by lower case).
  static int CompareNoCase(const char16_t* a, const char16_t* b, size_t count);
  static bool IsSpace(char16_t c);
  static bool IsAlpha(char16_t c);
};

}  // namespace standin::crt
