/*
 * Drives the media verb as a command line would, checking exit codes and printed text, and calls
 * its two static parsers directly. The first test needs its order: a printer is added, its media
 * are set, and show then reads them back. The later set in that test changes what the next show
 * reports, since both work on the same printer.
 */
#include "tools/ocelctl/MediaVerb.h"

#include <gtest/gtest.h>

#include <sstream>

#include "FreshSystemRootTest.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;
using verbtest::RunVerb;

class MediaVerbTest : public standin::testing::FreshSystemRootTest {};

TEST_F(MediaVerbTest, SetMediaAndReadThemBackThroughTheDriver) {
  ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44", "--port", "USB001"}).code, kExitOk);
  const Outcome set = RunVerb<MediaVerb>({"set", "LX44", "--model", "LX44 T1", "--input",
                                          "kind=roll,index=1,width=36in,id=6,protected=yes,name=Gloss, heavy",
                                          "--input", "kind=sheet,index=1,width=333mm,length=444mm,id=1,calibration=1",
                                          "--input", "kind=roll,index=2,loaded=no"});
  ASSERT_EQ(set.code, kExitOk) << set.err;
  EXPECT_EQ(set.out, "printer LX44 reports 3 inputs\n");

  const Outcome inches = RunVerb<MediaVerb>({"show", "LX44"});
  ASSERT_EQ(inches.code, kExitOk) << inches.err;
  // Lines do not follow the order of the inputs: the sheet, given second, comes first. Sizes are
  // converted to inches, 333 mm / 25.4 = 13.11 and 444 mm / 25.4 = 17.48. Roll 1 shows the text
  // expected for id 6, not the name "Gloss, heavy" passed to set.
  EXPECT_EQ(inches.out,
            "printer: LX44\n"
            "media: from the printer\n"
            "  Sheet: Plain Paper, 13.11 \xc3\x97 17.48 in\n"
            "  Roll 1: Photo Gloss, 36.00 in (protected)\n"
            "  Roll 2: Not loaded\n"  // inputs the printer does not report are not shown
            "calibration: due\n"
            "model: LX44 T1\n");
  const Outcome millimetres = RunVerb<MediaVerb>({"show", "LX44", "--unit", "mm"});
  EXPECT_NE(millimetres.out.find("  Roll 1: Photo Gloss, 914.40 mm (protected)\n"), std::string::npos)
      << millimetres.out;

  // A device that stops answering: the driver falls back to the data file.
  ASSERT_EQ(RunVerb<MediaVerb>({"set", "LX44", "--answer-ms", "2000"}).code, kExitOk);
  const Outcome silent = RunVerb<MediaVerb>({"show", "LX44"});
  EXPECT_NE(silent.out.find("media: from the data file (the printer did not answer or was not asked)\n"),
            std::string::npos)
      << silent.out;
  EXPECT_NE(silent.out.find("model: (not reported)\n"), std::string::npos) << silent.out;
}

// This test adds no printer, so the usage code expected for P means that bad arguments are refused
// before an unknown printer is reported; only well-formed arguments reach the failure code.
TEST_F(MediaVerbTest, WrongInputsAreRefused) {
  EXPECT_EQ(RunVerb<MediaVerb>({"set", "P", "--input", "kind=drum"}).code, kExitUsage);
  EXPECT_EQ(RunVerb<MediaVerb>({"set", "P", "--input", "width=wide"}).code, kExitUsage);
  EXPECT_EQ(RunVerb<MediaVerb>({"set", "P", "--fail", "everything"}).code, kExitUsage);
  EXPECT_EQ(RunVerb<MediaVerb>({"show"}).code, kExitUsage);
  EXPECT_EQ(RunVerb<MediaVerb>({"show", "nobody"}).code, kExitFailure);
}

TEST(MediaVerbSizes, SizesInEveryUnit) {
  EXPECT_EQ(MediaVerb::ParseSize("914400"), 914400u);
  EXPECT_EQ(MediaVerb::ParseSize("914400um"), 914400u);
  EXPECT_EQ(MediaVerb::ParseSize("914.4mm"), 914400u);
  // 36 x 25.4 mm is 914.4 mm, hence 914400 micrometres, the same as a bare number.
  EXPECT_EQ(MediaVerb::ParseSize("36in"), 914400u);
  EXPECT_FALSE(MediaVerb::ParseSize("in").has_value());
  EXPECT_FALSE(MediaVerb::ParseSize("-5mm").has_value());
  std::string error;
  // The name keeps its later commas and equals signs, so it has to be the last key.
  const auto input = MediaVerb::ParseInput("kind=tray,index=-1,available=no,name=a=b,c", error);
  ASSERT_TRUE(input.has_value()) << error;
  EXPECT_EQ(input->inputKind, 2u);
  EXPECT_EQ(input->inputIndex, -1);
  EXPECT_EQ(input->status, 0x42u);
  EXPECT_EQ(input->name, u"a=b,c");
}

}  // namespace
