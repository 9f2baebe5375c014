#include "commonrenderextn/rtl/ClassicRowEncoders.h"

#include <algorithm>
#include <cstring>

#include "engine/raster/RasterPaths.h"
#include "engine/raster/RasterWide.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rtlrow {
namespace {

constexpr DWORD kMaxRunCopies = 256;
constexpr DWORD kMaxPackedCount = 128;
constexpr DWORD kMaxDeltaGroup = 8;
constexpr DWORD kExtendedOffset = 31;

// The wide scans pay a call each: the first places are tried byte by byte, so short runs and short
// unchanged stretches cost what they did, and only longer ones go wide.
constexpr DWORD kShortScan = 16;

// How many of count bytes from rest equal value, from the first on: the tail of a long run, kept
// out of line so the short runs' loop stays tight.
[[gnu::noinline]] DWORD LongRunRest(const BYTE* rest, BYTE value, DWORD count) {
  if (rasterpaths::WideInUse()) return static_cast<DWORD>(rasterwide::FindFirstByteNotEqual(rest, value, count));
  DWORD k = 0;
  while (k < count && rest[k] == value) ++k;
  return k;
}

// Equal bytes from at, counted up to limit.
DWORD RunAt(const BYTE* row, DWORD at, DWORD end, DWORD limit = 0xFFFFFFFF) {
  const DWORD stop = end - at > limit ? at + limit : end;
  DWORD j = at + 1;
  const DWORD near = stop - j > kShortScan ? j + kShortScan : stop;
  while (j < near && row[j] == row[at]) ++j;
  if (j < near || j == stop) return j - at;
  return j - at + LongRunRest(row + j, row[at], stop - j);
}

// The end of a literal from at: the first place before stop where three equal bytes start (the
// third before end), else stop. Photographs are mostly literals: sixteen places are tried at once,
// inline, as literals are too short to pay for a call.
DWORD LiteralEnd(const BYTE* row, DWORD at, DWORD stop, DWORD end) {
  DWORD j = at;
#if defined(__SSE2__)
  // Each step reads row[j] to row[j + 17], all before end, and tries places j to j + 15, all
  // before stop.
  if (rasterpaths::WideInUse()) {
    for (; j + 16 <= stop && j + 18 <= end; j += 16) {
      const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j));
      const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j + 1));
      const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + j + 2));
      const int starts = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, next), _mm_cmpeq_epi8(here, after)));
      if (starts != 0) return j + static_cast<DWORD>(__builtin_ctz(static_cast<unsigned>(starts)));
    }
  }
#endif
  while (j < stop && !(j + 2 < end && row[j] == row[j + 1] && row[j] == row[j + 2])) ++j;
  return j;
}

// First index from i on where the row differs from the seed, else n.
DWORD ChangeAt(const BYTE* row, const BYTE* seed, DWORD i, DWORD n) {
  const DWORD near = n - i > kShortScan ? i + kShortScan : n;
  while (i < near && row[i] == seed[i]) ++i;
  if (i < near || i == n) return i;
  if (rasterpaths::WideInUse()) {
    return i + static_cast<DWORD>(rasterwide::FindFirstByteDifferent(row + i, seed + i, n - i));
  }
  while (i < n && row[i] == seed[i]) ++i;
  return i;
}

}  // namespace

DWORD EncodeRunLength(const BYTE* row, DWORD n, BYTE* out) {
  DWORD written = 0;
  for (DWORD i = 0; i < n;) {
    const DWORD copies = RunAt(row, i, n, kMaxRunCopies);
    if (written + 2 >= n) return n + 1;
    out[written++] = static_cast<BYTE>(copies - 1);
    out[written++] = row[i];
    i += copies;
  }
  return written;
}

DWORD EncodePackedRuns(const BYTE* row, DWORD n, BYTE* out) {
  DWORD end = n;
  while (end > 0 && row[end - 1] == 0) --end;
  DWORD written = 0;
  for (DWORD i = 0; i < end;) {
    const DWORD run = RunAt(row, i, end);
    if (run >= 2) {
      for (DWORD left = run; left > 0;) {
        const DWORD piece = std::min(left, kMaxPackedCount);
        if (piece == 1) {
          if (written + 2 >= n) return n + 1;
          out[written++] = 0;
        } else {
          if (written + 2 >= n) return n + 1;
          out[written++] = static_cast<BYTE>(1 - static_cast<int>(piece));
        }
        out[written++] = row[i];
        left -= piece;
      }
      i += run;
      continue;
    }
    const DWORD j = LiteralEnd(row, i, end - i > kMaxPackedCount ? i + kMaxPackedCount : end, end);
    const DWORD count = j - i;
    if (written + 1 + count >= n) return n + 1;
    out[written++] = static_cast<BYTE>(count - 1);
    std::memcpy(out + written, row + i, count);
    written += count;
    i = j;
  }
  return written;
}

DWORD EncodeDeltaRow(const BYTE* row, const BYTE* seed, DWORD n, BYTE* out) {
  DWORD written = 0;
  DWORD previousEnd = 0;
  for (DWORD i = 0;;) {
    i = ChangeAt(row, seed, i, n);
    if (i >= n) break;
    DWORD j = i;
    while (j < n && j - i < kMaxDeltaGroup && row[j] != seed[j]) ++j;
    const DWORD count = j - i;
    const DWORD offset = i - previousEnd;
    const DWORD extension = offset >= kExtendedOffset ? (offset - kExtendedOffset) / 255 + 1 : 0;
    if (written + 1 + extension + count >= n) return n + 1;
    out[written++] = static_cast<BYTE>((count - 1) * 32 + std::min(offset, kExtendedOffset));
    if (offset >= kExtendedOffset) {
      DWORD rest = offset - kExtendedOffset;
      for (; rest >= 255; rest -= 255) out[written++] = 255;
      out[written++] = static_cast<BYTE>(rest);
    }
    std::memcpy(out + written, row + i, count);
    written += count;
    previousEnd = j;
    i = j;
  }
  return written;
}

}  // namespace rtlrow
