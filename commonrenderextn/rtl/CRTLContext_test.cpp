/*
 * Checks the raster writer by the exact bytes it hands to WriteCommand. A recording subclass
 * collects them, and Take returns what has gathered and empties it, so an expectation covers just
 * the commands since the previous Take. State therefore matters in these tests: sizes, palettes,
 * colours and methods already sent are left out of later output. A second kind of check decodes
 * the bytes again and compares pixels. Setting the fake job up comes before Init, then the
 * configuration, then StartRasterGraphics, SendRow per plane and EndRasterGraphics.
 */
#include "commonrenderextn/rtl/CRTLContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanguageTestSupport.h"
#include "RasterReadBackTestSupport.h"
#include "ZLogTestSupport.h"

namespace {

using langtest::Bytes;
using langtest::Esc;
using langtest::kDirect24;
using langtest::Visible;

using RasterWriter = langtest::RecordingWriter<CRTLContext>;

// Each test starts with the direct 24-bit configuration sent as the permanent one and its bytes
// already taken. Temporary configurations are measured against it: a later call with FALSE and the
// same values returns to it.
class RTLContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EXPECT_TRUE(writer.Init(&job));
    writer.ConfigureImageData(3, 8, 8, 8, 8, TRUE);
    EXPECT_EQ(Visible(kDirect24), Visible(writer.Take()));
  }

  // Two rows of 8 grey pixels, the second equal to the first, in the given method.
  std::string GreyBlock(DWORD method) {
    // 8 pixels of 3 bytes. A single repeated byte keeps the run-length results down to one pair.
    const std::string row(24, '\x80');
    writer.SetCompressionMethod(method);
    EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{8, 2}, SIZEL{8, 2}));
    for (int y = 0; y < 2; ++y) writer.SendRow(reinterpret_cast<const BYTE*>(row.data()), 0);
    writer.EndRasterGraphics();
    return writer.Take();
  }

  // Declared before the writer, so it is destroyed after the writer that was given its address.
  langtest::FakeJob job;
  RasterWriter writer;
};

// The bytes of the same two rows in each method. The method number goes out only when it changes,
// so a second row in the same method has just its length.
TEST_F(RTLContextTest, ARasterBlockInEveryMethod) {
  const std::string start = Esc("*r8s2T") + Esc("*r1A");
  const std::string raw = std::string(24, '\x80');
  // 24 equal bytes are one pair in methods 1 and 2: 0x17 is 23 further repeats, and 0xE9 is -23,
  // which gives 1 + 23 copies. Method 3 would need a command byte for every 8 changed bytes, 3 +
  // 24 = 27 against 24 raw, so the first row falls back to method 0 and the second, equal to its
  // seed, has length 0. In method 26 the pixel 0x808080 >> 1 is 0x404040, and the low three bits
  // of 0x86 hold the run of 8 less 2.
  const struct {
    DWORD method;
    std::string rows;
  } cases[] = {
      {0, Esc("*b0m24W") + raw + Esc("*b24W") + raw},
      {1, Esc("*b1m2W") + Bytes({0x17, 0x80}) + Esc("*b2W") + Bytes({0x17, 0x80})},
      {2, Esc("*b2m2W") + Bytes({0xE9, 0x80}) + Esc("*b2W") + Bytes({0xE9, 0x80})},
      // Against the cleared seed row every byte changes, which is longer than the row itself.
      {3, Esc("*b0m24W") + raw + Esc("*b3m0W")},
      {CRTLContext::kAdaptivePackedFirst, Esc("*b2m2W") + Bytes({0xE9, 0x80}) + Esc("*b2W") + Bytes({0xE9, 0x80})},
      {CRTLContext::kAdaptiveDeltaFirst, Esc("*b2m2W") + Bytes({0xE9, 0x80}) + Esc("*b3m0W")},
      // One run of 8 new pixels sent as pixel >> 1; the second row equals its seed.
      {CRTLContext::kSeedRowMethod, Esc("*b10m4W") + Bytes({0x86, 0x40, 0x40, 0x40}) + Esc("*b0W")},
  };
  for (const auto& c : cases) {
    // A fresh start for each case, as the first row is expected to name its method even where the
    // case before ended in it: adaptive 5 ends in method 2 and adaptive 6 begins with it.
    EXPECT_TRUE(writer.Init(&job));
    writer.ConfigureImageData(3, 8, 8, 8, 8, TRUE);
    writer.Take();
    // The previous block left the position at y 2, and the check below expects the distance of one
    // block from 0.
    writer.position = {0, 0};
    EXPECT_EQ(Visible(start + c.rows + Esc("*rC")), Visible(GreyBlock(c.method))) << c.method;
    EXPECT_EQ(2, writer.position.y) << "the position moves down by the block";
  }
}

