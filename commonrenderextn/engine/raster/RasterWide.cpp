// Compiled once per instruction set by Highway's foreach_target; the best one the processor
// supports is chosen at the first call.
#include "engine/raster/RasterWide.h"

#include <algorithm>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "engine/raster/RasterWide.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace rasterwide {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using D32 = hn::ScalableTag<uint32_t>;
using D8 = hn::Repartition<uint8_t, D32>;
// Bytes on their own, a byte per lane (D8 above keeps the word tag's lane count in bytes).
using DBytes = hn::ScalableTag<uint8_t>;

// Vectors are used only when they hold whole groups of four pixels (one 128-bit block each).
HWY_INLINE bool WholeGroups(size_t lanes) { return lanes % 4 == 0; }

// Hands visit(x, words) the working words of pixels x .. x + N - 1 of a row of 3- or 4-byte
// pixels (the bytes pick names, then the mask), a vector at a time from the first pixel on, while
// visit returns true. Only vectors of whole groups of four pixels whose 4N-byte reads stay in the
// row. Returns the first pixel not accepted: where visit said false, or where the vectors end.
template <class Visit>
HWY_INLINE size_t VisitPickedWords(const BYTE* source, DWORD count, DWORD bytesPerPixel, const BYTE* pick, DWORD mask,
                                   const Visit& visit) {
#if HWY_TARGET == HWY_SCALAR
  // One lane holds no group of four pixels to shuffle.
  return 0;
#else
  const D32 d32;
  const D8 d8;
  const size_t N = hn::Lanes(d32);
  const size_t rowBytes = size_t{count} * bytesPerPixel;
  if (!WholeGroups(N) || rowBytes < 4 * N) return 0;
  const size_t lastStart = (rowBytes - 4 * N) / bytesPerPixel;
  const size_t done = (lastStart / N + 1) * N;

  // Block b of a vector holds pixels 4b..4b+3: for 3-byte pixels, words 3b..3b+3 of the load.
  HWY_ALIGN int32_t wordIndex[HWY_LANES(uint32_t)];
  for (size_t k = 0; k < N; ++k) wordIndex[k] = static_cast<int32_t>(3 * (k / 4) + k % 4);
  const auto gather = hn::SetTableIndices(d32, wordIndex);
  const bool regroup = bytesPerPixel == 3 && N > 4;

  HWY_ALIGN uint8_t shuffle[16];
  for (size_t p = 0; p < 4; ++p) {
    for (size_t b = 0; b < 4; ++b) {
      shuffle[4 * p + b] = pick[b] >= 0x80 ? 0x80 : static_cast<uint8_t>(bytesPerPixel * p + pick[b]);
    }
  }
  const auto bytes = hn::LoadDup128(d8, shuffle);
  const auto vmask = hn::Set(d32, mask);

  for (size_t x = 0; x < done; x += N) {
    auto words = hn::BitCast(d32, hn::LoadU(d8, source + x * bytesPerPixel));
    if (regroup) words = hn::TableLookupLanes(words, gather);
    const auto picked = hn::BitCast(d32, hn::TableLookupBytesOr0(hn::BitCast(d8, words), bytes));
    if (!visit(x, hn::And(picked, vmask))) return x;
  }
  return done;
#endif
}

DWORD ConvertPixels(const BYTE* source, DWORD* destination, DWORD count, DWORD bytesPerPixel, const BYTE* pick,
                    DWORD mask) {
  return static_cast<DWORD>(
      VisitPickedWords(source, count, bytesPerPixel, pick, mask, [&](size_t x, hn::Vec<D32> words) HWY_ATTR {
        hn::StoreU(words, D32(), destination + x);
        return true;
      }));
}

DWORD CountMatchingConverted(const BYTE* source, const DWORD* reference, DWORD count, DWORD bytesPerPixel,
                             const BYTE* pick, DWORD mask) {
  return static_cast<DWORD>(
      VisitPickedWords(source, count, bytesPerPixel, pick, mask, [&](size_t x, hn::Vec<D32> words) HWY_ATTR {
        return hn::AllTrue(D32(), hn::Eq(words, hn::LoadU(D32(), reference + x)));
      }));
}

