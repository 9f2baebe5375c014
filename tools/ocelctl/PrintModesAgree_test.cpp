// The two print modes draw the same page: a table of layout combinations (papers, a custom form and
// a roll; portrait and landscape; each rotation and automatic rotation; scales; pages fitted onto
// other papers; borderless), each printed with "ocelctl print" in banded raster mode (the default)
// and in vector mode ("--mode vector"). Both streams are read back as the printer reads them and
// laid on the page: every mark of an asymmetric fixture lands on the same device pixels in both.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "tools/ocelctl/FormsVerb.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace printmodesagree {

using verbtest::Outcome;
using verbtest::RunVerb;

// The fixture: no two marks alike under a turn or a mirror. A picture (a raster in both modes) and
// vector fills of different sizes, each in a colour of its own, all inside the smallest paper's
// printable area.
constexpr char kFixture[] =
    "page 612 792\n"
    "image red.png 72 72 72 36\n"
    "fill #0000FF rect 180 90 36 36\n"
    "fill #00FF00 rect 90 200 18 54\n"
    "fill #FF00FF rect 300 420 90 12\n";

// Colour rasters go in method 10, which keeps seven bits of blue.
constexpr DWORD kColourBits = 0xFFFFFE;

// A user's form, and one of a 36-inch roll's width cut to a length, each added with "ocelctl forms
// add" first.
struct Form {
  const char* name;
  const char* size;
};
constexpr Form kForms[] = {{"Sheet", "500x700mm"}, {"Roll", "914x1500mm"}};

struct Row {
  std::string paper = "Letter";
  bool landscape = false;
  std::string rotate;  // --rotate; empty leaves the preferences' choice
  std::string scale;   // --scale
  std::string fitTo;   // --fit-to
  bool borderless = false;
};

std::string Describe(const Row& row) {
  std::ostringstream text;
  text << row.paper << (row.landscape ? " landscape" : " portrait");
  if (!row.rotate.empty()) text << " --rotate " << row.rotate;
  if (!row.scale.empty()) text << " --scale " << row.scale;
  if (!row.fitTo.empty()) text << " --fit-to \"" << row.fitTo << "\"";
  if (row.borderless) text << " --borderless";
  return text.str();
}

std::vector<Row> Rows() {
  std::vector<Row> rows;
  const auto add = [&rows](const char* paper, bool landscape, const char* rotate, const char* scale, const char* fitTo,
                           bool borderless) {
    rows.push_back(Row{paper, landscape, rotate, scale, fitTo, borderless});
  };
  // Papers, a user's form and a roll, both ways round.
  add("Letter", false, "", "", "", false);
  add("A3", true, "", "", "", false);
  add("Sheet", false, "", "", "", false);
  add("Roll", true, "", "", "", false);
  // Each rotation and automatic rotation.
  for (const char* rotation : {"90", "180", "270", "auto"}) add("Letter", false, rotation, "", "", false);
  add("A3", true, "90", "", "", false);
  // Scales, by themselves and turned.
  add("Letter", false, "", "50", "", false);
  add("Letter", false, "", "125", "", false);
  add("Letter", false, "90", "75", "", false);
  // Pages fitted onto other papers: larger and smaller, a form onto a paper, landscape and turned.
  add("Letter", false, "", "", "A3", false);
  add("A3", false, "", "", "Letter", false);
  add("Sheet", false, "", "", "A3", false);
  add("Letter", true, "", "", "A4", false);
  add("Letter", false, "90", "", "A4", false);
  // Borderless, by itself and fitted.
  add("Letter", false, "", "", "", true);
  add("Letter", false, "", "", "A4", true);
  return rows;
}

long HeaderNumber(const streamread::JobStreamReadBack& back, const char* name) {
  return std::strtol(back.Setting(name).value_or("0").c_str(), nullptr, 10);
}

// Where each colour lands on the page: the smallest rectangle of device pixels holding it, from
// what the printer lays of the page's vectors and raster on white paper.
std::map<DWORD, RECTL> Marks(const std::string& stream, std::vector<std::string>& faults) {
  const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
  faults.insert(faults.end(), back.faults.begin(), back.faults.end());
  if (back.pages.size() != 1) {
    faults.push_back(std::to_string(back.pages.size()) + " pages in the stream");
    return {};
  }
  // Far enough for every paper of the table at its resolution; the marks never overlap, so the
  // paper under each is white.
  return streamread::LaidPageInk(back.pages.front(), HeaderNumber(back, "RESOLUTION"), SIZE{1 << 20, 1 << 20},
                                 kColourBits, faults);
}

std::string Describe(const std::map<DWORD, RECTL>& marks) {
  std::string text;
  for (const auto& [colour, area] : marks) {
    char line[64];
    std::snprintf(line, sizeof(line), "#%06X at %d,%d-%d,%d", static_cast<unsigned>(colour), area.left, area.top,
                  area.right, area.bottom);
    text += (text.empty() ? "" : ", ") + std::string(line);
  }
  return text.empty() ? "none" : text;
}

class PrintModesAgreeTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    // Not on the port FILE:, which sends every job in the default print mode.
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44", "--port", "LPT1:"}).code, kExitOk);
    for (const Form& form : kForms) {
      const Outcome added = RunVerb<FormsVerb>({"add", "LX44", form.name, form.size});
      ASSERT_EQ(added.code, kExitOk) << added.err;
    }
    jobinputtest::WriteFile(Root() + "/red.png", jobinputtest::EncodePng(8, 8, jobinputtest::Plain(8, 8, 255, 0, 0)));
    job = Root() + "/fixture.txt";
    jobinputtest::WriteFile(job, kFixture);
  }

  // The row printed in one mode; the stream, or empty with the reason in faults.
  std::string Print(const Row& row, bool vector, std::vector<std::string>& faults, int dpi = 300) const {
    const std::string output = Root() + (vector ? "/vector.prn" : "/raster.prn");
    std::vector<std::string> args = {
        job, "--printer", "LX44", "--paper", row.paper, "--resolution", std::to_string(dpi)};
    args.insert(args.end(), {"--orientation", row.landscape ? "Landscape" : "Portrait", "--output", output});
    if (vector) args.insert(args.end(), {"--mode", "vector"});
    if (!row.rotate.empty()) args.insert(args.end(), {"--rotate", row.rotate});
    if (!row.scale.empty()) args.insert(args.end(), {"--scale", row.scale});
    if (!row.fitTo.empty()) args.insert(args.end(), {"--fit-to", row.fitTo});
    if (row.borderless) args.insert(args.end(), {"--media", "Photo Gloss", "--borderless"});
    const Outcome printed = RunVerb<PrintVerb>(args);
    if (printed.code != kExitOk) {
      faults.push_back(std::string(vector ? "vector" : "raster") + ": exit " + std::to_string(printed.code) + ", " +
                       printed.err);
      return std::string();
    }
    return jobinputtest::ReadFile(output);
  }

  // clipped.png, 8 x 4 pixels: opaque white on the left, opaque red beside it, transparent on the
  // right.
  void WriteClippedPicture() const {
    std::vector<std::uint8_t> rgb, alpha;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool red = x >= 3 && x < 5;
        rgb.insert(rgb.end(), {255, std::uint8_t(red ? 0 : 255), std::uint8_t(red ? 0 : 255)});
        alpha.push_back(x < 5 ? 255 : 0);
      }
    }
    jobinputtest::WriteFile(Root() + "/clipped.png", jobinputtest::EncodePng(8, 4, rgb, alpha));
  }

  std::string job;
};

// A picture with an alpha channel over a fill: its opaque pixels cover the fill, white ones too, and
// its transparent ones let the fill show, in both modes alike.
TEST_F(PrintModesAgreeTest, APictureWithTransparencyCoversWithItsOpaquePixelsInBothModes) {
  WriteClippedPicture();
  jobinputtest::WriteFile(job, "page 612 792\nfill #0000FF rect 72 72 144 72\nimage clipped.png 96 84 96 48\n");
  // The pixels of the page's top left corner, both fixtures inside it.
  constexpr LONG kWidth = 1000, kHeight = 700;
  const auto laid = [&](const std::string& stream) {
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
    EXPECT_EQ(1u, back.pages.size());
    if (back.pages.size() != 1) return std::vector<DWORD>(size_t{kWidth} * kHeight, 0xFFFFFF & kColourBits);
    std::vector<std::string> faults;
    std::vector<DWORD> pixels = streamread::LaidPagePixels(back.pages.front(), HeaderNumber(back, "RESOLUTION"),
                                                           SIZE{kWidth, kHeight}, kColourBits, faults);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    return pixels;
  };
  std::vector<std::string> faults;
  const std::string raster = Print(Row(), false, faults);
  const std::string vector = Print(Row(), true, faults);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  const std::vector<DWORD> rasterPage = laid(raster);
  const std::vector<DWORD> vectorPage = laid(vector);
  // Where the picture lies: at 300 dpi, 400 x 200 pixels from (400, 350) of the paper, less the
  // printable area's offset (the margins, 178 pixels). Its opaque left part, white and red, covers
  // the fill; its transparent right part lets the fill show.
  const RECTL picture{400 - 178, 350 - 178, 800 - 178, 550 - 178};
  const LONG opaqueRight = picture.left + 250;
  const auto at = [&](const std::vector<DWORD>& page, LONG x, LONG y) { return page[size_t(y) * kWidth + x]; };
  size_t differing = 0;
  for (LONG y = picture.top; y < picture.bottom; ++y) {
    for (LONG x = picture.left; x < opaqueRight; ++x) differing += at(rasterPage, x, y) != at(vectorPage, x, y) ? 1 : 0;
  }
  EXPECT_EQ(0u, differing) << "pixels of the picture's opaque part that differ between the raster and the vector page";
  const LONG middle = (picture.top + picture.bottom) / 2;
  for (const std::vector<DWORD>* page : {&rasterPage, &vectorPage}) {
    EXPECT_EQ(0xFFFFFF & kColourBits, at(*page, picture.left + 50, middle)) << "the picture's opaque white";
    EXPECT_EQ(0xFF0000 & kColourBits, at(*page, picture.left + 200, middle)) << "the picture's red";
    EXPECT_EQ(0x0000FF & kColourBits, at(*page, picture.right - 50, middle)) << "the fill under the transparent part";
  }
}