// Compares decoded pixels instead of bytes, so it still holds if an encoder picks another valid
// encoding.
TEST_F(RTLContextTest, EveryMethodReadsBackAsTheRowsSent) {
  std::vector<std::string> rows;
  for (int y = 0; y < 6; ++y) {
    std::string row;
    for (int x = 0; x < 40; ++x) {
      // Red bands of 5 pixels among changing ones, moved by one band from row to row: row 0 has
      // red at pixels 0 to 4, row 1 at 10 to 14. Rows thus mix runs with literals and differ
      // partly from their seed row.
      const bool red = (x / 5 + y) % 3 == 0;
      // The explicit length 3 is needed because the text would otherwise end at the first zero
      // byte.
      row += red ? std::string("\xFF\x00\x00", 3) : std::string{char(x * 6), char(y * 40), char(200)};
    }
    rows.push_back(row);
  }
  // An equal neighbour brings in the case of a row without any change from its seed.
  rows[3] = rows[2];
  for (DWORD method : {0u, 1u, 2u, 3u, 5u, 6u, 26u}) {
    EXPECT_TRUE(writer.Init(&job));
    writer.ConfigureImageData(3, 8, 8, 8, 8, TRUE);
    writer.SetCompressionMethod(method);
    EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{40, 6}, SIZEL{40, 6}));
    for (const std::string& row : rows) writer.SendRow(reinterpret_cast<const BYTE*>(row.data()), 0);
    writer.EndRasterGraphics();
    const langtest::ReadBack back = langtest::ReadRaster(writer.Take());
    EXPECT_TRUE(back.faults.empty()) << method << ": " << (back.faults.empty() ? "" : back.faults[0]);
    // ASSERT rather than EXPECT here and on the row count, since the loop below indexes the block
    // and its rows.
    ASSERT_EQ(1u, back.blocks.size()) << method;
    ASSERT_EQ(rows.size(), back.blocks[0].rows.size()) << method;
    for (size_t y = 0; y < rows.size(); ++y) {
      // Method 26 sends the pixel shifted right by one, which loses the lowest bit of its third
      // byte: a blue of 201 would come back as 200.
      std::string expected = rows[y];
      // Method 10 carries blue to 7 bits.
      if (method == 26) {
        for (size_t x = 2; x < expected.size(); x += 3) expected[x] = char(expected[x] & 0xFE);
      }
      EXPECT_EQ(Visible(expected), Visible(std::string(back.blocks[0].rows[y].begin(), back.blocks[0].rows[y].end())))
          << "method " << method << " row " << y;
    }
  }
}

TEST_F(RTLContextTest, AScaledBlockAnnouncesItsDestinationInDecipoints) {
  // At 300 dpi a decipoint size is pixels * 720 / 300, so 200 by 100 becomes 480 by 240. The start
  // command is 3 for a scaled block and 1 for an unscaled one.
  EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{100, 50}, SIZEL{200, 100}));
  EXPECT_EQ(Esc("*r100s50T") + Esc("*t480h240V") + Esc("*r3A"), writer.Take());
  writer.EndRasterGraphics();
  // The position advances by the destination height, not by the 50 source rows.
  EXPECT_EQ(100, writer.position.y);
  writer.Take();
  // The same sizes again: both size commands are left out and only the start is sent.
  EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{100, 50}, SIZEL{200, 100}));
  EXPECT_EQ(Esc("*r3A"), writer.Take());
  writer.EndRasterGraphics();
  writer.Take();
  // A height of 70000 is not announced. Only the width goes out, with S closing the command in
  // place of T.
  EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{100, 70000}, SIZEL{100, 70000}));
  EXPECT_EQ(Esc("*r100S") + Esc("*r1A"), writer.Take());
}

