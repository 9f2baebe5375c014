/*
 * Checks both line shape functions by comparing the filled stroke description with expected
 * numbers. Tables cover cosmetic lines and geometric lines without a transform, going through
 * ShapeOf and ExpectShape. WidthUnder covers transforms, where the width and the process log
 * together show which branch was taken.
 */
#include "commonrenderextn/translation/LineShape.h"

#include <gtest/gtest.h>

#include <vector>

#include <standin/GdiEngine.h>

#include "common/diagnostics/testing/ZLogTestSupport.h"

namespace {

struct Shape {
  // The expected values in the tables follow this order: join, end, width, miter limit in
  // thousandths, style kind, then the style entries.
  LONG join, end, width, miter, kind;
  std::vector<LONG> style;
};

Shape ShapeOf(const _TStrokeDescription& s) {
  Shape shape{s.lJoin, s.lEnd, s.lWidth, s.lMiterLimit, s.lStyleKind, {}};
  // A solid line has a count of 0, so its null plStyle is not read.
  for (LONG i = 0; i < s.lStyleCount; ++i) shape.style.push_back(s.plStyle[i]);
  return shape;
}

void ExpectShape(const Shape& got, const Shape& want) {
  EXPECT_EQ(got.join, want.join);
  EXPECT_EQ(got.end, want.end);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.miter, want.miter);
  EXPECT_EQ(got.kind, want.kind);
  EXPECT_EQ(got.style, want.style);
}

TEST(LineShapeTest, CosmeticLines) {
  // There are 25 entries against a buffer of 20, so the last case shows the style being cut after
  // entry 20. The alternate case must give 1, 1 instead of the array's 1, 2, 3.
  std::vector<FLOAT_LONG> style(25);
  for (size_t i = 0; i < style.size(); ++i) style[i].l = static_cast<LONG>(i + 1);
  struct Case {
    FLONG fl;
    ULONG count;
    Shape want;
  } cases[] = {
      {0, 0, {4, 4, 1, 10500, 0, {}}},
      {LA_ALTERNATE, 3, {4, 4, 1, 10500, 4, {1, 1}}},
      {0, 3, {4, 4, 1, 10500, 4, {1, 2, 3}}},
      {LA_STARTGAP, 2, {4, 4, 1, 10500, 5, {1, 2}}},
      {0, 25, {4, 4, 1, 10500, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}}},
  };
  for (const Case& c : cases) {
    LINEATTRS attributes{};
    attributes.fl = c.fl;
    attributes.elWidth.l = 1;
    attributes.eMiterLimit = 10.5f;
    attributes.cstyle = c.count;
    attributes.pstyle = c.count ? style.data() : nullptr;
    _TStrokeDescription stroke;
    LONG buffer[20];
    ASSERT_TRUE(CNTEngine::InitializeCosmeticLineShape(&stroke, &attributes, 20, buffer));
    ExpectShape(ShapeOf(stroke), c.want);
  }
}

TEST(LineShapeTest, GeometricLinesWithoutATransform) {
  FLOAT_LONG style[2];
  // Without a transform 4.4 rounds to 4 and 2.5 to 3. The widths test the same rounding, 0.5
  // becoming 1, and the last case sends unknown join and end codes, which must come out round.
  style[0].e = 4.4f;
  style[1].e = 2.5f;
  struct Case {
    ULONG join, end;
    FLOATL width;
    Shape want;
  } cases[] = {
      {JOIN_ROUND, ENDCAP_ROUND, 3.5f, {4, 4, 4, 4000, 4, {4, 3}}},
      {JOIN_BEVEL, ENDCAP_SQUARE, 2.4f, {5, 2, 2, 4000, 4, {4, 3}}},
      {JOIN_MITER, ENDCAP_BUTT, 0.5f, {2, 1, 1, 4000, 4, {4, 3}}},
      {9, 9, 1.0f, {4, 4, 1, 4000, 4, {4, 3}}},
  };
  for (const Case& c : cases) {
    LINEATTRS attributes{};
    attributes.fl = LA_GEOMETRIC;
    attributes.iJoin = c.join;
    attributes.iEndCap = c.end;
    attributes.elWidth.e = c.width;
    attributes.eMiterLimit = 4.0f;
    attributes.cstyle = 2;
    attributes.pstyle = style;
    _TStrokeDescription stroke;
    LONG buffer[20];
    ASSERT_TRUE(CNTEngine::InitializeGeometricLineShape(&stroke, &attributes, nullptr, 20, buffer));
    ExpectShape(ShapeOf(stroke), c.want);
  }
}

// A geometric line of width 2.4 under a transform: its width in pixels, or -1 when refused.
LONG WidthUnder(const XFORML& xform) {
  // The transform is deleted before the width is read, which works because the stroke holds plain
  // numbers and keeps nothing of it.
  XFORMOBJ* transform = standin::CreateXformObj(xform);
  LINEATTRS attributes{};
  attributes.fl = LA_GEOMETRIC;
  attributes.elWidth.e = 2.4f;
  _TStrokeDescription stroke;
  LONG buffer[20];
  const BOOL accepted = CNTEngine::InitializeGeometricLineShape(&stroke, &attributes, transform, 20, buffer);
  standin::DeleteXformObj(transform);
  return accepted ? stroke.lWidth : -1;
}

TEST(LineShapeTest, GeometricLinesUnderTransforms) {
  // Empties the log of what earlier tests wrote, so the entries checked below come from this test.
  zlogtest::TakeProcessLog();
  EXPECT_EQ(WidthUnder(XFORML{2.5f, 0, 0, 2.5f, 0, 0}), 6);  // 2400 x 2500 / 1000 = 6000
  EXPECT_EQ(WidthUnder(XFORML{1, 0, 0, 1, 30, 40}), 2);      // an offset does not scale
  auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().message, u"Scale factor for lines is 1.\n");

  EXPECT_EQ(WidthUnder(XFORML{-2, 0, 0, -2, 0, 0}), 2);  // mirrored: the scale falls back to 1
  log = zlogtest::TakeProcessLog();
  ASSERT_GE(log.size(), 2u);
  // The scale factor line is logged after the fallback message, which is therefore the last but
  // one.
  EXPECT_EQ(log[log.size() - 2].message, u"Scaling factor is too small.");

  EXPECT_EQ(WidthUnder(XFORML{0, 1, -1, 0, 0, 0}), -1);  // turned: refused
  log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  // A refusal returns before the scale factor line, so its message comes last; 3 is GX_GENERAL.
  EXPECT_EQ(log.back().message, u"Can't handle transform. Result 3.");
}

}  // namespace