// A red square laid with half its alpha over a blue one prints blended in both modes, as a viewer
// shows it: purple where they overlap, pink over the paper, the blue whole beside them.
TEST_F(PrintModesAgreeTest, AFillWithAConstantAlphaPrintsBlendedInBothModes) {
  const std::string content = "0 0 1 rg 72 72 144 144 re f /Half gs 1 0 0 rg 144 144 144 144 re f";
  jobinputtest::WriteFile(
      job, jobinputtest::AssemblePdf(
               {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                "/Resources << /ExtGState << /Half << /ca 0.5 >> >> >> >>",
                "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream"}));
  // The rectangle of the colour nearest the one asked for, each component within a few steps.
  const auto near = [](const std::map<DWORD, RECTL>& marks, DWORD wanted) -> std::optional<RECTL> {
    std::optional<RECTL> found;
    for (const auto& [colour, area] : marks) {
      const int steps = std::max({std::abs(int(colour >> 16 & 0xFF) - int(wanted >> 16 & 0xFF)),
                                  std::abs(int(colour >> 8 & 0xFF) - int(wanted >> 8 & 0xFF)),
                                  std::abs(int(colour & 0xFF) - int(wanted & 0xFF))});
      if (steps <= 3 && (!found || (area.right - area.left) > (found->right - found->left))) found = area;
    }
    return found;
  };
  std::map<DWORD, RECTL> modes[2];
  for (const bool vector : {false, true}) {
    const std::string where = vector ? "vector" : "raster";
    std::vector<std::string> faults;
    modes[vector] = Marks(Print(Row(), vector, faults), faults);
    for (const std::string& fault : faults) ADD_FAILURE() << where << ": " << fault;
    const std::optional<RECTL> purple = near(modes[vector], 0x80007F), pink = near(modes[vector], 0xFF7F7F),
                               blue = near(modes[vector], 0x0000FF);
    ASSERT_TRUE(purple && pink && blue) << where << ": " << Describe(modes[vector]);
    // An inch square at 300 dpi where the squares overlap, the blue's top right quarter.
    EXPECT_NEAR(purple->right - purple->left, 300, 2) << where << ": " << Describe(modes[vector]);
    EXPECT_NEAR(purple->bottom - purple->top, 300, 2) << where << ": " << Describe(modes[vector]);
    EXPECT_NEAR(purple->right, blue->right, 2) << where << ": " << Describe(modes[vector]);
    EXPECT_NEAR(purple->top, blue->top, 2) << where << ": " << Describe(modes[vector]);
    EXPECT_NEAR(pink->right - pink->left, 600, 2) << where << ": " << Describe(modes[vector]);
    EXPECT_NEAR(pink->bottom, purple->bottom, 2) << where << ": " << Describe(modes[vector]);
  }
}

// A picture printed on its own is fitted inside the printable area, centred, its aspect kept, on a
// sheet and on a roll form, in both modes: each side of its frame prints whole, as thick as the others.
TEST_F(PrintModesAgreeTest, APictureIsFittedInsideThePrintableAreaInBothModes) {
  // frame.png, 40 x 30 pixels: white inside a frame three pixels thick, a colour to a side. The top
  // and bottom sides hold the corners.
  constexpr int kWidth = 40, kHeight = 30, kSide = 3;
  struct Side {
    DWORD colour;
    RECTL pixels;  // of the picture
  };
  constexpr Side kSides[] = {{0xFF0000, {0, 0, kWidth, kSide}},
                             {0xFF00FF, {0, kHeight - kSide, kWidth, kHeight}},
                             {0x00FF00, {0, kSide, kSide, kHeight - kSide}},
                             {0x0000FF, {kWidth - kSide, kSide, kWidth, kHeight - kSide}}};
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      DWORD colour = 0xFFFFFF;
      for (const Side& side : kSides) {
        if (x >= side.pixels.left && x < side.pixels.right && y >= side.pixels.top && y < side.pixels.bottom) {
          colour = side.colour;
        }
      }
      rgb.insert(rgb.end(), {std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)});
    }
  }
  const std::string picture = Root() + "/frame.png";
  jobinputtest::WriteFile(picture, jobinputtest::EncodePng(kWidth, kHeight, rgb));
  // A4 upright and landscape, and a length of the 36-inch roll, each with a page of its own size
  // filled whole: the fill is the printable area (the same in both modes).
  ASSERT_EQ(RunVerb<FormsVerb>({"add", "LX44", "Strip", "914x300mm"}).code, kExitOk);
  struct Paper {
    const char* name;
    bool landscape;
    const char* wholePage;
  };
  const Paper papers[] = {{"A4", false, "page 595.28 841.89\nfill #000000 rect 0 0 596 842\n"},
                          {"A4", true, "page 841.89 595.28\nfill #000000 rect 0 0 842 596\n"},
                          {"Strip", false, "page 2590.87 850.39\nfill #000000 rect 0 0 2591 851\n"}};
  for (const auto& [paper, landscape, wholePage] : papers) {
    Row row;
    row.paper = paper;
    row.landscape = landscape;
    std::vector<std::string> faults;
    jobinputtest::WriteFile(job, wholePage);
    const std::map<DWORD, RECTL> printable = Marks(Print(row, false, faults), faults);
    ASSERT_EQ(printable.size(), 1u) << paper << ": " << Describe(printable);
    for (const bool vector : {false, true}) {
      const std::string where =
          std::string(paper) + (landscape ? " landscape" : "") + (vector ? ", vector" : ", raster");
      job = picture;
      const std::map<DWORD, RECTL> marks = Marks(Print(row, vector, faults), faults);
      job = Root() + "/fixture.txt";
      for (const std::string& fault : faults) ADD_FAILURE() << where << ": " << fault;
      const RECTL area = printable.begin()->second;
      const double across = area.right - area.left, down = area.bottom - area.top;
      const double scale = std::min(across / kWidth, down / kHeight);
      const double left = area.left + (across - kWidth * scale) / 2, top = area.top + (down - kHeight * scale) / 2;
      for (const Side& side : kSides) {
        const auto mark = marks.find(side.colour & kColourBits);
        ASSERT_NE(mark, marks.end()) << where << ": no side of colour " << side.colour << " in " << Describe(marks);
        const RECTL& laid = mark->second;
        const std::string seen = where + ": " + Describe(marks) + " in " + Describe(printable);
        EXPECT_NEAR(laid.left, left + side.pixels.left * scale, 2) << seen;
        EXPECT_NEAR(laid.right, left + side.pixels.right * scale, 2) << seen;
        EXPECT_NEAR(laid.top, top + side.pixels.top * scale, 2) << seen;
        EXPECT_NEAR(laid.bottom, top + side.pixels.bottom * scale, 2) << seen;
      }
    }
  }
}

