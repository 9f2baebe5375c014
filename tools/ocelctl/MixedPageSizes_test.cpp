// Where the print verb lays a document's pages on the paper, read back from the printer's stream:
// a page printed at its size, smaller than the part of the paper that prints, prints whole; a
// larger one is told to lose its edges under the margins; the percentage told of a page fitted to
// the paper is the one printed.
#include "tools/ocelctl/MixedPageSizes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace {

using verbtest::Outcome;
using verbtest::RunVerb;

constexpr double kMillimetresPerPoint = 25.4 / 72;
constexpr long kDpi = 300;
// The corner squares: 30 mm, red top left, green top right, blue bottom left, magenta bottom right
// (blue kept to the seven bits the raster language carries of it).
constexpr double kSquare = 30 / kMillimetresPerPoint;
const std::vector<DWORD> kCornerColours = {0xFF0000, 0x00FF00, 0x0000FE, 0xFF00FE};

double Pixels(double points) { return points * kDpi / 72; }

// A page of that size in points, with a square in each corner.
std::string CornerSquaresPdf(double width, double height) {
  const std::pair<const char*, std::pair<double, double>> squares[] = {{"1 0 0", {0, height - kSquare}},
                                                                       {"0 1 0", {width - kSquare, height - kSquare}},
                                                                       {"0 0 1", {0, 0}},
                                                                       {"1 0 1", {width - kSquare, 0}}};
  std::string content;
  for (const auto& [colour, at] : squares) {
    content += std::string(colour) + " rg " + std::to_string(at.first) + " " + std::to_string(at.second) + " " +
               std::to_string(kSquare) + " " + std::to_string(kSquare) + " re f\n";
  }
  return jobinputtest::OnePagePdf(width, height, content);
}

class PagePlacementTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    // Not on the port FILE:, which sends every job in the default print mode.
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "Plotter", "--port", "LPT1:"}).code, kExitOk);
  }

  std::string Job(const std::string& name, const std::string& content) const {
    const std::string path = Root() + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  // Prints the job; the ink of its one page as the printer lays it, each colour's smallest
  // rectangle of device pixels from the printable area's corner.
  std::map<DWORD, RECTL> PrintedInk(const std::vector<std::string>& arguments, Outcome& outcome) {
    const std::string output = Root() + "/placed.prn";
    std::vector<std::string> args = arguments;
    args.insert(args.end(), {"--printer", "Plotter", "--resolution", std::to_string(kDpi), "--output", output});
    outcome = RunVerb<PrintVerb>(args);
    if (outcome.code != kExitOk) return {};
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(jobinputtest::ReadFile(output));
    EXPECT_EQ(back.pages.size(), 1u);
    if (back.pages.empty()) return {};
    std::vector<std::string> faults;
    std::map<DWORD, RECTL> ink =
        streamread::LaidPageInk(back.pages.front(), kDpi, SIZE{1 << 15, 1 << 15}, 0xFFFFFE, faults);
    EXPECT_TRUE(faults.empty()) << faults.front();
    return ink;
  }
};

// A page at its size that the part of the paper that prints holds lies at that part's top left
// corner (on the next whole millimetre), as an application's page does, in both modes: each corner square prints whole,
// the four as far apart as the page holds them, and nothing is told. A landscape page turned onto the paper that the
// part holds only turned (A4 landscape on A3, which fits the paper as it lies) is turned onto the paper and lies there
// too.
TEST_F(PagePlacementTest, APageSmallerThanThePrintableAreaPrintsWholeAtItsCorner) {
  const struct {
    const char* name;
    double width, height;  // points
    const char* paper;
    const char* told;
  } rows[] = {
      {"A4 on A3", 595.28, 841.89, "A3", ""},
      {"A3 on A2", 841.89, 1190.55, "A2", ""},
      {"ANSI A on ANSI B", 612, 792, "Tabloid", ""},
      {"ANSI B on ANSI C", 792, 1224, "ANSI C", ""},
      {"A4 landscape on A3", 841.89, 595.28, "A3",
       "ocelctl print: page 1 (297 x 210 mm) is turned onto the paper (297 x 420 mm)\n"},
  };
  for (const auto& row : rows) {
    const std::string job = Job("page.pdf", CornerSquaresPdf(row.width, row.height));
    for (const char* mode : {"raster", "vector"}) {
      SCOPED_TRACE(std::string(row.name) + ", " + mode);
      Outcome outcome;
      const std::map<DWORD, RECTL> ink = PrintedInk({job, "--paper", row.paper, "--mode", mode}, outcome);
      ASSERT_EQ(outcome.code, kExitOk) << outcome.err;
      EXPECT_EQ(outcome.err, row.told);
      ASSERT_EQ(ink.size(), 4u);
      RECTL all{1 << 30, 1 << 30, 0, 0};
      for (const DWORD colour : kCornerColours) {
        ASSERT_EQ(ink.count(colour), 1u) << std::hex << colour;
        const RECTL& square = ink.at(colour);
        EXPECT_NEAR(square.right - square.left, Pixels(kSquare), 2) << std::hex << colour;
        EXPECT_NEAR(square.bottom - square.top, Pixels(kSquare), 2) << std::hex << colour;
        all = RECTL{std::min(all.left, square.left), std::min(all.top, square.top), std::max(all.right, square.right),
                    std::max(all.bottom, square.bottom)};
      }
      // Turned or not, the page's corner lies at the printable area's, on the next whole millimetre
      // from the paper's edges (16 mm; the margins are 15.03 mm).
      const bool turned = std::string(row.told).find("turned") != std::string::npos;
      const double offset = Pixels((16 - 426 / 720.0 * 25.4) / kMillimetresPerPoint);
      EXPECT_NEAR(all.left, offset, 1);
      EXPECT_NEAR(all.top, offset, 1);
      EXPECT_NEAR(all.right - all.left, Pixels(turned ? row.height : row.width), 2);
      EXPECT_NEAR(all.bottom - all.top, Pixels(turned ? row.width : row.height), 2);
    }
  }
}

