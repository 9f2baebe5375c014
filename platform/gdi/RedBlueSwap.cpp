#include "RedBlueSwap.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define OCEL_RED_BLUE_SHUFFLE 1
#endif

namespace {

void CopyEach(const BYTE* from, BYTE* to, LONG pixels) {
  for (LONG i = 0; i < pixels; ++i, from += 3, to += 3) {
    const BYTE first = from[0];
    to[1] = from[1];
    to[0] = from[2];
    to[2] = first;
  }
}

#ifdef OCEL_RED_BLUE_SHUFFLE
// Five pixels a step with one byte shuffle. Each step also reads and writes back unchanged the
// next pixel's first byte, so the steps stop while a whole further pixel is left (and in place the
// next step still reads that byte as it was).
__attribute__((target("ssse3"))) void CopyShuffled(const BYTE* from, BYTE* to, LONG pixels) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 14, 13, 12, 15);
  LONG done = 0;
  for (; pixels - done >= 6; done += 5) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * done));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 3 * done), _mm_shuffle_epi8(bytes, order));
  }
  CopyEach(from + 3 * done, to + 3 * done, pixels - done);
}
#endif

}  // namespace

void RedBlueSwap::Copy(const BYTE* from, BYTE* to, LONG pixels) {
#ifdef OCEL_RED_BLUE_SHUFFLE
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  if (shuffles) return CopyShuffled(from, to, pixels);
#endif
  CopyEach(from, to, pixels);
}
