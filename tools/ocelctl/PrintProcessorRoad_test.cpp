// What the print processor the driver brings does to a printed job, read back from the byte stream
// in both print modes: the order the pages print in, and the stamp laid on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "standin/Locale.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;
using verbtest::RunVerb;

// PCL3GUI's seed-row compression keeps seven bits of blue.
constexpr DWORD kColourBits = 0xFFFFFE;
constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FE;
// The stamp's grey.
constexpr DWORD kStampGrey = 0xA0A0A0;

// Where each colour lies on a page read back, its vectors and its raster laid at the job's
// resolution on a white page of that many pixels.
std::map<DWORD, RECTL> PageInk(const streamread::PageReadBack& page, long dpi, SIZE pixels,
                               std::vector<std::string>& faults) {
  return streamread::LaidPageInk(page, dpi, pixels, kColourBits, faults);
}

class PrintProcessorRoadTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    // Vector mode is not offered on the port FILE:.
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44", "--port", "LPT1:"}).code, kExitOk);
  }

  std::string Job(const std::string& name, const std::string& content) const {
    const std::string path = Root() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Prints the job with the arguments; the stream read back.
  streamread::JobStreamReadBack Printed(const std::string& job, const std::vector<std::string>& settings) {
    const std::string output = Root() + "/printed.prn";
    std::vector<std::string> args = {job, "--printer", "LX44", "--resolution", "300", "--output", output};
    args.insert(args.end(), settings.begin(), settings.end());
    const Outcome outcome = RunVerb<PrintVerb>(args);
    EXPECT_EQ(outcome.code, kExitOk) << outcome.err;
    streamread::JobStreamReadBack back = streamread::ReadJobStream(jobinputtest::ReadFile(output));
    EXPECT_EQ(back.faults, std::vector<std::string>());
    return back;
  }

  static long Dpi(const streamread::JobStreamReadBack& back) {
    return std::strtol(back.Setting("RESOLUTION").value_or("0").c_str(), nullptr, 10);
  }
};

// A page's colour: the one colour on it, 0 when there is none or more than one.
DWORD ColourOf(const std::map<DWORD, RECTL>& ink) { return ink.size() == 1 ? ink.begin()->first : 0; }

// The pages print in the order the job asks in both modes: the print processor plays them so in
// raster mode, where the job language carries no printing order; in vector mode the job language
// has the printer turn the order. Uncollated copies print the last page first (a first page first
// named with them is refused, as the whole-road table shows).
TEST_F(PrintProcessorRoadTest, ThePagesPrintInTheOrderTheJobAsksInBothModes) {
  const std::string job = Job("three.txt",
                              "page 144 144\nfill #FF0000 rect 36 36 72 72\n"
                              "page 144 144\nfill #00FF00 rect 36 36 72 72\n"
                              "page 144 144\nfill #0000FF rect 36 36 72 72\n");
  const std::vector<DWORD> firstFirst = {kRed, kGreen, kBlue}, lastFirst = {kBlue, kGreen, kRed};
  const struct {
    std::vector<std::string> settings;
    const char* collate;
    std::vector<DWORD> printed;
  } rows[] = {
      {{}, "Uncollated", firstFirst},
      {{"--page-order", "last"}, "Uncollated", lastFirst},
      {{"--copies", "2"}, "Uncollated", lastFirst},
      {{"--page-order", "first", "--copies", "2"}, "Collated", firstFirst},
  };
  for (const char* mode : {"raster", "vector"}) {
    for (const auto& row : rows) {
      std::vector<std::string> settings = row.settings;
      settings.insert(settings.end(), {"--mode", mode});
      std::string trace = std::string(mode) + ", " + row.collate;
      for (const std::string& setting : row.settings) trace += " " + setting;
      SCOPED_TRACE(trace);
      ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", std::string("Collate=") + row.collate}).code, kExitOk);
      const streamread::JobStreamReadBack back = Printed(job, settings);
      std::vector<DWORD> printed;
      for (const streamread::PageReadBack& page : back.pages) {
        std::vector<std::string> faults;
        printed.push_back(ColourOf(PageInk(page, Dpi(back), SIZE{600, 600}, faults)));
        EXPECT_EQ(faults, std::vector<std::string>());
      }
      if (back.Setting("PRINTINGORDER") == "REVERSE") std::reverse(printed.begin(), printed.end());
      EXPECT_EQ(printed, row.printed);
    }
  }
}

