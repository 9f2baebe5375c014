// Strokes under complex clipping from lists of clip lines onto the recording device.
#include "commonrenderextn/translation/ComplexClipPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CRecordedClipLines.h"
#include "DeviceTestSupport.h"
#include "common/diagnostics/testing/ZLogTestSupport.h"

namespace {

using devicetest::CRecordingVirtualDevice;

using Line = CRecordedClipLines::Line;
using CLineList = CRecordedClipLines;

// The recording device's text for the stroke that Stroke() describes, as seen on the first pass.
const char kRunStroke[] =
    "pass=1 colour=0x0 brush=none origin=(0,0) rop4=0xF0F0 mode=1 join=4 end=4 width=1 miter=0 style=0 bezier=0";

// Width 1 lets a geometric line past the wide-line refusal, so a test has to raise it to meet that
// check.
_TStrokeDescription Stroke() {
  _TStrokeDescription stroke;
  stroke.dwRop4 = 0xF0F0;
  stroke.lWidth = 1;
  return stroke;
}

// The first line is 10 pixels long, so its runs 2-4 and 7-9 become 32 to 64 and 112 to 144. The
// second has equal end points and is dropped although it lists a run. The third is 20 pixels down,
// and run 5-10 becomes 80 to 160.
TEST(ComplexClipPathTest, EveryRunBecomesASegmentOfItsOwn) {
  CRecordingVirtualDevice device(VDCAPS_VECTOR | VDCAPS_STROKES);
  device.SetBandRect(RECTL{0, 0, 200, 100});
  // Discards whatever was recorded during setup, leaving only the calls made by the stroke.
  device.TakeCalls();
  CLineList lines({{{0, 0}, {160, 0}, {{2, 4}, {7, 9}}}, {{0, 16}, {0, 16}, {{0, 0}}}, {{0, 0}, {0, 320}, {{5, 10}}}});
  LINEATTRS attributes{};
  _TStrokeDescription stroke = Stroke();
  ASSERT_TRUE(CNTEngine::DrawClipLines(&device, &lines, &stroke, &attributes));
  EXPECT_EQ(device.TakeCalls(),
            (std::vector<std::string>{
                std::string("StartStrokePath ") + kRunStroke + " clip=(0,0,200,100) points=(32,0) (64,0) -> 2",
                "CloseFigure", "MoveTo (112,0)", "PolyLineTo (144,0)", "CloseFigure", "MoveTo (0,80)",
                "PolyLineTo (0,160)", "CloseFigure", "EndStrokePath -> 0"}));
}

// Each case is built to pass the checks that come before its own, so the message shows which check
// refused it. The styled case, for instance, has VDCAPS_VECTORFONT and width 1.
TEST(ComplexClipPathTest, RefusesWhatItCannotClip) {
  struct Case {
    FLONG pathFlags;
    FLONG lineFlags;
    DWORD caps;
    const char16_t* message;
    // Only the last case overrides this, with 2, to go beyond the one-pixel limit.
    LONG width = 1;
  } cases[] = {
      {PO_BEZIERS, 0, VDCAPS_STROKES, u"Can't handle complex clipping of Beziers."},
      {0, LA_GEOMETRIC | LA_STYLED, VDCAPS_STROKES | VDCAPS_VECTORFONT,
       u"Can't handle complex clipping, geometric styled lines."},
      {0, LA_GEOMETRIC, VDCAPS_STROKES, u"Can't handle wide lines with complex clipping."},
      // Left to the platform, which fills its area inside the clip.
      {0, LA_GEOMETRIC, VDCAPS_STROKES | VDCAPS_VECTORFONT, u"A wide line with complex clipping is filled as its area.",
       2},
  };
  for (const Case& c : cases) {
    CRecordingVirtualDevice device(c.caps);
    CLineList lines({{{0, 0}, {160, 0}, {{2, 4}}}}, c.pathFlags);
    LINEATTRS attributes{};
    attributes.fl = c.lineFlags;
    _TStrokeDescription stroke = Stroke();
    stroke.lWidth = c.width;
    zlogtest::TakeProcessLog();
    EXPECT_FALSE(CNTEngine::DrawClipLines(&device, &lines, &stroke, &attributes));
    // A refusal has to come before any drawing reaches the device, so that the stroke can still be
    // drawn another way.
    EXPECT_TRUE(device.TakeCalls().empty());
    const auto log = zlogtest::TakeProcessLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().message, c.message);
  }
}

TEST(ComplexClipPathTest, AGeometricLineWithNothingVisibleFails) {
  CRecordingVirtualDevice device(VDCAPS_STROKES | VDCAPS_VECTORFONT);
  // 8 sixteenths are half a pixel, so the length comes to 0 and the only run is skipped.
  CLineList lines(std::vector<Line>{Line{{0, 0}, {8, 0}, {{0, 0}}}});
  LINEATTRS attributes{};
  attributes.fl = LA_GEOMETRIC;
  _TStrokeDescription stroke = Stroke();
  EXPECT_FALSE(CNTEngine::DrawClipLines(&device, &lines, &stroke, &attributes));
  // The same line without LA_GEOMETRIC has equally little to draw, but now that counts as success.
  attributes.fl = 0;
  EXPECT_TRUE(CNTEngine::DrawClipLines(&device, &lines, &stroke, &attributes));
}

// With no VDCAPS_STROKES the runs pass through the CLineRender, and no stroke call is recorded.
// Run 2-4 spans 32 to 64 sixteenths and arrives as the one-pixel-high rectangle (2,0,4,1); both
// runs share a single fill.
TEST(ComplexClipPathTest, ADeviceThatCannotStrokeGetsTheRunsAsRectangles) {
  CRecordingVirtualDevice device(VDCAPS_VECTOR);
  device.SetBandRect(RECTL{0, 0, 200, 100});
  device.TakeCalls();
  CLineList lines(std::vector<Line>{Line{{0, 0}, {160, 0}, {{2, 4}, {7, 9}}}});
  LINEATTRS attributes{};
  _TStrokeDescription stroke = Stroke();
  ASSERT_TRUE(CNTEngine::DrawClipLines(&device, &lines, &stroke, &attributes));
  EXPECT_EQ(
      device.TakeCalls(),
      (std::vector<std::string>{
          "StartFillRects pass=1 colour=0x0 brush=none origin=(0,0) rop4=0xF0F0 mode=1 rects=(2,0,4,1) (7,0,9,1) -> 2",
          "EndFillRects -> 0"}));
}

}  // namespace