// A page laid at a resolution below the printer's (a rendering resolution below the resolution):
// a block of as many pixels as its destination still goes out scaled, since unscaled the printer
// would print it at its own resolution, a fraction of the size.
TEST_F(RTLContextTest, ABlockOfAPageLaidBelowThePrintersResolutionIsScaledToItsDestination) {
  // The page's resolution converts the sizes, rounded to nearest: 2196 * 720 / 300 = 5270.4 gives
  // 5270, and 2 * 720 / 300 = 4.8 gives 5. The printer's resolution only decides whether scaling
  // is needed, so 600 and 1200 lead to the same bytes.
  const struct {
    LONG page;
    DWORD printer;
    std::string start;
  } cases[] = {
      {300, 600, Esc("*r2196s2T") + Esc("*t5270h5V") + Esc("*r3A")},
      {300, 1200, Esc("*r2196s2T") + Esc("*t5270h5V") + Esc("*r3A")},
      {600, 600, Esc("*r2196s2T") + Esc("*r1A")},
      {300, 0, Esc("*r2196s2T") + Esc("*r1A")},  // a printer's resolution not known: the page's
  };
  for (const auto& c : cases) {
    job.resolution = c.page;
    job.pdev->m_dwDeviceResolution = c.printer;
    EXPECT_TRUE(writer.Init(&job));
    // Also drops the end of the previous case's block, which is never taken there.
    writer.Take();
    EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{2196, 2}, SIZEL{2196, 2}));
    EXPECT_EQ(Visible(c.start), Visible(writer.Take())) << c.page << " on " << c.printer;
    writer.EndRasterGraphics();
  }
}

// Sizes are given in page directions. With rotation 3 the block's 30 pixels across become 30
// raster rows of 10 pixels, and the position moves by those 30 from x 500 to 470 instead of down.
TEST_F(RTLContextTest, ATurnedPageExchangesTheSizesAndMovesLeft) {
  job.rotation = 3;
  EXPECT_TRUE(writer.Init(&job));
  writer.ConfigureImageData(3, 8, 8, 8, 8, TRUE);
  writer.Take();
  writer.position = {500, 0};
  EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{30, 10}, SIZEL{30, 10}));
  EXPECT_EQ(Esc("*r10s30T") + Esc("*r1A"), writer.Take());
  writer.EndRasterGraphics();
  EXPECT_EQ(470, writer.position.x);
}

// A refused block must leave no trace in the output. The last width is refused because INT32_MAX
// pixels of 3 bytes would overflow a LONG row length.
TEST_F(RTLContextTest, BadBlockSizesAreRefusedAndLogged) {
  // Empties the log, so that the count of 3 below belongs to these calls alone.
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(writer.StartRasterGraphics(SIZEL{0, 5}, SIZEL{10, 5}));
  EXPECT_FALSE(writer.StartRasterGraphics(SIZEL{10, 5}, SIZEL{-10, 5}));
  EXPECT_FALSE(writer.StartRasterGraphics(SIZEL{INT32_MAX, 5}, SIZEL{INT32_MAX, 5}));
  EXPECT_EQ("", writer.Take());
  EXPECT_EQ(3u, zlogtest::TakeProcessLog().size());
  const BYTE row[3] = {};
  // No block was opened, so rows and the end command are dropped too; a caller that goes on after
  // a refusal sends no stray raster data.
  writer.SendRow(row, 0);
  writer.EndRasterGraphics();
  EXPECT_EQ("", writer.Take());
}

TEST_F(RTLContextTest, PlanesBeyondTheConfigurationAreIgnored) {
  EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{1, 1}, SIZEL{1, 1}));
  writer.Take();
  const BYTE row[3] = {1, 2, 3};
  // Direct 24-bit rows travel as a single plane, so 0 is the only valid index here.
  writer.SendRow(row, 1);
  writer.SendRow(row, -1);
  EXPECT_EQ("", writer.Take());
  // Planes added by a configuration inside the block have no row buffers: nothing is sent.
  writer.ConfigureImageData(0, 8, 1, 1, 1, TRUE);
  writer.Take();
  // Index 2 is now within the three configured planes, so the range check alone would let it
  // through.
  writer.SendRow(row, 2);
  EXPECT_EQ("", writer.Take());
}

