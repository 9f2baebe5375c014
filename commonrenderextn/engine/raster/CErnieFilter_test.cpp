// The replication filter on small groups of four rows.
#include "raster/CErnieFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Row = std::vector<DWORD>;
using Group = std::vector<Row>;

constexpr DWORD kWhite = 0xFFFFFF;  // BGRX, method 12

// A filter over a ring of four rows, fed one group at a time as the pipeline would.
class FilterRing {
 public:
  FilterRing(DWORD width, DWORD threshold, const _TPixelLayout& layout = PixelLayoutBGRX, DWORD variant = 2)
      : m_rows(4, Row(width)) {
    for (int i = 0; i < 4; ++i) m_ring[i] = m_rows[i].data();
    CErnieFilter::_TErnieFilterData data;
    data.dwThreshold = threshold;
    data.dwVariant = variant;
    m_initResult = m_filter.Init(layout, width, m_ring, data);
  }

  DWORD InitResult() const { return m_initResult; }

  // Adds the four rows, returns what FilterRows said after each, and takes them out again.
  std::vector<DWORD> Run(const Group& group, Group* out) {
    std::vector<DWORD> results;
    for (DWORD k = 0; k < 4; ++k) {
      m_rows[(m_head + k) % 4] = group[k];
      m_ring[(m_head + k) % 4] = m_rows[(m_head + k) % 4].data();
      results.push_back(m_filter.FilterRows());
    }
    out->clear();
    for (DWORD k = 0; k < 4; ++k) {
      out->push_back(m_rows[m_head]);
      m_head = (m_head + 1) % 4;
      m_filter.AdvanceRow(m_head);
    }
    return results;
  }

 private:
  Group m_rows;
  DWORD* m_ring[4] = {};
  CErnieFilter m_filter;
  DWORD m_head = 0;
  DWORD m_initResult = 0;
};

// Grey pixel g, g, g in BGRX.
DWORD Grey(DWORD g) { return g * 0x010101; }

TEST(ErnieFilter, CloseColoursBecomeOneFourByFourBlock) {
  FilterRing filter(4, 16);
  const Group group = {{Grey(0x40), Grey(0x41), Grey(0x40), Grey(0x41)},
                       {Grey(0x41), Grey(0x40), Grey(0x41), Grey(0x40)},
                       {Grey(0x40), Grey(0x40), Grey(0x41), Grey(0x41)},
                       {Grey(0x41), Grey(0x41), Grey(0x40), Grey(0x40)}};
  Group out;
  EXPECT_EQ((std::vector<DWORD>{0, 0, 0, 4}), filter.Run(group, &out));
  const DWORD value = out[0][0];
  EXPECT_TRUE(value == Grey(0x40) || value == Grey(0x41) || value == Grey(0x40) + 1);
  for (const Row& row : out) EXPECT_EQ(Row(4, value), row);
}

TEST(ErnieFilter, WhiteUpperPixelIsNeverMergedVertically) {
  FilterRing filter(4, 255);
  const Group group = {Row(4, kWhite), {Grey(0xFE), Grey(0x10), Grey(0xFE), Grey(0x10)}, Row(4, kWhite),
                       {Grey(0xFE), Grey(0x10), Grey(0xFE), Grey(0x10)}};
  Group out;
  filter.Run(group, &out);
  EXPECT_EQ(group, out);
}

TEST(ErnieFilter, DistanceEqualToThresholdIsNoMerge) {
  // BGRX distance of a green difference d is 4d/8: 32 gives 16, 30 gives 15.
  for (DWORD green : {32u, 30u}) {
    FilterRing filter(1, 16);
    const Group group = {{0x000000}, {green << 8}, {0x800000}, {0x800000}};
    Group out;
    filter.Run(group, &out);
    if (green == 32) {
      EXPECT_EQ(group[1], out[1]);
      EXPECT_EQ(group[0], out[0]);
    } else {
      EXPECT_EQ(Row{0x000F00}, out[0]);
      EXPECT_EQ(Row{0x000F00}, out[1]);
    }
  }
}

TEST(ErnieFilter, OffsetsCycleAndPixelsLeftOfTheOffsetStayUnchanged) {
  const DWORD offsets[] = {0, 5, 2, 7, 1, 4, 6, 3, 0};
  FilterRing filter(16, 64);
  for (DWORD o : offsets) {
    Group group;
    for (DWORD r = 0; r < 4; ++r) group.push_back(Row(16, Grey(0x40 + 2 * r)));
    Group out;
    filter.Run(group, &out);
    for (DWORD r = 0; r < 4; ++r) {
      for (DWORD x = 0; x < o; ++x) EXPECT_EQ(group[r][x], out[r][x]) << "offset " << o;
    }
    EXPECT_NE(group[1][o], out[1][o]) << "offset " << o;
    EXPECT_EQ(out[0][o], out[1][o]) << "offset " << o;
  }
}

TEST(ErnieFilter, ThresholdZeroPassesThroughAndOneRunsOnlyTheFirstPairKernel) {
  const Group group = {{Grey(0x40), Grey(0x90)}, {0x404042, 0x909092}, {Grey(0x40), Grey(0x90)},
                       {0x404042, 0x909092}};
  Group out;
  FilterRing passThrough(2, 0);
  EXPECT_EQ((std::vector<DWORD>{0, 0, 0, 4}), passThrough.Run(group, &out));
  EXPECT_EQ(group, out);

  // With T = 1 only distances of 0 merge: blue differing by 2 weighs 4 / 8 = 0.
  FilterRing firstPairOnly(2, 1);
  EXPECT_EQ((std::vector<DWORD>{0, 0, 0, 4}), firstPairOnly.Run(group, &out));
  EXPECT_EQ((Row{0x404041, 0x909091}), out[0]);
  EXPECT_EQ(group[1], out[1]);
  EXPECT_EQ(group[2], out[2]);
  EXPECT_EQ(group[3], out[3]);
}

TEST(ErnieFilter, NarrowRowsSkipTheBlockKernelOnly) {
  FilterRing filter(3, 64);
  const Group group = {Row(3, Grey(0x40)), Row(3, Grey(0x42)), Row(3, Grey(0x80)), Row(3, Grey(0x82))};
  Group out;
  filter.Run(group, &out);
  // Vertical pairs and the row's horizontal pair still merge; rows 0-1 and 2-3 stay apart.
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(out[2], out[3]);
  EXPECT_NE(out[0][0], out[2][0]);
}

TEST(ErnieFilter, FourColourLayoutsUseTheirOwnWhite) {
  FilterRing cmyk(2, 255, PixelLayoutCMYK);
  ASSERT_EQ(1u, cmyk.InitResult());
  // Zero is no ink in CMYK: a zero upper pixel never merges.
  const Group group = {{0, 0}, {0x10203040, 0x10203040}, {0, 0}, {0x10203040, 0x10203040}};
  Group out;
  cmyk.Run(group, &out);
  EXPECT_EQ(group, out);

  FilterRing refused(2, 16, PixelLayoutRGB);
  EXPECT_EQ(0u, refused.InitResult());
}

}  // namespace
