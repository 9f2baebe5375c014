#include "StrokeWidener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "PolygonFiller.h"

namespace {

using Pixels = std::set<std::pair<LONG, LONG>>;

// The pixels of `window` a winding fill of the polygons paints.
Pixels Painted(PolygonFiller& filler, const RECTL& window) {
  Pixels pixels;
  filler.Fill(window.top, window.bottom, [&](LONG y, LONG x0, LONG x1) {
    for (LONG x = std::max(x0, window.left); x < std::min(x1, window.right); ++x) pixels.insert({y, x});
  });
  return pixels;
}

// A zigzag of sharp turns along x: its points 15 and 45 pixels down, its miters reaching up to
// about 30 pixels above its points.
FlatPolygon Zigzag(int points) {
  FlatPolygon line;
  for (int i = 0; i < points; ++i) line.points.push_back(POINTFIX{i * 2 * 16, (i % 2 == 0 ? 15 : 45) * 16});
  return line;
}

TEST(StrokeWidenerTest, PiecesNearAnAreaPaintItAsAllPiecesDo) {
  const XFORML identity{1, 0, 0, 1};
  FLOAT_LONG dash[2];
  dash[0].e = 7;
  dash[1].e = 3;
  const struct {
    ULONG join;
    ULONG cap;
    FLOATL miterLimit;
    bool dashed;
    bool mitersAbove;  // its miters paint the first window
  } cases[] = {
      {JOIN_MITER, ENDCAP_BUTT, 100, false, true},
      {JOIN_BEVEL, ENDCAP_SQUARE, 1, false, false},
      {JOIN_ROUND, ENDCAP_ROUND, 1, false, false},
      {JOIN_MITER, ENDCAP_SQUARE, 100, true, true},
  };
  const std::vector<FlatPolygon> lines{Zigzag(1000)};
  // Windows above the points, where only miters reach, across them, and at the line's start.
  const RECTL windows[] = {{900, 0, 1000, 12}, {900, 20, 1000, 40}, {-20, 0, 30, 60}};
  for (const auto& test : cases) {
    LINEATTRS attributes{};
    attributes.fl = LA_GEOMETRIC | (test.dashed ? LA_STYLED : 0);
    attributes.elWidth.e = 4;
    attributes.iJoin = test.join;
    attributes.iEndCap = test.cap;
    attributes.eMiterLimit = test.miterLimit;
    attributes.cstyle = test.dashed ? 2 : 0;
    attributes.pstyle = test.dashed ? dash : nullptr;
    const StrokeWidener widener(attributes, identity);
    const std::vector<FlatPolygon> all = widener.Widen(lines);
    for (const RECTL& window : windows) {
      const bool paints = window.bottom > 12 || test.mitersAbove;
      PolygonFiller whole(all, true), near(true);
      size_t pieces = 0;
      widener.Widen(lines, window, [&](const std::vector<POINTFIX>& piece) {
        near.Add(piece);
        ++pieces;
      });
      const Pixels expected = Painted(whole, window);
      EXPECT_EQ(expected.empty(), !paints) << test.join << " " << window.left;
      EXPECT_EQ(Painted(near, window), expected) << test.join << " " << window.left;
      EXPECT_LT(pieces, all.size() / 10) << test.join << " " << window.left;
    }
  }
}

}  // namespace