// The stamp chosen is laid on the pages in both modes: its grey ink lies centred across the page,
// across its middle, near its top or near its bottom as placed, on the first page alone when asked,
// as wide as the font chosen sets the text.
// Each page's red mark at (36, 36) points shows where the page lies in the stream.
TEST_F(PrintProcessorRoadTest, TheStampChosenLiesWhereItIsPlacedInBothModes) {
  const std::string job = Job("letters.txt",
                              "page 612 792\nfill #FF0000 rect 36 36 18 18\n"
                              "page 612 792\nfill #FF0000 rect 36 36 18 18\n");
  const struct {
    const char* position;
    double middle;  // where the stamp's ink is centred along the page, a share of its length
    const char* firstOnly;
    const char* font;
    double width;  // of the ink, points
  } rows[] = {{"Center", 0.5, "Off", "DejaVu Sans", 447},
              {"Top", 0.1, "On", "DejaVu Sans", 447},
              {"Bottom", 0.9, "Off", "DejaVu Sans Mono", 434}};
  for (const char* mode : {"raster", "vector"}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(mode) + ", " + row.position + ", first page only " + row.firstOnly);
      const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", "Stamp=On", "--set", "Stamp text=CONFIDENTIAL",
                                                "--set", std::string("Stamp position=") + row.position, "--set",
                                                std::string("Stamp on first page only=") + row.firstOnly, "--set",
                                                std::string("Stamp font=") + row.font});
      ASSERT_EQ(set.code, kExitOk) << set.err;
      const streamread::JobStreamReadBack back = Printed(job, {"--mode", mode});
      ASSERT_EQ(back.pages.size(), 2u);
      const long dpi = Dpi(back);
      ASSERT_GT(dpi, 0);
      for (size_t index = 0; index < back.pages.size(); ++index) {
        SCOPED_TRACE("page " + std::to_string(index + 1));
        std::vector<std::string> faults;
        const std::map<DWORD, RECTL> ink =
            PageInk(back.pages[index], dpi, SIZE{static_cast<LONG>(9 * dpi), static_cast<LONG>(12 * dpi)}, faults);
        EXPECT_EQ(faults, std::vector<std::string>());
        ASSERT_EQ(ink.count(kRed), 1u);
        const bool stamped = index == 0 || std::string(row.firstOnly) == "Off";
        ASSERT_EQ(ink.count(kStampGrey), stamped ? 1u : 0u);
        if (!stamped) continue;
        // The stamp's place on the page, in points from the page's corner.
        const RECTL& grey = ink.at(kStampGrey);
        const double corner = 36 - ink.at(kRed).left * 72.0 / dpi, top = 36 - ink.at(kRed).top * 72.0 / dpi;
        const double across = (grey.left + grey.right) / 2.0 * 72 / dpi + corner;
        const double along = (grey.top + grey.bottom) / 2.0 * 72 / dpi + top;
        // Centred by the glyphs' advances, which end past the last letter's ink.
        EXPECT_NEAR(across, 306, 12);
        EXPECT_NEAR(along, row.middle * 792, 30);
        EXPECT_NEAR((grey.right - grey.left) * 72.0 / dpi, row.width, 4);
      }
    }
  }
}

// The stamp's word prints as the sheets offered it, in the user's language: the German word is
// narrower than the English one in the same font.
TEST_F(PrintProcessorRoadTest, TheStampWordPrintsInTheLanguageItWasOfferedIn) {
  const std::string job = Job("one.txt", "page 612 792\nfill #FF0000 rect 36 36 18 18\n");
  const struct {
    LANGID language;
    std::vector<std::string> choice;
    double width;  // of the ink, points
  } rows[] = {
      {1033, {"Stamp=On", "Stamp text=CONFIDENTIAL", "Stamp font=DejaVu Sans"}, 447},
      {1031, {"Stempel=Ein", "Stempeltext=VERTRAULICH", "Stempelschrift=DejaVu Sans"}, 422},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.language);
    standin::SetUserDefaultUILanguage(row.language);
    std::vector<std::string> args = {"LX44"};
    for (const std::string& choice : row.choice) args.insert(args.end(), {"--set", choice});
    const Outcome set = RunVerb<OptionsVerb>(args);
    ASSERT_EQ(set.code, kExitOk) << set.err;
    const streamread::JobStreamReadBack back = Printed(job, {"--mode", "raster"});
    ASSERT_EQ(back.pages.size(), 1u);
    const long dpi = Dpi(back);
    ASSERT_GT(dpi, 0);
    std::vector<std::string> faults;
    const std::map<DWORD, RECTL> ink =
        PageInk(back.pages[0], dpi, SIZE{static_cast<LONG>(9 * dpi), static_cast<LONG>(12 * dpi)}, faults);
    EXPECT_EQ(faults, std::vector<std::string>());
    ASSERT_EQ(ink.count(kStampGrey), 1u);
    const RECTL& grey = ink.at(kStampGrey);
    EXPECT_NEAR((grey.right - grey.left) * 72.0 / dpi, row.width, 4);
  }
  standin::ResetLocale();
}

}  // namespace
