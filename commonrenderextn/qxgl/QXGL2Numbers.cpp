/*
 * Turns integers into the byte forms the vector writer sends, without allocating; the caller
 * provides the buffer.
 */
#include "commonrenderextn/qxgl/QXGL2Numbers.h"

#include <cstdio>

namespace qxgl2 {

DWORD EncodePENumber(LONG value, BYTE* out) {
  // Widened first, because negating the smallest LONG would overflow.
  const int64_t wide = value;
  uint64_t number = wide >= 0 ? uint64_t(wide) * 2 : uint64_t(-wide) * 2 + 1;
  DWORD length = 0;
  while (number >= 64) {
    // 100 becomes 200 = 3 x 64 + 8: first 8 + 63 = 71, then 3 + 191 = 194.
    out[length++] = static_cast<BYTE>((number & 63) + 63);
    number >>= 6;
  }
  out[length++] = static_cast<BYTE>(number + 191);
  return length;
}

DWORD FormatHundredths(int64_t thousandths, char* out) {
  const bool negative = thousandths < 0;
  // Unsigned negation also handles INT64_MIN, which has no positive counterpart.
  const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(thousandths) : uint64_t(thousandths);
  const uint64_t hundredths = magnitude / 10;
  const int length = std::snprintf(out, kMaxHundredthsText, "%s%llu.%02llu", negative ? "-" : "",
                                   static_cast<unsigned long long>(hundredths / 100),
                                   static_cast<unsigned long long>(hundredths % 100));
  return length > 0 ? static_cast<DWORD>(length) : 0;
}

}  // namespace qxgl2
