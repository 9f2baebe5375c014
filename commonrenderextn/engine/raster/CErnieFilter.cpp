#include "engine/raster/CErnieFilter.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>

#include "engine/raster/RasterBuffer.h"
#include "engine/raster/RasterPaths.h"
#include "engine/raster/RasterWide.h"

namespace {

// Covered and state flags written next to the start flags.
enum : DWORD {
  kUpperInk = 0x1,
  kLowerInk = 0x2,
  kBothInk = kUpperInk | kLowerInk,
  kBlock4x1Lower = 0x10,
  kUpperPairSecond = 0x40,
  kLowerPairSecond = 0x100,
  kBlock2x2Second = 0x400,
  kBlock4x2Second = 0x1000,
  kBlock4x2Lower = 0x2000,
  kBlock4x2LowerSecond = 0x4000,
  kUpperRun4Other = 0x10000,
  kLowerRun4Other = 0x40000,
  kBlock2x4Other = 0x100000,
  kBlock4x4Other = 0x400000,
  kBlock4x4Lower = 0x800000,
  kBlock4x4LowerOther = 0x1000000,
  kBlock4x8Other = 0x4000000,
  kBlock4x8Lower = 0x8000000,
  kBlock4x8LowerOther = 0x10000000,
};

int Byte(DWORD pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }
int AbsDiff(DWORD a, DWORD b, int shift) { return std::abs(Byte(a, shift) - Byte(b, shift)); }

// The colour distance of one working layout: weights of the four bytes of the pixel word (lowest
// first) and the shift that divides their weighted sum.
template <int kWeight0, int kWeight1, int kWeight2, int kWeight3, int kShift>
struct Weights {
  static constexpr DWORD kWeights[4] = {kWeight0, kWeight1, kWeight2, kWeight3};
  static constexpr DWORD kDistanceShift = kShift;
  static DWORD Distance(DWORD a, DWORD b) {
    return static_cast<DWORD>(kWeight0 * AbsDiff(a, b, 0) + kWeight1 * AbsDiff(a, b, 8) + kWeight2 * AbsDiff(a, b, 16) +
                              kWeight3 * AbsDiff(a, b, 24)) >>
           kShift;
  }
};

// (3 |dR| + 4 |dG| + 2 |dB|) / 8 and (3 |dC| + 6 |dM| + 1 |dY| + 6 |dK|) / 16 at the layouts' byte positions.
using BgrxDistance = Weights<2, 4, 3, 0, 3>;  // B G R X
using XrgbDistance = Weights<0, 3, 4, 2, 3>;  // X R G B
using CmykDistance = Weights<3, 6, 1, 6, 4>;  // C M Y K
using KcmyDistance = Weights<6, 3, 6, 1, 4>;  // K C M Y

// White and mask of the BGRX layout depend on the method (variant 1 clears bit 0 of blue).
struct BgrxColours {
  static DWORD White(DWORD variant) { return variant == 1 ? 0xFFFFFE : 0xFFFFFF; }
  static DWORD Mask(DWORD variant) { return variant == 1 ? 0xFFFFFE : 0xFFFFFF; }
};
struct XrgbColours {
  static DWORD White(DWORD) { return 0xFFFFFF00; }
  static DWORD Mask(DWORD) { return 0xFFFFFF00; }
};
struct FourColours {
  static DWORD White(DWORD) { return 0; }
  static DWORD Mask(DWORD) { return 0xFFFFFFFF; }
};

// Channel by channel (a + b) >> 1, then the layout's mask.
DWORD Average(DWORD a, DWORD b, DWORD mask) {
  return (((a >> 1) & 0x7F7F7F7F) + ((b >> 1) & 0x7F7F7F7F) + (a & b & 0x01010101)) & mask;
}

void Mark(DWORD* flags, DWORD from, DWORD to, DWORD value) { std::fill(flags + from, flags + to + 1, value); }
void Change(DWORD* flags, DWORD index, DWORD clear, DWORD set) { flags[index] = (flags[index] & ~clear) | set; }

// A stretch of columns the wide pair kernel walks one by one before it tries to settle whole
// groups again: it doubles while groups keep failing, so busy rows do not pay for every try.
constexpr DWORD kFirstStretch = 4;
constexpr DWORD kLongestStretch = 256;

// Columns the wide paths test one by one before a vector scan for the next flagged column.
constexpr DWORD kNearColumns = 8;

// Whether the block kernel can act at a column: the start flags it joins are in both flag rows,
// or a pair in row 1 lies over a pair in row 2.
bool MayJoinBlocks(DWORD f1, DWORD f2) {
  return (f1 & f2 & (CErnieFilter::kBlock2x4 | CErnieFilter::kBlock2x2 | CErnieFilter::kVerticalPair)) != 0 ||
         ((f1 & CErnieFilter::kLowerPair) && (f2 & CErnieFilter::kUpperPair));
}

template <class Layout, class Colours>
struct ErnieKernels {
  // One pass of the pair kernel over a row pair, column by column, with the state carried from
  // one column to the next.
  struct PairWalk {
    DWORD* U;
    DWORD* L;
    DWORD* F;
    DWORD T;
    DWORD white;
    DWORD mask;
    bool merged = false;      // the previous column ended in a vertical merge
    DWORD mergedValue = 0;    // its value
    bool quartet2x2 = false;  // a 2 x 2 block formed at columns 0-1 of this quartet

