// Unicode simple case mapping of UTF-16 units, independent of the host's locale settings.
#pragma once

#include "windef.h"

namespace standin::kernel {

class CharCase {
 public:
  static WCHAR Upper(WCHAR c);
  static WCHAR Lower(WCHAR c);
  // Case-insensitive comparison of at most count units (as the CRT: by lower case).
  static int CompareNoCase(const WCHAR* a, const WCHAR* b, size_t count);
  static bool IsSpace(WCHAR c);
  static bool IsAlpha(WCHAR c);
};

}  // namespace standin::kernel
