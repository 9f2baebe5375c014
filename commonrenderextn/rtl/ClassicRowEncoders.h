// The three classic row compressions of the raster transfer language. Each answers the bytes it
// wrote to out, or n + 1 once its output would reach the row's own n bytes (the caller then sends
// the row as it is); out must hold n bytes.
#pragma once

#include <windows.h>

namespace rtlrow {

// Method 1: (copies - 1, byte) pairs of up to 256 copies.
DWORD EncodeRunLength(const BYTE* row, DWORD n, BYTE* out);
// Method 2: runs of 2 to 128 equal bytes as (1 - count, byte); other bytes as literals of up to 128
// bytes (count - 1, bytes) that end before three equal bytes; zero bytes that reach the end of the
// row are left out.
DWORD EncodePackedRuns(const BYTE* row, DWORD n, BYTE* out);
// Method 3: the bytes that differ from the seed row, in groups of 1 to 8, each after a command byte
// (count - 1) x 32 + offset from the end of the previous group (31 and further bytes beyond 30).
DWORD EncodeDeltaRow(const BYTE* row, const BYTE* seed, DWORD n, BYTE* out);

}  // namespace rtlrow
