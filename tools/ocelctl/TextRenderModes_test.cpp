// Text in each of the PDF's render modes printed with "ocelctl print" in both modes and read back
// as the printer lays it: the pixels of the text's fill colour, of its stroke colour and of a
// rectangle drawn after it, counted over the whole sheet, against what Ghostscript draws of the
// same file at the same resolution.
//
// The references are Ghostscript 10.0's counts (ppmraw at 300 dpi, no anti-aliasing, by both of its
// rules for edge pixels) of the very files this test prints: testdata/make-text-mode-references.sh
// makes them again (it runs this test with OCEL_TEXT_MODE_PDFS naming a folder, where the test
// leaves each file, draws each with gs and counts). The font is the machine font every build of the
// system needs, carried in the file, so that both draw the same outlines.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "FreshSystemRootTest.h"
#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "standin/GdiEngine.h"
#include "tools/ocelctl/PrintVerb.h"
#include "tools/ocelctl/PrinterVerb.h"
#include "tools/ocelctl/VerbTestSupport.h"

namespace textrendermodes {

using verbtest::Outcome;
using verbtest::RunVerb;

// Colour rasters go in method 10, which keeps seven bits of blue.
constexpr DWORD kColourBits = 0xFFFFFE;
constexpr DWORD kWhite = 0xFFFFFF & kColourBits, kRed = 0xFF0000 & kColourBits, kBlue = 0x0000FF & kColourBits,
                kGreen = 0x00FF00 & kColourBits;
constexpr int kDpi = 300;

// "HELLO" at 48 points, filled red and stroked blue with a 3-point pen, in the row's render mode;
// the rest of the row's content follows the text object.
constexpr char kText[] = "BT /F 48 Tf 20 30 Td (HELLO) Tj ET";

struct Ink {
  long red = 0, blue = 0, green = 0, other = 0;
};

struct Row {
  const char* name;
  const char* content;
  // Ghostscript's pixels of each colour, inking every pixel an edge touches and only those whose
  // centres lie inside: what prints lies between, but for a pixel along an edge.
  Ink touched, centres;
};

// Modes 4 to 6 draw as 0 to 2 and clip a green rectangle over the right half of the page to the
// glyphs; mode 7 only clips, a rectangle over the whole page. The clip ends with the graphics
// state: a square drawn after it is whole.
const Row kRows[] = {
    {"0 fill", "1 0 0 rg 0 0 1 RG 3 w 0 Tr $", {29412, 0, 0}, {29412, 0, 0}},
    {"1 stroke", "1 0 0 rg 0 0 1 RG 3 w 1 Tr $", {0, 44574, 0}, {0, 40844, 0}},
    {"2 fill then stroke", "1 0 0 rg 0 0 1 RG 3 w 2 Tr $", {7816, 44574, 0}, {9555, 40844, 0}},
    {"3 invisible", "1 0 0 rg 0 0 1 RG 3 w 3 Tr $", {0, 0, 0}, {0, 0, 0}},
    {"4 fill, clip",
     "q 1 0 0 rg 0 0 1 RG 3 w 4 Tr $ 0 1 0 rg 100 0 100 80 re f Q 0 1 0 rg 0 0 10 10 re f",
     {16941, 0, 14285},
     {16958, 0, 14268}},
    {"5 stroke, clip",
     "q 1 0 0 rg 0 0 1 RG 3 w 5 Tr $ 0 1 0 rg 100 0 100 80 re f Q 0 1 0 rg 0 0 10 10 re f",
     {0, 35336, 14285},
     {0, 32394, 14268}},
    {"6 fill then stroke, clip",
     "q 1 0 0 rg 0 0 1 RG 3 w 6 Tr $ 0 1 0 rg 100 0 100 80 re f Q 0 1 0 rg 0 0 10 10 re f",
     {4533, 35336, 14285},
     {5501, 32394, 14268}},
    {"7 clip", "q 7 Tr $ 0 1 0 rg 0 0 200 80 re f Q 0 1 0 rg 0 0 10 10 re f", {0, 0, 31116}, {0, 0, 31116}},
};

// The row's file: a 200 x 80 point page, the font carried in it.
std::string RowPdf(const Row& row) {
  std::string content = row.content;
  content.replace(content.find('$'), 1, kText);
  const std::string font = jobinputtest::ReadFile(standin::DefaultFontFile());
  return jobinputtest::AssemblePdf(
      {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 80] /Contents 4 0 R /Resources << /Font << /F 5 0 R >> >> >>",
       "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
       "<< /Type /Font /Subtype /TrueType /BaseFont /DejaVuSans /FirstChar 69 /LastChar 79 "
       "/Widths [632 0 0 752 0 0 0 557 0 0 787] /Encoding /WinAnsiEncoding /FontDescriptor 6 0 R >>",
       "<< /Type /FontDescriptor /FontName /DejaVuSans /Flags 32 /FontBBox [-1021 -463 1793 1232] /ItalicAngle 0 "
       "/Ascent 928 /Descent -236 /CapHeight 729 /StemV 80 /FontFile2 7 0 R >>",
       "<< /Length " + std::to_string(font.size()) + " >>\nstream\n" + font + "\nendstream"});
}

