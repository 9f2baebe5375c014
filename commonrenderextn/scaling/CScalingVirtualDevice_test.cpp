/*
 * Checks the scaling device from the outside: a recording device is put in as the wrapped one,
 * operations are called with small numbers, and the recorded text is compared with the enlarged
 * values. Expected strings therefore hold coordinates after scaling, while checks on the caller's
 * own structures hold them before it. Paths and rasters are sequences, in which the Start call
 * decides how the points or rectangles after it are changed. TakeCalls hands over what was
 * recorded, so a second take in the same test holds only newer calls.
 */
#include "commonrenderextn/scaling/CScalingVirtualDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BitmapTestSupport.h"
#include "DeviceTestSupport.h"
#include "ZLogTestSupport.h"
#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/device/RasterPart.h"

namespace {

using devicetest::CRecordingVirtualDevice;
using Calls = std::vector<std::string>;

// A recording device that also shows the font extents of StartText.
class FontRecordingDevice : public CRecordingVirtualDevice {
 public:
  // The base call must come first: it adds the entry to which the extents are then appended. The
  // font is read during the call because the caller's extents are back in place once the scaling
  // device's StartText returns.
  void StartText(_TTextDescription* text, _TTextFont* font, const RECTL* clip) override {
    CRecordingVirtualDevice::StartText(text, font, clip);
    calls.back() += " extents=" + std::to_string(font->lExtentX) + "x" + std::to_string(font->lExtentY);
  }
};

// expected is the complete list of calls the inner device recorded, in order, so a call too many
// or too few fails the case just as a wrong number does.
struct ScalingCase {
  const char* name;
  LONG factor;
  WORD percentage;
  std::function<void(CScalingVirtualDevice&)> call;
  Calls expected;
};

_TStrokeDescription Stroke(LONG width) {
  _TStrokeDescription stroke;
  stroke.lPass = 1;
  stroke.lWidth = width;
  stroke.lBrushOriginX = 3;
  stroke.lBrushOriginY = -2;
  return stroke;
}

_TFillDescription Fill() {
  _TFillDescription fill;
  fill.lPass = 1;
  fill.lBrushOriginX = 5;
  fill.lBrushOriginY = 7;
  return fill;
}

const RECTL kClip{1, 2, 30, 40};
const POINTL kPoint{10, 20};

TEST(CScalingVirtualDevice, CoordinatesAreScaledOperationByOperation) {
  // Static storage lets the lambda below use the array without a capture.
  static LONG style[] = {4, 6, 8};
  const std::vector<ScalingCase> cases = {
      {"stroke points are centred in the enlarged pixels",
       4,
       100,
       [](CScalingVirtualDevice& d) {
         // At factor 4 the point (10,20) becomes (40,80), and 32 is added to both values to reach
         // the middle, giving (72,112). The clip gets the factor without that shift. The width
         // stays 3, since the percentage governs it.
         _TStrokeDescription s = Stroke(3);
         d.StartStrokePath(&s, &kClip, 1, &kPoint);
         // Nothing in this call says that a stroke is open; the shift by 32 comes from the
         // StartStrokePath before it. The same PolyLineTo in the fill case gives (40,80).
         d.PolyLineTo(1, &kPoint);
         d.MoveTo(kPoint);
         d.PolyBezierTo(1, &kPoint);
         d.CloseFigure();
         d.EndStrokePath();
       },
       {"StartStrokePath pass=1 colour=0x0 brush=none origin=(12,-8) rop4=0x0 mode=1 join=4 end=4 width=3 miter=0 "
        "style=0 bezier=0 clip=(4,8,120,160) points=(72,112) -> 2",
        "PolyLineTo (72,112)", "MoveTo (72,112)", "PolyBezierTo (72,112)", "CloseFigure", "EndStrokePath -> 0"}},
      {"fill points keep their edges",
       4,
       100,
       [](CScalingVirtualDevice& d) {
         _TFillDescription f = Fill();
         d.StartFillPath(&f, &kClip, 1, &kPoint);
         d.PolyLineTo(1, &kPoint);
         d.EndFillPath();
       },
       {"StartFillPath pass=1 colour=0x0 brush=none origin=(20,28) rop4=0x0 mode=1 clip=(4,8,120,160) "
        "points=(40,80) -> 2",
        "PolyLineTo (40,80)", "EndFillPath -> 0"}},
      {"a stroke's width follows the percentage, a stroke-and-fill's the factor",
       2,
       100,
       [](CScalingVirtualDevice& d) {
         _TStrokeDescription s = Stroke(3);
         _TFillDescription f = Fill();
         d.StartStrokePath(&s, nullptr, 0, nullptr);
         // Width 3 goes out as 3 x 2 = 6 here, against 3 in the plain stroke before. The point is
         // centred as for a stroke: 10 x 2 + 16 = 36.
         d.StartStrokeAndFillPath(&s, &f, nullptr, 1, &kPoint);
       },
       {"StartStrokePath pass=1 colour=0x0 brush=none origin=(6,-4) rop4=0x0 mode=1 join=4 end=4 width=3 miter=0 "
        "style=0 bezier=0 clip=none points= -> 2",
        "StartStrokeAndFillPath stroke: pass=1 colour=0x0 brush=none origin=(6,-4) rop4=0x0 mode=1 join=4 end=4 "
        "width=6 miter=0 style=0 bezier=0 fill: pass=1 colour=0x0 brush=none origin=(10,14) rop4=0x0 mode=1 "
        "clip=none points=(36,56) -> 2"}},
      {"a stroke width at 200 per cent doubles; dash lengths grow by the factor",
       2,
       200,
       [](CScalingVirtualDevice& d) {
         _TStrokeDescription s = Stroke(3);
         s.lStyleKind = STROKE_STYLE_DASH_FIRST;
         s.lStyleCount = 3;
         s.plStyle = style;
         d.StartStrokePath(&s, nullptr, 0, nullptr);
       },
       {"StartStrokePath pass=1 colour=0x0 brush=none origin=(6,-4) rop4=0x0 mode=1 join=4 end=4 width=6 miter=0 "
        "style=4[8,12,16] bezier=0 clip=none points= -> 2"}},
      {"rectangle fills",
       3,
       100,
       [](CScalingVirtualDevice& d) {
         _TFillDescription f = Fill();
         const RECTL rects[2] = {{0, 0, 2, 2}, {4, 5, 6, 7}};
         d.StartFillRects(&f, 2, rects);
         d.FillRects(1, rects + 1);
         d.EndFillRects();
       },
       {"StartFillRects pass=1 colour=0x0 brush=none origin=(15,21) rop4=0x0 mode=1 rects=(0,0,6,6) (12,15,18,21) "
        "-> 2",
        "FillRects (12,15,18,21)", "EndFillRects -> 0"}},
      {"the band goes out enlarged and comes back",
       2,
       100,
       [](CScalingVirtualDevice& d) {
         d.SetBandRect(RECTL{0, 0, 101, 50});
         // The inner device was told 202 while the outer one still answers 101, so callers of
         // GetBandRect stay in unscaled coordinates.
         EXPECT_EQ("(0,0,101,50)", devicetest::Text(d.GetBandRect()));
         // Left equals right, so this band is empty; it is handed on as it stands, not as
         // (10,10,10,18).
         d.SetBandRect(RECTL{5, 5, 5, 9});
       },
       {"SetBandRect (0,0,202,100)", "SetBandRect (5,5,5,9)"}},
      {"a downloaded character's position",
       3,
       100,
       [](CScalingVirtualDevice& d) {
         d.DrawDownloadedChar(66, POINTL{7, -1});
       },
       {"DrawDownloadedChar 66 at (21,-3) -> 1"}},
      {"text: brush origin, clip and font extents for the call",
       2,
       100,
       [](CScalingVirtualDevice& d) {
         _TTextDescription text;
         text.lPass = 1;
         text.lBrushOriginX = 4;
         text.dwMethod = TEXTOUTPUTMETHOD_RASTER;
         _TTextFont font{9, 30, 40};
         d.StartText(&text, &font, &kClip);
         // The inner device saw 60 x 80, but the structures belong to the caller and must read as
         // before. Were the enlarged values left in place, a second StartText with the same font
         // would enlarge them again.
         EXPECT_EQ(30, font.lExtentX);
         EXPECT_EQ(40, font.lExtentY);
         EXPECT_EQ(4, text.lBrushOriginX);
       },
       {"StartText pass=1 colour=0x0 brush=none origin=(8,0) rop4=0x0 mode=1 method=1 font=9 clip=(2,4,60,80) "
        "extents=60x80"}},
      {"the rest is passed on unchanged",
       2,
       100,
       [](CScalingVirtualDevice& d) {
         _TRasterFormatQuery query{16, 16, 0, 0};
         d.QueryRasterFormat(&query);
         d.EndRaster();
         d.EndStrokeAndFillPath();
         d.Reserved(1, 2, 3);
       },
       {"QueryRasterFormat 16x16 -> 0", "EndRaster -> 0", "EndStrokeAndFillPath -> 0", "Reserved -> 0"}},
  };
  // New devices for each case keep an open path from affecting the next one. inner is declared
  // before device and so destroyed after it, which keeps the unowned pointer good.
  for (const ScalingCase& c : cases) {
    FontRecordingDevice inner;
    CScalingVirtualDevice device(c.factor, c.percentage, 300);
    device.SetInnerDevice(&inner);
    c.call(device);
    EXPECT_EQ(c.expected, inner.TakeCalls()) << c.name;
  }
}

TEST(CScalingVirtualDevice, RastersAreEnlargedForTheCallAndGivenBack) {
  CRecordingVirtualDevice inner;
  CScalingVirtualDevice device(2, 100, 300);
  device.SetInnerDevice(&inner);
  _TRasterDescription raster;
  raster.lPass = 1;
  raster.rclDest = RECTL{1, 2, 11, 12};
  raster.lSourceWidth = raster.lSourceHeight = 10;
  raster.lBrushOriginX = 3;
  std::vector<std::string> destinations;
  inner.onStartRaster = [&](_TRasterDescription* r) { destinations.push_back(devicetest::Text(r->rclDest)); };
  // Reads the caller's own raster at the moment the part reaches the inner device. The device
  // enlarges that description in place for the call, so raster must outlive the last
  // SendRasterRect.
  inner.describePart = [&](_TRasterPart*) {
    return "kept=" + devicetest::Text(raster.rclDest) + " origin=" + std::to_string(raster.lBrushOriginX);
  };
  device.StartRaster(&raster);
  EXPECT_EQ("(1,2,11,12)", devicetest::Text(raster.rclDest));
  EXPECT_EQ(RASTER_SOURCE_ROWS, device.SetRasterSource(nullptr, nullptr, &raster));
  _TRasterPart part;
  part.lSourceWidth = 10;
  part.lSourceHeight = 10;
  part.rclDest = raster.rclDest;
  part.rclClip = RECTL{0, 0, 50, 50};
  device.SendRasterRect(&part);
  EXPECT_EQ("(1,2,11,12)", devicetest::Text(part.rclDest));
  EXPECT_EQ("(1,2,11,12)", devicetest::Text(raster.rclDest));
  EXPECT_EQ(3, raster.lBrushOriginX);
  EXPECT_EQ(Calls({"(2,4,22,24)"}), destinations);
  const Calls calls = inner.TakeCalls();
  // The last of the three entries shows part and raster enlarged together: (1,2,11,12) to
  // (2,4,22,24), and origin 3 to 6. The source size stays 10x10.
  ASSERT_EQ(3u, calls.size());
  EXPECT_EQ("SendRasterRect source=10x10 dest=(2,4,22,24) clip=(0,0,100,100) kept=(2,4,22,24) origin=6", calls[2]);
}

struct SmoothingCase {
  LONG factor;
  LONG widest;
  DWORD smoothing;
};

TEST(CScalingVirtualDevice, LargeRasterGlyphsAreSmoothedAtFactorsTwoToFour) {
  // At factor 2 a widest glyph of 90 is not smoothed and one of 120 is. The factor 5 rows show
  // that size does not help there: even 1000 stays unsmoothed.
  for (const SmoothingCase& c : {SmoothingCase{2, 90, 0}, SmoothingCase{2, 120, 1}, SmoothingCase{3, 120, 1},
                                 SmoothingCase{4, 100, 1}, SmoothingCase{5, 120, 0}, SmoothingCase{5, 1000, 0}}) {
    CRecordingVirtualDevice inner;
    CScalingVirtualDevice device(c.factor, 100, 300);
    device.SetInnerDevice(&inner);
    _TTextQuery query;
    query.lMaxWidth = query.lMaxHeight = c.widest;
    // A start value that is neither 0 nor 1 shows that the device writes its answer in both cases.
    query.dwSmoothing = 7;
    device.QueryTextMethod(&query);
    EXPECT_EQ(c.smoothing, query.dwSmoothing) << c.factor << " " << c.widest;
    EXPECT_EQ(c.widest, query.lMaxWidth);
    EXPECT_EQ("QueryTextMethod font=0 widest=" + std::to_string(c.widest * c.factor) + " -> 1", inner.TakeCalls()[0]);
  }
  // Outline glyphs keep the query's flag.
  CRecordingVirtualDevice inner;
  inner.queryTextMethod = TEXTOUTPUTMETHOD_VECTOR;
  CScalingVirtualDevice device(2, 100, 300);
  device.SetInnerDevice(&inner);
  _TTextQuery query;
  query.lMaxWidth = 120;
  query.dwSmoothing = 7;
  device.QueryTextMethod(&query);
  EXPECT_EQ(7u, query.dwSmoothing);
}

TEST(CScalingVirtualDevice, GlyphBitmapsAreEnlargedByTheFactor) {
  CRecordingVirtualDevice inner;
  CScalingVirtualDevice device(3, 100, 300);
  device.SetInnerDevice(&inner);
  std::vector<std::string> rows;
  inner.describePart = [&](_TRasterPart* part) {
    _TRowReader reader;
    StartRowReader(&reader, part->pRows);
    std::string text = std::to_string(reader.lWidth) + "x" + std::to_string(reader.lHeight);
    // StartRowReader already leaves the first row in reader.row, so NextRow is called only for the
    // later ones. Testing lRowsLeft first keeps an empty bitmap from giving a row.
    for (const _TRasterRows* row = reader.lRowsLeft > 0 ? &reader.row : nullptr; row; row = reader.NextRow())
      rows.push_back(devicetest::Hex(row->apbPlanes[0][0]));
    return text;
  };
  // A 2 x 2 glyph with its upper left pixel set; no smoothing was asked for.
  BYTE bits[8] = {0x80, 0, 0, 0, 0x00, 0, 0, 0};
  CDrvPlainBitmap glyph(SIZEL{2, 2}, 1, 1, 4, bits);
  const _TRasterParameters none{};
  glyph.SetRasterParameters(&none);
  ASSERT_TRUE(glyph.SetSourceRect(nullptr));
  _TRasterPart part;
  part.lSourceWidth = part.lSourceHeight = 2;
  part.rclDest = RECTL{5, 5, 7, 7};
  part.rclClip = RECTL{0, 0, 10, 10};
  part.pRows = &glyph;
  device.DrawGlyphBitmap(&part);
  EXPECT_EQ(Calls({"DrawGlyphBitmap source=6x6 dest=(15,15,21,21) clip=(0,0,30,30) rows 6x6"}), inner.TakeCalls());
  // The upper row's pixels 10 become 111000, which is 0xE0, repeated for three rows; the blank
  // lower row gives three rows of 0x0.
  EXPECT_EQ(Calls({"0xE0", "0xE0", "0xE0", "0x0", "0x0", "0x0"}), rows);

  _TGlyphRecord record;
  record.dwCode = 70;
  record.lOffsetX = -2;
  record.lOffsetY = 4;
  record.pBitmap = &glyph;
  device.DownloadCharBitmap(&record);
  EXPECT_EQ(Calls({"DownloadCharBitmap 70 offset=(-6,12)"}), inner.TakeCalls());
  // The record must still point at the caller's glyph after the call, whatever bitmap the inner
  // device was shown.
  EXPECT_EQ(&glyph, record.pBitmap);
}

TEST(CScalingVirtualDevice, WithoutAnInnerDeviceEveryOperationGivesItsFixedAnswer) {
  CScalingVirtualDevice device(2, 100, 300);
  _TFillDescription fill;
  _TStrokeDescription stroke;
  _TRasterDescription raster;
  // The two fill starts answer 1 and the other calls answer 0, so a 1 does not prove that anything
  // was drawn.
  EXPECT_EQ(1, device.StartFillRects(&fill, 1, &kClip));
  EXPECT_EQ(1, device.StartFillPath(&fill, &kClip, 1, &kPoint));
  EXPECT_EQ(0, device.StartStrokePath(&stroke, &kClip, 1, &kPoint));
  EXPECT_EQ(0, device.StartStrokeAndFillPath(&stroke, &fill, &kClip, 1, &kPoint));
  EXPECT_EQ(0, device.SetRasterSource(nullptr, nullptr, &raster));
  EXPECT_EQ(0, device.EndFillRects());
  EXPECT_EQ(0, device.EndStrokePath());
  EXPECT_EQ(0, device.EndFillPath());
  EXPECT_EQ(0, device.EndStrokeAndFillPath());
  EXPECT_EQ(0, device.EndRaster());
  EXPECT_EQ(0, device.DrawDownloadedChar(1, kPoint));
  EXPECT_EQ(0, device.Reserved(0, 0, 0));
  _TRasterFormatQuery query{8, 8, 0, 9};
  device.QueryRasterFormat(&query);
  EXPECT_EQ(0, query.bFormat);
  // With no device to pass it to, the band is not kept either.
  device.SetBandRect(kClip);
  EXPECT_EQ("(0,0,0,0)", devicetest::Text(device.GetBandRect()));
  EXPECT_EQ(0u, device.GetCaps());
}

TEST(CScalingVirtualDevice, CapabilitiesComeFromTheInnerDevice) {
  CRecordingVirtualDevice inner(VDCAPS_RASTER | VDCAPS_COLOR);
  CScalingVirtualDevice device(2, 100, 300);
  device.SetInnerDevice(&inner);
  // SetInnerDevice stores the pointer alone. This is a single copy of the flags, so it has to
  // follow SetInnerDevice and be repeated when another device is put in.
  device.CopyInnerDeviceCaps();
  EXPECT_EQ(VDCAPS_RASTER | VDCAPS_COLOR, device.GetCaps());
}

TEST(CScalingVirtualDevice, JobValuesOutOfRangeAreCutAndLogged) {
  // Takes away entries left by earlier tests, which would upset the count below.
  zlogtest::TakeProcessLog();
  CScalingVirtualDevice zero(0, 100, 0);
  EXPECT_EQ(1, zero.GetScaleFactor());
  EXPECT_EQ(300, zero.GetSurfaceResolution());
  CScalingVirtualDevice huge(1 << 20, 100, 300);
  EXPECT_EQ(CScalingVirtualDevice::kLargestFactor, huge.GetScaleFactor());
  // Three values were replaced, factor 0, resolution 0 and factor 1,048,576, but they give two
  // entries.
  EXPECT_EQ(2u, zlogtest::TakeProcessLog().size());
  // Coordinates at the ends of the range are held there, never wrapped.
  CRecordingVirtualDevice inner;
  huge.SetInnerDevice(&inner);
  // 1,073,741,823 x 256 is far beyond 32 bits, so each coordinate stops at its own end of the
  // range.
  const POINTL far{INT32_MAX / 2, INT32_MIN / 2};
  huge.MoveTo(far);
  EXPECT_EQ(Calls({"MoveTo (2147483647,-2147483648)"}), inner.TakeCalls());
  CScalingVirtualDevice none(static_cast<CJobSettings*>(nullptr));
  EXPECT_EQ(1, none.GetScaleFactor());
  EXPECT_EQ(100, none.GetScalePercentage());
}

}  // namespace
