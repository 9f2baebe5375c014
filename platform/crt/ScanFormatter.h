// The scanf engine behind swscanf/swscanf_s/sscanf_s with the platform's conventions: %s and %c
// follow the format's width unless S/C, h, l or w say otherwise; %d with l stores 32 bits; the
// secure form reads a buffer size after each %s, %c and %[ destination.
#pragma once

#include <cstdarg>

namespace standin::crt {

template <typename CharT>
class ScanFormatter {
 public:
  // The number of fields stored, or -1 when the input ended before the first conversion.
  static int Scan(const CharT* input, const CharT* format, bool secure, va_list args);
};

extern template class ScanFormatter<char>;
extern template class ScanFormatter<char16_t>;

}  // namespace standin::crt