TEST_F(RTLContextTest, ByPlaneRowsAreAnnouncedWithVUntilTheLastPlane) {
  // Three planes of one bit: a row of 16 pixels is 2 bytes in each plane.
  writer.ConfigureImageData(0, 8, 1, 1, 1, TRUE);
  EXPECT_EQ(Visible(Esc("*v18W") +
                    Bytes({0x00, 0x00, 0x08, 0x01, 0x01, 0x01, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0, 0, 0, 0, 0, 0})),
            Visible(writer.Take()));
  EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{16, 1}, SIZEL{16, 1}));
  writer.Take();
  const BYTE plane[2] = {0xF0, 0x0F};
  for (LONG p = 0; p < 3; ++p) writer.SendRow(plane, p);
  const std::string data = Bytes({0xF0, 0x0F});
  // V keeps the printer on the same row for the next plane and W finishes the row, so planes must
  // be sent in rising order up to the last. The method is named once, with the first plane.
  EXPECT_EQ(Visible(Esc("*b0m2V") + data + Esc("*b2V") + data + Esc("*b2W") + data), Visible(writer.Take()));
}

TEST_F(RTLContextTest, PalettesArePushedForTemporaryConfigurationsAndPoppedOnTheWayOut) {
  // The push comes before the configuration, so that the permanent configuration and its palette
  // are saved before being replaced.
  writer.ConfigureImageData(1, 8, 8, 8, 8, FALSE);
  EXPECT_EQ(Visible(Esc("*p0P") + Esc("*v6W") + Bytes({0x00, 0x01, 0x08, 0x08, 0x08, 0x08})), Visible(writer.Take()));
  const DWORD colors[] = {0x0000FF, 0x00FF00, 0xFF0000};
  writer.SetPaletteEntries(3, colors, 0);
  EXPECT_EQ(Esc("*v255a0b0c0i0a255b0c1i0a0b255c2I"), writer.Take());
  // The palette cache already holds these three entries.
  writer.SetPaletteEntries(3, colors, 0);
  EXPECT_EQ("", writer.Take());
  const DWORD changed[] = {0x0000FF, 0x123456, 0xFF0000};
  // Sending starts at the first changed entry and runs to the end of the list: entry 0 is skipped,
  // entry 2 is repeated. 0x123456 splits into red 86, green 52 and blue 18.
  writer.SetPaletteEntries(3, changed, 0);
  EXPECT_EQ(Esc("*v86a52b18c1i0a0b255c2I"), writer.Take());
  // Back to the permanent configuration: the printer's saved palette comes back with the pop.
  writer.ConfigureImageData(3, 8, 8, 8, 8, FALSE);
  EXPECT_EQ(Esc("*p1P"), writer.Take());
  writer.SetSimpleColorKCMY();
  EXPECT_EQ(Esc("*p0P") + Esc("*r-4U"), writer.Take());
  // Simple colour is already in force, so neither a second push nor the command is sent. One push
  // is thus matched by one pop.
  writer.SetSimpleColorKCMY();
  EXPECT_EQ("", writer.Take());
  writer.LeaveLanguage(TRUE);
  EXPECT_EQ(Esc("*p1P"), writer.Take());
  EXPECT_FALSE(writer.IsPalettePushed());
}

TEST_F(RTLContextTest, AGreyRampWithoutAListAndBadRangesRefused) {
  // Without a list the grey level counts from 0 within the call, not from the index: entries 254
  // and 255 get levels 0 and 1.
  writer.SetPaletteEntries(2, nullptr, 254);
  EXPECT_EQ(Esc("*p0P") + Esc("*v0a0b0c254i1a1b1c255I"), writer.Take());
  zlogtest::TakeProcessLog();
  // The palette has 256 entries, so three from 255 are cut to one. The cut is logged like the two
  // refusals below, which makes 3 log entries.
  writer.SetPaletteEntries(3, nullptr, 255);
  EXPECT_EQ(Esc("*v0a0b0c255I"), writer.Take());
  writer.SetPaletteEntries(1, nullptr, 256);
  writer.SetPaletteEntries(-1, nullptr, 0);
  EXPECT_EQ("", writer.Take());
  EXPECT_EQ(3u, zlogtest::TakeProcessLog().size());
}

