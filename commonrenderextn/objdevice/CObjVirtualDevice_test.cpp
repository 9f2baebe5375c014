#include "commonrenderextn/objdevice/CObjVirtualDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "LanguageTestSupport.h"
#include "RasterReadBackTestSupport.h"
#include "ZLogTestSupport.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/device/RasterPart.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/objdevice/IObjDeviceJob.h"
#include "commonrenderextn/source/BitmapObjects.h"
#include "commonrenderextn/source/CGraphEngine.h"

namespace {

using langtest::Bytes;
using langtest::Esc;
using langtest::Visible;

// A job described field by field: a letter page at 300 dpi, not turned, in colour.
class FakeDeviceJob : public IObjDeviceJob {
 public:
  ILanguageJob* LanguageJob() override { return &language; }
  DWORD GetPageRotationAngle() override {
    switch (language.rotation) {
      case 3:
        return 90;
      case 4:
        return 180;
      case 6:
        return 270;
      default:
        return 0;
    }
  }
  bool IsGrayscale() override { return grayscale; }
  LONG GetSurfaceResolution() override { return surfaceResolution; }

  langtest::FakeJob language;
  bool grayscale = false;
  LONG surfaceResolution = 300;
};

// A first-pass fill or stroke description.
_TFillDescription Fill(DWORD rop4, DWORD color = 0, LONG pass = 1) {
  _TFillDescription fill;
  fill.lPass = pass;
  fill.dwColor = color;
  fill.dwRop4 = rop4;
  return fill;
}

_TStrokeDescription Stroke(LONG width, DWORD color = 0, DWORD rop4 = 0xF0F0) {
  _TStrokeDescription stroke;
  stroke.lPass = 1;
  stroke.dwColor = color;
  stroke.dwRop4 = rop4;
  stroke.lWidth = width;
  return stroke;
}

// A first-pass raster description of a source drawn at its own size at (left, top).
_TRasterDescription Raster(BYTE format, const RECTL& dest, DWORD rop4 = 0xCCCC) {
  _TRasterDescription raster;
  raster.lPass = 1;
  raster.dwRop4 = rop4;
  raster.bFormat = format;
  raster.rclDest = dest;
  raster.lSourceWidth = dest.right - dest.left;
  raster.lSourceHeight = dest.bottom - dest.top;
  return raster;
}

// The page start of the first page of that job: plot set-up in the vector language, the pattern
// reference point, the page's image-data configuration, ROP and motion in the raster language, the
// input window and line attributes, and the transparent colour of the page.
std::string FirstPageStart() {
  return Esc("%1B") +
         "BP5,1INWU0NP256PS11179,8639RO90SC;IP0,0,1016,-1016IR0,100SC0,300,0,300MC1,0PE<=" + Bytes({0xBF, 0xBF}) +
         ";AC0,0" + Esc("%1A") + Esc("*p0x0Y") + Esc("*pR") + Esc("*v6W") +
         Bytes({0x00, 0x03, 0x08, 0x08, 0x08, 0x08}) + Esc("*v1N") + Esc("*l240O") + Esc("&a0N") + Esc("%1B") +
         "IW0,0,2549,3299LA1,4LA2,4" + Esc("%1A") + Esc("*v5a3b4cP");
}

class ObjVirtualDeviceTest : public ::testing::Test {
 protected:
  ObjVirtualDeviceTest() {
    auto owned = std::make_unique<FakeDeviceJob>();
    job = owned.get();
    device = std::make_unique<CObjVirtualDevice>(std::move(owned));
    device->SetDataDump(&sink.dump);
  }

  // A started page with one band over it, its bytes taken.
  void StartPage() {
    ASSERT_TRUE(device->StartPage(1));
    device->SetBandRect(RECTL{0, 0, 2550, 3300});
    sink.Take();
  }

  std::string Take() { return sink.Take(); }

  // Draws a source of the format through the graphics engine onto dest with one clip rectangle.
  void DrawRaster(BYTE format, std::vector<BYTE> bits, LONG stride, SIZEL size, const RECTL& dest,
                  std::vector<DWORD> palette = {}, DWORD rop4 = 0xCCCC) {
    _TRasterDescription raster = Raster(format, dest, rop4);
    raster.lSourceWidth = size.cx;
    raster.lSourceHeight = size.cy;
    device->StartRaster(&raster);
    _TBitmapObjects objects;
    const LONG planes = format == _TDriverRasterFormat::k1Bpp3Planes   ? 3
                        : format == _TDriverRasterFormat::k1Bpp4Planes ? 4
                                                                       : 1;
    objects.pBitmap = std::make_unique<CDrvPlainBitmap>(size, _TDriverRasterFormat::GetRasterBitsPixel(format), planes,
                                                        stride, bits.data());
    objects.rclSource = RECTL{0, 0, size.cx, size.cy};
    objects.bSourceFormat = format;
    if (!palette.empty()) {
      ASSERT_TRUE(objects.CreatePalette(static_cast<ULONG>(palette.size()), 2));
      std::copy(palette.begin(), palette.end(), objects.pOwnedPalette.get());
    }
    ASSERT_TRUE(objects.CreatePixelConverter(format, raster.bFormat, nullptr, nullptr));
    CDrvClipping clipping(dest);
    ASSERT_TRUE(CGraphEngine::DrawRasterObjects(device.get(), &objects, nullptr, &clipping, &raster));
  }

  static bool Logged(const std::u16string& message, const std::u16string& where) {
    bool found = false;
    for (const auto& record : zlogtest::TakeProcessLog()) {
      found |= record.message == message && record.classAndMethod == where;
    }
    return found;
  }

