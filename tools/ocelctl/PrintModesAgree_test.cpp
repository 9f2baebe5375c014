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
#include <sstream>
#include <string>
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
  std::map<DWORD, RECTL> marks;
  if (back.pages.size() != 1) {
    faults.push_back(std::to_string(back.pages.size()) + " pages in the stream");
    return marks;
  }
  const long dpi = HeaderNumber(back, "RESOLUTION");
  streamread::PageSurface surface;
  // Far enough for every paper of the table at its resolution; the marks never overlap, so the
  // paper under each is white.
  surface.width = surface.height = 1 << 20;
  surface.pixel = [](LONG, LONG) { return DWORD{0xFFFFFF}; };
  surface.lay = [&marks](LONG x, LONG y, DWORD colour) {
    if ((colour & kColourBits) == (0xFFFFFF & kColourBits)) return;
    const auto [at, added] = marks.try_emplace(colour & kColourBits, RECTL{x, y, x + 1, y + 1});
    RECTL& area = at->second;
    if (added) return;
    area =
        RECTL{std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1), std::max(area.bottom, y + 1)};
  };
  streamread::LayPage(back.pages.front(), dpi, kColourBits, faults, surface);
  return marks;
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
    std::vector<DWORD> pixels(size_t{kWidth} * kHeight, 0xFFFFFF & kColourBits);
    const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
    EXPECT_EQ(1u, back.pages.size());
    if (back.pages.size() != 1) return pixels;
    streamread::PageSurface surface;
    surface.width = kWidth;
    surface.height = kHeight;
    surface.pixel = [&](LONG x, LONG y) { return pixels[size_t(y) * kWidth + x]; };
    surface.lay = [&](LONG x, LONG y, DWORD colour) { pixels[size_t(y) * kWidth + x] = colour & kColourBits; };
    std::vector<std::string> faults;
    streamread::LayPage(back.pages.front(), HeaderNumber(back, "RESOLUTION"), kColourBits, faults, surface);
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
// of pixels, a wide stroke with a mitered corner, and a fill that runs past the page's printable edge on the right and
// at the bottom. WIDTH and HEIGHT are the job's page in points.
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
         "fill #00FF00 rect " +
         std::to_string(width - 100) + " " + std::to_string(height - 100) + " 200 200\n";
}

// Colours of the page as the rasters keep them.
constexpr DWORD kWhite = 0xFFFFFF & kColourBits, kNavy = 0x000080 & kColourBits;

struct PageRow {
  Row row;
  int dpi = 300;
  int pageWidth = 612;  // the job's page, points
  int pageHeight = 792;
  // The colours whose pixels the modes are known to lay apart still: a slanted wide stroke (navy),
  // whose widened outline the bands place to the sixteenth of a pixel while the printer widens the
  // path exactly, so that now and then a pixel centre lies between the two edges. A colour listed
  // that no longer differs fails the row, so the list only shrinks.
  std::vector<DWORD> knownToDiffer;
};

std::string Describe(const PageRow& row) {
  return Describe(row.row) + " at " + std::to_string(row.dpi) + " dpi, a page of " + std::to_string(row.pageWidth) +
         " x " + std::to_string(row.pageHeight) + " pt";
}

std::vector<PageRow> PageRows() {
  std::vector<PageRow> rows;
  const auto add = [&rows](const char* paper, bool landscape, const char* rotate, const char* fitTo, int dpi, int width,
                           int height, std::vector<DWORD> known) {
    rows.push_back(PageRow{Row{paper, landscape, rotate, "", fitTo, false}, dpi, width, height, std::move(known)});
  };
  add("Letter", false, "", "", 300, 612, 792, {});
  add("A3", false, "", "", 300, 842, 1191, {});
  add("Letter", true, "", "", 300, 792, 612, {});
  for (const char* rotation : {"90", "auto"}) add("Letter", false, rotation, "", 300, 612, 792, {});
  add("Letter", false, "180", "", 300, 612, 792, {});
  add("Letter", false, "270", "", 300, 612, 792, {});
  add("Letter", false, "", "A3", 300, 612, 792, {});
  add("Letter", false, "90", "A4", 300, 612, 792, {kNavy});
  // Finer resolutions on smaller papers, to keep the pages small.
  add("Card", false, "", "", 600, 288, 216, {});
  add("Card", false, "90", "", 600, 288, 216, {});
  add("Card", false, "", "", 1200, 288, 216, {});
  add("Card", false, "270", "", 1200, 288, 216, {});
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
  laid.pixels.assign(size_t(laid.width) * size_t(laid.height), 0xFFFFFF & kColourBits);
  streamread::PageSurface surface;
  surface.width = laid.width;
  surface.height = laid.height;
  surface.pixel = [&laid](LONG x, LONG y) { return laid.pixels[size_t(y) * size_t(laid.width) + size_t(x)]; };
  surface.lay = [&laid](LONG x, LONG y, DWORD colour) {
    laid.pixels[size_t(y) * size_t(laid.width) + size_t(x)] = colour & kColourBits;
  };
  streamread::LayPage(back.pages.front(), dpi, kColourBits, faults, surface);
  return laid;
}