TEST_F(RTLContextTest, ColoursAreSentOnceEach) {
  // The foreground is taken from palette entry 0, so the colour is put there under a pushed
  // palette, selected with *v0S and the page's palette popped again.
  writer.SetForegroundColor(0x0000FF);
  EXPECT_EQ(Esc("*v0T") + Esc("*p0P") + Esc("*v255a0b0c0I") + Esc("*v0S") + Esc("*p1P"), writer.Take());
  writer.SetForegroundColor(0x0000FF);
  EXPECT_EQ("", writer.Take());
  // The low byte is red: 0x040305 is red 5, green 3, blue 4.
  writer.SetTransparentColor(0x040305);
  writer.SetTransparentColor(0x040305);
  EXPECT_EQ(Esc("*v5a3b4cP"), writer.Take());
  // The algorithm is kept as a byte: 0x10D is cut to 13, so the following call with 13 changes
  // nothing.
  writer.SetRenderAlgorithm(0x10D);
  writer.SetRenderAlgorithm(13);
  EXPECT_EQ(Esc("*t13J"), writer.Take());
  writer.SetPatternId(33);
  writer.SetPatternId(33);
  // Pattern 0 is expected to go out here although setting the foreground has already sent *v0T.
  writer.SelectCurrentPattern(0);
  EXPECT_EQ(Esc("*c33G") + Esc("*v0T"), writer.Take());
}