void FillWords(DWORD* words, DWORD value, size_t count) {
  const D32 d;
  const size_t N = hn::Lanes(d);
  const auto v = hn::Set(d, value);
  size_t i = 0;
  for (; i + N <= count; i += N) hn::StoreU(v, d, words + i);
  for (; i < count; ++i) words[i] = value;
}

// Four vectors at a time: a stretch already all value is only read, so memory a band did not draw
// on is not written again.
void EraseBytes(BYTE* bytes, BYTE value, size_t count) {
  const DBytes d;
  const size_t N = hn::Lanes(d);
  const auto v = hn::Set(d, value);
  size_t i = 0;
  for (; i + 4 * N <= count; i += 4 * N) {
    const auto differs =
        hn::Or(hn::Or(hn::Ne(hn::LoadU(d, bytes + i), v), hn::Ne(hn::LoadU(d, bytes + i + N), v)),
               hn::Or(hn::Ne(hn::LoadU(d, bytes + i + 2 * N), v), hn::Ne(hn::LoadU(d, bytes + i + 3 * N), v)));
    if (hn::AllFalse(d, differs)) continue;
    for (size_t k = 0; k < 4; ++k) hn::StoreU(v, d, bytes + i + k * N);
  }
  for (; i < count; ++i) {
    if (bytes[i] != value) bytes[i] = value;
  }
}

// First index i < count where the pixel test holds, a vector at a time while whole vectors fit
// (vectorTest(d, i) tests lanes i .. i + N - 1), then pixel by pixel; else count. Lanes are words
// unless the tag says bytes. Long stretches without a hit (a white row against a white seed row)
// are tested four vectors at a time, with one branch for the four.
template <class D = D32, class VectorTest, class PixelTest>
HWY_INLINE size_t FindFirst(size_t count, const VectorTest& vectorTest, const PixelTest& pixelTest) {
  const D d;
  const size_t N = hn::Lanes(d);
  size_t i = 0;
  for (; i + 4 * N <= count; i += 4 * N) {
    const auto first = vectorTest(d, i);
    const auto second = vectorTest(d, i + N);
    const auto third = vectorTest(d, i + 2 * N);
    const auto fourth = vectorTest(d, i + 3 * N);
    if (hn::AllFalse(d, hn::Or(hn::Or(first, second), hn::Or(third, fourth)))) continue;
    if (!hn::AllFalse(d, first)) return i + hn::FindKnownFirstTrue(d, first);
    if (!hn::AllFalse(d, second)) return i + N + hn::FindKnownFirstTrue(d, second);
    if (!hn::AllFalse(d, third)) return i + 2 * N + hn::FindKnownFirstTrue(d, third);
    return i + 3 * N + hn::FindKnownFirstTrue(d, fourth);
  }
  for (; i + N <= count; i += N) {
    const auto match = vectorTest(d, i);
    if (!hn::AllFalse(d, match)) return i + hn::FindKnownFirstTrue(d, match);
  }
  while (i < count && !pixelTest(i)) ++i;
  return i;
}

size_t FindFirstDifferent(const DWORD* a, const DWORD* b, size_t count) {
  return FindFirst(
      count, [&](D32 d, size_t i) HWY_ATTR { return hn::Ne(hn::LoadU(d, a + i), hn::LoadU(d, b + i)); },
      [&](size_t i) { return a[i] != b[i]; });
}

size_t FindFirstNotEqual(const DWORD* a, DWORD value, size_t count) {
  const auto v = hn::Set(D32(), value);
  return FindFirst(
      count, [&](D32 d, size_t i) HWY_ATTR { return hn::Ne(hn::LoadU(d, a + i), v); },
      [&](size_t i) { return a[i] != value; });
}

size_t FindLiteralStop(const DWORD* row, const DWORD* seed, size_t count) {
  return FindFirst(
      count,
      [&](D32 d, size_t k) HWY_ATTR {
        const auto r = hn::LoadU(d, row + k);
        return hn::Or(hn::Eq(r, hn::LoadU(d, seed + k)), hn::Eq(r, hn::LoadU(d, row + k + 1)));
      },
      [&](size_t k) { return row[k] == seed[k] || row[k] == row[k + 1]; });
}

size_t FindFirstByteNotEqual(const BYTE* bytes, BYTE value, size_t count) {
  const auto v = hn::Set(DBytes(), value);
  return FindFirst<DBytes>(
      count, [&](DBytes d, size_t i) HWY_ATTR { return hn::Ne(hn::LoadU(d, bytes + i), v); },
      [&](size_t i) { return bytes[i] != value; });
}

