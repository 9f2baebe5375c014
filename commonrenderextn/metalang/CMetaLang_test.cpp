/*
 * Checks the exact bytes CMetaLang writes for page starts, moves, logical operations, patterns and
 * page ends. The fixture joins the writer to a recording sink and a fake job; a test drives the
 * writer, takes the recorded bytes and compares them with the expected commands. Most tests take
 * the set-up output first or force the context, so that only the bytes under test remain. The last
 * test decodes the stream again and compares pixels instead of commands.
 */
#include "commonrenderextn/metalang/CMetaLang.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanguageTestSupport.h"
#include "RasterReadBackTestSupport.h"
#include "ZLogTestSupport.h"

namespace {

using langtest::Bytes;
using langtest::Esc;
using langtest::Visible;

class MetaLangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    meta.SetDataDump(&sink.dump);
    // As the object device leaves it after construction: the first command enters a language.
    meta.SetCurrentContext(CMetaLang::kContextUndetermined);
    meta.SetLargestStep(4192000);
  }

  // Hands over what was written since the last call, so a bare Take() in a test discards the
  // output of its set-up.
  std::string Take() { return sink.Take(); }

  // A page initialised while the printer is in the raster language.
  void StartRasterPage() {
    EXPECT_TRUE(meta.InitPage(&job));
    // Forced after InitPage, so no switching sequence appears in front of the first raster
    // command.
    meta.SetCurrentContext(CMetaLang::kContextRaster);
  }

  // Looking takes the records out of the log, so a second search for the same message would find
  // nothing. The loop runs over all records for that reason and needs no early end.
  bool Logged(const std::u16string& message) {
    bool found = false;
    for (const auto& record : zlogtest::TakeProcessLog()) found |= record.message == message;
    return found;
  }

  langtest::FakeJob job;
  langtest::RecordingSink sink;
  CMetaLang meta;
};

const std::string kPlotHeader = "BP5,1INWU0NP256PS11179,8639RO90SC;IP0,0,1016,-1016IR0,100SC0,300,0,300";
// Follows StartPage in order. The merge control, the move and the anchor corner are vector
// commands; ESC%1A starts the raster part, which runs from the cursor move to the line wrap
// setting; ESC%1B returns for the window and the line attributes. Nothing is expected for the
// miter limit and the transparency, which come last.
const std::string kPageStartTail = "MC1,0" + std::string("PE<=\xBF\xBF") + ";AC0,0" + Esc("%1A") + Esc("*p0x0Y") +
                                   Esc("*pR") + Esc("*v6W") + Bytes({0x00, 0x03, 0x08, 0x08, 0x08, 0x08}) +
                                   Esc("*v1N") + Esc("*l240O") + Esc("&a0N") + Esc("%1B") + "IW0,0,2549,3299LA1,4LA2,4";

// The context is undetermined at first, so the whole page start is preceded by a single ESC%1B,
// and the page start ends in the vector language.
TEST_F(MetaLangTest, TheFirstPageStartOfAJob) {
  EXPECT_TRUE(meta.InitPage(&job));
  meta.StartPage(&job);
  EXPECT_EQ(Visible(Esc("%1B") + kPlotHeader + kPageStartTail), Visible(Take()));
  EXPECT_EQ(CMetaLang::kContextVector, meta.CurrentContext());
}

// Two page starts on one writer: the first adds EC1 between the header and the common tail, the
// second continues a plot and so has a shorter head with a frame advance and no BP.
TEST_F(MetaLangTest, PageStartsWithTheCutterInSleekModeAndOnFollowingRmbpPages) {
  meta.SetCurrentContext(CMetaLang::kContextVector);
  job.pdev->m_bCutterOption = 1;
  EXPECT_TRUE(meta.InitPage(&job));
  meta.StartPage(&job);
  std::string expected = kPlotHeader + "EC1" + kPageStartTail;
  EXPECT_EQ(Visible(expected), Visible(Take()));

  job.pdev->m_bCutterOption = 0;
  job.pdev->m_bSleekMode = 1;
  job.notFirstRmbpPage = true;
  EXPECT_TRUE(meta.InitPage(&job));
  meta.StartPage(&job);
  expected = "WU0NP256FR11179RO90SC;IP0,0,1016,-1016IR0,100SC0,300,0,300" + kPageStartTail;
  // The search text is five characters long, ESC included, so the replacement changes only the 0
  // to the 1 of a banded job.
  expected.replace(expected.find(Esc("&a0N")), 5, Esc("&a1N"));
  EXPECT_EQ(Visible(expected), Visible(Take()));
}