TEST_F(RTLContextTest, CursorMovesInStepsOfTheLargestStep) {
  // A signed number is a relative move, so a negative target first goes to 0,0 and steps from
  // there. So does one beyond the largest step: 10000000 = 2 * 4192000 + 1616000. Relative moves
  // split each axis separately, 40000 into 32767 + 7233, and leave out an axis that does not
  // change.
  const struct {
    const char* name;
    LONG step;
    BOOL relative;
    POINTL from;
    POINTL to;
    std::string bytes;
  } cases[] = {
      {"absolute", 32767, FALSE, {0, 0}, {10, 20}, Esc("*p10x20Y")},
      {"far absolute",
       4192000,
       FALSE,
       {0, 0},
       {10000000, 0},
       Esc("*p0x0Y") + Esc("*p+4192000X") + Esc("*p+4192000X") + Esc("*p+1616000X")},
      {"negative absolute", 32767, FALSE, {0, 0}, {-5, 7}, Esc("*p0x0Y") + Esc("*p-5x+7Y")},
      {"relative both axes", 32767, TRUE, {0, 0}, {40000, -50000}, Esc("*p+32767x-32767Y") + Esc("*p+7233x-17233Y")},
      {"relative down only", 32767, TRUE, {3, 3}, {3, 10}, Esc("*p+7Y")},
      {"relative nowhere", 32767, TRUE, {3, 3}, {3, 3}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(writer.Init(&job));
    writer.SetLargestStep(c.step);
    writer.SetRelative(c.relative);
    writer.position = c.from;
    writer.MoveCursor(c.to);
    EXPECT_EQ(Visible(c.bytes), Visible(writer.Take())) << c.name;
    // The stored position must be the full target even when the move took several commands, as the
    // next relative move is measured from it.
    EXPECT_EQ(c.to.x, writer.position.x) << c.name;
    EXPECT_EQ(c.to.y, writer.position.y) << c.name;
  }
}

TEST_F(RTLContextTest, APatternHeaderCarriesItsSizeAndResolution) {
  // Only the header is written, but the announced length includes the rows: 12 + 2 * 48 = 108. The
  // caller must follow with exactly height * PatternRowLength() bytes, or the printer reads later
  // commands as pattern data.
  EXPECT_TRUE(writer.DefinePattern(32, 16, 2, 22, 24));
  EXPECT_EQ(
      Visible(Esc("*c32G") + Esc("*c108W") + Bytes({22, 0, 24, 0, 0x00, 0x02, 0x00, 0x10, 0x01, 0x2C, 0x01, 0x2C})),
      Visible(writer.Take()));
  EXPECT_EQ(48, writer.PatternRowLength());
  // This format has an 8-byte header without the resolution. 20 one-bit pixels need 3 bytes but
  // rows are padded to 4, so the length is 8 + 3 * 4 = 20.
  EXPECT_TRUE(writer.DefinePattern(33, 20, 3, 1, 1));
  EXPECT_EQ(Visible(Esc("*c33G") + Esc("*c20W") + Bytes({1, 0, 1, 0, 0x00, 0x03, 0x00, 0x14})), Visible(writer.Take()));
  // The width does not fit its 16-bit field; the refusal comes before the pattern id is sent.
  EXPECT_FALSE(writer.DefinePattern(34, 70000, 3, 1, 1));
  EXPECT_EQ("", writer.Take());
}

TEST_F(RTLContextTest, SoftFontsAndGlyphs) {
  writer.DefineFont(5, 300);
  std::string header(70, '\0');
  header[1] = 0x44;
  header[2] = 0x14;
  header[3] = 0x02;
  header[13] = 0x01;
  header[15] = 0x02;
  // The resolution 300 is 0x012C and is stored twice, high byte first.
  header[64] = header[66] = 0x01;
  header[65] = header[67] = 0x2C;
  EXPECT_EQ(Visible(Esc("*c5D") + Esc(")s70W") + header), Visible(writer.Take()));
  writer.SelectFont(5);
  EXPECT_EQ(Esc("(5X"), writer.Take());

  const BYTE rows[2] = {0xF0, 0xF0};
  // The glyph only points at its rows, so they must live until DownloadGlyph returns. Left, top,
  // width and height reappear in the header as 16-bit numbers, high byte first.
  CRTLContext::_TGlyph glyph{65, 8, 2, 1, 2, rows, 1, 1, FALSE};
  EXPECT_TRUE(writer.DownloadGlyph(glyph));
  const std::string glyphHeader = Bytes({0x04, 0x00, 0x0E, 0x01, 0, 0, 0, 1, 0, 2, 0, 8, 0, 2, 0, 0});
  EXPECT_EQ(Visible(Esc("*c65E") + Esc("(s18W") + glyphHeader + Bytes({0xF0, 0xF0})), Visible(writer.Take()));
  // The flag is followed even where it saves nothing: 4 encoded bytes replace 2 bitmap bytes, and
  // the length is 16 + 4 = 20.
  glyph.bCompressed = TRUE;
  EXPECT_TRUE(writer.DownloadGlyph(glyph));
  std::string compressedHeader = glyphHeader;
  compressedHeader[3] = 2;
  // Runs of 0, 4 and 4 bits; the equal second row raises the first record's repeat count.
  EXPECT_EQ(Visible(Esc("*c65E") + Esc("(s20W") + compressedHeader + Bytes({0x01, 0x00, 0x04, 0x04})),
            Visible(writer.Take()));
  glyph.lWidth = 70000;
  EXPECT_FALSE(writer.DownloadGlyph(glyph));
}

// 200 rows of 255 bytes: the first block takes the header and 128 whole rows, the second the rest.
TEST_F(RTLContextTest, AGlyphLongerThanABlockIsSplitBetweenRows) {
  const std::vector<BYTE> rows(255 * 200, 0xA5);
  CRTLContext::_TGlyph glyph{66, 2040, 200, 0, 0, rows.data(), 255, 1, FALSE};
  EXPECT_TRUE(writer.DownloadGlyph(glyph));
  const std::string header = Bytes({0x04, 0x00, 0x0E, 0x01, 0, 0, 0, 0, 0, 0, 0x07, 0xF8, 0, 200, 0, 0});
  // A block holds at most 32767 bytes. 16 + 128 * 255 = 32656 fits and a 129th row would make
  // 32911, so the split falls before it. The continuation has a 2-byte header: 2 + 72 * 255 =
  // 18362.
  const std::string expected = Esc("*c66E") + Esc("(s32656W") + header + std::string(128 * 255, '\xA5') +
                               Esc("(s18362W") + Bytes({0x04, 0xFF}) + std::string(72 * 255, '\xA5');
  EXPECT_EQ(writer.Take(), expected);
}

// Mode 0 is sent as *v1O. The second entry finds it unchanged and sends the language switch alone.
TEST_F(RTLContextTest, TheLanguageIsEnteredWithThePatternTransparency) {
  writer.transparency = 0;
  writer.EnterLanguage();
  writer.EnterLanguage();
  EXPECT_EQ(Esc("%1A") + Esc("*v1O") + Esc("%1A"), writer.Take());
}

// A 24-bit picture drawn after a palette raster (a glyph is a 1-bit one) and a vector command:
// leaving the language pops the palette, the printer is back in the page's direct 24-bit
// configuration, and the picture's rows carry three bytes a pixel, whatever was drawn before.
TEST_F(RTLContextTest, APictureAfterAPaletteRasterAndAVectorCommandSendsWholeRows) {
  const std::string pixels = Bytes({0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF});
  // Three row layouts of the same 8 pixels: one plane of 1 byte, one plane of 8 bytes, and four
  // planes of 1 byte. Each leaves the palette pushed and a layout different from the 24-bit one.
  const struct {
    const char* name;
    void (*configure)(RasterWriter&);
    std::string before;  // the palette raster: its configuration and its 8-pixel row
  } cases[] = {
      {"glyph", [](RasterWriter& w) { w.ConfigureImageData(1, 1, 8, 8, 8, FALSE); },
       Esc("*p0P") + Esc("*v6W") + Bytes({0x00, 0x01, 0x01, 0x08, 0x08, 0x08}) + Esc("*r8s1T") + Esc("*r1A") +
           Esc("*b0m1W") + Bytes({0x80}) + Esc("*rC")},
      {"palette", [](RasterWriter& w) { w.ConfigureImageData(1, 8, 8, 8, 8, FALSE); },
       Esc("*p0P") + Esc("*v6W") + Bytes({0x00, 0x01, 0x08, 0x08, 0x08, 0x08}) + Esc("*r8s1T") + Esc("*r1A") +
           Esc("*b0m8W") + std::string(8, '\x80') + Esc("*rC")},
      {"simple colour", [](RasterWriter& w) { w.SetSimpleColorKCMY(); },
       Esc("*p0P") + Esc("*r-4U") + Esc("*r8s1T") + Esc("*r1A") + Esc("*b0m1V") + Bytes({0x80}) + Esc("*b1V") +
           Bytes({0x80}) + Esc("*b1V") + Bytes({0x80}) + Esc("*b1W") + Bytes({0x80}) + Esc("*rC")},
  };
  // No configuration command appears after the pop, because the pop itself brings the permanent
  // one back. The row is 2 pixels * 3 = 6 bytes; with the glyph's layout left in place it would be
  // 1.
  const std::string after =
      Esc("*p1P") + Esc("%1A") + Esc("*r2s1T") + Esc("*r1A") + Esc("*b0m6W") + pixels + Esc("*rC");
  // Long enough for the widest layout, 8 pixels of one byte; the others read just its first byte.
  const BYTE paletteRow[8] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  for (const auto& c : cases) {
    EXPECT_TRUE(writer.Init(&job));
    writer.ConfigureImageData(3, 8, 8, 8, 8, TRUE);
    writer.Take();
    c.configure(writer);
    EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{8, 1}, SIZEL{8, 1}));
    for (LONG plane = 0; plane < writer.Planes(); ++plane) writer.SendRow(paletteRow, plane);
    writer.EndRasterGraphics();
    writer.LeaveLanguage(TRUE);  // a vector command
    writer.EnterLanguage();      // and the raster language again
    // Matches the restored configuration, so it must send nothing and still leave the row layout
    // at 24 bits.
    writer.ConfigureImageData(3, 8, 8, 8, 8, FALSE);
    EXPECT_EQ(1, writer.Planes()) << c.name;
    EXPECT_EQ(24, writer.BitsPerPixel()) << c.name;
    EXPECT_TRUE(writer.StartRasterGraphics(SIZEL{2, 1}, SIZEL{2, 1}));
    writer.SendRow(reinterpret_cast<const BYTE*>(pixels.data()), 0);
    writer.EndRasterGraphics();
    EXPECT_EQ(Visible(c.before + after), Visible(writer.Take())) << c.name;
  }
}

// A new page forgets the configuration: its rows are one bit a pixel until one is sent.
TEST_F(RTLContextTest, APageStartsWithoutAConfiguration) {
  // Leaves a temporary palette configuration in force, which Init must not carry into the next
  // page.
  writer.ConfigureImageData(1, 8, 8, 8, 8, FALSE);
  EXPECT_TRUE(writer.Init(&job));
  EXPECT_EQ(1, writer.Planes());
  // Zero bits means that nothing is configured; it is not the width used for rows.
  EXPECT_EQ(0, writer.BitsPerPixel());
}

}  // namespace
