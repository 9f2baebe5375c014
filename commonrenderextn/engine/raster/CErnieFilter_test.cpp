// The replication filter on small groups of four rows.
#include "engine/raster/CErnieFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"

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
  // Every average of 0x40 and 0x41 rounds down.
  for (const Row& row : out) EXPECT_EQ(Row(4, Grey(0x40)), row);
}

// Two 4 x 4 blocks side by side join into one 4 x 8 block when their colours are at most
// T / 16 apart (T = 32: a green difference of 4 weighs 2, of 6 weighs 3).
TEST(ErnieFilter, FourByEightJoinsAtADistanceOfTOver16) {
  struct Case {
    DWORD right;
    DWORD leftOut;
    DWORD rightOut;
  };
  const Case cases[] = {{0x404440, 0x404240, 0x404240}, {0x404640, 0x404040, 0x404640}};
  for (const Case& c : cases) {
    FilterRing filter(8, 32);
    Row row(8, 0x404040);
    std::fill(row.begin() + 4, row.end(), c.right);
    Group out;
    filter.Run(Group(4, row), &out);
    Row expected(8, c.leftOut);
    std::fill(expected.begin() + 4, expected.end(), c.rightOut);
    for (const Row& r : out) EXPECT_EQ(expected, r) << std::hex << c.right;
  }
}

// The method-10 variant's average keeps bit 0 of blue clear, as the method sends 7 bits.
TEST(ErnieFilter, Method10VariantAverageKeepsBlueEven) {
  for (auto [variant, merged] : {std::pair{1u, 0x404042u}, std::pair{2u, 0x404043u}}) {
    FilterRing filter(1, 16, PixelLayoutBGRX, variant);
    const Group group = {{0x404042}, {0x404044}, {0x800000}, {0x800000}};
    Group out;
    filter.Run(group, &out);
    EXPECT_EQ(Row{merged}, out[0]) << "variant " << variant;
    EXPECT_EQ(Row{merged}, out[1]) << "variant " << variant;
  }
}

// Grey levels of a group, one row of levels per ring row.
using Levels = std::vector<std::vector<DWORD>>;

Group GreyGroup(const Levels& levels) {
  Group group;
  for (const auto& row : levels) {
    group.emplace_back();
    for (DWORD level : row) group.back().push_back(Grey(level));
  }
  return group;
}

struct GroupCase {
  const char* name;
  DWORD threshold;
  Levels in;
  Levels out;
};