    [[gnu::always_inline]] void Column(DWORD i) {
      if (i % 4 == 0) quartet2x2 = false;
      DWORD flag = kBothInk;
      if (U[i] == white) flag = kLowerInk;
      if (L[i] == white) flag &= ~kLowerInk;
      F[i] = flag;
      if (flag != kBothInk) {
        merged = false;
        return;
      }
      const bool odd = (i & 1) != 0;
      if (Layout::Distance(U[i], L[i]) < T) {
        F[i] = CErnieFilter::kVerticalPair;
        const DWORD B = Average(U[i], L[i], mask);
        if (!odd || !merged) {
          U[i] = B;
          if (odd) quartet2x2 = false;
          mergedValue = B;
        } else if (Layout::Distance(mergedValue, B) < T / 2) {
          F[i - 1] = CErnieFilter::kBlock2x2;
          F[i] = kBlock2x2Second;
          const DWORD E = Average(mergedValue, B, mask);
          if (i % 4 == 3 && quartet2x2 && Layout::Distance(U[i - 3], E) < T / 4) {
            F[i - 3] = CErnieFilter::kBlock2x4;
            Mark(F, i - 2, i, kBlock2x4Other);
            U[i - 3] = Average(U[i - 3], E, mask);
            mergedValue = U[i - 3];
          } else {
            U[i - 1] = E;
            quartet2x2 = true;
            mergedValue = E;
          }
        } else {
          U[i] = B;
          quartet2x2 = false;
          mergedValue = B;
        }
        merged = true;
        return;
      }
      if (merged) {
        merged = false;
        return;
      }
      if (!odd) return;
      HorizontalPair(U, F, i, T, mask, CErnieFilter::kUpperPair, kUpperPairSecond, CErnieFilter::kUpperRun4,
                     kUpperRun4Other, 0x10061, 0x8061, 0x18041, 0x18021);
      HorizontalPair(L, F, i, T, mask, CErnieFilter::kLowerPair, kLowerPairSecond, CErnieFilter::kLowerRun4,
                     kLowerRun4Other, 0x40182, 0x20182, 0x60102, 0x60082);
    }

    rasterwide::PairSettling Settling() const {
      rasterwide::PairSettling settling{white, mask, T, {}, Layout::kDistanceShift};
      std::copy_n(Layout::kWeights, 4, settling.adwWeights);
      return settling;
    }
  };