size_t FindFirstByteDifferent(const BYTE* a, const BYTE* b, size_t count) {
  return FindFirst<DBytes>(
      count, [&](DBytes d, size_t i) HWY_ATTR { return hn::Ne(hn::LoadU(d, a + i), hn::LoadU(d, b + i)); },
      [&](size_t i) { return a[i] != b[i]; });
}

constexpr uint32_t kSharedBlockFlags = 0x80000 | 0x200 | 0x4;
constexpr uint32_t kLowerOverUpperPair = 0x80;  // 0x80 above, 0x20 below (moved up two bits)

size_t FindBlockCandidate(const DWORD* flags1, const DWORD* flags2, size_t count) {
  const D32 tag;
  const auto shared = hn::Set(tag, kSharedBlockFlags);
  const auto pairs = hn::Set(tag, kLowerOverUpperPair);
  return FindFirst(
      count,
      [&](D32 d, size_t i) HWY_ATTR {
        const auto f1 = hn::LoadU(d, flags1 + i);
        const auto f2 = hn::LoadU(d, flags2 + i);
        const auto hit = hn::Or(hn::And(hn::And(f1, f2), shared), hn::And(hn::And(f1, hn::ShiftLeft<2>(f2)), pairs));
        return hn::Ne(hit, hn::Zero(d));
      },
      [&](size_t i) {
        return ((flags1[i] & flags2[i] & kSharedBlockFlags) | (flags1[i] & (flags2[i] << 2) & kLowerOverUpperPair)) !=
               0;
      });
}

size_t FindFlagged(const DWORD* flags, DWORD bits, size_t count) {
  const auto wanted = hn::Set(D32(), bits);
  return FindFirst(
      count, [&](D32 d, size_t i) HWY_ATTR { return hn::Ne(hn::And(hn::LoadU(d, flags + i), wanted), hn::Zero(d)); },
      [&](size_t i) { return (flags[i] & bits) != 0; });
}

#if HWY_TARGET == HWY_SCALAR
// One lane holds no quartet of columns.
size_t SettlePairColumns(DWORD*, const DWORD*, size_t, DWORD*, const PairSettling&) { return 0; }
#else
// The colour distance of two vectors of pixels: weighted absolute byte differences, summed per
// pixel in 16-bit halves (at most 2 x 255 x 255 fits), then shifted.
template <class V>
HWY_INLINE V Distance(D32 d, V a, V b, hn::Vec<hn::Repartition<uint16_t, D32> > lowWeights,
                      hn::Vec<hn::Repartition<uint16_t, D32> > highWeights, int shift) {
  const D8 d8;
  const hn::Repartition<uint16_t, D32> d16;
  const auto a8 = hn::BitCast(d8, a);
  const auto b8 = hn::BitCast(d8, b);
  const auto differences = hn::BitCast(d16, hn::Sub(hn::Max(a8, b8), hn::Min(a8, b8)));
  const auto low = hn::And(differences, hn::Set(d16, uint16_t{0xFF}));
  const auto high = hn::ShiftRight<8>(differences);
  const auto halves = hn::BitCast(d, hn::Add(hn::Mul(low, lowWeights), hn::Mul(high, highWeights)));
  const auto sum = hn::Add(hn::And(halves, hn::Set(d, 0xFFFFu)), hn::ShiftRight<16>(halves));
  return hn::ShiftRightSame(sum, shift);
}

template <class V>
HWY_INLINE V Average(D32 d, V a, V b, V mask) {
  const auto half = hn::Set(d, 0x7F7F7F7Fu);
  const auto sum = hn::Add(hn::And(hn::ShiftRight<1>(a), half), hn::And(hn::ShiftRight<1>(b), half));
  return hn::And(hn::Add(sum, hn::And(hn::And(a, b), hn::Set(d, 0x01010101u))), mask);
}