// A half turn chosen in the printing preferences turns the page on the paper in both modes: every
// mark keeps its size, and the marks change places as the page turned about its middle puts them.
TEST_F(PrintModesAgreeTest, AHalfTurnChosenInThePreferencesTurnsThePageInBothModes) {
  for (const bool vector : {false, true}) {
    SCOPED_TRACE(vector ? "vector" : "raster");
    std::vector<std::string> faults;
    const std::map<DWORD, RECTL> upright = Marks(Print(Row(), vector, faults), faults);
    const Outcome set = RunVerb<OptionsVerb>({"LX44", "--set", "Rotation=180 degrees"});
    ASSERT_EQ(set.code, kExitOk) << set.err;
    const std::map<DWORD, RECTL> turned = Marks(Print(Row(), vector, faults), faults);
    ASSERT_EQ(RunVerb<OptionsVerb>({"LX44", "--set", "Rotation=0 degrees"}).code, kExitOk);
    for (const std::string& fault : faults) ADD_FAILURE() << fault;
    ASSERT_EQ(upright.size(), 4u) << Describe(upright);
    ASSERT_EQ(turned.size(), 4u) << Describe(turned);
    // The red picture lies top left of the blue fill upright, bottom right of it turned.
    const RECTL red = upright.at(0xFF0000 & kColourBits), blue = upright.at(0x0000FF & kColourBits);
    const RECTL redTurned = turned.at(0xFF0000 & kColourBits), blueTurned = turned.at(0x0000FF & kColourBits);
    EXPECT_LT(red.left, blue.left);
    EXPECT_GT(redTurned.left, blueTurned.left) << Describe(turned);
    EXPECT_GT(redTurned.bottom, blueTurned.bottom) << Describe(turned);
    for (const auto& [colour, area] : upright) {
      const RECTL& other = turned.at(colour);
      EXPECT_EQ(other.right - other.left, area.right - area.left) << Describe(turned);
      EXPECT_EQ(other.bottom - other.top, area.bottom - area.top) << Describe(turned);
      // Measured from the red picture, each mark lies the other way round, a pixel apart at most.
      EXPECT_NEAR(other.right - redTurned.right, red.left - area.left, 1) << Describe(turned);
      EXPECT_NEAR(other.bottom - redTurned.bottom, red.top - area.top, 1) << Describe(turned);
    }
  }
}

// A fill of the whole page covers the printable area to its last pixels in both modes at every
// rendering resolution the 1200-dpi resolution offers, as it does rendered at 1200 dpi (Letter's
// printable area at 1200 dpi, 0,0-8783,11783): a page drawn at a half or a quarter of the resolution
// is enlarged onto the whole area, its last surface pixel too (which may reach a device pixel beyond
// it). One case a test, each a page of 100 megapixels to read back.
struct WholePageFill {
  const char* rendering;
  bool vector;
};

class PrintModesAgreeWholePageTest : public PrintModesAgreeTest, public ::testing::WithParamInterface<WholePageFill> {};

TEST_P(PrintModesAgreeWholePageTest, AWholePageFillCoversThePrintableArea) {
  const auto [rendering, vector] = GetParam();
  jobinputtest::WriteFile(job, "page 612 792\nfill #0000FF rect 0 0 612 792\n");
  const Outcome set = RunVerb<OptionsVerb>(
      {"LX44", "--set", "Resolution=1200 dpi", "--set", std::string("Rendering resolution=") + rendering + " dpi"});
  ASSERT_EQ(set.code, kExitOk) << set.err;
  const std::string output = Root() + "/whole.prn";
  std::vector<std::string> args = {job, "--printer", "LX44", "--paper", "Letter", "--output", output};
  if (vector) args.insert(args.end(), {"--mode", "vector"});
  const Outcome printed = RunVerb<PrintVerb>(args);
  ASSERT_EQ(printed.code, kExitOk) << printed.err;
  std::vector<std::string> faults;
  const std::map<DWORD, RECTL> marks = Marks(jobinputtest::ReadFile(output), faults);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  ASSERT_EQ(marks.size(), 1u) << Describe(marks);
  if (std::string(rendering) == "1200") {
    // Rendered at the resolution itself, the fill's blue reads back as the raster's own.
    EXPECT_EQ(Describe(marks), "#0000FE at 0,0-8783,11783");
    return;
  }
  constexpr DWORD kBlue = 0x0000FF & kColourBits;
  constexpr LONG kRight = 8783, kBottom = 11783;
  const RECTL& area = marks.begin()->second;
  EXPECT_EQ(marks.begin()->first, kBlue);
  EXPECT_EQ(area.left, 0) << Describe(marks);
  EXPECT_EQ(area.top, 0) << Describe(marks);
  EXPECT_NEAR(area.right, kRight, 1) << Describe(marks);
  EXPECT_NEAR(area.bottom, kBottom, 1) << Describe(marks);
  EXPECT_GE(area.right, kRight) << Describe(marks);
  EXPECT_GE(area.bottom, kBottom) << Describe(marks);
}

INSTANTIATE_TEST_SUITE_P(Rendering, PrintModesAgreeWholePageTest,
                         ::testing::Values(WholePageFill{"1200", false}, WholePageFill{"600", false},
                                           WholePageFill{"600", true}, WholePageFill{"300", false},
                                           WholePageFill{"300", true}),
                         [](const ::testing::TestParamInfo<WholePageFill>& info) {
                           return std::string("At") + info.param.rendering + (info.param.vector ? "Vector" : "Raster");
                         });

// Every sample job's stream, in both modes and at each resolution, holds only the QX-GL/2 forms the
// driver writes.
TEST_F(PrintModesAgreeTest, EverySampleJobIsWrittenInTheDriversOwnFormsInBothModes) {
  for (const char* sample : {"cad-roll.pdf", "poster.png", "text-page.txt"}) {
    for (const char* dpi : {"300", "600", "1200"}) {
      for (const bool vector : {false, true}) {
        const std::string output = Root() + "/sample.prn";
        std::vector<std::string> args = {std::string(OCEL_SAMPLE_JOBS_DIR) + "/" + sample,
                                         "--printer",
                                         "LX44",
                                         "--resolution",
                                         dpi,
                                         "--output",
                                         output};
        if (vector) args.insert(args.end(), {"--mode", "vector"});
        const Outcome printed = RunVerb<PrintVerb>(args);
        ASSERT_EQ(printed.code, kExitOk) << sample << " " << dpi << ": " << printed.err;
        const streamread::JobStreamReadBack back = streamread::ReadJobStream(jobinputtest::ReadFile(output));
        EXPECT_FALSE(back.pages.empty()) << sample;
        std::string forms;
        for (const std::string& form : back.unwrittenForms) forms += "\n  " + form;
        EXPECT_TRUE(back.unwrittenForms.empty())
            << sample << " at " << dpi << " dpi in " << (vector ? "vector" : "raster") << " mode:" << forms;
      }
    }
  }
}