  // Vertical pairs, 2 x 2 and 2 x 4 blocks, and horizontal pairs and runs of four in one row
  // pair. Columns count from the group's offset.
  static void ErniePairKernel(DWORD* U, DWORD* L, DWORD n, DWORD* F, DWORD T, DWORD variant) {
    PairWalk walk{U, L, F, T, Colours::White(variant), Colours::Mask(variant)};
    if (!rasterpaths::WideInUse()) {
      for (DWORD i = 0; i < n; ++i) walk.Column(i);
      return;
    }
    // Each quartet of columns starts afresh (an even column sets or clears the merged marker
    // before any column reads it, and the 2 x 2 marker is cleared), so whole quartets can be
    // settled at once from any multiple of 4 and the walk goes on after them as it stands.
    const rasterwide::PairSettling settling = walk.Settling();
    DWORD stretch = kFirstStretch;
    for (DWORD i = 0; i < n;) {
      const size_t settled = rasterwide::SettlePairColumns(U + i, L + i, n - i, F + i, settling);
      if (settled > 0) {
        i += static_cast<DWORD>(settled);
        stretch = kFirstStretch;
        continue;
      }
      for (const DWORD end = std::min(n, i + stretch); i < end; ++i) walk.Column(i);
      stretch = std::min(2 * stretch, kLongestStretch);
    }
  }

  // Columns i - 1 and i of one row become a pair, or the pair joins the pair at i - 3, i - 2
  // into a run of four.
  static void HorizontalPair(DWORD* R, DWORD* F, DWORD i, DWORD T, DWORD mask, DWORD pairFlag, DWORD pairSecond,
                             DWORD runFlag, DWORD runOther, DWORD runStartClear, DWORD runOtherClear, DWORD pairClear,
                             DWORD pairSecondClear) {
    if (Layout::Distance(R[i - 1], R[i]) >= T) return;
    const DWORD E = Average(R[i - 1], R[i], mask);
    if (i >= 3 && (F[i - 3] & pairFlag) && Layout::Distance(E, R[i - 3]) < T / 2) {
      R[i - 3] = Average(E, R[i - 3], mask);
      Change(F, i - 3, runStartClear, runFlag);
      for (DWORD k = i - 2; k <= i; ++k) Change(F, k, runOtherClear, runOther);
    } else {
      R[i - 1] = E;
      Change(F, i - 1, pairClear, pairFlag);
      Change(F, i, pairSecondClear, pairSecond);
    }
  }

  // One step of the block kernel at column d; returns the columns it covered.
  static DWORD BlockStep(DWORD* const R[4], DWORD* F1, DWORD* F2, DWORD d, DWORD T, DWORD mask) {
    DWORD* R0 = R[0];
    DWORD* R1 = R[1];
    DWORD* R2 = R[2];
    if ((F1[d] & CErnieFilter::kBlock2x4) && (F2[d] & CErnieFilter::kBlock2x4)) {
      if (Layout::Distance(R0[d], R2[d]) < T / 8) {
        R0[d] = Average(R0[d], R2[d], mask);
        F1[d] = CErnieFilter::kBlock4x4;
        Mark(F1, d + 1, d + 3, kBlock4x4Other);
        F2[d] = kBlock4x4Lower;
        Mark(F2, d + 1, d + 3, kBlock4x4LowerOther);
        if (d >= 4 && (F2[d - 4] & kBlock4x4Lower) && Layout::Distance(R0[d - 4], R0[d]) <= T / 16) {
          R0[d - 4] = Average(R0[d - 4], R0[d], mask);
          F1[d - 4] = CErnieFilter::kBlock4x8;
          Mark(F1, d - 3, d + 3, kBlock4x8Other);
          F2[d - 4] = kBlock4x8Lower;
          Mark(F2, d - 3, d + 3, kBlock4x8LowerOther);
        }
      }
      return 4;
    }
    if ((F1[d] & CErnieFilter::kBlock2x2) && (F2[d] & CErnieFilter::kBlock2x2)) {
      if (Layout::Distance(R0[d], R2[d]) < T / 4) {
        R0[d] = Average(R0[d], R2[d], mask);
        F1[d] = CErnieFilter::kBlock4x2;
        F1[d + 1] = kBlock4x2Second;
        F2[d] = kBlock4x2Lower;
        F2[d + 1] = kBlock4x2LowerSecond;
      }
      return 2;
    }
    if ((F1[d] & CErnieFilter::kVerticalPair) && (F2[d] & CErnieFilter::kVerticalPair)) {
      if (Layout::Distance(R0[d], R2[d]) < T / 2) {
        R0[d] = Average(R0[d], R2[d], mask);
        F1[d] = CErnieFilter::kBlock4x1;
        F2[d] = kBlock4x1Lower;
      }
      return 1;
    }
    if ((F1[d] & CErnieFilter::kLowerPair) && (F2[d] & CErnieFilter::kUpperPair)) {
      // A pair in row 1 over a pair in row 2: filled here, so the replication leaves them.
      if (Layout::Distance(R1[d], R2[d]) < T / 2) {
        const DWORD G = Average(R1[d], R2[d], mask);
        R1[d] = R1[d + 1] = R2[d] = R2[d + 1] = G;
        F1[d] &= ~CErnieFilter::kLowerPair;
        F1[d + 1] &= ~kLowerPairSecond;
        F2[d] &= ~CErnieFilter::kUpperPair;
        F2[d + 1] &= ~kUpperPairSecond;
      }
      return 2;
    }
    return 1;
  }