// Whole groups at offset 0 with their exact result.
const GroupCase kGroupCases[] = {
    // Rows far apart vertically: horizontal pairs, joined into runs of four when the two pair
    // averages are under T / 2 apart (0x40 and 0x48 weigh 9, 0xA0 and 0xA8 too: not joined).
    {"horizontal pairs and runs of four",
     16,
     {{0x40, 0x41, 0x40, 0x41, 0x90, 0x91, 0x90, 0x91},
      {0xC0, 0xC1, 0xC0, 0xC1, 0x10, 0x11, 0x10, 0x11},
      {0x40, 0x40, 0x48, 0x48, 0x30, 0x31, 0x30, 0x31},
      {0xC0, 0xC2, 0xC0, 0xC2, 0xA0, 0xA0, 0xA8, 0xA8}},
     {{0x40, 0x40, 0x40, 0x40, 0x90, 0x90, 0x90, 0x90},
      {0xC0, 0xC0, 0xC0, 0xC0, 0x10, 0x10, 0x10, 0x10},
      {0x40, 0x40, 0x48, 0x48, 0x30, 0x30, 0x30, 0x30},
      {0xC1, 0xC1, 0xC1, 0xC1, 0xA0, 0xA0, 0xA8, 0xA8}}},
    // A pair in row 1 over a pair in row 2 under T / 2 apart takes their average at once.
    {"pair in row 1 over pair in row 2",
     32,
     {{0x10, 0x12, 0x60, 0x62}, {0x80, 0x80, 0x20, 0x20}, {0x84, 0x84, 0xC0, 0xC0}, {0xF0, 0xF0, 0x10, 0x10}},
     {{0x11, 0x11, 0x61, 0x61}, {0x82, 0x82, 0x20, 0x20}, {0x82, 0x82, 0xC0, 0xC0}, {0xF0, 0xF0, 0x10, 0x10}}},
    // Vertical pairs join into 4 x 1 under T / 2 (column 2; column 0 weighs 18) and 2 x 2
    // blocks into 4 x 2 under T / 4 (columns 4-5).
    {"4 x 1 and 4 x 2 blocks",
     32,
     {{0x40, 0x10, 0x40, 0x10, 0x80, 0x80, 0x10, 0xF0},
      {0x40, 0xF0, 0x40, 0xF0, 0x80, 0x80, 0xF0, 0x10},
      {0x50, 0x10, 0x46, 0x10, 0x86, 0x86, 0x10, 0xF0},
      {0x50, 0xF0, 0x46, 0xF0, 0x86, 0x86, 0xF0, 0x10}},
     {{0x40, 0x10, 0x43, 0x10, 0x83, 0x83, 0x10, 0xF0},
      {0x40, 0xF0, 0x43, 0xF0, 0x83, 0x83, 0xF0, 0x10},
      {0x50, 0x10, 0x43, 0x10, 0x83, 0x83, 0x10, 0xF0},
      {0x50, 0xF0, 0x43, 0xF0, 0x83, 0x83, 0xF0, 0x10}}},
    // A 2 x 4 block needs both 2 x 2 blocks of its own quartet: the 2 x 2 at columns 0-1 does
    // not carry over to the quartet at columns 4-7, whose column 5 has no vertical pair.
    {"2 x 4 only within one quartet",
     32,
     {{0x40, 0x41, 0x10, 0xF0, 0x60, 0x10, 0x61, 0x60},
      {0x40, 0x41, 0xF0, 0x10, 0x60, 0xF0, 0x60, 0x61},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}},
     {{0x40, 0x40, 0x10, 0xF0, 0x60, 0x10, 0x60, 0x60},
      {0x40, 0x40, 0xF0, 0x10, 0x60, 0xF0, 0x60, 0x60},
      {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
      {0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20}}},
};

class ErnieGroup : public ::testing::TestWithParam<GroupCase> {};

TEST_P(ErnieGroup, GivesTheExactRows) {
  const GroupCase& c = GetParam();
  FilterRing filter(static_cast<DWORD>(c.in[0].size()), c.threshold);
  Group out;
  EXPECT_EQ((std::vector<DWORD>{0, 0, 0, 4}), filter.Run(GreyGroup(c.in), &out));
  EXPECT_EQ(GreyGroup(c.out), out);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ErnieGroup, ::testing::ValuesIn(kGroupCases), enginetest::CaseName());

TEST(ErnieFilter, WhiteUpperPixelIsNeverMergedVertically) {
  FilterRing filter(4, 255);
  const Group group = {Row(4, kWhite),
                       {Grey(0xFE), Grey(0x10), Grey(0xFE), Grey(0x10)},
                       Row(4, kWhite),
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
  const Group group = {{Grey(0x40), Grey(0x90)}, {0x404042, 0x909092}, {Grey(0x40), Grey(0x90)}, {0x404042, 0x909092}};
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
  // Rows 0-1 and rows 2-3 are close enough for a 4 x 2 or 4 x 4 block (T = 64).
  struct Case {
    DWORD width;
    DWORD upperOut;
    DWORD lowerOut;
  };
  const Case cases[] = {{3, Grey(0x40), Grey(0x44)}, {4, Grey(0x42), Grey(0x42)}};
  for (const Case& c : cases) {
    FilterRing filter(c.width, 64);
    const Group group = {Row(c.width, Grey(0x40)), Row(c.width, Grey(0x40)), Row(c.width, Grey(0x44)),
                         Row(c.width, Grey(0x44))};
    Group out;
    filter.Run(group, &out);
    // The pair kernels and the replication still fill each row pair.
    EXPECT_EQ(Row(c.width, c.upperOut), out[0]) << "width " << c.width;
    EXPECT_EQ(Row(c.width, c.upperOut), out[1]) << "width " << c.width;
    EXPECT_EQ(Row(c.width, c.lowerOut), out[2]) << "width " << c.width;
    EXPECT_EQ(Row(c.width, c.lowerOut), out[3]) << "width " << c.width;
  }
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