// The pixels of each colour on the sheet the stream prints.
Ink CountInk(const std::string& stream, std::vector<std::string>& faults) {
  Ink counts;
  const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
  faults.insert(faults.end(), back.faults.begin(), back.faults.end());
  if (back.pages.size() != 1) {
    faults.push_back(std::to_string(back.pages.size()) + " pages in the stream");
    return counts;
  }
  // A letter sheet at the resolution.
  constexpr LONG kWidth = 17 * kDpi / 2, kHeight = 11 * kDpi;
  for (const DWORD pixel :
       streamread::LaidPagePixels(back.pages.front(), kDpi, SIZE{kWidth, kHeight}, kColourBits, faults)) {
    if (pixel == kRed)
      ++counts.red;
    else if (pixel == kBlue)
      ++counts.blue;
    else if (pixel == kGreen)
      ++counts.green;
    else if (pixel != kWhite)
      ++counts.other;
  }
  return counts;
}

class TextRenderModesTest : public standin::testing::FreshSystemRootTest {
 protected:
  void SetUp() override {
    FreshSystemRootTest::SetUp();
    // Not on the port FILE:, which sends every job in the default print mode.
    ASSERT_EQ(RunVerb<PrinterVerb>({"add", "LX44", "--port", "LPT1:"}).code, kExitOk);
  }

  // The file printed in one mode: the stream, or empty with the reason in faults.
  std::string Print(const std::string& file, bool vector, std::vector<std::string>& faults) const {
    const std::string output = Root() + "/job.prn";
    std::vector<std::string> args = {file,           "--printer", "LX44",     "--paper", "Letter",
                                     "--resolution", "300",       "--output", output};
    if (vector) args.insert(args.end(), {"--mode", "vector"});
    const Outcome printed = RunVerb<PrintVerb>(args);
    if (printed.code != kExitOk) {
      faults.push_back("exit " + std::to_string(printed.code) + ", " + printed.err);
      return std::string();
    }
    return jobinputtest::ReadFile(output);
  }
};

// Each colour as many pixels as Ghostscript inks, within a pixel along the outlines' edges, and no
// other colour.
TEST_F(TextRenderModesTest, EachRenderModePrintsAsGhostscriptDrawsItInBothModes) {
  const char* keep = std::getenv("OCEL_TEXT_MODE_PDFS");
  for (const Row& row : kRows) {
    const std::string file = Root() + "/text.pdf";
    const std::string pdf = RowPdf(row);
    jobinputtest::WriteFile(file, pdf);
    if (keep != nullptr) jobinputtest::WriteFile(std::string(keep) + "/" + row.name + ".pdf", pdf);
    for (const bool vector : {false, true}) {
      const std::string where = std::string(row.name) + (vector ? ", vector" : ", raster");
      std::vector<std::string> faults;
      const Ink counts = CountInk(Print(file, vector, faults), faults);
      for (const std::string& fault : faults) ADD_FAILURE() << where << ": " << fault;
      // An edge a pixel aside, along the text's outlines, moves a few hundredths of its ink.
      const long slack = std::max(200L, (row.touched.red + row.touched.blue + row.touched.green) * 3 / 100);
      const auto within = [slack](long printed, long touched, long centres) {
        return printed >= std::min(touched, centres) - slack && printed <= std::max(touched, centres) + slack;
      };
      const std::string drawn = where + ": red " + std::to_string(counts.red) + ", blue " +
                                std::to_string(counts.blue) + ", green " + std::to_string(counts.green) + ", other " +
                                std::to_string(counts.other);
      EXPECT_TRUE(within(counts.red, row.touched.red, row.centres.red)) << drawn;
      EXPECT_TRUE(within(counts.blue, row.touched.blue, row.centres.blue)) << drawn;
      EXPECT_TRUE(within(counts.green, row.touched.green, row.centres.green)) << drawn;
      EXPECT_LE(counts.other, 200) << drawn;
    }
  }
}

}  // namespace textrendermodes