  // Joins the blocks of the two row pairs into 4 x 1, 4 x 2, 4 x 4 and 4 x 8 blocks. The wide
  // path skips at once to the next column where a step can act.
  static void ErnieBlockKernel(DWORD* const R[4], DWORD* F1, DWORD* F2, DWORD width, DWORD T, DWORD variant) {
    const DWORD mask = Colours::Mask(variant);
    const bool wide = rasterpaths::WideInUse();
    // Two 2 x 4 blocks of one colour in both pairs become one 4 x 8 block when T / 8 > 0.
    const DWORD fourByEight[4] = {CErnieFilter::kBlock4x8, kBlock4x8Other, kBlock4x8Lower, kBlock4x8LowerOther};
    const DWORD* joinFlags = T / 8 > 0 ? fourByEight : nullptr;
    for (DWORD d = 0; d + 3 < width;) {
      if (!wide) {
        d += BlockStep(R, F1, F2, d, T, mask);
        continue;
      }
      if (!MayJoinBlocks(F1[d], F2[d])) {
        // A few columns one by one first: busy rows have short gaps.
        const DWORD near = std::min(width - 3, d + kNearColumns);
        while (++d < near && !MayJoinBlocks(F1[d], F2[d])) {
        }
        if (d == near && d + 3 < width)
          d += static_cast<DWORD>(rasterwide::FindBlockCandidate(F1 + d, F2 + d, width - 3 - d));
        continue;
      }
      // Only where no 4 x 4 block on the left is waiting to be joined, and where the first
      // group looks like one colour.
      if ((d < 4 || !(F2[d - 4] & kBlock4x4Lower)) && d + 7 < width && R[0][d] == R[2][d] && R[0][d] == R[0][d + 4] &&
          F1[d] == CErnieFilter::kBlock2x4 && F2[d + 4] == CErnieFilter::kBlock2x4) {
        DWORD* const from[4] = {R[0] + d, R[1] + d, R[2] + d, R[3] + d};
        const size_t settled = rasterwide::SettleBlockColumns(from, F1 + d, F2 + d, width - 3 - d,
                                                              CErnieFilter::kBlock2x4, kBlock2x4Other, mask, joinFlags);
        if (settled > 0) {
          d += static_cast<DWORD>(settled);
          continue;
        }
      }
      d += BlockStep(R, F1, F2, d, T, mask);
    }
  }
};

template <class Layout, class Colours>
constexpr CErnieFilter::_TOperations Operations(const _TPixelLayout* layout) {
  using Kernels = ErnieKernels<Layout, Colours>;
  return {layout, Kernels::ErniePairKernel, Kernels::ErnieBlockKernel};
}

// Searched in this order.
const CErnieFilter::_TOperations kErnieOperations[] = {
    Operations<BgrxDistance, BgrxColours>(&PixelLayoutBGRX),
    Operations<XrgbDistance, XrgbColours>(&PixelLayoutXRGB),
    Operations<CmykDistance, FourColours>(&PixelLayoutCMYK),
    Operations<KcmyDistance, FourColours>(&PixelLayoutKCMY),
};

// Every start flag the replication acts on.
constexpr DWORD kReplicatedFlags = CErnieFilter::kVerticalPair | CErnieFilter::kBlock4x1 | CErnieFilter::kUpperPair |
                                   CErnieFilter::kLowerPair | CErnieFilter::kBlock2x2 | CErnieFilter::kBlock4x2 |
                                   CErnieFilter::kUpperRun4 | CErnieFilter::kLowerRun4 | CErnieFilter::kBlock2x4 |
                                   CErnieFilter::kBlock4x4 | CErnieFilter::kBlock4x8;

// The start flags the replication tests before the 4 x 8 block.
constexpr DWORD kFilledBefore4x8 = CErnieFilter::kBlock2x2 | CErnieFilter::kVerticalPair | CErnieFilter::kBlock2x4;

// The block grid of successive groups starts at these offsets.
constexpr DWORD kOffsets[CErnieFilter::kOffsetCount] = {0, 5, 2, 7, 1, 4, 6, 3};

void Fill(DWORD* const rows[4], DWORD firstRow, DWORD lastRow, DWORD from, DWORD count, DWORD value) {
  for (DWORD r = firstRow; r <= lastRow; ++r) std::fill_n(rows[r] + from, count, value);
}

}  // namespace