// The rows in shards, each shard a test of its own.
constexpr int kRowShards = 4;

class PrintModesAgreeRowsTest : public PrintModesAgreeTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrintModesAgreeRowsTest, EveryMarkLandsOnTheSamePixelsInBothModes) {
  const std::vector<Row> rows = verbtest::Shard(Rows(), GetParam(), kRowShards);
  for (const Row& row : rows) {
    std::vector<std::string> faults;
    const std::string raster = Print(row, false, faults);
    const std::string vector = Print(row, true, faults);
    if (!raster.empty() && !vector.empty()) {
      const std::map<DWORD, RECTL> rasterMarks = Marks(raster, faults);
      const std::map<DWORD, RECTL> vectorMarks = Marks(vector, faults);
      if (rasterMarks.size() != 4) faults.push_back("raster: not every mark on the page: " + Describe(rasterMarks));
      if (Describe(rasterMarks) != Describe(vectorMarks)) {
        faults.push_back("raster " + Describe(rasterMarks) + "\n      vector " + Describe(vectorMarks));
      }
    }
    std::string text;
    for (const std::string& fault : faults) text += "\n    " + fault;
    EXPECT_TRUE(faults.empty()) << Describe(row) << ":" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, PrintModesAgreeRowsTest, ::testing::Range(0, kRowShards));

// A page of what tells the modes apart, drawn in the order that does: a hairline fill drawn first
// and one after a stroke (one pixel wide at 300 dpi), a slanted triangle, text, a picture with
// transparency over a fill, a picture after vectors, wide strokes whose widths are no whole number
// of pixels, a wide stroke with a mitered corner, a slanted one with a corner, closed outlines (a
// rectangle and a slanted figure), curves meeting lines, thin strokes with a corner, a picture and
// a thin stroke starting where a fill began, a thin stroke leaving a wide one's end, a wide stroke
// under a slanted clip, and a fill that runs past the page's printable edge on the right and at the
// bottom. The closed outlines, curves, thin strokes and marks after a fill lie inside the smallest
// page of the table, a card of 288 x 216 pt. WIDTH and HEIGHT are the job's page in points.
std::string WholePage(int width, int height) {
  const std::string w = std::to_string(width), h = std::to_string(height);
  return "page " + w + " " + h +
         "\n"
         "fill #0000FF rect 20 20 0.24 60\n"
         "stroke #FF0000 1 path M 30 20 L 130 20\n"
         "fill #FF00FF rect 30 30 0.24 60\n"
         "fill #00FFFF path M 40.2 30.1 L 140.7 80.3 L 60.5 100.9 Z\n"
         "text 20 130 14 #000000 \"Hello\"\n"
         "fill #0000FF rect 150 20 60 30\n"
         "image clipped.png 160 26 48 24\n"
         "image red.png 150 60 20 10\n"
         "stroke #FF8000 1.5 path M 30 160 L 200 160\n"
         "stroke #008080 2.25 path M 220 120 L 260 240\n"
         "stroke #800080 1.5 path M 30 176 L 200 176 L 200 240\n"
         "stroke #000080 1.5 path M 30 200 L 170 210 L 110 260\n"
         "stroke #804000 3 rect 220 25 20 15\n"
         "stroke #408000 2 join bevel path M 250 25 L 280 30 L 260 45 Z\n"
         "stroke #C00000 2 path M 220 55 C 230 55 240 58 244 68 L 222 78\n"
         "stroke #0080FF 2 path M 250 55 L 262 55 C 272 55 280 62 280 75\n"
         "stroke #00C000 0.2 path M 250 80 L 280 80 L 280 86\n"
         "stroke #C000C0 0.05 path M 252 84 L 276 90\n"
         "fill #4040C0 rect 220 88 20 15\n"
         "image red.png 220 88 6 4\n"
         "stroke #C0C000 0.2 path M 220 88 L 220 108\n"
         "stroke #006000 2 path M 246 96 L 266 96\n"
         "stroke #600060 0.2 path M 266 96 L 282 108\n"
         "clip path M 300 300 L 400 320 L 340 400 Z\n"
         "stroke #FF4080 4 path M 290 340 L 420 350\n"
         "unclip\n"
         "fill #00FF00 rect " +
         std::to_string(width - 100) + " " + std::to_string(height - 100) + " 200 200\n";
}

// Colours of the page as the rasters keep them.
constexpr DWORD kWhite = 0xFFFFFF & kColourBits;
// Slanted edges: the triangle's fill (cyan), the slanted wide strokes (teal; navy, with a corner) and
// the closed slanted figure (olive).
constexpr DWORD kCyan = 0x00FFFF & kColourBits, kTeal = 0x008080, kNavy = 0x000080, kOlive = 0x408000;
// Wide strokes' sides and ends: the 1 pt (red) and 1.5 pt (orange) lines, the mitered corner
// (purple), the closed rectangle (brown), the curves meeting lines (crimson, sky) and the wide line a
// thin one leaves (dark green).
constexpr DWORD kRed = 0xFF0000, kOrange = 0xFF8000, kPurple = 0x800080, kBrown = 0x804000;
constexpr DWORD kCrimson = 0xC00000, kSky = 0x0080FF & kColourBits, kDarkGreen = 0x006000;
// Thin strokes, a pixel aside as their whole pixels fall: with a corner (green), slanted (magenta),
// from a fill's corner (yellow, over the fill in indigo) and from a wide line's end (plum).
constexpr DWORD kGreen = 0x00C000, kMagenta = 0xC000C0, kYellow = 0xC0C000, kIndigo = 0x4040C0, kPlum = 0x600060;

// A colour the modes lay apart, and how far: every pixel of it in one mode has one of its colour at
// most REACH pixels away in the other.
struct Known {
  DWORD colour;
  LONG reach = 1;
};

struct PageRow {
  Row row;
  int dpi = 300;
  int pageWidth = 612;  // the job's page, points
  int pageHeight = 792;
  // The colours whose pixels the modes are known to lay apart: the printer strokes and fills the
  // whole pixels the vectors are sent in, the bands the path to the sixteenth of a pixel, so that
  // slanted edges, a line's sides (its pen as wide as the pen table says) and its ends may cover a
  // pixel more or less. Two pixels are known where the table's pen is wider than the line by more
  // than a pixel (yellow at 1200 dpi), where a thin line's end is pulled in at its corner (green,
  // plum), where the bands lay a curve as fewer, longer sides (crimson, at 600 and 1200 dpi) and at
  // the slanted wide corner on the page fitted to A3 (navy). A
  // colour listed that no longer differs fails the row, so the list only shrinks.
  std::vector<Known> knownToDiffer;
};

std::string Describe(const PageRow& row) {
  return Describe(row.row) + " at " + std::to_string(row.dpi) + " dpi, a page of " + std::to_string(row.pageWidth) +
         " x " + std::to_string(row.pageHeight) + " pt";
}

std::vector<PageRow> PageRows() {
  std::vector<PageRow> rows;
  const auto add = [&rows](const char* paper, bool landscape, const char* rotate, const char* fitTo, int dpi, int width,
                           int height, std::vector<Known> known) {
    rows.push_back(PageRow{Row{paper, landscape, rotate, "", fitTo, false}, dpi, width, height, std::move(known)});
  };
  // What every row at 300 dpi lays apart by a pixel.
  const std::vector<Known> at300 = {{kNavy},  {kDarkGreen}, {kTeal},    {kSky},    {kCyan},
                                    {kOlive}, {kPurple},    {kCrimson}, {kMagenta}};
  const auto with = [&at300](std::vector<Known> more) {
    more.insert(more.begin(), at300.begin(), at300.end());
    return more;
  };
  add("Letter", false, "", "", 300, 612, 792, with({{kGreen, 2}, {kIndigo}, {kPlum}, {kYellow}, {kRed}}));
  add("A3", false, "", "", 300, 842, 1191, with({{kGreen, 2}, {kIndigo}, {kPlum}, {kYellow}, {kRed}}));
  add("Letter", true, "", "", 300, 792, 612, with({{kGreen, 2}, {kIndigo}, {kPlum}, {kYellow}, {kRed}}));
  add("Letter", false, "90", "", 300, 612, 792, with({{kGreen}, {kPlum}, {kYellow}}));
  add("Letter", false, "auto", "", 300, 612, 792, with({{kGreen}, {kPlum}, {kYellow}}));
  add("Letter", false, "180", "", 300, 612, 792, with({{kGreen}, {kPlum}}));
  add("Letter", false, "270", "", 300, 612, 792, with({{kGreen, 2}, {kIndigo}, {kPlum}, {kYellow}, {kRed}}));
  add("Letter", false, "", "A3", 300, 612, 792,
      {{kNavy, 2},
       {kDarkGreen},
       {kTeal},
       {kSky},
       {kCyan},
       {kOlive},
       {kCrimson},
       {kMagenta},
       {kGreen},
       {kIndigo},
       {kPlum},
       {kYellow},
       {kRed},
       {kBrown}});
  add("Letter", false, "90", "A4", 300, 612, 792,
      with({{kGreen}, {kIndigo}, {kPlum, 2}, {kYellow}, {kRed}, {kBrown}, {kOrange}}));
  // Finer resolutions on smaller papers, to keep the pages small.
  add("Card", false, "", "", 600, 288, 216, {{kCyan}, {kIndigo}, {kCrimson}, {kYellow}, {kRed}, {kOrange}});
  add("Card", false, "90", "", 600, 288, 216, {{kCyan}, {kIndigo}, {kCrimson, 2}, {kYellow}, {kRed}, {kOrange}});
  add("Card", false, "", "", 1200, 288, 216, {{kCyan}, {kIndigo}, {kCrimson, 2}, {kYellow, 2}, {kRed}, {kOrange}});
  add("Card", false, "270", "", 1200, 288, 216, {{kCyan}, {kIndigo}, {kCrimson, 2}, {kYellow}, {kRed}, {kOrange}});
  return rows;
}

// The page laid as the printer lays it: the printable area the header announces, white, with the
// page's vectors and raster laid on it in the order sent.
struct LaidPage {
  LONG width = 0;
  LONG height = 0;
  std::vector<DWORD> pixels;
};

LaidPage Lay(const std::string& stream, std::vector<std::string>& faults) {
  LaidPage laid;
  const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
  faults.insert(faults.end(), back.faults.begin(), back.faults.end());
  if (back.pages.size() != 1) {
    faults.push_back(std::to_string(back.pages.size()) + " pages in the stream");
    return laid;
  }
  const long dpi = HeaderNumber(back, "RESOLUTION");
  const auto pixels = [dpi](long decipoints) { return static_cast<LONG>(std::lround(decipoints * dpi / 720.0)); };
  laid.width =
      pixels(HeaderNumber(back, "PAPERWIDTH") - HeaderNumber(back, "LEFTMARGIN") - HeaderNumber(back, "RIGHTMARGIN"));
  laid.height =
      pixels(HeaderNumber(back, "PAPERLENGTH") - HeaderNumber(back, "TOPMARGIN") - HeaderNumber(back, "BOTTOMMARGIN"));
  if (laid.width <= 0 || laid.height <= 0) {
    faults.push_back("the header announces no printable area");
    return laid;
  }
  laid.pixels = streamread::LaidPagePixels(back.pages.front(), dpi, SIZE{laid.width, laid.height}, kColourBits, faults);
  return laid;
}

// Whether the page holds COLOUR at (x, y) or at a pixel at most REACH away.
bool NearColour(const LaidPage& page, LONG x, LONG y, DWORD colour, LONG reach) {
  for (LONG dy = -reach; dy <= reach; ++dy) {
    for (LONG dx = -reach; dx <= reach; ++dx) {
      const LONG nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= page.width || ny >= page.height) continue;
      if (page.pixels[size_t(ny) * size_t(page.width) + size_t(nx)] == colour) return true;
    }
  }
  return false;
}

