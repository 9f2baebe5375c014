/*
 * Checks the bytes the PCL3GUI writer sends for small pages and the geometry it derives from a
 * job. The tests adjust a fake job and drive a CGUIMetaLang whose output lands in a recording
 * sink; most then compare what the sink took with sequences built by the helpers here. Page runs
 * the whole order of calls from Init to ReleaseCompression, while other tests stop part-way to
 * look at one step. The replication and colour tests decode the output again instead of comparing
 * its bytes.
 */
#include "commonrenderextn/pcl3gui/CPCL3GUIContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanguageTestSupport.h"
#include "RasterReadBackTestSupport.h"
#include "ZLogTestSupport.h"
#include "commonrenderextn/pcl3gui/CGUIMetaLang.h"

namespace {

using langtest::Bytes;
using langtest::Esc;
using langtest::Visible;

// The block SendConfigureRasterData should send, with the resolution twice and high byte first:
// 150 gives 0x00 0x96.
std::string Configuration(int resolution, int method) {
  return Esc("*g12W") + Bytes({0x06, 0x1F, 0x00, 0x01, resolution >> 8, resolution & 0xFF, resolution >> 8,
                               resolution & 0xFF, method, 0x01, 0x20, 0x01});
}

// Colours are given as 0xRRGGBB and written red first, the order SendRow takes, so kRed becomes FF
// 00 00.
std::string Pixels(const std::vector<DWORD>& colours) {
  std::string row;
  for (DWORD c : colours) row += std::string{char(c >> 16), char(c >> 8), char(c)};
  return row;
}

constexpr DWORD kRed = 0xFF0000;
constexpr DWORD kBlue = 0x0000FF;
constexpr DWORD kWhite = 0xFFFFFF;

// Starts from a page of 4 by 2 pixels in method 10 with a page count of 1. Init reads the job, so
// a test has to change the job before it calls Init or Page.
class PCL3GUIContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writer.SetDataDump(&sink.dump);
    job.pageWidth = 4;
    job.pageHeight = 2;
    job.pdev->m_dwPageCount = 1;
    job.pdev->m_eRasterCompression = 0x0A;
  }

  // A page of the given rows through the whole sequence of a raster block.
  std::string Page(const std::vector<std::string>& rows, LONG extent) {
    EXPECT_TRUE(writer.Init(&job));
    writer.StartPage(&job);
    writer.SetRowExtent(extent, 0);
    writer.StartRaster();
    EXPECT_TRUE(writer.InitCompression());
    for (const std::string& row : rows) EXPECT_TRUE(writer.SendRow(reinterpret_cast<const BYTE*>(row.data())));
    writer.Flush();
    writer.ReleaseCompression();
    // Taking the bytes also empties the sink, so one test can build several pages and compare each
    // alone.
    return sink.Take();
  }

  langtest::FakeJob job;
  langtest::RecordingSink sink;
  // Declared after the sink, so it is destroyed first, while the dump it points to still exists.
  CGUIMetaLang writer;
};

// 0xFF0000 shifted right by one is 0x7F8000, which gives the bytes 7F 80 00. The repeated row
// shows as a transfer of zero bytes.
TEST_F(PCL3GUIContextTest, APageInMethod10) {
  const std::string red = Pixels({kRed, kRed, kRed, kRed});
  // Four red pixels: one run of new pixels, red sent as pixel >> 1; the second row equals its seed.
  EXPECT_EQ(Visible(Esc("&u300D") + Esc("*r4S") + Configuration(300, 0x0A) + Esc("*r1A") + Esc("*b4W") +
                    Bytes({0x82, 0x7F, 0x80, 0x00}) + Esc("*b0W")),
            Visible(Page({red, red}, 4)));
}

// Here red goes out unshifted as FF 00 00, and the repeated row costs five bytes where method 10
// needs none.
TEST_F(PCL3GUIContextTest, APageInMethod12) {
  job.pdev->m_eRasterCompression = 0x0C;
  const std::string red = Pixels({kRed, kRed, kRed, kRed});
  // Method 12 closes every row with its last pixel, even one equal to the seed.
  EXPECT_EQ(Visible(Esc("&u300D") + Esc("*r4S") + Configuration(300, 0x0C) + Esc("*r1A") + Esc("*b4W") +
                    Bytes({0x82, 0xFF, 0x00, 0x00}) + Esc("*b5W") + Bytes({0x18, 0x00, 0xFF, 0x00, 0x00})),
            Visible(Page({red, red}, 4)));
}