CErnieFilter::~CErnieFilter() { Release(); }

const CErnieFilter::_TOperations* CErnieFilter::FindOperations(const _TPixelLayout& layout) {
  for (const _TOperations& operations : kErnieOperations) {
    if (*operations.pLayout == layout) return &operations;
  }
  return nullptr;
}

DWORD CErnieFilter::Init(const _TPixelLayout& layout, DWORD width, DWORD** ring, const _IFilterData& data) {
  Release();
  m_pOperations = FindOperations(layout);
  if (!m_pOperations) return 0;
  m_dwRingIndex = 0;
  m_dwRowCount = 0;
  m_dwOffsetIndex = 0;
  std::copy(std::begin(kOffsets), std::end(kOffsets), m_adwOffsets);
  m_dwWidth = width;
  m_ppRing = ring;
  m_dwThreshold = data.dwThreshold;
  m_dwVariant = data.dwVariant;
  // Cleared, so no flag of a column left of the first grid is ever read unset.
  m_pFlags1 = rasterbuffer::Allocate<DWORD>(width);
  m_pFlags2 = rasterbuffer::Allocate<DWORD>(width);
  if (!m_pFlags1 || !m_pFlags2) {
    Release();
    m_pOperations = nullptr;
    return 0;
  }
  std::fill_n(m_pFlags1, width, 0);
  std::fill_n(m_pFlags2, width, 0);
  return 1;
}

DWORD CErnieFilter::FilterRows() {
  ++m_dwRowCount;
  if (!m_pOperations || !m_pFlags1) return 0;
  const DWORD offset = std::min(m_adwOffsets[m_dwOffsetIndex], m_dwWidth);
  const DWORD count = m_dwWidth - offset;
  if (m_dwRowCount == 2) {
    if (m_dwThreshold > 0) {
      m_pOperations->pfnErniePairKernel(Row(0) + offset, Row(1) + offset, count, m_pFlags1 + offset, m_dwThreshold,
                                        m_dwVariant);
    }
    return 0;
  }
  if (m_dwRowCount != kGroupRows) return 0;
  if (m_dwThreshold <= 1) return kGroupRows;

  m_pOperations->pfnErniePairKernel(Row(2) + offset, Row(3) + offset, count, m_pFlags2 + offset, m_dwThreshold,
                                    m_dwVariant);
  DWORD* const rows[4] = {Row(0), Row(1), Row(2), Row(3)};
  m_pOperations->pfnErnieBlockKernel(rows, m_pFlags1, m_pFlags2, m_dwWidth, m_dwThreshold, m_dwVariant);
  ErnieReplicate(rows, m_pFlags1, m_pFlags2, m_dwWidth);

  m_dwOffsetIndex = (m_dwOffsetIndex + 1) % kOffsetCount;
  const DWORD next = std::min(m_adwOffsets[m_dwOffsetIndex], m_dwWidth);
  std::fill_n(m_pFlags1, next, 0);
  std::fill_n(m_pFlags2, next, 0);
  return kGroupRows;
}

