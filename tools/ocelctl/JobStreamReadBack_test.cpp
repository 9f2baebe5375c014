// The tool's tests read a job's ink back from its byte stream: a small band of two rows, four
// pixels each, placed by the cursor, in the two image-data configurations the object device sends
// bands in. The ink is what the pixels mean to the printer, not the bytes of the rows.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "JobStreamReadBack.h"

namespace {

using namespace std::string_literals;

std::string Esc(const std::string& text) { return "\x1b" + text; }

// A QX-GL/2 job whose one page holds the band: its configuration and palette, then two equal rows
// of method 0 at the cursor (10, 20).
std::string JobWithBand(const std::string& configuration, const std::string& row) {
  const std::string rtl = Esc("%1A") + Esc("*p0P") + configuration + Esc("*p10x20Y") + Esc("*r4S") + Esc("*r1A") +
                          Esc("*b0m") + std::to_string(row.size()) + "W" + row + Esc("*b") +
                          std::to_string(row.size()) + "W" + row + Esc("*rC") + Esc("*p1P");
  return Esc("%-12345X") + "@PJL JOB\r\n@PJL ENTER LANGUAGE = QXGL2\r\n" + Esc("%1B") + "BP;" + rtl + Esc("%1B") +
         "PG;" + Esc("%-12345X") + "@PJL EOJ\r\n";
}

struct InkCase {
  const char* name;
  std::string configuration;
  std::string row;
  std::map<DWORD, RECTL> ink;
};

void PrintTo(const InkCase& c, std::ostream* out) { *out << c.name; }

class JobStreamReadBackInk : public ::testing::TestWithParam<InkCase> {};

TEST_P(JobStreamReadBackInk, PixelsAreReadByTheirConfiguration) {
  const InkCase& c = GetParam();
  const streamread::JobStreamReadBack back = streamread::ReadJobStream(JobWithBand(c.configuration, c.row));
  EXPECT_TRUE(back.faults.empty()) << back.faults.front();
  ASSERT_EQ(back.pages.size(), 1u);
  std::vector<std::string> faults;
  const std::map<DWORD, RECTL> ink = streamread::ReadPageInk(back.pages.front(), 0xFFFFFF, faults);
  EXPECT_TRUE(faults.empty()) << faults.front();
  ASSERT_EQ(ink.size(), c.ink.size());
  for (const auto& [colour, area] : c.ink) {
    const auto found = ink.find(colour);
    ASSERT_NE(found, ink.end()) << std::hex << colour;
    EXPECT_EQ(found->second.left, area.left) << std::hex << colour;
    EXPECT_EQ(found->second.top, area.top) << std::hex << colour;
    EXPECT_EQ(found->second.right, area.right) << std::hex << colour;
    EXPECT_EQ(found->second.bottom, area.bottom) << std::hex << colour;
  }
}

const InkCase kInkCases[] = {
    // Indexed by pixel, 8 bits, with a grey palette: white, a dark and a darker grey.
    {"GreyLevelsThroughAPalette",
     Esc("*v6W") + "\x00\x01\x08\x08\x08\x08"s + Esc("*v255a255b255c0i64a64b64c1i33a33b33c2I"),
     "\x00\x01\x01\x02"s,
     {{0x404040, RECTL{11, 20, 13, 22}}, {0x212121, RECTL{13, 20, 14, 22}}}},
    // Direct by pixel, 24 bits: red, green, blue.
    {"DirectPixels",
     Esc("*v6W") + "\x00\x03\x00\x08\x08\x08"s,
     "\xFF\xFF\xFF\xFF\x00\x00\xFF\x00\x00\x00\x00\xFF"s,
     {{0xFF0000, RECTL{11, 20, 13, 22}}, {0x0000FF, RECTL{13, 20, 14, 22}}}},
};

INSTANTIATE_TEST_SUITE_P(Table, JobStreamReadBackInk, ::testing::ValuesIn(kInkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader follows the language the printer reads: after "@PJL ENTER LANGUAGE = QXGL2" it reads
// QX-GL/2, where a raster-language escape is no command; entered into the raster language (ESC
// "%1A"), the printer reads it, and back in QX-GL/2 (ESC "%1B") reads the vectors again.
TEST(JobStreamReadBackLanguages, ARasterEscapeIsACommandOnlyWhereThePrinterReadsTheRasterLanguage) {
  const std::string colourManagement = Esc("*o5W") + "\x0E\x03\x00\x00\x05"s;
  const struct {
    const char* name;
    std::string afterEntry;
    size_t faults;
  } cases[] = {
      {"right after the entry", colourManagement, 1},
      {"in the raster language", Esc("%1B") + Esc("%1A") + colourManagement + Esc("%1B"), 0},
      {"a raster cursor move in QX-GL/2", Esc("*p10x20Y"), 1},
  };
  for (const auto& c : cases) {
    const std::string stream = Esc("%-12345X") + "@PJL JOB\r\n@PJL ENTER LANGUAGE = QXGL2\r\n" + c.afterEntry +
                               Esc("%1B") + "BP5,1PG;" + Esc("E") + Esc("%-12345X") + "@PJL EOJ\r\n";
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
    EXPECT_EQ(back.faults.size(), c.faults) << c.name;
    EXPECT_EQ(back.pages.size(), 1u) << c.name;
    EXPECT_TRUE(back.jobEnded) << c.name;
  }
}

// A raster block is laid where the printer's cursor stands: ESC "%1A" puts the cursor where the
// pen stood in QX-GL/2, the end of a block moves it down past the block's rows, and a relative
// move goes on from there. Letter at 300 dpi, the plot scaled to device pixels.
TEST(JobStreamReadBackCursor, ABlockStartsWhereThePenOrTheBlockBeforeLeftTheCursor) {
  const std::string band = Esc("*r4S") + Esc("*r1A") + Esc("*b0m12W") +
                           "\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00"s + Esc("*b12W") +
                           "\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00\xFF\x00\x00"s + Esc("*rC");
  // The pen-up move to (40, 30): each number doubled, base-64 digits lowest first, the last ended.
  const std::string stream =
      Esc("%-12345X") + "@PJL JOB\r\n@PJL SET RESOLUTION = 300\r\n@PJL ENTER LANGUAGE = QXGL2\r\n" + Esc("%1B") +
      "BP5,1INWU0NP256PS11179,8639RO90SC;IP0,0,1016,-1016IR0,100SC0,300,0,300PE<=" + "O\xC0\xFB;"s + Esc("%1A") +
      Esc("*v6W") + "\x00\x03\x00\x08\x08\x08"s + band + Esc("*p+5X") + band + Esc("%1B") + "PG;" + Esc("%-12345X") +
      "@PJL EOJ\r\n";
  const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
  EXPECT_TRUE(back.faults.empty()) << back.faults.front();
  ASSERT_EQ(back.pages.size(), 1u);
  ASSERT_EQ(back.pages.front().rasterStarts.size(), 2u);
  std::vector<POINTL> starts;
  for (const streamread::RasterStart& start : back.pages.front().rasterStarts) {
    ASSERT_TRUE(start.cursor);
    starts.push_back(*start.cursor);
  }
  EXPECT_EQ(starts[0].x, 40);
  EXPECT_EQ(starts[0].y, 30);
  EXPECT_EQ(starts[1].x, 45);
  EXPECT_EQ(starts[1].y, 32);
}

// Two runs of a job differ in the accounting block's time stamp and job id alone: those values are
// masked, character for character, and nothing else is.
TEST(JobStreamReadBackMasking, TheTimeStampAndJobIdAreMaskedAndNothingElse) {
  const std::string header = Esc("%-12345X") +
                             "@PJL JOB\r\n"
                             "@PJL SET JOBATTR = \"JobAcct3=Unavailable\"\r\n"
                             "@PJL SET JOBATTR = \"JobAcct4=20261214155502\"\r\n"
                             "@PJL SET JOBATTR = \"JobAcct5=6f1c2a9e-0b7d-4c1e-9a55-2d41e0c3b8f7\"\r\n"
                             "@PJL SET JOBATTR = \"JobAcct8=20261214155502\"\r\n"
                             "@PJL SET JOBATTR = \"JobAcct5=\"\r\n";
  EXPECT_EQ(streamread::WithJobIdentityMasked(header),
            Esc("%-12345X") +
                "@PJL JOB\r\n"
                "@PJL SET JOBATTR = \"JobAcct3=Unavailable\"\r\n"
                "@PJL SET JOBATTR = \"JobAcct4=##############\"\r\n"
                "@PJL SET JOBATTR = \"JobAcct5=####################################\"\r\n"
                "@PJL SET JOBATTR = \"JobAcct8=20261214155502\"\r\n"
                "@PJL SET JOBATTR = \"JobAcct5=\"\r\n");
  const std::string withoutBlock = JobWithBand(Esc("*v6W") + std::string("\x00\x03\x00\x08\x08\x08", 6), "abcd");
  EXPECT_EQ(streamread::WithJobIdentityMasked(withoutBlock), withoutBlock);
}

}  // namespace
