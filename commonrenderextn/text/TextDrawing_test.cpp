// Text calls with the machine's default font onto the recording device: raster glyphs, vector
// glyphs, the opaque rectangle, underline and strike-out, complex clipping and the refusals.
#include "commonrenderextn/text/TextDrawing.h"

#include <gtest/gtest.h>

#include <standin/GdiEngine.h>

#include <string>
#include <vector>

#include "DeviceTestSupport.h"
#include "common/diagnostics/testing/ZLogTestSupport.h"

namespace {

using devicetest::CRecordingVirtualDevice;
using devicetest::Text;

constexpr RECTL kBand{0, 0, 200, 100};
constexpr MIX kCopyPen = 0x0D0D;

// Gives each test a recording device, a font and two brushes. A test makes its string, draws it,
// and compares the recorded calls with text put together from the font's own data.
class TextDrawingTest : public ::testing::Test {
 protected:
  TextDrawingTest() : device(VDCAPS_VECTOR | VDCAPS_RASTER | VDCAPS_STROKES) {
    device.SetBandRect(kBand);
    // Discards what setting the band recorded, so that the lists compared later start with the
    // text call.
    device.TakeCalls();
    font = standin::CreateFontObj(standin::DefaultFontFile(), 20, 0, 300);
    fore = standin::CreateSolidBrushObj(0x0000FF);
    opaque = standin::CreateSolidBrushObj(0xFFFFFF);
  }
  ~TextDrawingTest() override {
    // The string goes before the font it was made from. Both may be null if a test stopped early.
    if (string) standin::DeleteStrObj(string);
    standin::DeleteBrushObj(fore);
    standin::DeleteBrushObj(opaque);
    if (font) standin::DeleteFontObj(font);
  }

  // Without enumerate the string carries its positions in pgp; with it, DrawTextString has to
  // enumerate them. Call it once per test, as the destructor deletes only the latest string.
  void MakeString(const char16_t* text, BOOL enumerate) {
    string = standin::CreateStrObj(font, text, static_cast<ULONG>(std::char_traits<char16_t>::length(text)),
                                   POINTL{20, 50}, enumerate);
  }

  // A null opaqueBrush selects the fixture's brush, so a call with no opaque brush at all cannot
  // be made through this helper.
  BOOL Draw(CDrvClipping* clipping, RECTL* extra = nullptr, RECTL* opaqueRect = nullptr,
            BRUSHOBJ* opaqueBrush = nullptr) {
    return CNTEngine::DrawTextString(&device, nullptr, clipping, string, font, extra, opaqueRect, fore,
                                     opaqueBrush ? opaqueBrush : opaque, nullptr, kCopyPen, nullptr);
  }

  // What one raster glyph gives inside a clip rectangle, from the engine's own glyph bits.
  std::vector<std::string> RasterGlyphCalls(const GLYPHPOS& position, const RECTL& clip) {
    HGLYPH glyph = position.hg;
    void* fetched = nullptr;
    EXPECT_EQ(FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &glyph, &fetched), 1u);
    const GLYPHBITS* bits = static_cast<GLYPHDATA*>(fetched)->gdf.pgb;
    const LONG width = bits->sizlBitmap.cx, height = bits->sizlBitmap.cy;
    // A single pixel that is not set stands for a blank glyph such as a space, for which no calls
    // are expected. The leftmost pixel is the top bit of the byte.
    if (width == 1 && height == 1 && !(bits->aj[0] & 0x80)) return {};
    // ptlOrigin leads from the glyph origin to the top left corner of the bitmap. At (20,50), an
    // origin of (1,-14) and a size of 10 x 14 give (21,36,31,50).
    const RECTL dest{position.ptl.x + bits->ptlOrigin.x, position.ptl.y + bits->ptlOrigin.y,
                     position.ptl.x + bits->ptlOrigin.x + width, position.ptl.y + bits->ptlOrigin.y + height};
    // Right and bottom edges are exclusive, so a glyph that merely touches the clip rectangle
    // counts as outside.
    if (dest.right <= clip.left || dest.left >= clip.right || dest.bottom <= clip.top || dest.top >= clip.bottom)
      return {};
    // Decides which clip the recording shows: a glyph wholly inside its rectangle is expected with
    // the whole band, one that is cut with the rectangle itself.
    const bool inside =
        dest.left >= clip.left && dest.top >= clip.top && dest.right <= clip.right && dest.bottom <= clip.bottom;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    return {"StartRaster pass=0 colour=0xFF brush=none origin=(0,0) rop4=0xE2E2 mode=1 dest=" + Text(dest) +
                " source=" + size + " format=1 mapping=0 mask=0 rotation=0 mirror=0,0 transparent=0xFF000000",
            "SetRasterSource source pass=0 rop4=0xE2E2 -> 2",
            "DrawGlyphBitmap source=" + size + " dest=" + Text(dest) + " clip=" + Text(inside ? kBand : clip) + " rows",
            "EndRaster -> 0"};
  }