size_t SettlePairColumns(DWORD* upper, const DWORD* lower, size_t count, DWORD* flags, const PairSettling& settling) {
  const D32 d;
  const hn::Repartition<uint16_t, D32> d16;
  const size_t N = hn::Lanes(d);
  if (!WholeGroups(N)) return 0;
  using V = hn::Vec<D32>;
  using M = hn::Mask<D32>;
  const auto lowWeights = hn::BitCast(d16, hn::Set(d, settling.adwWeights[0] | settling.adwWeights[2] << 16));
  const auto highWeights = hn::BitCast(d16, hn::Set(d, settling.adwWeights[1] | settling.adwWeights[3] << 16));
  const int shift = static_cast<int>(settling.dwDistanceShift);
  // Distances stay below 2^13, so larger thresholds all act alike.
  const auto limit = [](DWORD t) { return std::min<DWORD>(t, 0x10000); };
  const V T = hn::Set(d, limit(settling.dwThreshold));
  const V halfT = hn::Set(d, limit(settling.dwThreshold / 2));
  const V quarterT = hn::Set(d, limit(settling.dwThreshold / 4));
  const V white = hn::Set(d, settling.dwWhite);
  const V mask = hn::Set(d, settling.dwMask);
  const V zero = hn::Zero(d);
  // Lane p of each 128-bit block is column p of one quartet.
  const V position = hn::And(hn::Iota(d, 0), hn::Set(d, 3u));
  const M odd = hn::Eq(hn::And(position, hn::Set(d, 1u)), hn::Set(d, 1u));
  const M first = hn::Eq(position, zero);
  const M third = hn::Eq(position, hn::Set(d, 2u));
  const M last = hn::Eq(position, hn::Set(d, 3u));
  const V vertical = hn::Set(d, 0x4u);
  const V block2x2 = hn::Set(d, 0x200u);
  const V block2x2Second = hn::Set(d, 0x400u);
  const V block2x4 = hn::IfThenElse(first, hn::Set(d, 0x80000u), hn::Set(d, 0x100000u));
  // The flags of a quartet of one colour: vertical pairs, joined into 2 x 2 blocks from T = 2 and
  // into a 2 x 4 block from T = 4.
  const V oneColour = settling.dwThreshold >= 4 ? block2x4
                      : settling.dwThreshold >= 2 ? hn::IfThenElse(odd, block2x2Second, block2x2)
                                                  : vertical;

  size_t i = 0;
  for (; i + N <= count; i += N) {
    const V u = hn::LoadU(d, upper + i);
    const V l = hn::LoadU(d, lower + i);
    const M upperWhite = hn::Eq(u, white);
    const M lowerWhite = hn::Eq(l, white);
    const V inkFlags =
        hn::Or(hn::IfThenZeroElse(upperWhite, hn::Set(d, 1u)), hn::IfThenZeroElse(lowerWhite, hn::Set(d, 2u)));
    if (hn::AllTrue(d, hn::Or(upperWhite, lowerWhite))) {
      hn::StoreU(inkFlags, d, flags + i);
      continue;
    }
    // All pixels one colour c == c & mask: every average is c, so only the flags change.
    const uint32_t colour = upper[i];
    if (settling.dwThreshold > 0 && (colour & settling.dwMask) == colour) {
      const V c = hn::Set(d, colour);
      if (hn::AllTrue(d, hn::And(hn::Eq(u, c), hn::Eq(l, c)))) {
        hn::StoreU(oneColour, d, flags + i);
        continue;
      }
    }
    const M ink = hn::Not(hn::Or(upperWhite, lowerWhite));
    const M pair = hn::And(ink, hn::Lt(Distance(d, u, l, lowWeights, highWeights, shift), T));
    const V pairs = hn::VecFromMask(d, pair);
    // Odd columns: whether the column before ended in a vertical pair (the merged marker).
    const M afterPair = hn::MaskFromVec(hn::Shuffle2301(pairs));
    const M horizontalMayStart = hn::AndNot(afterPair, hn::AndNot(pair, hn::And(ink, odd)));
    if (!hn::AllFalse(d, horizontalMayStart)) break;

    const V B = Average(d, u, l, mask);
    const V previousB = hn::Shuffle2301(B);
    // Odd columns: two vertical pairs side by side close enough form a 2 x 2 block.
    const M joined = hn::And(hn::And(odd, hn::And(pair, afterPair)),
                             hn::Lt(Distance(d, previousB, B, lowWeights, highWeights, shift), halfT));
    const V E = Average(d, previousB, B, mask);
    const V joins = hn::VecFromMask(d, joined);
    // Column 3: the 2 x 2 blocks of columns 0-1 and 2-3 close enough form a 2 x 4 block.
    const V firstE = hn::Shuffle1032(E);
    const M wide = hn::And(hn::And(last, joined),
                           hn::And(hn::MaskFromVec(hn::Shuffle1032(joins)),
                                   hn::Lt(Distance(d, firstE, E, lowWeights, highWeights, shift), quarterT)));
    const M wholeQuartet = hn::MaskFromVec(hn::Broadcast<3>(hn::VecFromMask(d, wide)));
    const M joinedHere = hn::MaskFromVec(hn::Or(joins, hn::Shuffle2301(joins)));
    const M secondOfJoin = hn::And(joinedHere, odd);

    V f = hn::IfThenElse(pair, vertical, inkFlags);
    f = hn::IfThenElse(joinedHere, hn::IfThenElse(odd, block2x2Second, block2x2), f);
    f = hn::IfThenElse(wholeQuartet, block2x4, f);

    // Upper row: a vertical pair keeps its average, except the second column of a 2 x 2 block;
    // the first column of a 2 x 2 block holds the block's average (column 2 of a 2 x 4 block
    // keeps its pair's), column 0 of a 2 x 4 block the average of both blocks.
    V newUpper = hn::IfThenElse(hn::AndNot(secondOfJoin, pair), B, u);
    const V blockAverage = hn::Shuffle2301(E);
    newUpper =
        hn::IfThenElse(hn::AndNot(hn::And(third, wholeQuartet), hn::AndNot(odd, joinedHere)), blockAverage, newUpper);
    newUpper = hn::IfThenElse(hn::And(first, wholeQuartet),
                              Average(d, blockAverage, hn::Shuffle1032(blockAverage), mask), newUpper);
    hn::StoreU(f, d, flags + i);
    hn::StoreU(newUpper, d, upper + i);
  }
  return i;
}
#endif  // HWY_TARGET == HWY_SCALAR