void CErnieFilter::AdvanceRow(DWORD) {
  m_dwRingIndex = (m_dwRingIndex + 1) % kGroupRows;
  --m_dwRowCount;
}

DWORD CErnieFilter::Release() {
  rasterbuffer::Free(m_pFlags1);
  rasterbuffer::Free(m_pFlags2);
  return 1;
}

namespace {

void FillPair(DWORD* upper, DWORD* lower, DWORD from, DWORD count, DWORD value) {
  std::fill_n(upper + from, count, value);
  std::fill_n(lower + from, count, value);
}

// The blocks of all four rows, filled from row 0, in the order the replication tests them.
struct FourRowFill {
  DWORD dwFlag;
  DWORD dwFirstRow;
  DWORD dwColumns;
};
constexpr FourRowFill kFourRowFills[] = {
    {CErnieFilter::kBlock4x8, 0, 8},
    {CErnieFilter::kBlock4x2, 0, 2},
    {CErnieFilter::kBlock4x4, 0, 4},
    {CErnieFilter::kBlock4x1, 1, 1},
};

// A pair (pairFlag) or a run of four (runFlag) in one row, filled from its left pixel.
bool SpreadInRow(DWORD* row, DWORD f, DWORD j, DWORD pairFlag, DWORD runFlag) {
  const DWORD others = (f & pairFlag) ? 1 : (f & runFlag) ? 3 : 0;
  std::fill_n(row + j + 1, others, row[j]);
  return others != 0;
}

// One step of the replication at column j of a row pair; returns the columns it covered.
DWORD ReplicateStep(DWORD* const rows[4], DWORD* upper, DWORD* lower, DWORD f, DWORD j) {
  if (f & CErnieFilter::kBlock2x2) {
    upper[j + 1] = lower[j] = lower[j + 1] = upper[j];
    return 2;
  }
  if (f & CErnieFilter::kVerticalPair) {
    lower[j] = upper[j];
    return 1;
  }
  if (f & CErnieFilter::kBlock2x4) {
    FillPair(upper, lower, j, 4, upper[j]);
    return 4;
  }
  for (const FourRowFill& fill : kFourRowFills) {
    if (f & fill.dwFlag) {
      Fill(rows, fill.dwFirstRow, 3, j, fill.dwColumns, rows[0][j]);
      return fill.dwColumns;
    }
  }
  const bool upperSpread = SpreadInRow(upper, f, j, CErnieFilter::kUpperPair, CErnieFilter::kUpperRun4);
  const bool lowerSpread = SpreadInRow(lower, f, j, CErnieFilter::kLowerPair, CErnieFilter::kLowerRun4);
  return upperSpread || lowerSpread ? 2 : 1;
}

}  // namespace

// The wide path skips at once to the next column that holds a start flag.
void CErnieFilter::ErnieReplicate(DWORD* const rows[4], const DWORD* flags1, const DWORD* flags2, DWORD width) {
  const bool wide = rasterpaths::WideInUse();
  const DWORD* const flagRows[2] = {flags1, flags2};
  for (DWORD pair = 0; pair < 2; ++pair) {
    DWORD* upper = rows[2 * pair];
    DWORD* lower = rows[2 * pair + 1];
    const DWORD* F = flagRows[pair];
    for (DWORD j = 0; j < width;) {
      const DWORD f = F[j];
      if ((f & kReplicatedFlags) == 0) {
        const DWORD near = wide ? std::min(width, j + kNearColumns) : j + 1;
        while (++j < near && (F[j] & kReplicatedFlags) == 0) {
        }
        if (wide && j == near && j < width)
          j += static_cast<DWORD>(rasterwide::FindFlagged(F + j, kReplicatedFlags, width - j));
        continue;
      }
      if (wide && (f & kBlock4x8)) {
        DWORD* const from[4] = {rows[0] + j, rows[1] + j, rows[2] + j, rows[3] + j};
        const size_t filled = rasterwide::FillFourByEightBlocks(from, F + j, width - j, kBlock4x8, kFilledBefore4x8);
        if (filled > 0) {
          j += static_cast<DWORD>(filled);
          continue;
        }
      }
      j += ReplicateStep(rows, upper, lower, f, j);
    }
  }
}
