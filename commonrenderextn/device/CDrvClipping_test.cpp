/*
 * Checks which rectangles a clipping hands out, in what order and in what batches, with and
 * without column order. Most tests set up a clipping, run BeginEnum and NextBatch through a
 * helper, and compare the result as text in which brackets mark the batches. Regions come either
 * from a clipping that supplies a fixed list of rectangles or from the engine's own clip objects.
 * Column order has to be chosen before BeginEnum, because that call builds the column list.
 */
#include "commonrenderextn/device/CDrvClipping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "commonrenderextn/device/IntersectRectl.h"
#include "standin/GdiEngine.h"
#include "winddi.h"

namespace {

using devicetest::CRectListClipping;
using devicetest::Text;

// Calls BeginEnum first, so each use is a fresh enumeration. The batch points into the clipping's
// own buffer, which the next NextBatch call refills, so its rectangles are turned into text
// straight away.
std::string Handed(CDrvClipping& clipping) {
  std::string text;
  clipping.BeginEnum();
  while (const _TClipRects* batch = clipping.NextBatch()) {
    text += "[";
    for (ULONG i = 0; i < batch->c; ++i) text += (i ? " " : "") + Text(batch->arcl[i]);
    text += "]";
  }
  return text;
}

std::string Listed(const std::vector<RECTL>& rects) {
  std::string text;
  for (const RECTL& r : rects) text += Text(r);
  return text;
}

// Right and bottom edges are exclusive: a ends at x = 10 where b starts, so they share no pixel.
// The failed intersection also leaves the first rectangle zeroed.
TEST(IntersectRectl, TouchingRectanglesDoNotMeet) {
  RECTL a{0, 0, 10, 10};
  const RECTL b{10, 0, 20, 10};
  EXPECT_FALSE(IntersectRectl(&a, &b));
  EXPECT_EQ(Text(a), "(0,0,0,0)");
}

TEST(IntersectRectl, OverlapGivesTheCommonPart) {
  RECTL a{0, 0, 10, 10};
  const RECTL b{5, 5, 20, 20};
  EXPECT_TRUE(IntersectRectl(&a, &b));
  EXPECT_EQ(Text(a), "(5,5,10,10)");
}

// After BeginEnum the result is still nothing, now for another reason: the bounds are all zero and
// therefore empty.
TEST(CDrvClipping, DefaultHandsOutNothing) {
  CDrvClipping clipping;
  EXPECT_FALSE(clipping.HasClipObject());
  EXPECT_EQ(clipping.NextBatch(), nullptr);  // finished until BeginEnum
  EXPECT_EQ(Handed(clipping), "");
}

// NextBatch marks the enumeration finished when it hands out the bounds, and BeginEnum clears that
// mark, so the second round gives the same text.
TEST(CDrvClipping, WithoutRegionTheBoundsComeOnceOnEveryEnumeration) {
  CDrvClipping clipping(RECTL{2, 3, 40, 50});
  EXPECT_EQ(Handed(clipping), "[(2,3,40,50)]");
  EXPECT_EQ(Handed(clipping), "[(2,3,40,50)]");
}

// Left equals right, so the rectangle holds no pixels although its height is 15.
TEST(CDrvClipping, EmptyBoundsHandOutNothing) {
  CDrvClipping clipping(RECTL{5, 5, 5, 20});
  EXPECT_EQ(Handed(clipping), "");
}

TEST(CDrvClipping, SetClippingWithoutBoundsChangesNothing) {
  CDrvClipping clipping(RECTL{0, 0, 8, 8});
  clipping.SetClipping(nullptr, nullptr);
  EXPECT_EQ(Text(clipping.GetBounds()), "(0,0,8,8)");
}

// Dropping a rectangle closes the space it leaves: the second lies wholly to the right of the
// bounds, so the third moves up to its place in the same batch.
TEST(CDrvClipping, RegionRectanglesAreCutToTheBoundsAndEmptyOnesDropped) {
  CRectListClipping clipping(RECTL{0, 0, 10, 10}, {{-5, -5, 3, 3}, {20, 0, 30, 5}, {4, 4, 12, 12}});
  EXPECT_EQ(Handed(clipping), "[(0,0,3,3) (4,4,10,10)]");
}

// A batch that is empty after cutting must not end the enumeration, since null means there is
// nothing more. NextBatch therefore keeps fetching: the first 32 rectangles vanish, and the next
// batch holds eight more outside the bounds and the one that survives.
TEST(CDrvClipping, BatchesThatEndUpEmptyAreSkipped) {
  std::vector<RECTL> rects(40, RECTL{50, 50, 60, 60});  // a whole first batch outside the bounds
  rects.push_back({1, 1, 2, 2});
  CRectListClipping clipping(RECTL{0, 0, 10, 10}, rects);
  EXPECT_EQ(Handed(clipping), "[(1,1,2,2)]");
}

TEST(CDrvClipping, RegionComesInBatchesOf32) {
  std::vector<RECTL> rects;
  for (LONG y = 0; y < 70; ++y) rects.push_back({0, y, 5, y + 1});
  CRectListClipping clipping(RECTL{0, 0, 100, 100}, rects);
  clipping.BeginEnum();
  std::vector<ULONG> counts;
  while (const _TClipRects* batch = clipping.NextBatch()) counts.push_back(batch->c);
  EXPECT_EQ(counts, (std::vector<ULONG>{32, 32, 6}));
}

// The two strings differ by the zero-height entries: the stored list keeps them, while the
// hand-out drops them when it cuts to the bounds.
struct ColumnCase {
  const char* name;
  RECTL bounds;
  std::vector<RECTL> rects;
  const char* columns;  // the whole column list, empty starting entries included
  const char* handed;
};

class ColumnList : public ::testing::TestWithParam<ColumnCase> {};

TEST_P(ColumnList, IsBuiltAndHandedOutRightToLeft) {
  const ColumnCase& c = GetParam();
  CRectListClipping clipping(c.bounds, c.rects);
  clipping.SetColumnOrder(TRUE);
  EXPECT_EQ(Handed(clipping), c.handed);
  // The stored list can be inspected after the hand-out because batches are copied out of it and
  // leave it unchanged.
  EXPECT_EQ(Listed(clipping.Columns()), c.columns);
  // Stays TRUE only if the list could be built; BeginEnum clears the flag when it falls back to
  // the region's own order.
  EXPECT_TRUE(clipping.GetColumnOrder());
}

// Two rectangles side by side give the edges 10, 6, 4, 0 and so the columns 6-10, 4-6 and 0-4; the
// middle one keeps just its starting entry (4,0,6,0). In the ring, the outer columns each touch
// without a break from 0 to 9 and merge, while the middle one splits around the hole. A rectangle
// outside the bounds adds no edges, so it cuts no columns.
INSTANTIATE_TEST_SUITE_P(CDrvClipping, ColumnList,
                         ::testing::Values(ColumnCase{"stacked rectangles merge into one entry",
                                                      {0, 0, 10, 10},
                                                      {{0, 0, 10, 5}, {0, 5, 10, 10}},
                                                      "(0,0,10,10)",
                                                      "[(0,0,10,10)]"},
                                           ColumnCase{"two side by side give three columns",
                                                      {0, 0, 10, 10},
                                                      {{0, 0, 4, 4}, {6, 0, 10, 4}},
                                                      "(6,0,10,4)(4,0,6,0)(0,0,4,4)",
                                                      "[(6,0,10,4) (0,0,4,4)]"},
                                           ColumnCase{"a gap starts a new entry",
                                                      {0, 0, 10, 10},
                                                      {{0, 1, 10, 3}, {0, 6, 10, 8}},
                                                      "(0,0,10,0)(0,1,10,3)(0,6,10,8)",
                                                      "[(0,1,10,3) (0,6,10,8)]"},
                                           ColumnCase{"a ring splits into columns",
                                                      {0, 0, 9, 9},
                                                      {{0, 0, 9, 3}, {0, 3, 3, 6}, {6, 3, 9, 6}, {0, 6, 9, 9}},
                                                      "(6,0,9,9)(3,0,6,3)(3,6,6,9)(0,0,3,9)",
                                                      "[(6,0,9,9) (3,0,6,3) (3,6,6,9) (0,0,3,9)]"},
                                           ColumnCase{"rectangles outside the bounds are ignored",
                                                      {0, 0, 10, 10},
                                                      {{-10, 0, -2, 5}, {2, 2, 4, 4}},
                                                      "(4,0,10,0)(2,0,4,0)(2,2,4,4)(0,0,2,0)",
                                                      "[(2,2,4,4)]"}),
                         [](const ::testing::TestParamInfo<ColumnCase>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so every
                           // other character of the description is replaced.
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The first rectangle brings the column's end down to 8 and the second ends at 3, above it, so the
// list is refused. BeginEnum then restarts the plain enumeration, and both rectangles still come
// out, in the order given.
TEST(CDrvClipping, RectanglesOutOfOrderDropTheColumnOrder) {
  CRectListClipping clipping(RECTL{0, 0, 10, 10}, {{0, 5, 10, 8}, {0, 0, 10, 3}});
  clipping.SetColumnOrder(TRUE);
  EXPECT_EQ(Handed(clipping), "[(0,5,10,8) (0,0,10,3)]");
  EXPECT_FALSE(clipping.GetColumnOrder());
}

// A disc of thousands of one-row rectangles with holes: the columns cover exactly the region's
// pixels, run right to left without overlapping, and each column runs top to bottom.
TEST(CDrvClipping, ColumnsOfThousandsOfRectanglesCoverTheRegionExactly) {
  constexpr LONG kSize = 1200;
  std::vector<RECTL> rects;
  std::vector<std::vector<bool>> region(kSize, std::vector<bool>(kSize, false));
  for (LONG y = 0; y < kSize; ++y) {
    const LONG dy = y - kSize / 2;
    // Half the width of the disc in this row. In row 0 it stays 0, so both pieces are empty and
    // are skipped; in the middle row it reaches 599, giving x from 1 to 1199.
    LONG half = 0;
    while ((half + 1) * (half + 1) + dy * dy < (kSize / 2) * (kSize / 2)) ++half;
    const LONG left = kSize / 2 - half, right = kSize / 2 + half;
    const LONG hole = (y / 100) * 40 + 100;  // a hole moving right every 100 rows
    // What is left of the row on either side of a 30-pixel hole. Where the hole lies outside the
    // disc, one piece is empty and the other is the whole row.
    const RECTL pieces[] = {{left, y, std::min(right, hole), y + 1}, {std::max(left, hole + 30), y, right, y + 1}};
    for (const RECTL& r : pieces) {
      if (r.left >= r.right) continue;
      rects.push_back(r);
      for (LONG x = r.left; x < r.right; ++x) region[y][x] = true;
    }
  }
  // Makes sure the case is really large and needs many batches.
  ASSERT_GT(rects.size(), 2000u);
  CRectListClipping clipping(RECTL{0, 0, kSize, kSize}, rects);
  clipping.SetColumnOrder(TRUE);
  clipping.BeginEnum();
  ASSERT_TRUE(clipping.GetColumnOrder());
  std::vector<std::vector<bool>> covered(kSize, std::vector<bool>(kSize, false));
  // A zero-height start at the right edge of the bounds, so the first real rectangle passes the
  // check for a column further left.
  RECTL previous{kSize, 0, kSize, 0};
  while (const _TClipRects* batch = clipping.NextBatch()) {
    for (ULONG i = 0; i < batch->c; ++i) {
      const RECTL& r = batch->arcl[i];
      // Columns do not overlap, so an equal left edge means the same column.
      if (r.left == previous.left) {
        EXPECT_EQ(r.right, previous.right);
        EXPECT_GT(r.top, previous.bottom - 1);  // same column: below the previous entry
      } else {
        EXPECT_LE(r.right, previous.left);  // next column: to the left
      }
      for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) {
          ASSERT_FALSE(covered[y][x]) << x << "," << y;
          covered[y][x] = true;
        }
      // Kept across batches, because a column may continue in the next one.
      previous = r;
    }
  }
  // Full equality finds both pixels missing from the columns and pixels added to the region.
  EXPECT_EQ(covered, region);
}

}  // namespace

namespace {

using devicetest::Text;

// The engine's own clip objects.
struct EngineClip {
  // The destructor releases the clip object even when a failed ASSERT leaves the test early.
  CLIPOBJ* pco = EngCreateClip();
  ~EngineClip() { EngDeleteClip(pco); }
};

// The overlap of (0,0,20,30) and (5,5,50,50) becomes the new bounds, and the clip object is not
// kept. The saved bounds are stored after that step, so they are the reduced ones too.
TEST(CDrvClipping, RectangularClipObjectIsFoldedIntoTheBounds) {
  EngineClip clip;
  standin::SetClipRect(clip.pco, RECTL{5, 5, 50, 50});
  CDrvClipping clipping;
  const RECTL bounds{0, 0, 20, 30};
  clipping.SetClipping(&bounds, clip.pco);
  EXPECT_FALSE(clipping.HasClipObject());
  EXPECT_EQ(Text(clipping.GetBounds()), "(5,5,20,30)");
  EXPECT_EQ(Text(clipping.GetSavedBounds()), "(5,5,20,30)");
  EXPECT_EQ(Handed(clipping), "[(5,5,20,30)]");
}

// The object's own rectangle (0,0,5,5) is smaller than the bounds but has no effect, because a
// trivial clip object is left before its rectangle is looked at.
TEST(CDrvClipping, TrivialClipObjectKeepsTheBounds) {
  EngineClip clip;
  standin::SetClipTrivial(clip.pco, RECTL{0, 0, 5, 5});
  CDrvClipping clipping;
  const RECTL bounds{0, 0, 20, 30};
  clipping.SetClipping(&bounds, clip.pco);
  EXPECT_FALSE(clipping.HasClipObject());
  EXPECT_EQ(Handed(clipping), "[(0,0,20,30)]");
}

TEST(CDrvClipping, ComplexClipObjectIsEnumeratedAndCutToTheBounds) {
  EngineClip clip;
  const RECTL region[] = {{0, 0, 4, 4}, {6, 0, 10, 4}, {0, 6, 10, 12}};
  ASSERT_TRUE(standin::SetClipRegion(clip.pco, region, 3));
  CDrvClipping clipping;
  const RECTL bounds{0, 0, 10, 10};
  clipping.SetClipping(&bounds, clip.pco);
  EXPECT_TRUE(clipping.HasClipObject());
  EXPECT_EQ(Handed(clipping), "[(0,0,4,4) (6,0,10,4) (0,6,10,10)]");
  // Set after SetClipping, which switches column order off. The next BeginEnum then cuts the
  // region at 10, 6, 4 and 0, and the wide lower rectangle is divided among all three columns.
  clipping.SetColumnOrder(TRUE);
  EXPECT_EQ(Handed(clipping), "[(6,0,10,4) (6,6,10,10) (4,6,6,10) (0,0,4,4) (0,6,4,10)]");
}

}  // namespace