size_t SettleBlockColumns(DWORD* const rows[4], DWORD* flags1, DWORD* flags2, size_t count, DWORD twoByFour,
                          DWORD twoByFourOther, DWORD mask, const DWORD* joinFlags) {
  const D32 d;
  const size_t N = hn::Lanes(d);
  if (N % 8 != 0) return 0;
  // Lanes 0 mod 4 start a 2 x 4 block, lanes 0 mod 8 a 4 x 8 block.
  const auto lane = hn::Iota(d, 0);
  const auto starts = hn::Eq(hn::And(lane, hn::Set(d, 3u)), hn::Zero(d));
  const auto joinStarts = hn::Eq(hn::And(lane, hn::Set(d, 7u)), hn::Zero(d));
  const auto blocks = hn::IfThenElse(starts, hn::Set(d, twoByFour), hn::Set(d, twoByFourOther));
  const auto joined1 =
      joinFlags ? hn::IfThenElse(joinStarts, hn::Set(d, joinFlags[0]), hn::Set(d, joinFlags[1])) : hn::Zero(d);
  const auto joined2 =
      joinFlags ? hn::IfThenElse(joinStarts, hn::Set(d, joinFlags[2]), hn::Set(d, joinFlags[3])) : hn::Zero(d);
  size_t i = 0;
  for (; i + N <= count; i += N) {
    const uint32_t colour = rows[0][i];
    if ((colour & mask) != colour) break;
    const auto c = hn::Set(d, colour);
    const auto sameColour = hn::And(hn::Eq(hn::LoadU(d, rows[0] + i), c), hn::Eq(hn::LoadU(d, rows[2] + i), c));
    const auto flagsMatch = hn::And(hn::Eq(hn::LoadU(d, flags1 + i), blocks), hn::Eq(hn::LoadU(d, flags2 + i), blocks));
    if (!hn::AllTrue(d, hn::And(flagsMatch, hn::Or(sameColour, hn::Not(starts))))) break;
    if (joinFlags) {
      hn::StoreU(joined1, d, flags1 + i);
      hn::StoreU(joined2, d, flags2 + i);
    }
  }
  return i;
}