  FakeDeviceJob* job = nullptr;
  langtest::RecordingSink sink;
  std::unique_ptr<CObjVirtualDevice> device;
};

TEST_F(ObjVirtualDeviceTest, FirstPageStartsWithThePlotSetUpInBothLanguages) {
  EXPECT_EQ(device->GetCaps(), 0x1FFu);
  EXPECT_FALSE(device->IsPageStarted());
  ASSERT_TRUE(device->StartPage(1));
  EXPECT_TRUE(device->IsPageStarted());
  EXPECT_EQ(Visible(Take()), Visible(FirstPageStart()));
}

TEST_F(ObjVirtualDeviceTest, NoPageStartsWithoutJobSettings) {
  CObjVirtualDevice bare(static_cast<CJobSettings*>(nullptr));
  bare.SetDataDump(&sink.dump);
  EXPECT_FALSE(bare.StartPage(1));
  EXPECT_FALSE(bare.IsPageStarted());
  EXPECT_EQ(Take(), "");
}

TEST_F(ObjVirtualDeviceTest, ReadsItsJobFromTheJobSettings) {
  CJobSettings settings(nullptr, nullptr);
  settings.OemPdev()->m_dwDeviceResolution = 600;
  CObjVirtualDevice withSettings(&settings);
  withSettings.SetDataDump(&sink.dump);
  ASSERT_TRUE(withSettings.StartPage(1));
  EXPECT_EQ(Take().substr(0, 9), Esc("%1B") + "BP5,1");
  _TTextQuery query;
  query.lMaxWidth = 715;
  withSettings.QueryTextMethod(&query);
  EXPECT_EQ(query.dwMethod, TEXTOUTPUTMETHOD_RASTER);
  EXPECT_EQ(query.dwRotation, 0u);
}

TEST_F(ObjVirtualDeviceTest, PageEndsByTheEjectTheFlagsAskFor) {
  struct Case {
    DWORD copies;
    BOOL removeMargin;
    BOOL printArea;
    std::string expected;
  };
  const Case cases[] = {
      {1, FALSE, FALSE, Esc("%1B") + "PG1;"},
      {1, FALSE, TRUE, Esc("%1B") + "PG;"},
      {1, TRUE, FALSE, ""},
      {1, TRUE, TRUE, ""},
      {32767, FALSE, FALSE, Esc("%1B") + "PG1;"},
  };
  for (const Case& c : cases) {
    StartPage();
    EXPECT_TRUE(device->EndPage(c.copies, c.removeMargin, c.printArea));
    EXPECT_EQ(Visible(Take()), Visible(c.expected)) << c.copies << " " << c.removeMargin << " " << c.printArea;
  }
}

TEST_F(ObjVirtualDeviceTest, CopiesOutOfRangeAbortThePlot) {
  for (DWORD copies : {0u, 32768u, 0x80000000u, 0xFFFFFFFFu}) {
    StartPage();
    zlogtest::TakeProcessLog();
    EXPECT_TRUE(device->EndPage(copies, FALSE, FALSE));
    EXPECT_EQ(Visible(Take()), Visible(Esc("%1B") + ";BP4,0PG;")) << copies;
    EXPECT_TRUE(
        Logged(u"numberOfCopies is out of range (<=0 or >32767), so Sending abort command", u"CMetaLang::EndPage"))
        << copies;
  }
}

TEST_F(ObjVirtualDeviceTest, SolidFillIsAPenAndARectangleRun) {
  StartPage();
  _TFillDescription fill = Fill(0xF0F0, 0x0000FF);
  const RECTL rect{10, 20, 110, 70};
  EXPECT_EQ(device->StartFillRects(&fill, 1, &rect), VD_TAKEN);
  EXPECT_EQ(device->EndFillRects(), 0);
  // The fill's merge control, the band's window, pen 2 defined red and selected in a polyline,
  // opaque patterns, the default line attributes, then the rectangle (10, 20) of 99 x 49 in
  // rectangle mode.
  EXPECT_EQ(Visible(Take()), Visible(Esc("%1B") + "MC1,240IW0,0,2549,3299PC2,255,0,0PW0.13,2PE:" + Bytes({0xC3}) +
                                     ";TR0LA2,1LA1,1PE9=" + Bytes({0xD3, 0xE7, 0x45, 0xC2, 0x61, 0xC0})));
}

// A realized 8 x 8 brush of one colour (red first in memory), with a mask that paints its upper
// half when asked for.
struct Brush {
  explicit Brush(DWORD number, bool masked = false, std::initializer_list<BYTE> pixel = {0xFF, 0x00, 0x00}) {
    brush.lWidth = 8;
    brush.lHeight = 8;
    brush.dwNumber = number;
    brush.bDeviceFormat = _TDriverRasterFormat::k24BppRGB;
    brush.lPatternRowBytes = 24;
    for (int i = 0; i < 64; ++i) std::copy(pixel.begin(), pixel.end(), bytes + header + 3 * i);
    if (masked) {
      brush.dwMask = 1;
      brush.lMaskOffset = 24 * 8;
      brush.lMaskRowBytes = 1;
      for (int y = 0; y < 8; ++y) bytes[header + 24 * 8 + y] = y < 4 ? 0xFF : 0x00;
    }
  }
  static constexpr size_t header = offsetof(_TDeviceBrush, abRows);
  alignas(_TDeviceBrush) BYTE bytes[header + 24 * 8 + 8] = {};
  _TDeviceBrush& brush = *new (bytes) _TDeviceBrush{};
};

std::string RedPatternDownload(int id) {
  std::string rows;
  for (int i = 0; i < 64; ++i) rows += Bytes({0xFF, 0x00, 0x00});
  return Esc("*c" + std::to_string(id) + "G") + Esc("*c204W") +
         Bytes({0x16, 0x00, 0x18, 0x00, 0x00, 0x08, 0x00, 0x08, 0x01, 0x2C, 0x01, 0x2C}) + rows;
}

TEST_F(ObjVirtualDeviceTest, PatternFillDownloadsTheBrushOnceAndSelectsItForStrokesAndFills) {
  StartPage();
  Brush red(7);
  _TFillDescription fill = Fill(0xF0F0);
  fill.pBrush = &red.brush;
  const RECTL rect{10, 20, 110, 70};
  EXPECT_EQ(device->StartFillRects(&fill, 1, &rect), VD_TAKEN);
  EXPECT_EQ(device->EndFillRects(), 0);
  EXPECT_EQ(Visible(Take()),
            Visible(Esc("%1B") + "MC1,240IW0,0,2549,3299PC2,0,0,0PW0.13,2PE:" + Bytes({0xC3}) + ";" + Esc("%1A") +
                    RedPatternDownload(33) + Esc("%1B") + "AC0,0" + Esc("%1A") + Esc("*p0x0Y") + Esc("*pR") +
                    Esc("%1B") + "SV22,33;FT22,33;TR0LA2,1LA1,1PE9=" + Bytes({0xD3, 0xE7, 0x45, 0xC2, 0x61, 0xC0})));

  // The same brush again: the printer holds it; the solid defaults come before it is selected again.
  EXPECT_EQ(device->StartFillRects(&fill, 1, &rect), VD_TAKEN);
  EXPECT_EQ(device->EndFillRects(), 0);
  EXPECT_EQ(Visible(Take()), Visible(";SVFTSV22,33;FT22,33;PE9=" + Bytes({0xD3, 0xE7, 0x45, 0xC2, 0x61, 0xC0})));
}

TEST_F(ObjVirtualDeviceTest, AnEmptyPatternSlotNeverStandsForABrush) {
  // A new page's slots carry key 31; brush number 31 must still be downloaded.
  StartPage();
  Brush brush31(31);
  _TFillDescription fill = Fill(0xF0F0);
  fill.pBrush = &brush31.brush;
  const RECTL rect{0, 0, 8, 8};
  device->StartFillRects(&fill, 1, &rect);
  device->EndFillRects();
  EXPECT_NE(Take().find(RedPatternDownload(33)), std::string::npos);
}

TEST_F(ObjVirtualDeviceTest, PaintingPatternPixelsMoveOffTheTransparentColourComponentByComponent) {
  // Pass 1 of a two-pass fill paints where the mask is 0 (the lower half) and leaves the rest to
  // the page's transparent colour 0x040305; a painting pixel of that very colour moves off it
  // without borrowing from its neighbouring component.
  StartPage();
  Brush nearTransparent(200, true, {0x05, 0x03, 0x04});
  _TFillDescription fill = Fill(0xAAF0);
  fill.pBrush = &nearTransparent.brush;
  const RECTL rect{0, 0, 8, 8};
  device->StartFillRects(&fill, 1, &rect);
  device->EndFillRects();
  const std::string out = Take();
  const size_t rows = out.find(Bytes({0x01, 0x2C, 0x01, 0x2C})) + 4;
  ASSERT_NE(rows, std::string::npos + 4);
  std::string transparentRow, paintingRow;
  for (int i = 0; i < 8; ++i) {
    transparentRow += Bytes({0x05, 0x03, 0x04});
    paintingRow += Bytes({0x04, 0x02, 0x04});
  }
  EXPECT_EQ(Visible(out.substr(rows, 24)), Visible(transparentRow));
  EXPECT_EQ(Visible(out.substr(rows + 7 * 24, 24)), Visible(paintingRow));
}

TEST_F(ObjVirtualDeviceTest, DifferingRopBytesDrawTwoPassesWithTheirPatternModes) {
  struct Case {
    DWORD rop4;
    LONG pass;
    LONG logicalOperation;
    LONG patternMode;
    LONG answer;
  };
  const Case cases[] = {
      {0xF0F0, 1, 0xF0, 0, 0},
      {0xAAF0, 1, 0xAA, 2, VD_REPLAY},
      {0xAAF0, 2, 0xF0, 1, 0},
  };
  for (const Case& c : cases) {
    StartPage();
    Brush masked(100 + c.pass, true);
    _TFillDescription fill = Fill(c.rop4, 0, c.pass);
    fill.pBrush = &masked.brush;
    const RECTL rect{0, 0, 8, 8};
    EXPECT_EQ(device->StartFillRects(&fill, 1, &rect), VD_TAKEN);
    EXPECT_EQ(device->Language().LogicalOperation(), c.logicalOperation) << std::hex << c.rop4 << " " << c.pass;
    EXPECT_EQ(device->Language().PatternSlot(1).Mode(), c.patternMode) << std::hex << c.rop4 << " " << c.pass;
    EXPECT_EQ(device->EndFillRects(), c.answer) << std::hex << c.rop4 << " " << c.pass;
  }
}

TEST_F(ObjVirtualDeviceTest, ARopThatCanInvertTheDestinationPlacesPixelsOnTheGrid) {
  StartPage();
  _TFillDescription invert = Fill(0x5555);
  const RECTL rect{0, 0, 4, 4};
  device->StartFillRects(&invert, 1, &rect);
  device->EndFillRects();
  EXPECT_NE(Take().find("PP1IW0,0,2550,3300"), std::string::npos);
  _TFillDescription copy = Fill(0xCCCC);
  device->StartFillRects(&copy, 1, &rect);
  device->EndFillRects();
  EXPECT_NE(Take().find("PP0IW0,0,2549,3299"), std::string::npos);
}

TEST_F(ObjVirtualDeviceTest, StrokeIsAPenOfItsWidthAndAnEncodedPolyline) {
  StartPage();
  _TStrokeDescription stroke = Stroke(3, 0xFF0000);
  stroke.lJoin = STROKE_JOIN_ROUND;
  stroke.lEnd = STROKE_END_ROUND;
  stroke.lMiterLimit = 10000;
  const RECTL clip{0, 0, 100, 100};
  const POINTL points[] = {{10 * 16, 10 * 16}, {50 * 16, 10 * 16}};
  EXPECT_EQ(device->StartStrokePath(&stroke, &clip, 2, points), VD_TAKEN);
  EXPECT_EQ(device->EndStrokePath(), 0);
  // The stroke's merge control, placement on the grid's intersections, pen 2 blue and 0.30 mm, the
  // window of the clip bounds as it is, the miter limit, a pen-up move to (11, 11), half a pixel on,
  // 11 doubled is 0xD5, and a relative pen-down point 40 pixels on, 80 doubled is 'O' 0xC0.
  EXPECT_EQ(Visible(Take()), Visible(Esc("%1B") + "MC1,240PP1PC2,0,0,255PW0.30,2PE:" + Bytes({0xC3}) +
                                     ";TR0IW0,0,100,100LA3,10.00PE<=" + Bytes({0xD5, 0xD5, 'O', 0xC0, 0xBF})));
}

// A stroke of one pixel goes out in whole pixels on a centred grid, its end point pulled in by one.
TEST_F(ObjVirtualDeviceTest, AOnePixelStrokeIsAnEncodedPolylineOfWholePixels) {
  StartPage();
  _TStrokeDescription stroke = Stroke(1, 0xFF0000);
  stroke.lMiterLimit = 10000;
  const RECTL clip{0, 0, 100, 100};
  const POINTL points[] = {{10 * 16 + 5, 10 * 16}, {50 * 16, 10 * 16}};
  EXPECT_EQ(device->StartStrokePath(&stroke, &clip, 2, points), VD_TAKEN);
  EXPECT_EQ(device->EndStrokePath(), 0);
  // Pen 2 of the table's 0.13 mm, the window less its right and bottom pixels, a pen-up move to
  // (10, 10), 10 doubled is 0xD3, and a relative point 39 pixels on, 39 doubled is 'M' 0xC0.
  EXPECT_EQ(Visible(Take()), Visible(Esc("%1B") + "MC1,240PC2,0,0,255PW0.13,2PE:" + Bytes({0xC3}) +
                                     ";TR0IW0,0,99,99LA3,10.00PE<=" + Bytes({0xD3, 0xD3, 0x4D, 0xC0, 0xBF})));
}

// A wide stroke's closed figure is edged as a polygon: no ends, every corner joined, its line type
// once around. Its points are held until the figure ends; a thin one's go out as they come, and a
// figure that ends elsewhere (a clipped piece of a line) is an open line, as is one ended by the
// path's end. A figure closed twice is sent once.
TEST_F(ObjVirtualDeviceTest, AWideStrokesClosedFigureIsEdgedAsAPolygon) {
  // A rectangle from (10, 10) back to it.
  const POINTL box[] = {
      {10 * 16, 10 * 16}, {50 * 16, 10 * 16}, {50 * 16, 30 * 16}, {10 * 16, 30 * 16}, {10 * 16, 10 * 16}};
  const POINTL piece[] = {{10 * 16, 10 * 16}, {50 * 16, 10 * 16}};
  // From (11, 11), half a pixel on: (40, 0), (0, 20), (-40, 0), each number doubled with its sign in
  // the lowest bit (80 is 'O' 0xC0, 40 is 0xE7, -40 is 'P' 0xC0, 0 is 0xBF); the way back to the
  // start is the polygon's own.
  const std::string sides = Bytes({'O', 0xC0, 0xBF, 0xBF, 0xE7, 'P', 0xC0, 0xBF});
  const struct {
    LONG width;
    const POINTL* points;
    ULONG count;
    bool close;
    std::string afterClose;
    std::string atEnd;
  } cases[] = {
      {3, box, 5, true, ";PM0PE" + sides + ";PM1PM2EP", ""},
      {1, box, 5, true, "", ""},
      {3, piece, 2, true, Bytes({'O', 0xC0, 0xBF}), ""},
      {3, box, 5, false, "", sides + Bytes({0xBF, 0xE8})},
  };
  for (const auto& c : cases) {
    StartPage();
    _TStrokeDescription stroke = Stroke(c.width, 0xFF0000);
    stroke.lJoin = STROKE_JOIN_MITER;
    stroke.lEnd = STROKE_END_SQUARE;
    ASSERT_EQ(device->StartStrokePath(&stroke, nullptr, c.count, c.points), VD_TAKEN);
    Take();
    if (c.close) {
      device->CloseFigure();
      EXPECT_EQ(Visible(Take()), Visible(c.afterClose)) << c.width << " " << c.count;
      device->CloseFigure();
      EXPECT_EQ(Take(), "") << "closed once";
    }
    device->EndStrokePath();
    EXPECT_EQ(Visible(Take()), Visible(c.atEnd)) << c.width << " " << c.count;
  }
}

// A wide stroke's curve goes into its line as points, joined to the sides before and after it; a
// thin stroke's curve is a curve command of its own.
TEST_F(ObjVirtualDeviceTest, AWideStrokesCurveIsPointsOfItsLine) {
  const POINTL start{10 * 16, 10 * 16};
  const POINTL straight[] = {{20 * 16, 10 * 16}, {30 * 16, 10 * 16}, {40 * 16, 10 * 16}};
  const POINTL bent[] = {{40 * 16, 30 * 16}, {60 * 16, 30 * 16}, {60 * 16, 10 * 16}};
  const POINTL down{60 * 16, 40 * 16};
  for (const LONG width : {3, 1}) {
    StartPage();
    _TStrokeDescription stroke = Stroke(width, 0xFF0000);
    stroke.dwBezier = 1;
    ASSERT_EQ(device->StartStrokePath(&stroke, nullptr, 1, &start), VD_TAKEN);
    Take();
    device->PolyBezierTo(3, straight);
    const std::string curve = Take();
    device->PolyBezierTo(3, bent);
    device->PolyLineTo(1, &down);
    device->EndStrokePath();
    if (width == 1) {
      EXPECT_EQ(Visible(curve), Visible(";PDBR10,0,20,0,30,0")) << "whole pixels, relative to the curve's start";
      continue;
    }
    // The wide figure goes out when it ends: the straight curve is one side 30 pixels on (60 doubled
    // is 0xFB, 0 is 0xBF), the bent one sides of the same line (the line is never ended for a curve
    // command), and the line goes on from its end 30 pixels down (60 doubled, 0xFB).
    EXPECT_EQ(curve, "");
    const std::string line = Take();
    EXPECT_EQ(Visible(line.substr(0, 2)), Visible(Bytes({0xFB, 0xBF})));
    EXPECT_EQ(line.find(';'), std::string::npos) << Visible(line);
    EXPECT_GE(line.size(), 2u + 8u * 2 + 2u) << Visible(line);
    EXPECT_EQ(Visible(line.substr(line.size() - 2)), Visible(Bytes({0xBF, 0xFB})));
  }
}

TEST_F(ObjVirtualDeviceTest, FilledPathWithBeziersIsAPolygonFilledByItsPen) {
  StartPage();
  _TFillDescription fill = Fill(0xF0F0, 0x0000FF);
  const RECTL clip{0, 0, 100, 100};
  const POINTL start{10 * 16, 10 * 16};
  const POINTL curve[] = {{20 * 16, 10 * 16}, {30 * 16, 20 * 16}, {30 * 16, 30 * 16}};
  EXPECT_EQ(device->StartFillPath(&fill, &clip, 1, &start), VD_TAKEN);
  device->PolyBezierTo(3, curve);
  device->CloseFigure();
  EXPECT_EQ(device->EndFillPath(), 0);
  EXPECT_EQ(Visible(Take()), Visible(Esc("%1B") + "MC1,240PP1IW0,0,100,100TR0LA2,1LA1,1PE<=" + Bytes({0xD3, 0xD3}) +
                                     ";PM0PDBR10,0,20,10,20,20PM1PM2PC2,255,0,0PW0.13,2PE:" + Bytes({0xC3}) + ";FP1"));
}

// A polygon's vertices are its outline: whatever was drawn before it (nothing yet on the page, a
// stroke, a rectangle copied with placement 0), it is sent under pixel placement 1, which it is
// filled under, and no vertex is pulled towards the one before it as a stroke's end point is. A
// rule one pixel wide and 60 long keeps its width and length.
TEST_F(ObjVirtualDeviceTest, APolygonIsSentUnderTheFillsPlacementWithItsVerticesAsGiven) {
  const RECTL clip{0, 0, 100, 100};
  const POINTL rule[] = {{10 * 16, 10 * 16}, {11 * 16, 10 * 16}, {11 * 16, 70 * 16}, {10 * 16, 70 * 16}};
  const POINTL line[] = {{20 * 16, 5 * 16}, {60 * 16, 5 * 16}};
  const RECTL copied{0, 0, 4, 4};
  const std::function<void()> before[] = {
      [] {},
      [&] {
        _TStrokeDescription stroke = Stroke(1, 0xFF0000);
        ASSERT_EQ(device->StartStrokePath(&stroke, &clip, 2, line), VD_TAKEN);
        device->EndStrokePath();
      },
      [&] {
        _TFillDescription copy = Fill(0xCCCC);
        device->StartFillRects(&copy, 1, &copied);
        device->EndFillRects();
      },
  };
  for (size_t at = 0; at < std::size(before); ++at) {
    SCOPED_TRACE(at);
    StartPage();
    before[at]();
    Take();
    _TFillDescription fill = Fill(0xF0F0, 0x0000FF);
    ASSERT_EQ(device->StartFillPath(&fill, &clip, 4, rule), VD_TAKEN);
    device->CloseFigure();
    device->EndFillPath();
    const std::string out = Take();
    const size_t placed = out.find("PP1IW0,0,100,100");
    const size_t polygon = out.find("PM0");
    ASSERT_NE(placed, std::string::npos) << Visible(out);
    ASSERT_NE(polygon, std::string::npos) << Visible(out);
    EXPECT_LT(placed, polygon);
    EXPECT_EQ(out.find("PP0"), std::string::npos) << Visible(out);
    // The pen-up move to (10, 10), then in polygon mode the relative points (1, 0), (0, 60) and
    // (-1, 0): each number doubled with its sign in the lowest bit, in base-64 digits, the lowest
    // first, the last one ended (2 is 0xC1; 120 is 'w' 0xC0; 3 is 0xC2; 0 is 0xBF).
    EXPECT_EQ(Visible(out.substr(polygon, out.find("PM1", polygon) - polygon)),
              Visible("PM0PE" + Bytes({0xC1, 0xBF, 0xBF, 'w', 0xC0, 0xC2, 0xBF}) + ";"));
    EXPECT_EQ(Visible(out.substr(out.size() - 3)), "FP1");
  }
}

TEST_F(ObjVirtualDeviceTest, BezierCommandsCarrySixtyPointsEach) {
  struct Case {
    ULONG count;
    size_t commands;
  };
  const Case cases[] = {{183, 4}, {3, 1}, {60, 1}, {63, 2}, {4, 0}, {1, 0}};
  for (const Case& c : cases) {
    StartPage();
    std::vector<POINTL> points(c.count);
    for (ULONG i = 0; i < c.count; ++i) points[i] = POINTL{LONG(i) * 16, LONG(i % 7) * 16};
    device->PolyBezierTo(c.count, points.data());
    const std::string out = Take();
    size_t commands = 0;
    for (size_t at = out.find("BR"); at != std::string::npos; at = out.find("BR", at + 2)) ++commands;
    EXPECT_EQ(commands, c.commands) << c.count;
    EXPECT_NE(out.find("PD"), std::string::npos) << c.count;
  }
}

// A thin stroke moves one pixel right on a turned page when its width is odd; a wide stroke, on the
// grid's intersections, goes out half a pixel on to the nearest whole pixel, turned or not.
TEST_F(ObjVirtualDeviceTest, OddWidthStrokesMoveOnePixelRightOnATurnedPage) {
  struct Case {
    DWORD rotation;
    LONG width;
    LONG x;
    LONG y;
  };
  const Case cases[] = {{3, 3, 11, 21}, {3, 2, 11, 21}, {3, 1, 11, 20}, {0, 1, 10, 20}, {0, 3, 11, 21}};
  for (const Case& c : cases) {
    job->language.rotation = c.rotation;
    StartPage();
    _TStrokeDescription stroke = Stroke(c.width);
    const POINTL point{10 * 16 + 5, 20 * 16};
    ASSERT_EQ(device->StartStrokePath(&stroke, nullptr, 1, &point), VD_TAKEN);
    EXPECT_EQ(device->Language().GetCurrentPosition()->x, c.x) << c.rotation << " " << c.width;
    EXPECT_EQ(device->Language().GetCurrentPosition()->y, c.y) << c.rotation << " " << c.width;
    device->EndStrokePath();
  }
}

TEST_F(ObjVirtualDeviceTest, WideStyledBezierStrokesAreLeftToThePlatform) {
  LONG dashes[] = {4, 2};
  struct Case {
    DWORD bezier;
    LONG width;
    LONG kind;
    LONG answer;
  };
  const Case cases[] = {
      {1, 2, STROKE_STYLE_DASH_FIRST, 0},
      {1, 1, STROKE_STYLE_DASH_FIRST, VD_TAKEN},
      {1, 2, STROKE_STYLE_SOLID, VD_TAKEN},
      {0, 2, STROKE_STYLE_DASH_FIRST, VD_TAKEN},
  };
  for (const Case& c : cases) {
    StartPage();
    _TStrokeDescription stroke = Stroke(c.width);
    stroke.dwBezier = c.bezier;
    stroke.lStyleKind = c.kind;
    stroke.lStyleCount = 2;
    stroke.plStyle = dashes;
    const POINTL point{0, 0};
    _TFillDescription fill = Fill(0);
    EXPECT_EQ(device->StartStrokePath(&stroke, nullptr, 1, &point), c.answer);
    if (c.answer) device->EndStrokePath();
    EXPECT_EQ(device->StartStrokeAndFillPath(&stroke, &fill, nullptr, 1, &point), c.answer);
    if (c.answer) device->EndStrokeAndFillPath();
  }
}

TEST_F(ObjVirtualDeviceTest, OverlongLineStylesAreCutToWhatTheLineTypeHolds) {
  StartPage();
  std::vector<LONG> dashes(1000, 3);
  _TStrokeDescription stroke = Stroke(0);
  stroke.lStyleKind = STROKE_STYLE_DASH_FIRST;
  stroke.lStyleCount = 1000;
  stroke.plStyle = dashes.data();
  const POINTL point{0, 0};
  zlogtest::TakeProcessLog();
  ASSERT_EQ(device->StartStrokePath(&stroke, nullptr, 1, &point), VD_TAKEN);
  device->EndStrokePath();
  const std::string out = Take();
  const size_t start = out.find("UL5");
  ASSERT_NE(start, std::string::npos);
  EXPECT_EQ(std::count(out.begin() + start, out.begin() + out.find("LT", start), ','), STROKE_MAX_STYLE);
  EXPECT_TRUE(Logged(u"Line style of 1000 entries cut to 20.", u"CObjVirtualDevice::SetLineAttributes"));
}

TEST_F(ObjVirtualDeviceTest, StrokeAndFillFillsThePolygonThenOutlinesIt) {
  StartPage();
  _TStrokeDescription stroke = Stroke(1, 0xFF0000);
  _TFillDescription fill = Fill(0xF0F0, 0x00FF00);
  fill.dwFillMode = FILLMODE_ALTERNATE;
  const RECTL clip{0, 0, 100, 100};
  const POINTL points[] = {{0, 0}, {10 * 16, 0}, {10 * 16, 10 * 16}};
  EXPECT_EQ(device->StartStrokeAndFillPath(&stroke, &fill, &clip, 3, points), VD_TAKEN);
  EXPECT_EQ(device->EndStrokeAndFillPath(), 0);
  const std::string out = Take();
  const size_t fillAt = out.find("FP0");
  const size_t outlineAt = out.find("EP");
  ASSERT_NE(fillAt, std::string::npos);
  ASSERT_NE(outlineAt, std::string::npos);
  EXPECT_LT(fillAt, outlineAt);
  // The outline's pen is the stroke's blue one, selected after the fill.
  EXPECT_NE(out.find("PC3,0,0,255", fillAt), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "EP");
}

// A filled outline goes out rounded up to whole pixels, whether or not it is also stroked: the same
// outline fills the same pixels.
TEST_F(ObjVirtualDeviceTest, AFilledOutlineIsRoundedUpStrokedOrNot) {
  for (const bool stroked : {false, true}) {
    StartPage();
    _TStrokeDescription stroke = Stroke(1, 0xFF0000);
    _TFillDescription fill = Fill(0xF0F0, 0x00FF00);
    const POINTL points[] = {{10 * 16 + 5, 20 * 16 + 1}, {30 * 16 + 15, 20 * 16 + 1}, {30 * 16 + 15, 40 * 16}};
    ASSERT_EQ(stroked ? device->StartStrokeAndFillPath(&stroke, &fill, nullptr, 3, points)
                      : device->StartFillPath(&fill, nullptr, 3, points),
              VD_TAKEN);
    EXPECT_EQ(device->Language().GetCurrentPosition()->x, 31) << stroked;
    EXPECT_EQ(device->Language().GetCurrentPosition()->y, 40) << stroked;
    stroked ? device->EndStrokeAndFillPath() : device->EndFillPath();
  }
}

TEST_F(ObjVirtualDeviceTest, OnlyPatternSizedBrushesAreRealizedForTheDevice) {
  struct Case {
    LONG width, height;
    DWORD rotation;
    BYTE format;
    DWORD angle;
  };
  const Case cases[] = {{16, 16, 0, 128, 0}, {8, 8, 3, 128, 90}, {32, 32, 0, 128, 0},
                        {12, 12, 0, 0, 0},   {16, 8, 0, 0, 0},   {64, 64, 0, 0, 0}};
  for (const Case& c : cases) {
    job->language.rotation = c.rotation;
    _TRasterFormatQuery query;
    query.lWidth = c.width;
    query.lHeight = c.height;
    device->QueryRasterFormat(&query);
    EXPECT_EQ(query.bFormat, c.format) << c.width << "x" << c.height;
    EXPECT_EQ(query.dwRotation, c.angle) << c.width << "x" << c.height;
  }
}

TEST_F(ObjVirtualDeviceTest, RasterFormatIsSettledAndOnlySimpleCopiesMayBeCached) {
  struct Case {
    BYTE format;
    DWORD rop4;
    DWORD mirror;
    bool grayscale;
    BYTE settled;
    LONG bits;
    DWORD cache;
  };
  const Case cases[] = {
      {5, 0xCCCC, 0, false, 5, 24, 1},    {5, 0x6666, 0, false, 5, 24, 0},   {5, 0xCCCC, 1, false, 5, 24, 0},
      {128, 0xCCCC, 0, false, 5, 24, 1},  {6, 0xCCCC, 0, false, 5, 24, 1},   {4, 0xCCCC, 0, true, 129, 8, 1},
      {1, 0xCCCC, 0, false, 1, 1, 0},     {2, 0xCCCC, 0, false, 2, 4, 0},    {3, 0xCCCC, 0, false, 3, 8, 1},
      {130, 0xCCCC, 0, false, 130, 1, 0}, {131, 0xCCCC, 0, true, 131, 1, 0},
  };
  for (const Case& c : cases) {
    job->grayscale = c.grayscale;
    _TRasterDescription raster = Raster(c.format, RECTL{0, 0, 10, 10}, c.rop4);
    raster.dwMirrorX = c.mirror;
    raster.dwMask = 1;
    EXPECT_EQ(device->StartRaster(&raster), c.bits) << int(c.format);
    EXPECT_EQ(raster.bFormat, c.settled) << int(c.format);
    EXPECT_EQ(raster.dwCache, c.cache) << int(c.format) << " " << std::hex << c.rop4;
    EXPECT_EQ(raster.dwMask, 0u);
  }
}

// The destination is in the page's pixels: at the printer's resolution, or at the rendering
// resolution when that is below it.
TEST_F(ObjVirtualDeviceTest, RastersAreNeverSentFinerThanTheSurface) {
  struct Case {
    LONG pageResolution;
    DWORD printerResolution;
    LONG surfaceResolution;
    BYTE format;
    LONG sourceWidth, sourceHeight;
    RECTL dest;
    LONG width, height;
  };
  const Case cases[] = {
      {600, 600, 300, 5, 1200, 1200, {0, 0, 1200, 1200}, 600, 600},  // 2 inches at 600 dpi
      {600, 600, 600, 5, 1200, 1200, {0, 0, 1200, 1200}, 1200, 1200},
      {600, 600, 300, 5, 100, 100, {0, 0, 1200, 1200}, 100, 100},
      {600, 600, 300, 1, 1200, 1200, {0, 0, 1200, 1200}, 1200, 1200},  // 1-bit rasters keep their pixels
      {0, 0, 0, 5, 1200, 600, {0, 0, 600, 300}, 600, 300},             // all read as 300
      {600, 600, 300, 5, 1200, 10, {0, 0, 1200, 1}, 1200, 10},         // a result of 0 keeps both
      {600, 600, 300, 5, 1200, 1200, {0, 0, 0, 0}, 1200, 1200},        // an empty destination changes nothing
      // A band rendered at 300 dpi for a printer at 600 or 1200 keeps its pixels, its last rows too.
      {300, 600, 300, 5, 2196, 1472, {0, 0, 2196, 1472}, 2196, 1472},
      {300, 1200, 300, 5, 2196, 2, {0, 0, 2196, 2}, 2196, 2},
      {600, 1200, 600, 5, 4392, 736, {0, 0, 4392, 736}, 4392, 736},
  };
  for (const Case& c : cases) {
    job->language.resolution = c.pageResolution;
    job->language.pdev->m_dwDeviceResolution = c.printerResolution;
    job->surfaceResolution = c.surfaceResolution;
    _TRasterDescription raster;
    raster.bFormat = c.format;
    raster.rclDest = c.dest;
    raster.lSourceWidth = c.sourceWidth;
    raster.lSourceHeight = c.sourceHeight;
    device->StartRaster(&raster);
    EXPECT_EQ(raster.lSourceWidth, c.width) << c.sourceWidth << " on " << c.dest.right;
    EXPECT_EQ(raster.lSourceHeight, c.height) << c.sourceHeight << " on " << c.dest.bottom;
  }
}

TEST_F(ObjVirtualDeviceTest, RasterBlockIsSentRedFirstInsideTheBandWindow) {
  StartPage();
  DrawRaster(_TDriverRasterFormat::k24Bpp, {0x00, 0x00, 0xFF, 0x00, 0x00, 0xFF}, 6, SIZEL{2, 1},
             RECTL{100, 200, 102, 201});
  // Grid placement for rasters (no window to send again yet), source copy, the solid foreground, the band's window,
  // then the block at (100, 200) with its row uncompressed.
  EXPECT_EQ(Visible(Take()), Visible(Esc("%1B") + "PP1TR0MC1,204" + Esc("%1A") + Esc("*v1O") + Esc("*v0T") +
                                     Esc("*p0P") + Esc("*v0a0b0c0I") + Esc("*v0S") + Esc("*p1P") + Esc("%1B") +
                                     "IW0,0,2550,3300" + Esc("%1A") + Esc("*p100x200Y") + Esc("*r2s1T") + Esc("*r1A") +
                                     Esc("*b0m6W") + Bytes({0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00}) + Esc("*rC")));
}

// Eight pure red pixels in each source format the device takes, drawn through the graphics engine
// and read back out of the stream: what the printer receives is red, never blue.
TEST_F(ObjVirtualDeviceTest, PureRedStaysRedThroughEverySourceFormatAndCompression) {
  const std::vector<BYTE> bgr = {0x00, 0x00, 0xFF};
  const std::vector<BYTE> rgb = {0xFF, 0x00, 0x00};
  const std::vector<BYTE> bgrx = {0x00, 0x00, 0xFF, 0x00};
  const std::vector<BYTE> rgb555 = {0x00, 0x7C};  // little-endian 0x7C00
  auto repeated = [](const std::vector<BYTE>& pixel, int count) {
    std::vector<BYTE> row;
    for (int i = 0; i < count; ++i) row.insert(row.end(), pixel.begin(), pixel.end());
    return row;
  };
  const std::vector<BYTE> redRow = repeated(rgb, 8);
  struct Case {
    const char* name;
    BYTE format;
    std::vector<BYTE> row;  // one source row
    std::vector<DWORD> palette;
    std::vector<BYTE> expected;  // one decoded row: planes in the order sent
    DWORD compression;
  };
  const std::vector<Case> cases = {
      {"24-bit BGR", 5, repeated(bgr, 8), {}, redRow, 0},
      {"24-bit BGR, packed runs", 5, repeated(bgr, 8), {}, redRow, 2},
      {"24-bit BGR, delta rows", 5, repeated(bgr, 8), {}, redRow, 3},
      {"24-bit BGR, adaptive", 5, repeated(bgr, 8), {}, redRow, 5},
      {"24-bit BGR, adaptive delta", 5, repeated(bgr, 8), {}, redRow, 6},
      {"24-bit BGR, seed rows", 5, repeated(bgr, 8), {}, redRow, 26},
      {"24-bit RGB", 128, repeated(rgb, 8), {}, redRow, 0},
      {"24-bit RGB, seed rows", 128, repeated(rgb, 8), {}, redRow, 26},
      {"32-bit", 6, repeated(bgrx, 8), {}, redRow, 1},
      {"16-bit", 4, repeated(rgb555, 8), {}, redRow, 2},
      {"8-bit indexed", 3, std::vector<BYTE>(8, 1), {0xFFFFFF, 0x0000FF}, std::vector<BYTE>(8, 1), 0},
      {"4-bit indexed", 2, std::vector<BYTE>(4, 0x11), {0xFFFFFF, 0x0000FF}, std::vector<BYTE>(4, 0x11), 0},
      {"1-bit indexed", 1, {0xFF}, {0xFFFFFF, 0x0000FF}, {0xFF}, 0},
      {"three planes", 130, {0xFF, 0x00, 0x00}, {}, {0xFF, 0x00, 0x00}, 0},
      {"four planes", 131, {0x00, 0xFF, 0xFF, 0x00}, {}, {0x00, 0x00, 0xFF, 0xFF}, 0},
  };
  for (const Case& c : cases) {
    job->language.pdev->m_eRasterCompression = c.compression;
    StartPage();
    std::vector<BYTE> bits = c.row;
    for (int y = 1; y < 3; ++y) bits.insert(bits.end(), c.row.begin(), c.row.end());
    DrawRaster(c.format, bits, static_cast<LONG>(c.row.size()), SIZEL{8, 3}, RECTL{40, 50, 48, 53}, c.palette);
    const std::string stream = Take();
    const langtest::ReadBack back = langtest::ReadRaster(stream);
    EXPECT_TRUE(back.faults.empty()) << c.name << ": " << (back.faults.empty() ? "" : back.faults[0]);
    ASSERT_EQ(back.blocks.size(), 1u) << c.name;
    ASSERT_EQ(back.blocks[0].rows.size(), 3u) << c.name;
    for (const auto& row : back.blocks[0].rows) EXPECT_EQ(row, c.expected) << c.name;
    if (!c.palette.empty()) {
      // Index 1 of the pushed palette is red (components red, green, blue).
      EXPECT_NE(stream.find("255a0b0c1I"), std::string::npos) << c.name;
    }
  }
}

TEST_F(ObjVirtualDeviceTest, GreyJobsSendGreyLevelsThroughAGreyPalette) {
  job->grayscale = true;
  StartPage();
  DrawRaster(_TDriverRasterFormat::k8BppGray, {0x40, 0x80}, 2, SIZEL{2, 1}, RECTL{0, 0, 2, 1});
  const std::string stream = Take();
  // An 8-bit indexed configuration with the 256 grey levels, then the levels themselves.
  EXPECT_NE(stream.find(Esc("*v6W") + Bytes({0x00, 0x01, 0x08, 0x08, 0x08, 0x08})), std::string::npos);
  EXPECT_NE(stream.find(Esc("*v0a0b0c0i1a1b1c1i")), std::string::npos);
  EXPECT_NE(stream.find("255a255b255c255I"), std::string::npos);
  const langtest::ReadBack back = langtest::ReadRaster(stream);
  ASSERT_EQ(back.blocks.size(), 1u);
  EXPECT_EQ(back.blocks[0].rows, (std::vector<std::vector<BYTE>>{{0x40, 0x80}}));
}

// Each row of a raster block goes in the compression its format takes: 1-bit rows, of one plane or
// of several, in packed runs; grey and palette rows in delta rows when the block has two or more,
// else packed runs; 24-bit rows in the job's method. A row a method would make longer goes
// uncompressed (method 0).
TEST_F(ObjVirtualDeviceTest, CompressionFollowsTheFormatAndTheRowCount) {
  struct Case {
    BYTE format;
    LONG rows;
    DWORD jobCompression;
    std::string block;  // the rows sent, between the block's start and end
  };
  // A row of one repeated byte, 8 bytes (0xF9: 8 repeats) or 64 (0xC1), packed.
  const std::string packed8 = Bytes({0xF9, 0x55}), packed64 = Bytes({0xC1, 0x55});
  const std::string planes3 = Esc("*b2V") + packed8 + Esc("*b2V") + packed8 + Esc("*b2W") + packed8;
  const std::string planes4 =
      Esc("*b2V") + packed8 + Esc("*b2V") + packed8 + Esc("*b2V") + packed8 + Esc("*b2W") + packed8;
  const Case cases[] = {
      {1, 1, 3, Esc("*b2m2W") + packed8},
      {1, 2, 3, Esc("*b2m2W") + packed8 + Esc("*b2W") + packed8},
      {130, 2, 3, Esc("*b2m") + planes3.substr(3) + planes3},
      {131, 2, 3, Esc("*b2m") + planes4.substr(3) + planes4},
      // The first row against the cleared seed row is longer as a delta: it goes whole; the second
      // equals the first, a delta of nothing.
      {3, 2, 0, Esc("*b0m64W") + std::string(64, 0x55) + Esc("*b3m0W")},
      {3, 1, 0, Esc("*b2m2W") + packed64},
      {5, 1, 77, Esc("*b0m192W") + std::string(192, 0x55)},  // an unknown job setting goes uncompressed
  };
  for (const Case& c : cases) {
    job->language.pdev->m_eRasterCompression = c.jobCompression;
    StartPage();
    const LONG planes = c.format == 130 ? 3 : c.format == 131 ? 4 : 1;
    // 64 equal pixels a row.
    const LONG rowBytes = c.format == 5 ? 192 : c.format == 3 ? 64 : 8 * planes;
    std::vector<BYTE> bits(static_cast<size_t>(rowBytes * c.rows), 0x55);
    DrawRaster(c.format, bits, rowBytes, SIZEL{64, c.rows}, RECTL{0, 0, 64, c.rows}, {0, 0xFFFFFF});
    const std::string out = Take();
    const size_t start = out.find(Esc("*r1A"));
    ASSERT_NE(start, std::string::npos) << Visible(out);
    const size_t rows = start + Esc("*r1A").size();
    EXPECT_EQ(Visible(out.substr(rows, out.find(Esc("*rC"), rows) - rows)), Visible(c.block))
        << int(c.format) << " " << c.rows;
  }
  // The job's method 10 for 24-bit rows.
  job->language.pdev->m_eRasterCompression = 26;
  StartPage();
  DrawRaster(5, std::vector<BYTE>(2 * 192, 0x55), 192, SIZEL{64, 2}, RECTL{0, 0, 64, 2}, {});
  EXPECT_NE(Take().find(Esc("*b10m")), std::string::npos);
}

TEST_F(ObjVirtualDeviceTest, SourceTransparencyFollowsTheRopAndTheTransparentColour) {
  struct Case {
    DWORD rop4;
    DWORD transparent;
    std::string expected;  // the transparency commands of the raster
  };
  const Case cases[] = {
      {0xAACC, RASTER_NO_TRANSPARENT, Esc("*v255a255b255cP") + Esc("*v0N")},
      {0xCCCC, 0x000000, Esc("*v0a0b0cP") + Esc("*v0N")},
      {0xCCCC, RASTER_NO_TRANSPARENT, ""},
  };
  for (const Case& c : cases) {
    StartPage();
    _TRasterDescription raster;
    raster.lPass = 1;
    raster.dwRop4 = c.rop4;
    raster.dwTransparent = c.transparent;
    device->SetRasterSource(nullptr, nullptr, &raster);
    const std::string out = Take();
    if (c.expected.empty()) {
      EXPECT_EQ(out.find(Esc("*v0N")), std::string::npos);
      EXPECT_EQ(out.find("cP"), std::string::npos);
    } else {
      EXPECT_NE(out.find(c.expected), std::string::npos) << std::hex << c.rop4 << " " << Visible(out);
    }
  }
  // Transparency in force is turned off by the next opaque raster, once.
  StartPage();
  _TRasterDescription transparent;
  transparent.dwRop4 = 0xAACC;
  device->SetRasterSource(nullptr, nullptr, &transparent);
  Take();
  _TRasterDescription opaque;
  opaque.dwRop4 = 0xCCCC;
  device->SetRasterSource(nullptr, nullptr, &opaque);
  EXPECT_NE(Take().find(Esc("*v1N")), std::string::npos);
  device->SetRasterSource(nullptr, nullptr, &opaque);
  EXPECT_EQ(Take().find(Esc("*v1N")), std::string::npos);
}

TEST_F(ObjVirtualDeviceTest, AClipChangeInsideTheRasterLanguageKeepsTheRastersPalette) {
  StartPage();
  _TRasterDescription raster = Raster(_TDriverRasterFormat::k8Bpp, RECTL{0, 0, 8, 1});
  device->StartRaster(&raster);
  _TBitmapObjects objects;
  ASSERT_TRUE(objects.CreatePalette(2, 2));
  objects.pOwnedPalette[1] = 0x0000FF;
  device->SetRasterSource(&objects, nullptr, &raster);
  _TRasterPart first;
  first.lSourceWidth = 4;
  first.lSourceHeight = 1;
  first.rclDest = RECTL{0, 0, 4, 1};
  first.rclClip = RECTL{0, 0, 2550, 3300};
  device->SendRasterRect(&first);
  Take();
  _TRasterPart second = first;
  second.rclDest = RECTL{4, 0, 8, 1};
  second.rclClip = RECTL{4, 0, 6, 1};
  device->SendRasterRect(&second);
  // The block ends, the window changes in the vector language, and the raster language comes back
  // without popping the palette.
  const std::string out = Take();
  EXPECT_EQ(Visible(out.substr(0, out.find(Esc("*p")))), Visible(Esc("%1B") + "IW4,0,6,1" + Esc("%1A")));
  EXPECT_EQ(out.find(Esc("*p1P")), std::string::npos);
  EXPECT_TRUE(device->Language().IsPalettePushed());
}

TEST_F(ObjVirtualDeviceTest, PlanesTheSourceLacksAreSentEmpty) {
  StartPage();
  _TRasterDescription raster = Raster(_TDriverRasterFormat::k1Bpp3Planes, RECTL{0, 0, 8, 1});
  device->StartRaster(&raster);
  device->SetRasterSource(nullptr, nullptr, &raster);
  BYTE bits[1] = {0xFF};
  CDrvPlainBitmap onePlane(SIZEL{8, 1}, 1, 1, 1, bits);
  _TRasterParameters parameters;
  onePlane.SetRasterParameters(&parameters);
  ASSERT_TRUE(onePlane.SetSourceRect(nullptr));
  _TRasterPart part;
  part.lSourceWidth = 8;
  part.lSourceHeight = 1;
  part.rclDest = raster.rclDest;
  part.rclClip = RECTL{0, 0, 2550, 3300};
  part.pRows = &onePlane;
  device->SendRasterRect(&part);
  const langtest::ReadBack back = langtest::ReadRaster(Take());
  ASSERT_EQ(back.blocks.size(), 1u);
  EXPECT_EQ(back.blocks[0].rows, (std::vector<std::vector<BYTE>>{{0xFF, 0x00, 0x00}}));
}

TEST_F(ObjVirtualDeviceTest, ABandMovesThePageOriginOfBothLanguages) {
  StartPage();
  device->SetBandRect(RECTL{0, 1000, 2550, 1100});
  Take();
  const RECTL rect{10, 20, 11, 21};
  _TFillDescription fill = Fill(0xF0F0);
  device->StartFillRects(&fill, 1, &rect);
  device->EndFillRects();
  const std::string out = Take();
  // The band's window, and the rectangle 1000 rows further down (1020 encoded as 2040).
  EXPECT_NE(out.find("IW0,1000,2549,1099"), std::string::npos);
  EXPECT_NE(out.find(Bytes({'<', '=', 0xD3})), std::string::npos);
}

TEST_F(ObjVirtualDeviceTest, GlyphBitmapIsAOneBitRasterInTheTextColour) {
  StartPage();
  _TRasterDescription raster = Raster(_TDriverRasterFormat::k1Bpp, RECTL{10, 10, 18, 12}, 0xE2E2);
  raster.dwColor = 0xFF0000;
  EXPECT_EQ(device->StartRaster(&raster), 1);
  BYTE bits[2] = {0xF0, 0x0F};
  _TBitmapObjects objects;
  objects.pBitmap = std::make_unique<CDrvPlainBitmap>(SIZEL{8, 2}, 1, 1, 1, bits);
  objects.rclSource = RECTL{0, 0, 8, 2};
  objects.bSourceFormat = _TDriverRasterFormat::k1Bpp;
  ASSERT_TRUE(objects.CreatePalette(2, _TBitmapObjects::kBlackOnZero));
  ASSERT_EQ(device->SetRasterSource(&objects, nullptr, &raster), RASTER_SOURCE_ROWS);
  _TRasterParameters parameters;
  objects.pBitmap->SetRasterParameters(&parameters);
  ASSERT_TRUE(objects.pBitmap->SetSourceRect(&objects.rclSource));
  _TRasterPart part;
  part.lSourceWidth = 8;
  part.lSourceHeight = 2;
  part.rclDest = raster.rclDest;
  part.rclClip = RECTL{0, 0, 2550, 3300};
  part.pRows = objects.pBitmap.get();
  device->DrawGlyphBitmap(&part);
  EXPECT_EQ(device->EndRaster(), 0);
  // A pushed indexed palette of black and white, the blue foreground, then the glyph's rows
  // uncompressed (one byte each packs no smaller).
  EXPECT_EQ(Visible(Take()),
            Visible(Esc("%1B") + "PP1TR0MC1,226" + Esc("%1A") + Esc("*v1O") + Esc("*p0P") + Esc("*v6W") +
                    Bytes({0x00, 0x01, 0x01, 0x08, 0x08, 0x08}) + Esc("*v0a0b0c0i255a255b255c1I") + Esc("*v0T") +
                    Esc("*p0P") + Esc("*v0a0b255c0I") + Esc("*v0S") + Esc("*p1P") + Esc("%1B") + "IW0,0,2550,3300" +
                    Esc("%1A") + Esc("*p10x10Y") + Esc("*r8s2T") + Esc("*r1A") + Esc("*b0m1W") + Bytes({0xF0}) +
                    Esc("*b1W") + Bytes({0x0F}) + Esc("*rC")));
}

TEST_F(ObjVirtualDeviceTest, EveryVectorDrawingSendsItsMergeControlBeforeItsFirstDrawingCommand) {
  // A letterhead: a band filled right after the page start, a glyph in it, and a rule stroked
  // after the glyph. Neither the page start's "MC1,0" nor the glyph's 0xE2 may reach them.
  StartPage();
  _TFillDescription band = Fill(0xF0F0, 0x794E1F);
  const RECTL clip{0, 0, 100, 100};
  const POINTL corners[] = {{0, 0}, {50 * 16, 0}, {50 * 16, 10 * 16}, {0, 10 * 16}};
  ASSERT_EQ(device->StartFillPath(&band, &clip, 4, corners), VD_TAKEN);
  device->CloseFigure();
  device->EndFillPath();
  EXPECT_EQ(Visible(Take()), Visible(Esc("%1B") + "MC1,240PP1IW0,0,100,100TR0LA2,1LA1,1PM0PE" +
                                     Bytes({0x63, 0xC0, 0xBF, 0xBF, 0xD3, 0x64, 0xC0, 0xBF}) +
                                     ";PM1PM2PC2,31,78,121PW0.13,2PE:" + Bytes({0xC3}) + ";FP1"));

  DrawRaster(_TDriverRasterFormat::k1Bpp, {0xF0}, 1, SIZEL{8, 1}, RECTL{10, 2, 18, 3}, {0x000000, 0xFFFFFF}, 0xE2E2);
  Take();
  _TStrokeDescription rule = Stroke(1, 0x794E1F);
  const POINTL ends[] = {{10 * 16, 90 * 16}, {60 * 16, 90 * 16}};
  ASSERT_EQ(device->StartStrokePath(&rule, &clip, 2, ends), VD_TAKEN);
  device->EndStrokePath();
  EXPECT_EQ(Visible(Take()),
            Visible(Esc("*p1P") + Esc("%1B") + "MC1,240PP0IW0,0,2549,3299PC3,31,78,121PW0.13,3PE:" + Bytes({0xC5}) +
                    ";IW0,0,99,99LA2,4LA1,4LA3,0.00PE<=" + Bytes({0xD3, 0x73, 0xC1, 0x61, 0xC0, 0xBF})));
}

TEST_F(ObjVirtualDeviceTest, TextIsDrawnAsGlyphBitmapsBelowTwiceTheThreshold) {
  struct Case {
    DWORD deviceResolution;
    LONG factor;
    LONG widest;
    DWORD method;
  };
  const Case cases[] = {
      {600, 1, 715, TEXTOUTPUTMETHOD_RASTER},  {600, 1, 716, TEXTOUTPUTMETHOD_VECTOR},
      {0, 1, 357, TEXTOUTPUTMETHOD_RASTER},    {0, 1, 358, TEXTOUTPUTMETHOD_VECTOR},
      {600, 2, 357, TEXTOUTPUTMETHOD_RASTER},  {600, 2, 358, TEXTOUTPUTMETHOD_VECTOR},
      {600, 100, 39, TEXTOUTPUTMETHOD_RASTER}, {600, 100, 40, TEXTOUTPUTMETHOD_VECTOR},
  };
  for (const Case& c : cases) {
    job->language.pdev->m_dwDeviceResolution = c.deviceResolution;
    job->language.scaleFactor = c.factor;
    job->language.rotation = 3;
    _TTextQuery query;
    query.lMaxWidth = c.widest;
    query.lMaxHeight = c.widest;
    device->QueryTextMethod(&query);
    EXPECT_EQ(query.dwMethod, c.method) << c.deviceResolution << " " << c.factor << " " << c.widest;
    EXPECT_EQ(query.dwRotation, 90u);
  }
}

TEST_F(ObjVirtualDeviceTest, WithoutAFontCacheEveryCharacterIsDownloaded) {
  StartPage();
  EXPECT_EQ(device->DrawDownloadedChar('A', POINTL{5, 6}), 1);
  EXPECT_EQ(Visible(Take()), Visible(Esc("*p5x6Y")));
}

TEST_F(ObjVirtualDeviceTest, DownloadedCharacterIsPrintedAfterItsHeaderAndRows) {
  StartPage();
  BYTE bits[2] = {0x80, 0x40};
  CDrvPlainBitmap bitmap(SIZEL{2, 2}, 1, 1, 1, bits);
  _TRasterParameters parameters;
  bitmap.SetRasterParameters(&parameters);
  ASSERT_TRUE(bitmap.SetSourceRect(nullptr));
  _TGlyphRecord glyph;
  glyph.dwCode = 0xE9;
  glyph.pBitmap = &bitmap;
  glyph.lOffsetX = 1;
  glyph.lOffsetY = 2;
  device->DownloadCharBitmap(&glyph);
  // Header: format 4, continuation 0, size 14, class 1, left 1, top -2, width 8, height 2; the rows;
  // then the code, transparently since it reads negative as a signed byte.
  EXPECT_EQ(Visible(Take()), Visible(Esc("*c233E") + Esc("(s18W") +
                                     Bytes({0x04, 0x00, 0x0E, 0x01, 0x00, 0x00, 0x00, 0x01, 0xFF, 0xFE, 0x00, 0x08,
                                            0x00, 0x02, 0x00, 0x00, 0x80, 0x40}) +
                                     Esc("&p1X") + Bytes({0xE9})));
}

TEST_F(ObjVirtualDeviceTest, NullDataIsZeroBytesAndAReleasedSinkGetsNothing) {
  device->SendNullData2Device();
  const std::string zeros = Take();
  EXPECT_EQ(zeros.size(), 131072u);
  EXPECT_EQ(zeros.find_first_not_of('\0'), std::string::npos);
  device->ReleaseDataDump();
  EXPECT_EQ(device->GetDataDump(), &sink.dump);
  ASSERT_TRUE(device->StartPage(1));
  EXPECT_EQ(Take(), "");
}

}  // namespace
