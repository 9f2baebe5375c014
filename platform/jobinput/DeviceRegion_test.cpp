/*
 * Compares the direct answer for a single aligned rectangle with the region built row by row from
 * the same figures: both must cover the same pixels of the band. Figures that are not one such
 * rectangle must get no answer.
 */
#include "DeviceRegion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

DevicePolygon Polygon(std::vector<DevicePoint> points) { return DevicePolygon{std::move(points), true}; }

// A rectangle found without rows of spans has the pixels the rows would have.
TEST(DeviceRegionTest, AnAlignedRectangleHasThePixelsOfItsRows) {
  const RECTL band{0, 0, 20, 10};
  const std::vector<std::vector<DevicePolygon>> rectangles = {
      {Polygon({{2, 1}, {9, 1}, {9, 6}, {2, 6}})},
      {Polygon({{2.5, 1.5}, {2.5, 6.49}, {9.51, 6.49}, {9.51, 1.5}, {2.5, 1.5}})},  // anticlockwise, closed
      {Polygon({{-5, -3}, {30, -3}, {30, 40}, {-5, 40}})},                          // beyond the band
      {Polygon({{21, 1}, {25, 1}, {25, 6}, {21, 6}})},                              // outside it
  };
  for (const auto& figures : rectangles) {
    const std::optional<RECTL> found = DeviceRegion::AlignedRectangle(band, figures);
    ASSERT_TRUE(found.has_value());
    const DeviceRegion rows(band, figures, true);
    // With no pixels left there are no bounds to compare, so a rectangle without width or height
    // will do. The figure from x 21 to 25 comes here, as the band ends at 20.
    if (rows.Empty()) {
      EXPECT_TRUE(found->left >= found->right || found->top >= found->bottom);
      continue;
    }
    const RECTL bounds = rows.Bounds();
    EXPECT_TRUE(rows.IsRectangle());
    EXPECT_EQ(std::vector<LONG>({found->left, found->top, found->right, found->bottom}),
              std::vector<LONG>({bounds.left, bounds.top, bounds.right, bounds.bottom}));
  }
  // The bow tie has the corners of the first rectangle above in a crossing order, so matching
  // corners alone is not enough.
  const std::vector<std::vector<DevicePolygon>> others = {
      {Polygon({{2, 1}, {9, 1}, {9, 6}})},          // a triangle
      {Polygon({{2, 1}, {9, 1}, {2, 1}, {9, 1}})},  // no area
      {Polygon({{2, 1}, {9, 6}, {9, 1}, {2, 6}})},  // a bow tie
      {Polygon({{2, 1}, {9, 1}, {9, 6}, {2, 6}}), Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}})},
  };
  for (const auto& figures : others) EXPECT_FALSE(DeviceRegion::AlignedRectangle(band, figures).has_value());
}

}  // namespace