  // Must be built while the font of the call is still current and after queryTextMethod has been
  // set, as it reads both.
  std::string Query() {
    return "QueryTextMethod font=" + std::to_string(font->iUniq) + " widest=" + std::to_string(font->cxMax) + " -> " +
           std::to_string(device.queryTextMethod);
  }

  CRecordingVirtualDevice device;
  FONTOBJ* font = nullptr;
  STROBJ* string = nullptr;
  BRUSHOBJ* fore = nullptr;
  BRUSHOBJ* opaque = nullptr;
};

TEST_F(TextDrawingTest, RasterGlyphsGoOutOneByOneAsRasters) {
  ASSERT_NE(font, nullptr);
  MakeString(u"Hi", FALSE);
  CDrvClipping clipping(kBand);
  ASSERT_TRUE(Draw(&clipping));
  // The query comes once per call, ahead of the glyphs, however many there are.
  std::vector<std::string> expected{Query()};
  for (ULONG i = 0; i < string->cGlyphs; ++i)
    for (const std::string& call : RasterGlyphCalls(string->pgp[i], kBand)) expected.push_back(call);
  EXPECT_EQ(device.TakeCalls(), expected);
}

TEST_F(TextDrawingTest, UnderAComplexClipTheStringIsDrawnOncePerRectangle) {
  ASSERT_NE(font, nullptr);
  MakeString(u"Hi", TRUE);
  // The rectangles meet at y = 45, above the glyph origin at y = 50. A glyph that rises past 45 is
  // therefore expected twice, once for each rectangle.
  const RECTL rects[] = {{0, 0, 150, 45}, {0, 45, 200, 100}};
  CLIPOBJ* region = EngCreateClip();
  ASSERT_TRUE(standin::SetClipRegion(region, rects, 2));
  CDrvClipping clipping;
  clipping.SetClipping(&kBand, region);
  // Empties the log, so that the count below sees only the messages of this call.
  zlogtest::TakeProcessLog();
  ASSERT_TRUE(Draw(&clipping));

  // The same string with its positions given at once.
  STROBJ* positions = standin::CreateStrObj(font, u"Hi", 2, POINTL{20, 50}, FALSE);
  std::vector<std::string> expected{Query()};
  // Rectangles outside, glyphs inside: the whole string is finished in one rectangle before the
  // next begins.
  for (const RECTL& clip : rects)
    for (ULONG i = 0; i < positions->cGlyphs; ++i)
      for (const std::string& call : RasterGlyphCalls(positions->pgp[i], clip)) expected.push_back(call);
  standin::DeleteStrObj(positions);
  EXPECT_EQ(device.TakeCalls(), expected);
  int notEnumerated = 0;
  for (const auto& record : zlogtest::TakeProcessLog()) notEnumerated += record.message == u"Glyphs not enumerated";
  // One message for each of the two rectangles shows that the enumeration was started again.
  EXPECT_EQ(notEnumerated, 2);
  EngDeleteClip(region);
}

TEST_F(TextDrawingTest, VectorGlyphsAreFilledOutlines) {
  ASSERT_NE(font, nullptr);
  device.queryTextMethod = TEXTOUTPUTMETHOD_VECTOR;
  MakeString(u"Hi", FALSE);
  CDrvClipping clipping(kBand);
  ASSERT_TRUE(Draw(&clipping));
  const std::vector<std::string> calls = device.TakeCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), Query());
  int starts = 0, ends = 0;
  for (const std::string& call : calls) {
    // rfind with position 0 matches only at the start of the call, so this compares the beginning
    // and leaves open whatever follows the clip.
    if (call.rfind("StartFillPath pass=1 colour=0xFF brush=none origin=(0,0) rop4=0xF0F0 mode=1 clip=(0,0,200,100)",
                   0) == 0)
      ++starts;
    ends += call == "EndFillPath -> 0";
  }
  EXPECT_EQ(starts, 2);  // "H" and "i"
  EXPECT_EQ(ends, 2);
}