// The pixels that differ, by the pair of colours (raster, vector), each with its count and area;
// pairs whose colour other than white is known to differ are left out of the text and noted in
// seen.
std::string Differences(const LaidPage& raster, const LaidPage& vector, const std::vector<DWORD>& known,
                        std::vector<DWORD>& seen) {
  if (raster.width != vector.width || raster.height != vector.height) {
    return "printable areas of " + std::to_string(raster.width) + " x " + std::to_string(raster.height) + " and " +
           std::to_string(vector.width) + " x " + std::to_string(vector.height) + " pixels";
  }
  std::map<std::pair<DWORD, DWORD>, std::pair<size_t, RECTL>> pairs;
  for (LONG y = 0; y < raster.height; ++y) {
    for (LONG x = 0; x < raster.width; ++x) {
      const size_t at = size_t(y) * size_t(raster.width) + size_t(x);
      if (raster.pixels[at] == vector.pixels[at]) continue;
      auto [found, added] = pairs.try_emplace({raster.pixels[at], vector.pixels[at]}, 0, RECTL{x, y, x + 1, y + 1});
      RECTL& area = found->second.second;
      ++found->second.first;
      area = RECTL{std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
                   std::max(area.bottom, y + 1)};
    }
  }
  std::string text;
  for (const auto& [colours, counted] : pairs) {
    const auto isKnown = [&](DWORD colour) {
      return colour == kWhite || std::find(known.begin(), known.end(), colour) != known.end();
    };
    if (isKnown(colours.first) && isKnown(colours.second)) {
      for (DWORD colour : {colours.first, colours.second}) {
        if (colour != kWhite) seen.push_back(colour);
      }
      continue;
    }
    char line[128];
    std::snprintf(line, sizeof(line), "raster #%06X vector #%06X: %zu pixels in %d,%d-%d,%d",
                  static_cast<unsigned>(colours.first), static_cast<unsigned>(colours.second), counted.first,
                  counted.second.left, counted.second.top, counted.second.right, counted.second.bottom);
    text += "\n      " + std::string(line);
  }
  return text;
}

constexpr int kPageShards = 4;

class PrintModesAgreePagesTest : public PrintModesAgreeTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    PrintModesAgreeTest::SetUp();
    const Outcome added = RunVerb<FormsVerb>({"add", "LX44", "Card", "4x3in"});
    ASSERT_EQ(added.code, kExitOk) << added.err;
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
      const LaidPage rasterPage = Lay(raster, faults);
      const LaidPage vectorPage = Lay(vector, faults);
      const size_t inked =
          static_cast<size_t>(std::count_if(rasterPage.pixels.begin(), rasterPage.pixels.end(),
                                            [](DWORD pixel) { return pixel != (0xFFFFFF & kColourBits); }));
      if (inked == 0) faults.push_back("raster: no ink on the page");
      std::vector<DWORD> seen;
      const std::string differences = Differences(rasterPage, vectorPage, row.knownToDiffer, seen);
      if (!differences.empty()) faults.push_back("pixels differ:" + differences);
      for (DWORD colour : row.knownToDiffer) {
        if (std::find(seen.begin(), seen.end(), colour) != seen.end()) continue;
        char line[96];
        std::snprintf(line, sizeof(line), "#%06X lies on the same pixels now: take it out of the known differences",
                      static_cast<unsigned>(colour));
        faults.push_back(line);
      }
    }
    std::string text;
    for (const std::string& fault : faults) text += "\n    " + fault;
    EXPECT_TRUE(faults.empty()) << Describe(row) << ":" << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, PrintModesAgreePagesTest, ::testing::Range(0, kPageShards));

}  // namespace printmodesagree