size_t FillFourByEightBlocks(DWORD* const rows[4], const DWORD* flags, size_t count, DWORD startFlag,
                             DWORD earlierFlags) {
  const hn::CappedTag<uint32_t, 8> d;
  const size_t N = hn::Lanes(d);
  constexpr size_t kBlock = 8;
  if (kBlock % N != 0) return 0;
  size_t j = 0;
  for (; j + kBlock <= count && (flags[j] & (startFlag | earlierFlags)) == startFlag; j += kBlock) {
    const auto value = hn::Set(d, rows[0][j]);
    for (size_t r = 0; r < 4; ++r) {
      for (size_t k = 0; k < kBlock; k += N) hn::StoreU(value, d, rows[r] + j + k);
    }
  }
  return j;
}

}  // namespace HWY_NAMESPACE
}  // namespace rasterwide
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace rasterwide {

HWY_EXPORT(ConvertPixels);
HWY_EXPORT(CountMatchingConverted);
HWY_EXPORT(FillWords);
HWY_EXPORT(EraseBytes);
HWY_EXPORT(FindFirstDifferent);
HWY_EXPORT(FindFirstNotEqual);
HWY_EXPORT(FindLiteralStop);
HWY_EXPORT(FindFirstByteNotEqual);
HWY_EXPORT(FindFirstByteDifferent);
HWY_EXPORT(FindBlockCandidate);
HWY_EXPORT(FindFlagged);
HWY_EXPORT(SettlePairColumns);
HWY_EXPORT(SettleBlockColumns);
HWY_EXPORT(FillFourByEightBlocks);

DWORD ConvertPixels(const BYTE* source, DWORD* destination, DWORD count, DWORD bytesPerPixel, const BYTE pick[4],
                    DWORD mask) {
  return HWY_DYNAMIC_DISPATCH(ConvertPixels)(source, destination, count, bytesPerPixel, pick, mask);
}

DWORD CountMatchingConverted(const BYTE* source, const DWORD* reference, DWORD count, DWORD bytesPerPixel,
                             const BYTE pick[4], DWORD mask) {
  return HWY_DYNAMIC_DISPATCH(CountMatchingConverted)(source, reference, count, bytesPerPixel, pick, mask);
}

void FillWords(DWORD* words, DWORD value, size_t count) { HWY_DYNAMIC_DISPATCH(FillWords)(words, value, count); }

void EraseBytes(BYTE* bytes, BYTE value, size_t count) { HWY_DYNAMIC_DISPATCH(EraseBytes)(bytes, value, count); }

size_t FindFirstDifferent(const DWORD* a, const DWORD* b, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindFirstDifferent)(a, b, count);
}

size_t FindFirstNotEqual(const DWORD* a, DWORD value, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindFirstNotEqual)(a, value, count);
}

size_t FindLiteralStop(const DWORD* row, const DWORD* seed, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindLiteralStop)(row, seed, count);
}

size_t FindFirstByteNotEqual(const BYTE* bytes, BYTE value, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindFirstByteNotEqual)(bytes, value, count);
}

size_t FindFirstByteDifferent(const BYTE* a, const BYTE* b, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindFirstByteDifferent)(a, b, count);
}

size_t FindBlockCandidate(const DWORD* flags1, const DWORD* flags2, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindBlockCandidate)(flags1, flags2, count);
}

size_t FindFlagged(const DWORD* flags, DWORD bits, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindFlagged)(flags, bits, count);
}

size_t SettlePairColumns(DWORD* upper, const DWORD* lower, size_t count, DWORD* flags, const PairSettling& settling) {
  return HWY_DYNAMIC_DISPATCH(SettlePairColumns)(upper, lower, count, flags, settling);
}

size_t SettleBlockColumns(DWORD* const rows[4], DWORD* flags1, DWORD* flags2, size_t count, DWORD twoByFour,
                          DWORD twoByFourOther, DWORD mask, const DWORD* joinFlags) {
  return HWY_DYNAMIC_DISPATCH(SettleBlockColumns)(rows, flags1, flags2, count, twoByFour, twoByFourOther, mask,
                                                  joinFlags);
}

size_t FillFourByEightBlocks(DWORD* const rows[4], const DWORD* flags, size_t count, DWORD startFlag,
                             DWORD earlierFlags) {
  return HWY_DYNAMIC_DISPATCH(FillFourByEightBlocks)(rows, flags, count, startFlag, earlierFlags);
}

}  // namespace rasterwide
#endif  // HWY_ONCE
