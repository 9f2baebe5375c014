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