TEST_F(TextDrawingTest, AnEmboldenedFontIsDrawnAsOutlinesWithAPen) {
  // The font is replaced before the string is made, because the string is created from it. The
  // destructor then deletes the new font.
  standin::DeleteFontObj(font);
  font = standin::CreateFontObj(standin::DefaultFontFile(), 20, FO_SIM_BOLD, 300);
  ASSERT_NE(font, nullptr);
  MakeString(u"H", FALSE);
  CDrvClipping clipping(kBand);
  ASSERT_TRUE(Draw(&clipping));
  const std::vector<std::string> calls = device.TakeCalls();
  ASSERT_FALSE(calls.empty());
  // No query: emboldened fonts always go as outlines; the pen is min(300 x 9 / 300, widest / 64 + 1).
  const std::string width = " width=" + std::to_string(std::min<LONG>(9, static_cast<LONG>(font->cxMax / 64 + 1)));
  // Being the first call recorded, this also proves that no query was sent.
  EXPECT_EQ(calls.front().rfind("StartStrokeAndFillPath stroke: pass=1 colour=0xFF", 0), 0u) << calls.front();
  EXPECT_NE(calls.front().find(" join=6 end=4" + width + " miter=100000 style=0"), std::string::npos) << calls.front();
}

TEST_F(TextDrawingTest, OpaqueRectangleFirstUnderlineLast) {
  ASSERT_NE(font, nullptr);
  MakeString(u"i", FALSE);
  CDrvClipping clipping(kBand);
  // The right edge at 250 lies beyond the band and is expected cut to 200 in the fill below.
  RECTL opaqueRect{5, 5, 250, 30};
  // The first rectangle has its edges swapped and is expected in order, as (10,53,40,55). The
  // empty one ends the list.
  RECTL extra[] = {{40, 55, 10, 53}, {0, 0, 0, 0}};
  ASSERT_TRUE(Draw(&clipping, extra, &opaqueRect));
  const std::vector<std::string> calls = device.TakeCalls();
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(calls[0], Query());
  EXPECT_EQ(calls[1],
            "StartFillRects pass=1 colour=0xFFFFFF brush=none origin=(0,0) rop4=0xF0F0 mode=1 rects=(5,5,200,30) -> 2");
  EXPECT_EQ(calls[2], "EndFillRects -> 0");
  // Counted from the end, since the number of calls for the glyph in between depends on the font.
  EXPECT_EQ(calls[calls.size() - 2],
            "StartFillRects pass=1 colour=0xFF brush=none origin=(0,0) rop4=0xF0F0 mode=1 rects=(10,53,40,55) -> 2");
  EXPECT_EQ(calls.back(), "EndFillRects -> 0");
  // The clip bounds are as they were set.
  EXPECT_EQ(Text(clipping.GetBounds()), Text(kBand));
}

TEST_F(TextDrawingTest, RefusesDeviceFontsAndCallsWithoutAnOpaqueBrush) {
  ASSERT_NE(font, nullptr);
  MakeString(u"Hi", FALSE);
  CDrvClipping clipping(kBand);
  // Called directly to pass a null opaque brush. It is refused even though there is no opaque
  // rectangle to fill.
  EXPECT_FALSE(CNTEngine::DrawTextString(&device, nullptr, &clipping, string, font, nullptr, nullptr, fore, nullptr,
                                         nullptr, kCopyPen, nullptr));
  font->flFontType |= FO_TYPE_DEVICE;
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(Draw(&clipping));
  // The flag is taken back so that the font is deleted in the state in which it was created.
  font->flFontType &= ~FO_TYPE_DEVICE;
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().message, u"Device font");
  // Both refusals come before the device is asked anything, so not even the query is recorded.
  EXPECT_TRUE(device.TakeCalls().empty());
}

TEST_F(TextDrawingTest, ASpaceSendsNothing) {
  ASSERT_NE(font, nullptr);
  MakeString(u" ", FALSE);
  CDrvClipping clipping(kBand);
  ASSERT_TRUE(Draw(&clipping));
  // The query is still sent, because the method is chosen before the glyphs are looked at.
  EXPECT_EQ(device.TakeCalls(), std::vector<std::string>{Query()});
}

TEST_F(TextDrawingTest, ADeviceThatRefusesRastersFailsTheCall) {
  ASSERT_NE(font, nullptr);
  MakeString(u"H", FALSE);
  // The device answers 0 when given the raster source, and the refusal has to travel from the
  // glyph up to the result of the call.
  device.setRasterSourceAnswers = {0};
  CDrvClipping clipping(kBand);
  EXPECT_FALSE(Draw(&clipping));
}

}  // namespace