TEST_F(PCL3GUIContextTest, WithoutAKnownMethodRowsGoOutInMethod10) {
  // None of these values names method 10 or 12, so the block and the row must match those of mode
  // 0x0A, and a warning must be logged.
  for (DWORD mode : {0x00u, 0x05u, 0x10u}) {
    job.pdev->m_eRasterCompression = mode;
    // Drops earlier records, so that the search below sees only this round's.
    zlogtest::TakeProcessLog();
    const std::string page = Page({Pixels({kRed, kRed, kRed, kRed})}, 4);
    EXPECT_NE(std::string::npos, page.find(Configuration(300, 0x0A))) << mode;
    EXPECT_NE(std::string::npos, page.find(Esc("*b4W") + Bytes({0x82, 0x7F, 0x80, 0x00}))) << mode;
    bool logged = false;
    for (const auto& record : zlogtest::TakeProcessLog())
      logged |= record.message.find(u"names no method of the printer") != std::u16string::npos;
    EXPECT_TRUE(logged) << mode;
  }
}

// InitCompression is left out, so SendRow has to refuse the row and may not write even a row
// command.
TEST_F(PCL3GUIContextTest, RowsCannotBeSentWithoutTheirCompression) {
  EXPECT_TRUE(writer.Init(&job));
  writer.StartPage(&job);
  const std::string row = Pixels({kRed, kRed, kRed, kRed});
  EXPECT_FALSE(writer.SendRow(reinterpret_cast<const BYTE*>(row.data())));
  EXPECT_EQ("", sink.Take());
}

TEST_F(PCL3GUIContextTest, ResolutionAndFactorAreReducedTogether) {
  const struct {
    LONG resolution;
    LONG factor;
    WORD resolutionAfter;
    LONG factorAfter;
    // 1200 with factor 4 is halved twice, down to 300 and 1. 300 with factor 2 stays as it is,
    // because resolutions of 300 and below are not halved, and a resolution of 0 is read as 300.
    LONG applied;
  } cases[] = {{600, 2, 300, 1, 2}, {1200, 4, 300, 1, 4}, {600, 3, 600, 3, 1},
               {300, 2, 300, 2, 1}, {1200, 6, 600, 3, 2}, {0, 1, 300, 1, 1}};
  for (const auto& c : cases) {
    job.resolution = c.resolution;
    job.scaleFactor = c.factor;
    EXPECT_TRUE(writer.Init(&job));
    EXPECT_EQ(c.resolutionAfter, writer.Resolution()) << c.resolution << "x" << c.factor;
    EXPECT_EQ(c.factorAfter, writer.Factor()) << c.resolution << "x" << c.factor;
    EXPECT_EQ(c.applied, writer.FactorApplied()) << c.resolution << "x" << c.factor;
  }
}

TEST_F(PCL3GUIContextTest, StrengthModeAndTheMissingRecord) {
  const struct {
    DWORD quality;
    LONG strength;
  } cases[] = {{0, 16}, {100, 20}, {50, 21}};
  for (const auto& c : cases) {
    job.pdev->m_dwFilterQuality = c.quality;
    EXPECT_TRUE(writer.Init(&job));
    EXPECT_EQ(c.strength, writer.Strength());
  }
  // Without the record Init still succeeds, with strength and mode at zero, and logs the same
  // message under two method names.
  job.pdev.reset();
  zlogtest::TakeProcessLog();
  EXPECT_TRUE(writer.Init(&job));
  EXPECT_EQ(0, writer.Strength());
  EXPECT_EQ(0u, writer.CompressionMode());
  int missing = 0;
  for (const auto& record : zlogtest::TakeProcessLog()) {
    if (record.message == u"m_poempdev is invalid" &&
        (record.classAndMethod == u"CJobSettings::IPageNumber" ||
         record.classAndMethod == u"CJobSettings::BIsRemoveMarginBWPages"))
      ++missing;
  }
  EXPECT_EQ(2, missing);
}

