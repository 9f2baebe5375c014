// Compiled once per instruction set by Highway's foreach_target; the best one the processor
// supports is chosen at the first call.
#include "engine/raster/RasterWide.h"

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

// Vectors are used only when they hold whole groups of four pixels (one 128-bit block each).
HWY_INLINE bool WholeGroups(size_t lanes) { return lanes % 4 == 0; }

DWORD ConvertPixels(const BYTE* source, DWORD* destination, DWORD count, DWORD bytesPerPixel, const BYTE* pick,
                    DWORD mask) {
#if HWY_TARGET == HWY_SCALAR
  // One lane holds no group of four pixels to shuffle.
  return 0;
#else
  const D32 d32;
  const D8 d8;
  const size_t N = hn::Lanes(d32);
  const size_t rowBytes = size_t{count} * bytesPerPixel;
  // Each vector reads 4N bytes from its first pixel on; only vectors whose reads stay in the row.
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
    hn::StoreU(hn::And(picked, vmask), d32, destination + x);
  }
  return static_cast<DWORD>(done);
#endif
}

void FillWords(DWORD* words, DWORD value, size_t count) {
  const D32 d;
  const size_t N = hn::Lanes(d);
  const auto v = hn::Set(d, value);
  size_t i = 0;
  for (; i + N <= count; i += N) hn::StoreU(v, d, words + i);
  for (; i < count; ++i) words[i] = value;
}

// First index i < count where the pixel test holds, a vector at a time while whole vectors fit
// (vectorTest(d, i) tests lanes i .. i + N - 1), then pixel by pixel; else count.
template <class VectorTest, class PixelTest>
HWY_INLINE size_t FindFirst(size_t count, const VectorTest& vectorTest, const PixelTest& pixelTest) {
  const D32 d;
  const size_t N = hn::Lanes(d);
  size_t i = 0;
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
        const auto hit =
            hn::Or(hn::And(hn::And(f1, f2), shared), hn::And(hn::And(f1, hn::ShiftLeft<2>(f2)), pairs));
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

size_t SettlePairColumns(const DWORD* upper, const DWORD* lower, size_t count, DWORD* flags,
                         const PairSettling& settling, bool& merged, DWORD& mergedValue) {
  const D32 d;
  const size_t N = hn::Lanes(d);
  if (!WholeGroups(N)) return 0;
  const auto oneColourFlags = hn::LoadDup128(d, settling.adwOneColourFlags);
  const auto white = hn::Set(d, settling.dwWhite);
  const auto upperInk = hn::Set(d, 1u);
  const auto lowerInk = hn::Set(d, 2u);
  // 0 = nothing settled, 1 = the last group had a white pixel in every column, 2 = one colour.
  int lastGroup = 0;
  uint32_t lastColour = 0;
  size_t i = 0;
  for (; i + N <= count; i += N) {
    const auto u = hn::LoadU(d, upper + i);
    const auto l = hn::LoadU(d, lower + i);
    const auto upperWhite = hn::Eq(u, white);
    const auto lowerWhite = hn::Eq(l, white);
    if (hn::AllTrue(d, hn::Or(upperWhite, lowerWhite))) {
      hn::StoreU(hn::Or(hn::IfThenZeroElse(upperWhite, upperInk), hn::IfThenZeroElse(lowerWhite, lowerInk)), d,
                 flags + i);
      lastGroup = 1;
      continue;
    }
    const uint32_t colour = upper[i];
    if (!settling.bOneColour || (colour & settling.dwMask) != colour) break;
    const auto c = hn::Set(d, colour);
    if (!hn::AllTrue(d, hn::And(hn::Eq(u, c), hn::Eq(l, c)))) break;
    hn::StoreU(oneColourFlags, d, flags + i);
    lastGroup = 2;
    lastColour = colour;
  }
  if (lastGroup != 0) merged = lastGroup == 2;
  if (lastGroup == 2) mergedValue = lastColour;
  return i;
}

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
  const auto joined1 = joinFlags ? hn::IfThenElse(joinStarts, hn::Set(d, joinFlags[0]), hn::Set(d, joinFlags[1]))
                                 : hn::Zero(d);
  const auto joined2 = joinFlags ? hn::IfThenElse(joinStarts, hn::Set(d, joinFlags[2]), hn::Set(d, joinFlags[3]))
                                 : hn::Zero(d);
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
HWY_EXPORT(FillWords);
HWY_EXPORT(FindFirstDifferent);
HWY_EXPORT(FindFirstNotEqual);
HWY_EXPORT(FindLiteralStop);
HWY_EXPORT(FindBlockCandidate);
HWY_EXPORT(FindFlagged);
HWY_EXPORT(SettlePairColumns);
HWY_EXPORT(SettleBlockColumns);
HWY_EXPORT(FillFourByEightBlocks);

DWORD ConvertPixels(const BYTE* source, DWORD* destination, DWORD count, DWORD bytesPerPixel, const BYTE pick[4],
                    DWORD mask) {
  return HWY_DYNAMIC_DISPATCH(ConvertPixels)(source, destination, count, bytesPerPixel, pick, mask);
}

void FillWords(DWORD* words, DWORD value, size_t count) { HWY_DYNAMIC_DISPATCH(FillWords)(words, value, count); }

size_t FindFirstDifferent(const DWORD* a, const DWORD* b, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindFirstDifferent)(a, b, count);
}

size_t FindFirstNotEqual(const DWORD* a, DWORD value, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindFirstNotEqual)(a, value, count);
}

size_t FindLiteralStop(const DWORD* row, const DWORD* seed, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindLiteralStop)(row, seed, count);
}

size_t FindBlockCandidate(const DWORD* flags1, const DWORD* flags2, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindBlockCandidate)(flags1, flags2, count);
}

size_t FindFlagged(const DWORD* flags, DWORD bits, size_t count) {
  return HWY_DYNAMIC_DISPATCH(FindFlagged)(flags, bits, count);
}

size_t SettlePairColumns(const DWORD* upper, const DWORD* lower, size_t count, DWORD* flags,
                         const PairSettling& settling, bool& merged, DWORD& mergedValue) {
  return HWY_DYNAMIC_DISPATCH(SettlePairColumns)(upper, lower, count, flags, settling, merged, mergedValue);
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
