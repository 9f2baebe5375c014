// The two number forms of the vector language: the base-64 numbers of encoded polylines and the
// decimal millimetres of pen widths, line-type lengths and miter limits.
#pragma once

#include <windows.h>

#include <cstdint>

namespace qxgl2 {

// Longest encoding of a 32-bit number: 2 x |v| + 1 < 2^33 takes 6 characters.
constexpr DWORD kMaxEncodedNumber = 6;

// v >= 0 becomes 2v, v < 0 becomes 2|v| + 1; then six bits at a time, low bits first, as
// (bits + 63) while more follow and (rest + 191) for the last. Answers the bytes written.
DWORD EncodePENumber(LONG value, BYTE* out);

// Longest text of FormatHundredths: sign, 20 digits, point, two decimals.
constexpr DWORD kMaxHundredthsText = 25;

// Thousandths written as hundredths with a point: 5000 -> "5.00", 350 -> "0.35", -12400 ->
// "-12.40". Answers the characters written (no terminator counted; out holds kMaxHundredthsText).
DWORD FormatHundredths(int64_t thousandths, char* out);

}  // namespace qxgl2
