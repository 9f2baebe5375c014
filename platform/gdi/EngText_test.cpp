/*
 * Checks a font's metrics, glyph bitmaps and outlines, and the text EngTextOut paints with them,
 * against pictures written as rows of characters. The fixture opens the default font with an em of
 * 12 pixels, and its Glyph helper fetches one character's bits or outline. Turned and large text
 * are compared with other output of the same engine instead of fixed pictures: the upright drawing
 * and the glyph's own bitmap. The last test opens a damaged copy of the font and expects its glyph
 * requests to be refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "standin/GdiEngine.h"
#include "winddi.h"

using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

struct FontDeleter {
  void operator()(FONTOBJ* pfo) const { standin::DeleteFontObj(pfo); }
};
// Strings are declared after the font they are made from, so they are destroyed before it.
struct StringDeleter {
  void operator()(STROBJ* pstro) const { standin::DeleteStrObj(pstro); }
};

class EngTextTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use m_font without
  // checking it.
  void SetUp() override {
    m_font.reset(standin::CreateFontObj(standin::DefaultFontFile(), 12, 0, 600));
    ASSERT_NE(m_font, nullptr);
  }
  // The string serves only to turn the character into a glyph handle, read from pgp, and is gone
  // on return. The data belongs with the font and is not freed by the caller. FO_GLYPHBITS makes
  // gdf.pgb the member to read, FO_PATHOBJ gdf.ppo; null means the font gave no glyph.
  GLYPHDATA* Glyph(WCHAR wc, ULONG iMode) {
    std::unique_ptr<STROBJ, StringDeleter> string(standin::CreateStrObj(m_font.get(), &wc, 1, POINTL{0, 0}, FALSE));
    HGLYPH hg = string->pgp[0].hg;
    PVOID pv = nullptr;
    if (FONTOBJ_cGetGlyphs(m_font.get(), iMode, 1, &hg, &pv) != 1) return nullptr;
    return static_cast<GLYPHDATA*>(pv);
  }
  std::unique_ptr<FONTOBJ, FontDeleter> m_font;
};

// Rows are padded to whole bytes and the highest bit is the leftmost pixel: with cx 7 a row takes
// one byte and x = 2 is bit 5, while x = 9 in a wider glyph is bit 6 of the second byte.
Rows BitsAsRows(const GLYPHBITS* gb) {
  Rows rows;
  const LONG rowBytes = (gb->sizlBitmap.cx + 7) / 8;
  const BYTE* bits = gb->aj;
  for (LONG y = 0; y < gb->sizlBitmap.cy; ++y) {
    std::string row;
    for (LONG x = 0; x < gb->sizlBitmap.cx; ++x) row += (bits[y * rowBytes + x / 8] >> (7 - x % 8)) & 1 ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

TEST_F(EngTextTest, FontDescribesItselfAndItsGlyphs) {
  IFIMETRICS* ifi = FONTOBJ_pifi(m_font.get());
  ASSERT_NE(ifi, nullptr);
  EXPECT_TRUE(ifi->flInfo & FM_INFO_RETURNS_BITMAPS);
  EXPECT_TRUE(ifi->flInfo & FM_INFO_TECH_TRUETYPE);
  EXPECT_EQ(ifi->fwdUnitsPerEm, 2048);
  EXPECT_EQ(m_font->flFontType & FO_TYPE_TRUETYPE, static_cast<FLONG>(FO_TYPE_TRUETYPE));
  EXPECT_GT(m_font->cxMax, 6u);
  EXPECT_EQ(m_font->sizLogResPpi.cx, 600);
  EXPECT_EQ(FONTOBJ_pifi(nullptr), nullptr);
}

// The origin is the bitmap's top left corner relative to the pen. The T is 9 rows high with its
// origin at -9, so its last row is -1, just above the baseline at 0.
TEST_F(EngTextTest, GlyphBitsAreOneBitRowsAboveTheBaseline) {
  GLYPHDATA* data = Glyph(u'T', FO_GLYPHBITS);
  ASSERT_NE(data, nullptr);
  const GLYPHBITS* gb = data->gdf.pgb;
  EXPECT_EQ(gb->ptlOrigin.y, -gb->sizlBitmap.cy);  // sits on the baseline
  EXPECT_EQ(BitsAsRows(gb),
            (Rows{"#######", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#...", "...#..."}));
}

TEST_F(EngTextTest, GlyphOutlinesArePathsWithBeziers) {
  GLYPHDATA* data = Glyph(u'o', FO_PATHOBJ);
  ASSERT_NE(data, nullptr);
  PATHOBJ* outline = data->gdf.ppo;
  EXPECT_TRUE(outline->fl & PO_BEZIERS);
  RECTFX bounds{};
  PATHOBJ_vGetBounds(outline, &bounds);
  EXPECT_LT(bounds.yTop, 0);  // above the baseline, y growing downwards
  // In 28.4 units, so the letter may end at most one pixel above the baseline; a curve that dips
  // below it passes as well.
  EXPECT_GE(bounds.yBottom, -16);
  PATHOBJ_vEnumStart(outline);
  PATHDATA pd{};
  int subpaths = 0;
  BOOL more = TRUE;
  // The enumeration returns FALSE together with its last record, so the record is looked at after
  // each call and before the loop ends. Testing the result first would lose that one.
  while (more) {
    more = PATHOBJ_bEnum(outline, &pd);
    if (pd.flags & PD_BEGINSUBPATH) ++subpaths;
  }
  EXPECT_EQ(subpaths, 2);  // the outer and the inner contour
}

// With the pen at {1, 10} the 9 rows of the T fill rows 1 to 9, from column 1. The opaque
// rectangle colours rows 0 to 10, and the glyph must come after it to stay visible. The extra
// rectangle paints row 11 in the text's ink, not in the paper's.
TEST_F(EngTextTest, TextOutPaintsGlyphsOpaqueAndExtraRectangles) {
  TestSurface surface(BMF_8BPP, 12, 12);
  std::unique_ptr<STROBJ, StringDeleter> string(standin::CreateStrObj(m_font.get(), u"T", 1, POINTL{1, 10}, TRUE));
  gditest::OwnedBrush ink(standin::CreateSolidBrushObj(1)), paper(standin::CreateSolidBrushObj(2));
  RECTL opaque{0, 0, 12, 11};
  // The empty rectangle ends the list; EngTextOut walks on until it meets one with all four sides
  // 0.
  RECTL extra[2] = {{0, 11, 12, 12}, {0, 0, 0, 0}};
  ASSERT_TRUE(EngTextOut(surface.Get(), string.get(), m_font.get(), nullptr, extra, &opaque, ink.get(), paper.get(),
                         nullptr, (R2_COPYPEN << 8) | R2_COPYPEN));
  EXPECT_EQ(surface.Rows({{0, '.'}, {1, '#'}, {2, ' '}}),
            (Rows{"            ", " #######    ", "    #       ", "    #       ", "    #       ", "    #       ",
                  "    #       ", "    #       ", "    #       ", "    #       ", "            ", "############"}))
      << gditest::SaveSurfaceForInspection(surface.Get(), "text");
}

// A font whose baseline is turned by quarters draws its text's pixels turned about the origin: the
// glyphs and the way they follow one another.
TEST_F(EngTextTest, TurnedTextIsTheUprightTextsPixelsTurnedAboutItsOrigin) {
  // The origin is the middle of the square, which leaves room for the text whichever way it turns.
  constexpr LONG kSide = 40;
  const POINTL origin{20, 20};
  auto draw = [&](LONG orientation) {
    std::unique_ptr<FONTOBJ, FontDeleter> font(
        standin::CreateFontObj(standin::DefaultFontFile(), 12, 0, 600, orientation));
    TestSurface surface(BMF_8BPP, kSide, kSide);
    std::unique_ptr<STROBJ, StringDeleter> string(standin::CreateStrObj(font.get(), u"Fg", 2, origin, TRUE));
    gditest::OwnedBrush ink(standin::CreateSolidBrushObj(1));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda returns
    // rows.
    EXPECT_TRUE(EngTextOut(surface.Get(), string.get(), font.get(), nullptr, nullptr, nullptr, ink.get(), nullptr,
                           nullptr, gditest::kCopyPen));
    return surface.Rows({{0, '.'}, {1, '#'}});
  };
  const Rows upright = draw(0);
  // Where an upright pixel lands, counter-clockwise as the surface shows it (y runs down).
  const struct {
    LONG orientation;
    LONG (*x)(LONG dx, LONG dy);
    LONG (*y)(LONG dx, LONG dy);
  } turns[] = {
      {900, [](LONG, LONG dy) { return dy; }, [](LONG dx, LONG) { return -dx - 1; }},
      {1800, [](LONG dx, LONG) { return -dx - 1; }, [](LONG, LONG dy) { return -dy - 1; }},
      {2700, [](LONG, LONG dy) { return -dy - 1; }, [](LONG dx, LONG) { return dx; }},
  };
  for (const auto& turn : turns) {
    Rows expected(kSide, std::string(kSide, '.'));
    for (LONG y = 0; y < kSide; ++y) {
      for (LONG x = 0; x < kSide; ++x) {
        if (upright[y][x] != '#') continue;
        const LONG tx = origin.x + turn.x(x - origin.x, y - origin.y),
                   ty = origin.y + turn.y(x - origin.x, y - origin.y);
        // Stops the test before a pixel that leaves the square could be written outside the rows.
        ASSERT_TRUE(tx >= 0 && ty >= 0 && tx < kSide && ty < kSide);
        expected[ty][tx] = '#';
      }
    }
    EXPECT_EQ(draw(turn.orientation), expected) << turn.orientation;
  }
}

// Large glyphs are filled from their outlines; they must land where the glyph's own bitmap would.
TEST_F(EngTextTest, LargeGlyphsAreFilledFromOutlinesWhereTheirBitmapsWouldBe) {
  // An em of 1500 is above EngTextOut's limit of 1024 for bitmaps, so the text is filled from
  // outlines. The font still gives the bitmap when asked for FO_GLYPHBITS, and that is the
  // reference.
  constexpr LONG kEm = 1500, kWidth = 1400, kHeight = 1700;
  const POINTL origin{60, 1500};
  std::unique_ptr<FONTOBJ, FontDeleter> large(standin::CreateFontObj(standin::DefaultFontFile(), kEm, 0, 600));
  ASSERT_NE(large, nullptr);
  for (const WCHAR wc : {u'O', u'g', u'&'}) {
    TestSurface surface(BMF_8BPP, kWidth, kHeight);
    std::unique_ptr<STROBJ, StringDeleter> string(standin::CreateStrObj(large.get(), &wc, 1, origin, TRUE));
    gditest::OwnedBrush ink(standin::CreateSolidBrushObj(1));
    ASSERT_TRUE(EngTextOut(surface.Get(), string.get(), large.get(), nullptr, nullptr, nullptr, ink.get(), nullptr,
                           nullptr, (R2_COPYPEN << 8) | R2_COPYPEN));
    const Rows painted = surface.Rows({{0, '.'}, {1, '#'}});
    std::unique_ptr<STROBJ, StringDeleter> positions(standin::CreateStrObj(large.get(), &wc, 1, origin, FALSE));
    HGLYPH hg = positions->pgp[0].hg;
    PVOID pv = nullptr;
    ASSERT_EQ(FONTOBJ_cGetGlyphs(large.get(), FO_GLYPHBITS, 1, &hg, &pv), 1u);
    const GLYPHBITS* gb = static_cast<GLYPHDATA*>(pv)->gdf.pgb;
    const Rows bits = BitsAsRows(gb);
    size_t inked = 0, differ = 0;
    for (LONG y = 0; y < kHeight; ++y) {
      for (LONG x = 0; x < kWidth; ++x) {
        // From surface to bitmap coordinates: the pen position and then the glyph's own origin are
        // taken off, as when a bitmap is painted. Pixels outside the bitmap count as blank, so
        // stray paint around the glyph is counted as a difference too.
        const LONG gx = x - origin.x - gb->ptlOrigin.x, gy = y - origin.y - gb->ptlOrigin.y;
        const bool inBits = gx >= 0 && gy >= 0 && gx < gb->sizlBitmap.cx && gy < gb->sizlBitmap.cy &&
                            bits[static_cast<size_t>(gy)][static_cast<size_t>(gx)] == '#';
        inked += inBits;
        differ += inBits != (painted[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#');
      }
    }
    // Makes sure there is a large inked area, so that the ratio below means something.
    EXPECT_GT(inked, 100000u) << static_cast<char>(wc);
    // Fewer than one pixel in a hundred of the ink may differ, which leaves room for edges rounded
    // differently: with 200,000 inked pixels, 1,999 pass and 2,000 fail.
    EXPECT_LT(differ * 100, inked) << static_cast<char>(wc) << ": " << differ << " of " << inked << " "
                                   << gditest::SaveSurfaceForInspection(surface.Get(), "large-glyph");
  }
}

// A face whose maxp table has a version of 0 opens, but none of its glyphs loads: each request
// answers no glyph, and the font is deleted cleanly afterwards.
TEST(EngTextDamagedFontTest, GlyphsThatCannotBeLoadedLeaveNothingBehind) {
  std::ifstream in(standin::DefaultFontFile(), std::ios::binary);
  // The extra parentheses keep this from being read as the declaration of a function.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 12u);
  // Font files store numbers with the high byte first. The casts matter because char may be
  // signed, and a byte such as 0x80 would then spread its sign over the result.
  auto u16 = [&](size_t at) {
    return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]));
  };
  auto u32 = [&](size_t at) { return u16(at) << 16 | u16(at + 2); };
  size_t maxp = 0;
  // The table directory starts at byte 12, after a header with the number of tables at byte 4. Its
  // records are 16 bytes long, with the tag first and the table's offset at byte 8.
  for (size_t i = 0; i < u16(4); ++i) {
    if (bytes.compare(12 + 16 * i, 4, "maxp") == 0) maxp = u32(12 + 16 * i + 8);
  }
  ASSERT_NE(maxp, 0u);
  // The version's bytes are 00 01 00 00, so clearing the second one makes it 0. The check makes
  // sure that this is the byte being changed.
  ASSERT_EQ(u32(maxp), 0x00010000u);
  bytes[maxp + 1] = 0;
  const std::string path = ::testing::TempDir() + "maxp-version-0.ttf";
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // font is opened.
  std::ofstream(path, std::ios::binary) << bytes;
  FONTOBJ* font = standin::CreateFontObj(path.c_str(), 12, 0, 600);
  ASSERT_NE(font, nullptr);
  HGLYPH hg = 36;
  PVOID pv = nullptr;
  // Bits are asked for again after the outline, so that a failed load which left something behind
  // would show as a changed answer.
  for (ULONG mode : {FO_GLYPHBITS, FO_PATHOBJ, FO_GLYPHBITS}) {
    EXPECT_EQ(FONTOBJ_cGetGlyphs(font, mode, 1, &hg, &pv), 0u) << mode;
  }
  standin::DeleteFontObj(font);
}

}  // namespace
