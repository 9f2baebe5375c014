/*
 * Checks clip objects through the engine's own calls: the order and batching of an enumeration,
 * the bands and complexity that overlapping input turns into, and the visibility helpers. The
 * expected rectangles are mostly written out by hand, while the last test compares against a plain
 * search over its input. EnumerateAll and Same carry the comparisons, so order matters as much as
 * content.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ClipRegion.h"
#include "standin/GdiEngine.h"
#include "winddi.h"

namespace {

// Lets unique_ptr release the clip on each way out of a test, including the early return of a
// failed ASSERT.
struct ClipDeleter {
  void operator()(CLIPOBJ* pco) const { EngDeleteClip(pco); }
};

// Two bands: (0,0)-(2,2) and (4,0)-(6,2) above (1,2)-(3,4).
const std::vector<RECTL> kRegion = {{0, 0, 2, 2}, {4, 0, 6, 2}, {1, 2, 3, 4}};

std::vector<RECTL> EnumerateAll(CLIPOBJ* pco, ULONG iDirection, ULONG room, std::vector<ULONG>* batchSizes) {
  CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, iDirection, 0);
  // Room for the leading count and exactly `room` rectangles, so the buffer size sets the largest
  // batch.
  std::vector<BYTE> buffer(sizeof(ULONG) + room * sizeof(RECTL));
  auto* batch = reinterpret_cast<ENUMRECTS*>(buffer.data());
  std::vector<RECTL> all;
  BOOL more = TRUE;
  while (more) {
    more = CLIPOBJ_bEnum(pco, static_cast<ULONG>(buffer.size()), reinterpret_cast<ULONG*>(batch));
    if (batchSizes != nullptr) batchSizes->push_back(batch->c);
    // The batch is taken before `more` is tested again, because the call that answers FALSE can
    // still deliver rectangles.
    all.insert(all.end(), batch->arcl, batch->arcl + batch->c);
  }
  return all;
}

bool Same(const std::vector<RECTL>& a, const std::vector<RECTL>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right || a[i].bottom != b[i].bottom) {
      return false;
    }
  }
  return true;
}

TEST(ClipRegionTest, EnumeratesInEachDirection) {
  std::unique_ptr<CLIPOBJ, ClipDeleter> clip(EngCreateClip());
  ASSERT_TRUE(standin::SetClipRegion(clip.get(), kRegion.data(), static_cast<ULONG>(kRegion.size())));
  const RECTL a{0, 0, 2, 2}, b{4, 0, 6, 2}, c{1, 2, 3, 4};
  // Upward orders reverse the bands and leftward ones the rectangles within a band, so CD_RIGHTUP
  // gives c, a, b and not c, b, a.
  const struct {
    ULONG direction;
    std::vector<RECTL> expected;
  } cases[] = {
      {CD_RIGHTDOWN, {a, b, c}}, {CD_LEFTDOWN, {b, a, c}}, {CD_RIGHTUP, {c, a, b}},
      {CD_LEFTUP, {c, b, a}},    {CD_ANY, {a, b, c}},
  };
  for (const auto& test : cases) {
    EXPECT_TRUE(Same(EnumerateAll(clip.get(), test.direction, 32, nullptr), test.expected)) << test.direction;
  }
}

TEST(ClipRegionTest, EnumeratesInBatchesAndRestarts) {
  std::vector<RECTL> many;
  // One-row gaps keep the five rectangles from merging into one, so batches of two come out as 2,
  // 2 and 1.
  for (LONG i = 0; i < 5; ++i) many.push_back(RECTL{0, 2 * i, 1, 2 * i + 1});
  std::unique_ptr<CLIPOBJ, ClipDeleter> clip(EngCreateClip());
  standin::SetClipRegion(clip.get(), many.data(), 5);
  std::vector<ULONG> sizes;
  EXPECT_TRUE(Same(EnumerateAll(clip.get(), CD_RIGHTDOWN, 2, &sizes), many));
  EXPECT_EQ(sizes, (std::vector<ULONG>{2, 2, 1}));
  // Each start begins again from the first rectangle.
  EXPECT_TRUE(Same(EnumerateAll(clip.get(), CD_RIGHTDOWN, 32, nullptr), many));
  // The limit affects only the returned count: 5 fits within 10, but exceeds 4 and is then
  // reported as 0xFFFFFFFF.
  EXPECT_EQ(CLIPOBJ_cEnumStart(clip.get(), TRUE, CT_RECTANGLES, CD_RIGHTDOWN, 10), 5u);
  EXPECT_EQ(CLIPOBJ_cEnumStart(clip.get(), TRUE, CT_RECTANGLES, CD_RIGHTDOWN, 4), 0xFFFFFFFFu);
}

TEST(ClipRegionTest, OverlapsBecomeDisjointBandsWithTheirComplexity) {
  std::unique_ptr<CLIPOBJ, ClipDeleter> clip(EngCreateClip());
  const RECTL overlapping[] = {{0, 0, 4, 4}, {2, 2, 6, 6}};
  standin::SetClipRegion(clip.get(), overlapping, 2);
  EXPECT_TRUE(Same(EnumerateAll(clip.get(), CD_RIGHTDOWN, 32, nullptr), {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}));
  EXPECT_EQ(clip->iDComplexity, DC_COMPLEX);
  // Three rectangles are a complex region, but two to four of them still count as FC_RECT4.
  EXPECT_EQ(clip->iFComplexity, FC_RECT4);
  EXPECT_EQ(clip->rclBounds.right, 6);
  const RECTL stacked[] = {{0, 0, 10, 5}, {0, 5, 10, 10}};
  standin::SetClipRegion(clip.get(), stacked, 2);
  EXPECT_EQ(clip->iDComplexity, DC_RECT);  // one rectangle after merging
  EXPECT_TRUE(Same(EnumerateAll(clip.get(), CD_RIGHTDOWN, 32, nullptr), {{0, 0, 10, 10}}));
  std::vector<RECTL> six;
  // Gaps of two columns keep six rectangles in one band, past the four that FC_RECT4 covers.
  for (LONG i = 0; i < 6; ++i) six.push_back(RECTL{3 * i, 0, 3 * i + 1, 1});
  standin::SetClipRegion(clip.get(), six.data(), 6);
  EXPECT_EQ(clip->iFComplexity, FC_COMPLEX);
}

TEST(ClipRegionTest, SpansAndPixelsMeetExactlyTheRectanglesUnderThem) {
  // Bands of teeth, each band's teeth shifted, with gaps between some bands.
  std::vector<RECTL> teeth;
  for (LONG band = 0; band < 6; ++band) {
    if (band == 3) continue;
    // Shifting odd bands by one column keeps touching bands unequal, so they do not merge and the
    // region's rectangles stay the teeth themselves. Bands 2 and 4 are alike but lie apart.
    for (LONG x = band % 2; x < 20; x += 4) teeth.push_back(RECTL{x, 2 * band, x + 2, 2 * band + 2});
  }
  std::unique_ptr<CLIPOBJ, ClipDeleter> clip(EngCreateClip());
  standin::SetClipRegion(clip.get(), teeth.data(), static_cast<ULONG>(teeth.size()));
  ASSERT_EQ(clip->iDComplexity, DC_COMPLEX);
  const auto inTeeth = [&](LONG x, LONG y) {
    for (const RECTL& r : teeth) {
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
  };
  for (LONG y = -1; y < 13; ++y) {
    for (LONG x = -1; x < 22; ++x) EXPECT_EQ(ClipContains(clip.get(), x, y), inTeeth(x, y)) << x << "," << y;
  }
  // Three of these meet nothing: {5,6,6,8} lies in the skipped band, {7,11,8,40} between two teeth
  // and {30,0,40,12} right of them all. {3,2,9,3} meets only the tooth cut to {5,2,7,3}.
  const RECTL areas[] = {{-5, 0, 30, 1}, {3, 2, 9, 3}, {5, 6, 6, 8}, {0, 0, 20, 12}, {7, 11, 8, 40}, {30, 0, 40, 12}};
  for (const RECTL& area : areas) {
    std::vector<RECTL> expected;
    for (LONG top = 0; top < 12; top += 2) {
      for (const RECTL& r : teeth) {
        RECTL cut;
        if (r.top == top && IntersectRect(&cut, area, r)) expected.push_back(cut);
      }
    }
    std::vector<RECTL> visited;
    ForEachClipRect(clip.get(), area, [&](const RECTL& r) { visited.push_back(r); });
    EXPECT_TRUE(Same(visited, expected)) << area.left << "," << area.top;
  }
}

}  // namespace