TEST_F(MetaLangTest, ThePageOffsetMovesTheOriginInObjectModeOnly) {
  job.hasPageOffset = true;
  job.pageOffset = {30, 40};
  EXPECT_TRUE(meta.InitPage(&job));
  EXPECT_EQ(30, meta.Origin().x);
  EXPECT_EQ(40, meta.Origin().y);
  // The job still has its offset, so the 0 below shows both that this mode ignores it and that
  // InitPage drops the 30,40 of the page before.
  job.pdev->m_bSleekMode = 1;
  EXPECT_TRUE(meta.InitPage(&job));
  EXPECT_EQ(0, meta.Origin().x);
}

TEST_F(MetaLangTest, TheFirstRasterCommandEntersTheVectorLanguageFirst) {
  EXPECT_TRUE(meta.InitPage(&job));
  meta.SetLogicalOperation(240);
  // The undetermined printer goes through the vector language on its way to raster, hence both
  // switching sequences.
  EXPECT_EQ(Esc("%1B") + Esc("%1A") + Esc("*l240O"), Take());
  // The same operation again is caught by the cached value and writes nothing.
  meta.SetLogicalOperation(240);
  EXPECT_EQ("", Take());
}

TEST_F(MetaLangTest, AVectorDrawingsMergeControlIsInForceInTheVectorLanguage) {
  // The three states differ in what the writer has cached before the vector drawing asks for its
  // operation.
  enum Before { kPageStart, kGlyphsMergeControl, kRasterOperation };
  struct Case {
    Before before;
    LONG rop;
    std::string expected;
  };
  const Case cases[] = {
      // The page start's own: "MC1,0", then 240 in the raster language.
      {kPageStart, 240, "MC1,240"},
      {kPageStart, 0, "MC1,0"},
      // A glyph's operation sent as merge control stays for the next vector drawing otherwise.
      {kGlyphsMergeControl, 240, "MC1,240"},
      {kGlyphsMergeControl, 226, ""},
      {kRasterOperation, 226, Esc("%1B") + "MC1,226"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(meta.InitPage(&job));
    meta.StartPage(&job);
    // StartPage ends in the vector language, so this goes out as a merge control and updates both
    // cached values.
    if (c.before == kGlyphsMergeControl) meta.SetLogicalOperation(226);
    if (c.before == kRasterOperation) {
      // Used for its side effect: it leaves the printer in the raster language, so that the
      // operation on the next line is a raster one and the merge control is out of date.
      meta.SetPatternReferencePoint(POINTL{5, 5});
      meta.SetLogicalOperation(226);
    }
    // Drops the bytes of the page start and of the preparation, leaving only the answer to
    // SetMergeControl.
    Take();
    meta.SetMergeControl(c.rop);
    EXPECT_EQ(Visible(c.expected), Visible(Take())) << c.before << " " << c.rop;
    EXPECT_EQ(c.rop, meta.LogicalOperation()) << c.before << " " << c.rop;
    // Once sent, the operation is in force and a repetition must stay silent, whatever came before
    // it.
    meta.SetMergeControl(c.rop);
    EXPECT_EQ("", Take()) << c.before << " " << c.rop;
  }
}

TEST_F(MetaLangTest, LeavingRasterEndsTheBlockAndPopsThePalette) {
  StartRasterPage();
  meta.ConfigureImageData(3, 8, 8, 8, 8, TRUE);
  meta.ConfigureImageData(1, 8, 8, 8, 8, FALSE);
  // An open raster block is needed so that leaving the language has something to end.
  EXPECT_TRUE(meta.StartRasterGraphics(SIZEL{1, 1}, SIZEL{1, 1}));
  Take();
  meta.SetTransparencyMode(0);
  EXPECT_EQ(Esc("*v1O"), Take());
  // The vector command forces the switch: the block ends, the palette is restored, ESC%1B follows,
  // and the transparency 0 set in raster reaches the vector language as TR0 before the fill type.
  meta.SetFillType(22, 33);
  EXPECT_EQ(Esc("*rC") + Esc("*p1P") + Esc("%1B") + "TR0" + "FT22,33;", Take());
  meta.MoveTo(POINTL{0, 0});
  // 0x55 is sent as decimal 85, and the semicolon before it ends the polyline that the move
  // opened.
  meta.SetLogicalOperation(0x55);
  EXPECT_EQ(Visible(std::string("PE<=\xBF\xBF") + ";MC1,85"), Visible(Take()));
  meta.SetTransparencyMode(1);
  meta.MoveTo(POINTL{5, 5});
  EXPECT_EQ(Visible(std::string("TR1PE<=\xC9\xC9")), Visible(Take()));
  // 7 is none of the known contexts, so DoContextSwitch takes its warning branch, yet the command
  // itself is still written.
  meta.SetCurrentContext(7);
  zlogtest::TakeProcessLog();
  meta.SetFillType(1, 0);
  EXPECT_EQ(Visible(";FT"), Visible(Take()));
  EXPECT_TRUE(Logged(u"Bad switching from context 7 to context 2"));
}

TEST_F(MetaLangTest, MovesGoThroughTheLanguageThePrinterIsIn) {
  StartRasterPage();
  meta.MoveTo(POINTL{10, 20});
  // The second move to the same point adds nothing to the expected bytes.
  meta.MoveTo(POINTL{10, 20});
  EXPECT_EQ(Esc("*p10x20Y"), Take());
  // 100000 lies beyond twice the printable width: the anchor corner gets the real point, the
  // raster cursor falls back to 0,0.
  meta.SetPatternReferencePoint(POINTL{100000, 5});
  EXPECT_EQ(Esc("%1B") + "AC100000,5" + Esc("%1A") + Esc("*p0x0Y") + Esc("*pR"), Take());
}

TEST_F(MetaLangTest, PageEndsByCopiesAndFlags) {
  // The rows cover both sides of the range limits, the four flag combinations, and repeated
  // copies, where the repeat count is one less than the copies: 32767 gives RP32766.
  const struct {
    LONG copies;
    BOOL printArea;
    BOOL suppress;
    DWORD copiesMode;
    std::string bytes;
  } cases[] = {
      {0, FALSE, FALSE, 0, ";BP4,0PG;"}, {32768, FALSE, FALSE, 0, ";BP4,0PG;"},
      {1, FALSE, FALSE, 0, "PG1;"},      {1, TRUE, FALSE, 0, "PG;"},
      {1, FALSE, TRUE, 0, ""},           {1, TRUE, TRUE, 0, ""},
      {2, FALSE, FALSE, 2, "PG1;RP1;"},  {32767, FALSE, FALSE, 2, "PG1;RP32766;"},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(meta.InitPage(&job));
    // Puts the printer in the vector language, so that no switching sequence mixes into the
    // expected bytes.
    meta.SetCurrentContext(CMetaLang::kContextVector);
    job.pdev->m_eCopiesMode = c.copiesMode;
    // Clears messages of the case before, which would otherwise satisfy the search for the abort
    // message.
    zlogtest::TakeProcessLog();
    meta.EndPage(c.copies, c.printArea, c.suppress, &job);
    EXPECT_EQ(c.bytes, Take()) << c.copies << " " << c.printArea << " " << c.suppress;
    EXPECT_EQ(c.copies == 0 || c.copies == 32768,
              Logged(u"numberOfCopies is out of range (<=0 or >32767), so Sending abort command"));
  }
}

TEST_F(MetaLangTest, AFrameAdvanceMeasuresTheNewFrame) {
  EXPECT_TRUE(meta.InitPage(&job));
  meta.SetCurrentContext(CMetaLang::kContextVector);
  // Switched on only so that the last check can show StartFrame switching it off.
  meta.SetRelativeCoordinates(TRUE);
  meta.StartFrame(SIZEL{2550, 1001});
  // (1000 + 1) x 1016 / 300 = 3390 plotter units along the paper.
  EXPECT_EQ(Visible(std::string("FR3390IR0,100PE<=\xBF\xBF")), Visible(Take()));
  EXPECT_FALSE(meta.CRTLContext::IsRelative());
}

TEST_F(MetaLangTest, NullDataBeforeTheFirstPage) {
  // The context is still undetermined here, and the absence of any switching sequence shows that
  // the zeros bypass WriteCommand.
  meta.SendNullData2Device();
  EXPECT_EQ(std::string(131072, '\0'), Take());
}

// A 2 x 2 pattern: red, black / blue, the transparent colour; mask rows 10, 01.
struct PatternPixels {
  // Each row has 6 pixel bytes and 2 bytes of padding, which gives the stride of 8. The last
  // pixel, 05 03 04, is the colour 0x040305 that the masking test makes transparent.
  BYTE pixels[2][8] = {{0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0}, {0x00, 0x00, 0xFF, 0x05, 0x03, 0x04, 0, 0}};
  BYTE mask[2][4] = {{0x80, 0, 0, 0}, {0x40, 0, 0, 0}};
  // The source points into this object, which must outlive it. The mask offset is the distance
  // between the two arrays, as the writer finds the mask relative to the pixels.
  _TPatternSource Source(LONG key, BOOL masked) {
    return _TPatternSource{2, 2, key, masked, 8, &pixels[0][0], static_cast<LONG>(&mask[0][0] - &pixels[0][0]), 4};
  }
};

TEST_F(MetaLangTest, PatternsAreSentOnceAndSlotsAreReusedInTurn) {
  StartRasterPage();
  PatternPixels pattern;
  _TPatternSource source = pattern.Source(7, FALSE);
  const CLanguagePattern* slot = meta.DownloadPattern(&source, 0, 24);
  ASSERT_NE(nullptr, slot);
  // The slot index moves on before use, so the first pattern takes slot 1 and id 32 + 1.
  EXPECT_EQ(33, slot->Id());
  // Rows of ((24 x 2 + 15) / 8) rounded down to even = 6 bytes.
  const std::string rows = Bytes({0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x05, 0x03, 0x04});
  // The 24 announced bytes are 12 of header and two rows of 6. The padding of the source rows is
  // not sent.
  EXPECT_EQ(Visible(Esc("*c33G") + Esc("*c24W") + Bytes({22, 0, 24, 0, 0, 2, 0, 2, 0x01, 0x2C, 0x01, 0x2C}) + rows),
            Visible(Take()));
  zlogtest::TakeProcessLog();
  // Same key, mode and depth: the same slot comes back and no bytes are written.
  EXPECT_EQ(slot, meta.DownloadPattern(&source, 0, 24));
  EXPECT_EQ("", Take());
  EXPECT_TRUE(Logged(u"Pattern reused with id 33."));

  // Seven more keys fill slots 2 to 7 and then 0, so all eight are taken before key 15 arrives.
  for (LONG key = 8; key < 15; ++key) {
    source.lKey = key;
    meta.DownloadPattern(&source, 0, 24);
  }
  source.lKey = 15;
  EXPECT_EQ(33, meta.DownloadPattern(&source, 0, 24)->Id()) << "the 9th pattern takes the first one's slot";
}

TEST_F(MetaLangTest, AnEmptySlotNeverStandsForAPattern) {
  StartRasterPage();
  PatternPixels pattern;
  // Key 31 with mode 0 and 24 bits is exactly what a reset slot contains, so only the filled flag
  // tells the two apart.
  _TPatternSource source = pattern.Source(31, FALSE);
  ASSERT_NE(nullptr, meta.DownloadPattern(&source, 0, 24));
  EXPECT_NE("", Take());
}

TEST_F(MetaLangTest, MaskedPixelsTakeTheTransparentColourAndPaintingOnesNeverMatchIt) {
  StartRasterPage();
  // The low byte is the first component, so this value matches the pixel bytes 05 03 04.
  meta.SetTransparentColor(0x040305);
  Take();
  PatternPixels pattern;
  _TPatternSource source = pattern.Source(9, TRUE);
  // Mode 2 inverts the mask: row 0 paints black only, row 1 paints blue only.
  ASSERT_NE(nullptr, meta.DownloadPattern(&source, 2, 24));
  const std::string sent = Take();
  // The last 12 bytes of the output are the two converted rows, after the pattern header.
  EXPECT_EQ(Visible(Bytes({0x05, 0x03, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x05, 0x03, 0x04})),
            Visible(sent.substr(sent.size() - 12)));
  // Mode 1: a painting pixel equal to the transparent colour moves its two lower components by one.
  ASSERT_NE(nullptr, meta.DownloadPattern(&source, 1, 24));
  const std::string painted = Take();
  EXPECT_EQ(Visible(Bytes({0xFF, 0x00, 0x00, 0x05, 0x03, 0x04, 0x05, 0x03, 0x04, 0x04, 0x02, 0x04})),
            Visible(painted.substr(painted.size() - 12)));
  // With black as the transparent colour a painting black pixel becomes 01 01 00, never borrowing
  // into the third component.
  meta.SetTransparentColor(0x000000);
  // A new key is needed: key 9 in mode 2 is already in a slot, and it would be reused without
  // sending the rows again.
  source.lKey = 10;
  ASSERT_NE(nullptr, meta.DownloadPattern(&source, 2, 24));
  const std::string black = Take();
  EXPECT_EQ(Visible(Bytes({0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00})),
            Visible(black.substr(black.size() - 12)));
}

TEST_F(MetaLangTest, IndexedPatternsCollectTheirPaletteAndSelectItsPens) {
  StartRasterPage();
  PatternPixels pattern;
  _TPatternSource source = pattern.Source(11, FALSE);
  const CLanguagePattern* slot = meta.DownloadPattern(&source, 0, 8);
  ASSERT_NE(nullptr, slot);
  const std::string sent = Take();
  // Rows of 2 indexed pixels padded to 2 bytes (the pattern row length).
  EXPECT_EQ(Visible(Bytes({2, 3, 4, 5})), Visible(sent.substr(sent.size() - 4)));
  ASSERT_EQ(4, slot->PaletteCount());
  meta.SelectFillPattern(*slot);
  // Pens 2 to 5 are loaded before FT names the pattern, whose pixels refer to them.
  EXPECT_EQ(Visible(Esc("%1B") + "PC2,255,0,0PC3,0,0,0PC4,0,0,255PC5,5,3,4FT22,33;"), Visible(Take()));

  const CLanguagePattern* bits = meta.DownloadPattern(&source, 0, 1);
  ASSERT_NE(nullptr, bits);
  const std::string bitRows = Take();
  // Two colours per row in a 2-colour palette: red 0, black 1; then blue is a third colour.
  EXPECT_EQ(Visible(Bytes({0x40, 0x00, 0x00, 0x00})), Visible(bitRows.substr(bitRows.size() - 4)));
}

TEST_F(MetaLangTest, AVectorFillPatternIsDefinedAndSentAsPenIndices) {
  StartRasterPage();
  PatternPixels pattern;
  _TPatternSource source = pattern.Source(14, FALSE);
  const CLanguagePattern* slot = meta.DownloadPattern(&source, 0, 0);
  ASSERT_NE(nullptr, slot);
  // Vector ids count from 1, so slot 1 has id 2.
  EXPECT_EQ(2, slot->Id());
  // The command holds the id, width and height, followed by the four pen indices that the rows
  // append.
  EXPECT_EQ(Esc("%1B") + "RF2,2,2,2,3,4,5", Take());
  meta.SelectStrokePattern(*slot);
  // The printer is already in the vector language, so the pens and SV follow without a switch.
  EXPECT_EQ("PC2,255,0,0PC3,0,0,0PC4,0,0,255PC5,5,3,4SV2,2;", Take());
}

TEST_F(MetaLangTest, BadPatternSourcesAreRefused) {
  EXPECT_TRUE(meta.InitPage(&job));
  PatternPixels pattern;
  _TPatternSource source = pattern.Source(12, FALSE);
  // Two pixels of 3 bytes need a stride of at least 6.
  source.lStride = 5;
  EXPECT_EQ(nullptr, meta.DownloadPattern(&source, 0, 24));
  source = pattern.Source(12, FALSE);
  zlogtest::TakeProcessLog();
  // The source is valid again, so the refusal comes from the depth, in RedefinePattern.
  EXPECT_EQ(nullptr, meta.DownloadPattern(&source, 0, 16));
  EXPECT_TRUE(Logged(u"Invalid number of pixel."));
  EXPECT_EQ(nullptr, meta.DownloadPattern(nullptr, 0, 24));
  // One pixel over the limit of 128, with a buffer and stride that are large enough, so that only
  // the size check can refuse it.
  std::vector<BYTE> wide(3 * 129, 0);
  _TPatternSource tooWide{129, 1, 13, FALSE, 3 * 129, wide.data(), 0, 0};
  EXPECT_EQ(nullptr, meta.DownloadPattern(&tooWide, 0, 0));
}

// Pure red through both raster source formats (24-bit pixels, 1-bit planes) and every method,
// entered from the vector language and left for it again: read back, red stays red.
TEST_F(MetaLangTest, RedNeverTurnsBlueInAnyRasterMethod) {
  constexpr LONG kWidth = 16;
  for (bool planes : {false, true}) {
    for (DWORD method : {0u, 1u, 2u, 3u, 5u, 6u, 26u}) {
      EXPECT_TRUE(meta.InitPage(&job));
      // Starting from the vector language makes the raster entry sequence the first thing in the
      // stream, which is checked below.
      meta.SetCurrentContext(CMetaLang::kContextVector);
      if (planes) {
        meta.ConfigureImageData(2, 8, 1, 1, 1, TRUE);
      } else {
        meta.ConfigureImageData(3, 8, 8, 8, 8, TRUE);
      }
      meta.SetCompressionMethod(method);
      ASSERT_TRUE(meta.StartRasterGraphics(SIZEL{kWidth, 3}, SIZEL{kWidth, 3}));
      std::string red;
      // One row of 16 pixels at 3 bytes each, 48 bytes.
      for (LONG x = 0; x < kWidth; ++x) red += std::string("\xFF\x00\x00", 3);
      const std::string on(kWidth / 8, '\xFF'), off(kWidth / 8, '\0');
      for (int y = 0; y < 3; ++y) {
        if (planes) {
          // In the plane format red means a full first plane and two empty ones; a wrong plane
          // order would read back as another colour.
          meta.SendRow(reinterpret_cast<const BYTE*>(on.data()), 0);
          meta.SendRow(reinterpret_cast<const BYTE*>(off.data()), 1);
          meta.SendRow(reinterpret_cast<const BYTE*>(off.data()), 2);
        } else {
          meta.SendRow(reinterpret_cast<const BYTE*>(red.data()), 0);
        }
      }
      // Any vector command would do: it makes the writer end the raster block, so the recorded
      // stream is complete.
      meta.SetFillType(22, 1);
      const std::string stream = Take();
      EXPECT_EQ(0u, stream.find(Esc("%1A"))) << "the raster language is entered first";
      EXPECT_NE(std::string::npos, stream.find(Esc("*rC") + Esc("%1B"))) << "and left for the vector language";
      const langtest::ReadBack back = langtest::ReadRaster(stream);
      ASSERT_TRUE(back.faults.empty()) << method << ": " << back.faults[0];
      // One block of three rows must come back, so a method that drops or doubles rows fails
      // before any pixel is compared.
      ASSERT_EQ(1u, back.blocks.size());
      ASSERT_EQ(3u, back.blocks[0].rows.size()) << method;
      // A plane row reads back as its three planes in a row, 3 x 2 = 6 bytes.
      const std::string expected = planes ? on + off + off : red;
      for (const auto& row : back.blocks[0].rows) {
        EXPECT_EQ(Visible(expected), Visible(std::string(row.begin(), row.end())))
            << (planes ? "planes" : "pixels") << ", method " << method;
      }
    }
  }
}

}  // namespace
