#include "tools/ocelctl/ProgressLine.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The pages of a job, then the line ended before the summary follows it.
TEST(ProgressLineTest, ThePagesShowOnOneLineThatEndsBeforeWhatFollows) {
  std::ostringstream out;
  {
    ProgressLine line(out, true);
    line.Page(1, 2);
    line.Page(2, 2);
    line.End();
    out << "printed 2 pages";
  }
  EXPECT_EQ(out.str(), "\rprinting page 1 of 2      \rprinting page 2 of 2      \nprinted 2 pages");
}

// A page played band by band shows how much of it is done, each share once; a job of one page
// too. Not on a terminal, nothing shows.
TEST(ProgressLineTest, APagePlayedInBandsShowsHowMuchOfItIsDone) {
  std::ostringstream out;
  ProgressLine line(out, true);
  for (ULONG band = 1; band <= 8; ++band) line.Band(1, 1, band, 8);
  line.Page(1, 1);
  line.End();
  EXPECT_EQ(out.str(),
            "\rprinting page 1 of 1, 12 %      \rprinting page 1 of 1, 25 %      \rprinting page 1 of 1, 37 %      "
            "\rprinting page 1 of 1, 50 %      \rprinting page 1 of 1, 62 %      \rprinting page 1 of 1, 75 %      "
            "\rprinting page 1 of 1, 87 %      \n");
  std::ostringstream file;
  ProgressLine silent(file, false);
  silent.Band(1, 1, 1, 8);
  silent.Page(1, 2);
  silent.End();
  EXPECT_EQ(file.str(), "");
}

}  // namespace