// The pixels that differ, by the pair of colours (raster, vector), each with its count and area. A
// pair whose colours other than white are known to differ is left out of the text, and its colours
// noted in seen, when each of them lies within its known reach in the other page; otherwise its
// pixels that lie farther are counted apart.
std::string Differences(const LaidPage& raster, const LaidPage& vector, const std::vector<Known>& known,
                        std::vector<DWORD>& seen) {
  if (raster.width != vector.width || raster.height != vector.height) {
    return "printable areas of " + std::to_string(raster.width) + " x " + std::to_string(raster.height) + " and " +
           std::to_string(vector.width) + " x " + std::to_string(vector.height) + " pixels";
  }
  const auto found = [&](DWORD colour) {
    return std::find_if(known.begin(), known.end(), [colour](const Known& k) { return k.colour == colour; });
  };
  const auto isKnown = [&](DWORD colour) { return colour == kWhite || found(colour) != known.end(); };
  const auto near = [&](const LaidPage& other, LONG x, LONG y, DWORD colour) {
    if (colour == kWhite) return true;
    const auto at = found(colour);
    return NearColour(other, x, y, colour, at != known.end() ? at->reach : 1);
  };
  // Each pair of colours (raster, vector) and whether its pixels lie farther than a pixel apart.
  std::map<std::tuple<DWORD, DWORD, bool>, std::pair<size_t, RECTL>> pairs;
  for (LONG y = 0; y < raster.height; ++y) {
    for (LONG x = 0; x < raster.width; ++x) {
      const size_t at = size_t(y) * size_t(raster.width) + size_t(x);
      const DWORD inRaster = raster.pixels[at], inVector = vector.pixels[at];
      if (inRaster == inVector) continue;
      const bool far = !near(vector, x, y, inRaster) || !near(raster, x, y, inVector);
      auto [pair, added] = pairs.try_emplace({inRaster, inVector, far}, 0, RECTL{x, y, x + 1, y + 1});
      RECTL& area = pair->second.second;
      ++pair->second.first;
      area = RECTL{std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
                   std::max(area.bottom, y + 1)};
    }
  }
  std::string text;
  for (const auto& [colours, counted] : pairs) {
    const auto& [inRaster, inVector, far] = colours;
    if (isKnown(inRaster) && isKnown(inVector) && !far) {
      for (DWORD colour : {inRaster, inVector}) {
        if (colour != kWhite) seen.push_back(colour);
      }
      continue;
    }
    char line[160];
    std::snprintf(line, sizeof(line), "raster #%06X vector #%06X%s: %zu pixels in %d,%d-%d,%d",
                  static_cast<unsigned>(inRaster), static_cast<unsigned>(inVector),
                  far ? " (farther apart than known)" : "", counted.first, counted.second.left, counted.second.top,
                  counted.second.right, counted.second.bottom);
    text += "\n      " + std::string(line);
  }
  return text;
}