TEST_F(PCL3GUIContextTest, VerticalMovesInStepsOfTenThousand) {
  const struct {
    LONG resolution;
    LONG distance;
    // At 150 dpi the 7000 doubles to 14000 along with the unit, hence the steps 10000 and +4000. A
    // distance of 0 still sends a position, and an upward move sends nothing.
    std::string bytes;
  } cases[] = {
      {300, 25000, Esc("&u300D") + Esc("*r4S") + Esc("*p10000Y") + Esc("*p+10000Y") + Esc("*p+5000Y")},
      {150, 7000, Esc("&u300D") + Esc("*r4S") + Esc("*p10000Y") + Esc("*p+4000Y")},
      {600, 0, Esc("&u600D") + Esc("*r4S") + Esc("*p0Y")},
      {300, -5, ""},
  };
  for (const auto& c : cases) {
    job.resolution = c.resolution;
    EXPECT_TRUE(writer.Init(&job));
    writer.MoveDown(c.distance);
    EXPECT_EQ(c.bytes, sink.Take()) << c.resolution << " " << c.distance;
  }
}

TEST_F(PCL3GUIContextTest, LaterRmbpPagesStartTheirRasterAlone) {
  // Margin removal with a page count other than 1 leaves only the start command. Once removal is
  // off the full set-up returns, with unit 300 but 150 in the block.
  job.pdev->m_dwPageCount = 2;
  job.pdev->m_bRemoveMarginBWPages = TRUE;
  EXPECT_TRUE(writer.Init(&job));
  writer.StartRaster();
  EXPECT_EQ(Esc("*r1A"), sink.Take());
  job.pdev->m_bRemoveMarginBWPages = FALSE;
  job.resolution = 150;
  EXPECT_TRUE(writer.Init(&job));
  writer.StartRaster();
  EXPECT_EQ(Esc("&u300D") + Esc("*r4S") + Configuration(150, 0x0A) + Esc("*r1A"), sink.Take());
}

TEST_F(PCL3GUIContextTest, TheMarginsNarrowTheRaster) {
  job.pageWidth = 100;
  job.pdev->m_bInputSourceMargins = TRUE;
  job.margins.left = 10;
  job.margins.right = 5;
  EXPECT_TRUE(writer.Init(&job));
  // 100 pixels less 10 on the left and 5 on the right.
  EXPECT_EQ(85, writer.RasterWidth());
}

TEST_F(PCL3GUIContextTest, TheLeftOffsetIsSentAsWhiteAndTheTopOffsetAsAMove) {
  job.hasPageOffset = true;
  job.pageOffset = {2, 7};
  job.pageWidth = 4;
  EXPECT_TRUE(writer.Init(&job));
  writer.StartPage(&job);
  // The 7 rows of top offset go out during StartPage, before any raster is started.
  EXPECT_EQ(Esc("&u300D") + Esc("*r4S") + Esc("*p7Y"), sink.Take());
  // Two offset pixels and four page pixels of 3 bytes each.
  EXPECT_EQ(18, writer.RowLength());
  // A band of 4 pixels: the rows carry only them; the offset comes first as white.
  writer.SetRowExtent(4, 0);
  EXPECT_EQ(12, writer.DataLength());
  writer.StartRaster();
  EXPECT_TRUE(writer.InitCompression());
  // Drops the set-up bytes so that only the row is compared below.
  sink.Take();
  const std::string red = Pixels({kRed, kRed, kRed, kRed});
  EXPECT_TRUE(writer.SendRow(reinterpret_cast<const BYTE*>(red.data())));
  // Two pixels equal to the white seed, then the run of four red pixels.
  EXPECT_EQ(Visible(Esc("*b4W") + Bytes({0x92, 0x7F, 0x80, 0x00})), Visible(sink.Take()));
}

// A page of 4 pixels has room for 12 bytes, so an extent of 1000 is cut to that; a negative extent
// counts as zero.
TEST_F(PCL3GUIContextTest, ABandWiderThanThePageIsCutToTheRow) {
  EXPECT_TRUE(writer.Init(&job));
  writer.StartPage(&job);
  writer.SetRowExtent(1000, 0);
  EXPECT_EQ(12, writer.DataLength());
  EXPECT_EQ(12, writer.RowLength());
  writer.SetRowExtent(-3, 0);
  EXPECT_EQ(0, writer.DataLength());
}

