// Whole jobs through the core driver's render host and the real rendering plug-in: the printer's
// byte stream in its order with exact header and trailer bytes, and the raster read back from it.
#include <gtest/gtest.h>

#include <algorithm>

#include "JobInputTestSupport.h"
#include "JobStreamReadBack.h"
#include "WholeJobTestSupport.h"

namespace {

using wholejob::JobKind;
using wholejob::kEndOfJob;

// The job phase of the LX44's default job: US Letter at 600 dpi, 5 mm margins at the standard
// layout, the device's colour space, no colour balances, the greyscale adjustments at their
// defaults, no clip, no mirror, the basket, not held.
const std::string kJobSettings =
    "@PJL SET RESOLUTION = 600\r\n@PJL SET PAPERLENGTH = 7922\r\n@PJL SET PAPERWIDTH = 6122\r\n"
    "@PJL SET TOPMARGIN = 426\r\n@PJL SET LEFTMARGIN = 426\r\n@PJL SET RIGHTMARGIN = 426\r\n"
    "@PJL SET BOTTOMMARGIN = 426\r\n@PJL SET MARGINLAYOUT = STANDARD\r\n@PJL SET MEDIAID = \"0\"\r\n"
    "@PJL SET MEDIASOURCE = AUTO\r\n"
    "@PJL SET MAXDETAIL = OFF\r\n"
    "@PJL SET EXTRAPASSES = OFF\r\n@PJL SET ECONOMODE = OFF\r\n@PJL SET UNIDIRECTIONAL = OFF\r\n"
    "@PJL SET RENDERMODE = COLOR\r\n@PJL SET COLORSPACE = DEVICE\r\n@PJL SET LIGHTNESS = 0\r\n"
    "@PJL SET REDBRIGHTNESS = 0\r\n@PJL SET GREENBRIGHTNESS = 0\r\n@PJL SET BLUEBRIGHTNESS = 0\r\n"
    "@PJL SET GRAYHIGHLIGHTLEVEL = 25\r\n"
    "@PJL SET GRAYHIGHLIGHTX = 0\r\n@PJL SET GRAYHIGHLIGHTY = 0\r\n@PJL SET GRAYMIDTONELEVEL = 50\r\n"
    "@PJL SET GRAYMIDTONEX = 0\r\n@PJL SET GRAYMIDTONEY = 0\r\n@PJL SET GRAYSHADOWLEVEL = 75\r\n"
    "@PJL SET GRAYSHADOWX = 0\r\n@PJL SET GRAYSHADOWY = 0\r\n@PJL SET GLOSSENHANCER = OFF\r\n"
    "@PJL SET MIRROR = OFF\r\n@PJL SET CUTTER = OFF\r\n@PJL SET MEDIADESTINATION = BIN\r\n"
    "@PJL SET ATTENDEDMODE = OFF\r\n@PJL SET AUTOROTATE = OFF\r\n@PJL SET PREVIEW = CONTINUE\r\n";
const std::string kJobStart = "\x1b%-12345X@PJL JOB\r\n";
// The document phase: how the printer keeps the job (printed only); collation, copies and the
// printing order (the first page first) are the printer's only in object mode.
const std::string kJobStorage = "@PJL SET PRIVACYLEVEL = DELETE\r\n";
const std::string kObjectDocument =
    "@PJL SET COLLATESCOPE = NONE\r\n@PJL SET COPIES = 1\r\n@PJL SET PRINTINGORDER = DIRECT\r\n" + kJobStorage;
// The page phase: the language entry, then who manages colour (5: the driver), in the raster
// language: after a QX-GL/2 entry it is entered for the command (vector first, then raster) and
// left again.
const std::string kColourManagedByTheDriver("\x1b*o5W\x0e\x03\0\0\x05", 10);
const std::string kQxglEntry =
    "@PJL SET GLVERSION = 2.3\r\n@PJL ENTER LANGUAGE = QXGL2\r\n\x1b%1B\x1b%1A" + kColourManagedByTheDriver + "\x1b%1B";
const std::string kPcl3GuiEntry = "@PJL ENTER LANGUAGE = PCL3GUI\r\n" + kColourManagedByTheDriver;
// The plot's start in the vector language, to its page size.
const std::string kPlotStart = "BP5,1INWU0NP256PS";
// The raster is as wide as the printable area: Letter less the two 15 mm margins.
const std::string kGuiRasterStart = "\x1b&u600D\x1b*r4392S\x1b*g12W";

struct StreamCase {
  JobKind kind;
  size_t zeros;           // the padding before the job
  std::string header;     // the job, document and first page phases
  std::string pageData;   // how the first page's data begins
  std::string pageBreak;  // the end of a page and the next page's phase
  std::string trailer;    // the end of the last page and of the job
};

const StreamCase kStreamCases[] = {
    {{kPdlQxGl2, true, "QxglObject"},
     131072,
     kJobStart + kJobSettings + kObjectDocument + kQxglEntry,
     "\x1b%1B" + kPlotStart + "9979,7439RO90",
     "\x1b*rC\x1b%1BPG1;\x1b%-12345X" + kQxglEntry + kPlotStart,
     "\x1b*rC\x1b%1BPG1;" + kEndOfJob},
    {{kPdlQxGl2, false, "QxglBanded"},
     131072,
     kJobStart + kJobSettings + kJobStorage + kQxglEntry,
     "\x1b%1B" + kPlotStart + "9979,7439RO90",
     "\x1b*rC\x1b%1BPG1;\x1b%-12345X" + kQxglEntry + kPlotStart,
     "\x1b*rC\x1b%1BPG1;" + kEndOfJob},
    {{kPdlPcl3Gui, false, "Pcl3GuiBanded"},
     32768,
     kJobStart + kJobSettings + kJobStorage + kPcl3GuiEntry,
     kGuiRasterStart,
     "0Y\x1b*rC\x0c\x1b%-12345X" + kPcl3GuiEntry + kGuiRasterStart,
     "0Y\x1b*rC\x0c" + kEndOfJob},
    // The older PCL3 number resets the printer before the job.
    {{4, false, "Pcl3Banded"},
     32768,
     "\x1b"
     "E" +
         kJobStart + kJobSettings + kJobStorage + kPcl3GuiEntry,
     kGuiRasterStart,
     "0Y\x1b*rC\x0c\x1b%-12345X" + kPcl3GuiEntry + kGuiRasterStart,
     "0Y\x1b*rC\x0c" + kEndOfJob},
};

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class WholeJobStreamTest : public wholejob::WholeJobTest, public ::testing::WithParamInterface<StreamCase> {
 protected:
  // Two pages, each with a red picture one inch from the top left corner, two inches wide and one
  // inch high.
  std::string PrintTwoPages() {
    jobinputtest::WriteFile(Root() + "/red.png", jobinputtest::EncodePng(8, 8, jobinputtest::Plain(8, 8, 255, 0, 0)));
    const std::string page = "page 612 792\nimage red.png 72 72 144 72\n";
    std::string error;
    std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::FromBytes(page + page, Root(), error);
    if (!document) {
      ADD_FAILURE() << error;
      return std::string();
    }
    standin::PrintDocumentPages pages(*document);
    standin::RenderJobResult result;
    const std::string stream = Print(Devmode(GetParam().kind), pages, {}, result);
    EXPECT_EQ(GetParam().kind.objectMode, result.objectMode);
    EXPECT_EQ(2u, result.pages);
    EXPECT_EQ(stream.size(), result.bytes);
    return stream;
  }
};

TEST_P(WholeJobStreamTest, PaddingPhasesPagesAndEndComeInOrder) {
  const StreamCase& c = GetParam();
  const std::string stream = streamread::WithoutCommonHeader(PrintTwoPages());
  ASSERT_GT(stream.size(), c.zeros + c.header.size());
  EXPECT_EQ(std::string(c.zeros, '\0'), stream.substr(0, c.zeros));
  EXPECT_EQ(c.header, stream.substr(c.zeros, c.header.size()));
  EXPECT_EQ(c.pageData, stream.substr(c.zeros + c.header.size(), c.pageData.size()));
  // The job and document phases once, the page phase at each page, the job's end at the end.
  EXPECT_EQ(1u, Count(stream, "@PJL JOB"));
  EXPECT_EQ(1u, Count(stream, "@PJL SET RESOLUTION"));
  EXPECT_EQ(c.kind.objectMode ? 1u : 0u, Count(stream, "@PJL SET COPIES"));
  EXPECT_EQ(2u, Count(stream, "@PJL ENTER LANGUAGE"));
  EXPECT_EQ(1u, Count(stream, c.pageBreak)) << c.kind.name;
  EXPECT_EQ(1u, Count(stream, "@PJL EOJ"));
  ASSERT_GT(stream.size(), c.trailer.size());
  EXPECT_EQ(c.trailer, stream.substr(stream.size() - c.trailer.size()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WholeJobStreamTest, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.kind.name); });

struct RasterCase {
  JobKind kind;
  wholejob::InkAreas ink;  // in device pixels of the raster's own origin
  DWORD colourBits = 0xFFFFFF;
  // What announces the first row of the picture: RTL rows in method 10, or PCL3GUI's
  // configure-raster-data block naming method 10 in its ninth byte.
  std::string rowsIn = "\x1b*b10m";
};

// A red picture one inch from the top left corner, two inches wide and one inch high, and a blue
// rectangle four inches across and two down, one inch wide and half an inch high. Rasters start at
// the printable area's corner, 15 mm in. In object mode the picture is the page's only raster and
// the rectangle a vector fill; in banded mode both are in the page's raster. The model's data
// sends colour rasters in method 10 in both languages, which keeps seven bits of blue.
const RasterCase kRasterCases[] = {
    {{kPdlQxGl2, true, "QxglObject"}, {{0xFF0000, {245, 245, 1445, 845}}}, 0xFFFFFE},
    {{kPdlQxGl2, false, "QxglBanded"},
     {{0xFF0000, {245, 245, 1445, 845}}, {0x0000FE, {2045, 845, 2645, 1145}}},
     0xFFFFFE},
    {{kPdlPcl3Gui, false, "Pcl3GuiBanded"},
     {{0xFF0000, {245, 245, 1445, 845}}, {0x0000FE, {2045, 845, 2645, 1145}}},
     0xFFFFFE,
     std::string("\x1b*g12W\x06\x1f\x00\x01", 10)},
    // PCL3GUI asked to send objects prints its bands all the same.
    {{kPdlPcl3Gui, true, "Pcl3GuiAskedForObjects"},
     {{0xFF0000, {245, 245, 1445, 845}}, {0x0000FE, {2045, 845, 2645, 1145}}},
     0xFFFFFE,
     std::string("\x1b*g12W\x06\x1f\x00\x01", 10)},
};

class WholeJobRasterTest : public wholejob::WholeJobTest, public ::testing::WithParamInterface<RasterCase> {};

TEST_P(WholeJobRasterTest, TheRasterReadBackHoldsWhatWasDrawnWhereItWasDrawn) {
  jobinputtest::WriteFile(Root() + "/red.png", jobinputtest::EncodePng(8, 8, jobinputtest::Plain(8, 8, 255, 0, 0)));
  std::string error;
  std::unique_ptr<standin::PrintDocument> document = standin::PrintDocument::FromBytes(
      "page 612 792\nimage red.png 72 72 144 72\nfill #0000FF rect 288 144 72 36\n", Root(), error);
  ASSERT_TRUE(document) << error;
  standin::PrintDocumentPages pages(*document);
  standin::RenderJobResult result;
  const std::string stream = Print(Devmode(GetParam().kind), pages, {}, result);
  EXPECT_EQ(wholejob::Describe(GetParam().ink),
            wholejob::Describe(wholejob::ReadInkAreas(stream, GetParam().colourBits)));
  const size_t rows = stream.find(GetParam().rowsIn);
  ASSERT_NE(std::string::npos, rows) << "no rows announced as " << GetParam().rowsIn.substr(1);
  if (GetParam().kind.language == kPdlPcl3Gui) {
    EXPECT_EQ(0x0A, stream[rows + GetParam().rowsIn.size() + 4]) << "the method, after the two resolutions";
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WholeJobRasterTest, ::testing::ValuesIn(kRasterCases),
                         [](const auto& info) { return std::string(info.param.kind.name); });

}  // namespace