constexpr int kPageShards = 4;

// Shards of a table of pages, with a small form, "Card", for the pages that need no more.
class PrintModesAgreeShardsTest : public PrintModesAgreeTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    PrintModesAgreeTest::SetUp();
    const Outcome added = RunVerb<FormsVerb>({"add", "LX44", "Card", "4x3in"});
    ASSERT_EQ(added.code, kExitOk) << added.err;
  }
};

class PrintModesAgreePagesTest : public PrintModesAgreeShardsTest {
 protected:
  void SetUp() override {
    PrintModesAgreeShardsTest::SetUp();
    WriteClippedPicture();
  }
};

// Every pixel of the page is the same in both modes, for content that shows where they could part:
// first fills, fills after strokes, slanted edges, the printable edge, text and pictures.
TEST_P(PrintModesAgreePagesTest, EveryPixelOfThePageIsTheSameInBothModes) {
  for (const PageRow& row : verbtest::Shard(PageRows(), GetParam(), kPageShards)) {
    jobinputtest::WriteFile(job, WholePage(row.pageWidth, row.pageHeight));
    std::vector<std::string> faults;
    const std::string raster = Print(row.row, false, faults, row.dpi);
    const std::string vector = Print(row.row, true, faults, row.dpi);
    if (!raster.empty() && !vector.empty()) {
      for (const std::string* stream : {&raster, &vector}) {
        for (const std::string& form : streamread::ReadJobStream(*stream).unwrittenForms)
          faults.push_back(std::string(stream == &raster ? "raster" : "vector") + ": a form never written: " + form);
      }
      const LaidPage rasterPage = Lay(raster, faults);
      const LaidPage vectorPage = Lay(vector, faults);
      const size_t inked =
          static_cast<size_t>(std::count_if(rasterPage.pixels.begin(), rasterPage.pixels.end(),
                                            [](DWORD pixel) { return pixel != (0xFFFFFF & kColourBits); }));
      if (inked == 0) faults.push_back("raster: no ink on the page");
      std::vector<DWORD> seen;
      const std::string differences = Differences(rasterPage, vectorPage, row.knownToDiffer, seen);
      if (!differences.empty()) faults.push_back("pixels differ:" + differences);
      for (const Known& known : row.knownToDiffer) {
        if (std::find(seen.begin(), seen.end(), known.colour) != seen.end()) continue;
        char line[96];
        std::snprintf(line, sizeof(line), "#%06X lies on the same pixels now: take it out of the known differences",
                      static_cast<unsigned>(known.colour));
        faults.push_back(line);
      }
    }
    std::string text;
    for (const std::string& fault : faults) text += "\n    " + fault;
    EXPECT_TRUE(faults.empty()) << Describe(row) << ":" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, PrintModesAgreePagesTest, ::testing::Range(0, kPageShards));

// Outlines drawn in one style of ends, corners and dashes: closed ones (a rectangle, a slanted
// triangle, a hexagon whose corners are not square, a wider square closed by "Z") and an open one
// with corners. Dashed, the outlines lie on whole pixels at 300 dpi (multiples of 1.2 pt) and the
// dashes are 42.45 and 21.45 pixels, so that the pattern the printer is told in whole pixels, one
// more a pattern, is the pattern drawn; its ends are butt ends, which leave each dash as long as it
// is drawn.
struct OutlineRow {
  const char* style;  // the stroke's cap, join and dash, as the job writes them
  bool dashed = false;
  int dpi = 300;
  LONG reach = 1;  // how far apart the modes may lay a colour's pixels
};

constexpr OutlineRow kOutlineRows[] = {
    {"cap butt join miter"},
    {"cap butt join round"},
    {"cap butt join bevel"},
    {"cap square join miter"},
    {"cap square join round"},
    {"cap square join bevel"},
    {"cap round join miter"},
    {"cap round join round"},
    {"cap round join bevel"},
    {"cap butt join miter dash 10.188 5.148", true},
    {"cap butt join round dash 10.188 5.148", true},
    {"cap butt join bevel dash 10.188 5.148", true},
    // Finer resolutions, where the pen table's pens are up to two pixels wider than the lines.
    {"cap square join bevel", false, 600, 2},
    {"cap round join bevel", false, 1200, 2},
};

// The outlines' colours, each its own.
constexpr DWORD kOutlineColours[] = {0xFF0000, 0x0000FE, 0x00C000, 0xC000C0, 0x008080};

std::string OutlinePage(const OutlineRow& row) {
  const std::string style = row.style;
  if (row.dashed) {
    return "page 288 216\n"
           "stroke #FF0000 3 " +
           style +
           " rect 24 24 72 48\n"
           "stroke #0000FE 3 " +
           style +
           " path M 120 24 L 216 24 L 216 96 L 120 96 Z\n"
           "stroke #00C000 3 " +
           style +
           " path M 240 24 L 264 24 L 264 120 L 240 120 Z\n"
           "stroke #C000C0 3 " +
           style +
           " path M 24 120 L 108 120 L 108 180 L 48 180\n"
           "stroke #008080 6 " +
           style + " path M 120 120 L 216 120 L 216 192 L 120 192 Z\n";
  }
  return "page 288 216\n"
         "stroke #FF0000 3 " +
         style +
         " rect 20 20 60 40\n"
         "stroke #0000FE 3 " +
         style +
         " path M 110 20 L 180 30 L 130 70 Z\n"
         "stroke #00C000 3 " +
         style +
         " path M 200 40 L 225 25 L 250 40 L 250 70 L 225 85 L 200 70 Z\n"
         "stroke #C000C0 3 " +
         style +
         " path M 20 100 L 90 100 L 90 150 L 40 170\n"
         "stroke #008080 6 " +
         style + " path M 120 110 L 200 110 L 200 180 L 120 180 Z\n";
}

constexpr int kOutlineShards = 3;

using PrintModesAgreeOutlinesTest = PrintModesAgreeShardsTest;

// A closed outline has no ends, whatever its cap: each corner, its first one too, is joined as its
// join says, and its dashes run once around it from its first point; an open one ends in its caps.
// The whole page is the same in both modes, each pixel within a pixel of its colour in the other.
TEST_P(PrintModesAgreeOutlinesTest, EveryCapJoinAndDashLiesOnTheSamePixelsInBothModes) {
  const std::vector<OutlineRow> rows(std::begin(kOutlineRows), std::end(kOutlineRows));
  for (const OutlineRow& row : verbtest::Shard(rows, GetParam(), kOutlineShards)) {
    std::vector<Known> withinReach;
    for (const DWORD colour : kOutlineColours) withinReach.push_back(Known{colour & kColourBits, row.reach});
    jobinputtest::WriteFile(job, OutlinePage(row));
    std::vector<std::string> faults;
    const Row card{"Card"};
    const std::string raster = Print(card, false, faults, row.dpi);
    const std::string vector = Print(card, true, faults, row.dpi);
    if (!raster.empty() && !vector.empty()) {
      const LaidPage rasterPage = Lay(raster, faults);
      const LaidPage vectorPage = Lay(vector, faults);
      std::vector<DWORD> seen;
      const std::string differences = Differences(rasterPage, vectorPage, withinReach, seen);
      if (!differences.empty()) faults.push_back("pixels differ:" + differences);
      for (const DWORD colour : kOutlineColours) {
        if (std::find(rasterPage.pixels.begin(), rasterPage.pixels.end(), colour & kColourBits) ==
            rasterPage.pixels.end())
          faults.push_back("raster: no outline in its colour");
      }
    }
    std::string text;
    for (const std::string& fault : faults) text += "\n    " + fault;
    EXPECT_TRUE(faults.empty()) << row.style << " at " << row.dpi << " dpi:" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, PrintModesAgreeOutlinesTest, ::testing::Range(0, kOutlineShards));

}  // namespace printmodesagree