TEST_F(PCL3GUIContextTest, RowLengthsSetFromOutsideStayWithinTheRow) {
  job.hasPageOffset = true;
  job.pageOffset = {2, 0};
  EXPECT_TRUE(writer.Init(&job));
  writer.StartPage(&job);
  // The offset of 2 pixels takes 6 bytes. A row of 10 rounds down to 9 and leaves 3 for data,
  // while a negative length is raised to the 6 of the offset.
  writer.SetRowLengths(100, 10);
  EXPECT_EQ(9, writer.RowLength());
  EXPECT_EQ(3, writer.DataLength());
  writer.SetRowLengths(-5, -5);
  EXPECT_EQ(6, writer.RowLength());
  EXPECT_EQ(0, writer.DataLength());
}

TEST_F(PCL3GUIContextTest, AZeroRowLengthSendsNothing) {
  // A page without width gives an empty row, which SendRow accepts although InitCompression was
  // not called.
  job.pageWidth = 0;
  EXPECT_TRUE(writer.Init(&job));
  writer.StartPage(&job);
  const BYTE row[3] = {};
  EXPECT_TRUE(writer.SendRow(row));
  EXPECT_EQ("", sink.Take());
}

TEST_F(PCL3GUIContextTest, ReplicationHandsTheCompressorTheWholeReplicatedRow) {
  job.pageWidth = 6;
  // Factor 3 cannot be folded into 300 dpi, so all of it is replicated and the 6 pixel page holds
  // 2 rendered ones.
  job.scaleFactor = 3;
  const std::string row = Pixels({kRed, kBlue});
  const langtest::ReadBack back = langtest::ReadRaster(Page({row, row}, 2));
  // The first fault is read only when the assertion fails, and then the list has one.
  ASSERT_TRUE(back.faults.empty()) << back.faults[0];
  ASSERT_EQ(1u, back.blocks.size());
  ASSERT_EQ(2u, back.blocks[0].rows.size());
  // Method 10 sends a pixel shifted right by one, so the lowest blue bit is lost and 0xFF comes
  // back as 0xFE.
  const std::string expected = Pixels({kRed, kRed, kRed, kBlue & 0xFFFFFE, kBlue & 0xFFFFFE, kBlue & 0xFFFFFE});
  for (const auto& decoded : back.blocks[0].rows) {
    EXPECT_EQ(Visible(expected), Visible(std::string(decoded.begin(), decoded.end())));
  }
}

// Pure red through each method, with and without the filter and replication: red stays red.
TEST_F(PCL3GUIContextTest, RedNeverTurnsBlue) {
  for (DWORD mode : {0x0Au, 0x1Au, 0x0Cu, 0x1Cu}) {
    for (LONG factor : {1, 2}) {
      job.pdev->m_eRasterCompression = mode;
      job.scaleFactor = factor;
      // The page widens with the factor so that the rendered row stays at 8 pixels.
      job.pageWidth = 8 * factor;
      const std::string red = Pixels(std::vector<DWORD>(8, kRed));
      const std::string mixed = Pixels({kRed, kWhite, kRed, kRed, kWhite, kWhite, kRed, kWhite});
      const langtest::ReadBack back = langtest::ReadRaster(Page({red, mixed, red}, 8));
      ASSERT_TRUE(back.faults.empty()) << mode << ": " << back.faults[0];
      ASSERT_EQ(1u, back.blocks.size());
      ASSERT_EQ(3u, back.blocks[0].rows.size());
      for (const auto& decoded : back.blocks[0].rows) {
        for (size_t x = 0; x + 2 < decoded.size(); x += 3) {
          // A white pixel may come back with blue at 0xFE, as its lowest bit is lost in method 10.
          const bool white = decoded[x + 2] >= 0xFE;
          EXPECT_EQ(0xFF, decoded[x]) << "mode " << mode << " factor " << factor << " pixel " << x / 3;
          EXPECT_EQ(white ? 0xFF : 0x00, decoded[x + 1]) << "mode " << mode << " pixel " << x / 3;
        }
      }
      const auto& first = back.blocks[0].rows[0];
      EXPECT_EQ(0x00, first[2]) << "the first row is red, not magenta or blue";
    }
  }
}

TEST_F(PCL3GUIContextTest, NoSinkWritesNothing) {
  // WriteCommand drops its bytes when no dump is set, and the calls still succeed.
  writer.SetDataDump(nullptr);
  EXPECT_TRUE(writer.Init(&job));
  writer.StartRaster();
  EXPECT_EQ("", sink.Take());
}

}  // namespace