// A page at its size smaller than the paper but larger than the part of it that prints lies at
// the paper's corner, as it always did: the job says, once for all such pages, that their edges
// fall under the margins. A page of the paper's own size prints as the paper does, unsaid.
TEST_F(PagePlacementTest, APageLargerThanThePrintableAreaIsToldItsEdgesFallUnderTheMargins) {
  constexpr double kAcross = 200 / kMillimetresPerPoint, kAlong = 290 / kMillimetresPerPoint;
  const std::string large = Job("large.pdf", CornerSquaresPdf(kAcross, kAlong));
  const std::string a4 = Job("a4.pdf", CornerSquaresPdf(595.28, 841.89));
  for (const char* mode : {"raster", "vector"}) {
    SCOPED_TRACE(mode);
    Outcome outcome;
    const std::map<DWORD, RECTL> ink = PrintedInk({large, "--paper", "A4", "--mode", mode}, outcome);
    ASSERT_EQ(outcome.code, kExitOk) << outcome.err;
    EXPECT_EQ(outcome.err,
              "ocelctl print: page 1 (200 x 290 mm) is larger than the part of the paper that prints (180 x 267 mm): "
              "its edges fall under the printer's margins and do not print\n");
    // The 15 mm margins take half of the square in the page's top left corner each way.
    ASSERT_EQ(ink.count(0xFF0000), 1u);
    EXPECT_NEAR(ink.at(0xFF0000).right - ink.at(0xFF0000).left, Pixels(kSquare / 2), 2);
    EXPECT_NEAR(ink.at(0xFF0000).bottom - ink.at(0xFF0000).top, Pixels(kSquare / 2), 2);
    PrintedInk({a4, "--paper", "A4", "--mode", mode}, outcome);
    EXPECT_EQ(outcome.code, kExitOk);
    EXPECT_EQ(outcome.err, "");
  }
  // Pages 1 to 3 and 5 of a job on Letter, told in one line; page 4, smaller, prints whole.
  auto page = [](const char* box) {
    return std::string("<< /Type /Page /Parent 2 0 R /MediaBox [") + box + "] /Contents 8 0 R >>";
  };
  const std::string mark = "0 0 1 rg 100 100 9 9 re f";
  const std::string content = "<< /Length " + std::to_string(mark.size()) + " >>\nstream\n" + mark + "\nendstream";
  const char* larger = "0 0 566.93 765.35";  // 200 x 270 mm
  const std::string five =
      Job("five.pdf",
          jobinputtest::AssemblePdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                     "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 >>", page(larger),
                                     page(larger), page(larger), page("0 0 360 504"), page(larger), content}));
  const Outcome outcome = RunVerb<PrintVerb>({five, "--printer", "Plotter", "--paper", "Letter", "--output", "-"});
  ASSERT_EQ(outcome.code, kExitOk) << outcome.err;
  EXPECT_EQ(0u, outcome.err.find("ocelctl print: pages 1 to 3 and 5 are larger than the part of the paper that "
                                 "prints (186 x 249 mm): their edges fall under the printer's margins and do not "
                                 "print\n"))
      << outcome.err;
}

// The percentage told of a page fitted to the paper is the page's size as it prints, the paper's
// own fit into another paper's printable area included, in both modes: each square of an A3 page
// fitted to A4 prints at the percentage told.
TEST_F(PagePlacementTest, ThePercentageToldIsTheOnePrinted) {
  constexpr double kAcross = 841.89, kAlong = 1190.55;
  const std::string a3 = Job("a3.pdf", CornerSquaresPdf(kAcross, kAlong));
  const std::vector<std::vector<std::string>> fits = {
      {"--paper", "A4"}, {"--paper", "A4", "--fit-to", "A4"}, {"--paper", "A4", "--fit-to", "A3"}};
  for (const std::vector<std::string>& fit : fits) {
    for (const char* mode : {"raster", "vector"}) {
      SCOPED_TRACE(fit.back() + ", " + mode);
      std::vector<std::string> args = {a3, "--mode", mode};
      args.insert(args.end(), fit.begin(), fit.end());
      Outcome outcome;
      const std::map<DWORD, RECTL> ink = PrintedInk(args, outcome);
      ASSERT_EQ(outcome.code, kExitOk) << outcome.err;
      const std::string told = "ocelctl print: page 1 (297 x 420 mm) is ";
      ASSERT_EQ(0u, outcome.err.find(told)) << outcome.err;
      const size_t to = outcome.err.find(" to ", told.size());
      ASSERT_NE(to, std::string::npos) << outcome.err;
      const double percent = std::strtod(outcome.err.c_str() + to + 4, nullptr);
      ASSERT_EQ(ink.size(), 4u);
      // The told percentage is rounded to a whole one.
      const auto slack = [](double points) { return Pixels(points) / 100 / 2 + 2; };
      for (const DWORD colour : kCornerColours) {
        ASSERT_EQ(ink.count(colour), 1u) << std::hex << colour;
        EXPECT_NEAR(ink.at(colour).right - ink.at(colour).left, Pixels(kSquare) * percent / 100, slack(kSquare))
            << std::hex << colour;
      }
      EXPECT_NEAR(ink.at(0x0000FE).bottom - ink.at(0xFF0000).top, Pixels(kAlong) * percent / 100, slack(kAlong));
    }
  }
}

}  // namespace
