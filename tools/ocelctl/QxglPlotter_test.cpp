// The test-side plotter draws what QX-GL/2 commands tell a printer to draw. Each case is a page of
// a few pixels at 1016 dpi (one plotter unit a pixel), set up as the object device sets up its
// pages (the page size one pixel larger than the page, turned a quarter, P1 and P2 an inch apart
// with P1 at the top left corner, one user unit a pixel), and the page laid on white paper, one
// letter a pixel.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "JobStreamReadBack.h"

namespace {

using namespace std::string_literals;

constexpr long kDpi = 1016;

// Numbers of an encoded polyline, encoded as a plotter reads them: 2v (2|v| + 1 when negative) in
// base 64, low digits first as bytes 63 to 126, the last one as a byte from 191.
std::string Numbers(std::initializer_list<long> values) {
  std::string bytes;
  for (const long v : values) {
    unsigned long n = v >= 0 ? 2ul * v : 2ul * -v + 1;
    for (; n >= 64; n >>= 6) bytes += static_cast<char>((n & 63) + 63);
    bytes += static_cast<char>(n + 191);
  }
  return bytes;
}

// A page of width x height pixels; the page size sent as the object device sends it, its length
// (down the page) and width each one more than the pixels, turned so that x runs across the page.
std::string Job(LONG width, LONG height, const std::string& commands) {
  const std::string turn = height + 1 >= width + 1 ? "RO90" : "RO180";
  return "\x1b%-12345X@PJL JOB\r\n@PJL ENTER LANGUAGE = QXGL2\r\n\x1b%1BBP5,1INWU0NP256PS" +
         std::to_string(height + 1) + "," + std::to_string(width + 1) + turn +
         "SC;IP0,0,1016,-1016IR0,100SC0,1016,0,1016MC1,240" + commands + "PG;\x1b%-12345X@PJL EOJ\r\n";
}

// A line five pixels wide from (2, 3) right to (7, 3) and down to (7, 8), under these line
// attributes, centred on the grid.
std::string CornerOfAWideLine(const std::string& attributes) {
  return "PW0.125,1" + attributes + "PP0PE<=" + Numbers({2, 3}) + Numbers({5, 0, 0, 5}) + ";";
}

// The page of that line with butt ends, its two top rows by how the corner is joined.
std::vector<std::string> CornerPage(const std::string& first, const std::string& second) {
  const std::string across = "..KKKKKKKK.", down = ".....KKKKK.", blank = "...........";
  return {blank, first, second, across, across, across, down, down, down, blank, blank};
}

const std::map<DWORD, char> kLetters = {{0xFFFFFF, '.'}, {0x000000, 'K'}, {0xFF0000, 'R'}, {0x0000FF, 'B'},
                                        {0x00FFFF, 'C'}, {0xFFFF00, 'Y'}, {0xFF00FF, 'M'}};

struct PlotCase {
  const char* name;
  LONG width;
  LONG height;
  std::string commands;
  std::vector<std::string> page;  // a letter a pixel, rows top to bottom
};

void PrintTo(const PlotCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> Laid(const std::string& stream, LONG width, LONG height, std::vector<std::string>& faults) {
  const streamread::JobStreamReadBack back = streamread::ReadJobStream(stream);
  faults = back.faults;
  std::vector<std::string> rows(height, std::string(width, '.'));
  if (back.pages.size() != 1) {
    faults.push_back(std::to_string(back.pages.size()) + " pages");
    return rows;
  }
  streamread::PageSurface surface;
  surface.width = width;
  surface.height = height;
  surface.pixel = [&rows](LONG x, LONG y) {
    for (const auto& [colour, letter] : kLetters) {
      if (letter == rows[y][x]) return colour;
    }
    return DWORD{0x808080};
  };
  surface.lay = [&rows](LONG x, LONG y, DWORD colour) {
    const auto found = kLetters.find(colour);
    rows[y][x] = found == kLetters.end() ? '?' : found->second;
  };
  streamread::LayPage(back.pages.front(), kDpi, 0xFFFFFF, faults, surface);
  return rows;
}

class QxglPlotterTest : public ::testing::TestWithParam<PlotCase> {};

TEST_P(QxglPlotterTest, PageShowsWhatTheCommandsDraw) {
  const PlotCase& c = GetParam();
  std::vector<std::string> faults;
  const std::vector<std::string> rows = Laid(Job(c.width, c.height, c.commands), c.width, c.height, faults);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  std::string expected;
  std::string actual;
  for (const std::string& row : c.page) expected += row + "\n";
  for (const std::string& row : rows) actual += row + "\n";
  EXPECT_EQ(expected, actual);
}

const PlotCase kPlotCases[] = {
    // A run of two rectangles centred on the grid (both corners covered), the second one relative
    // to the first one's corner; then the same on the grid's intersections (right and bottom out).
    {"RectanglesCentredOnTheGrid",
     8,
     5,
     "PP0PE9=" + Numbers({1, 1, 2, 1}) + Numbers({4, 0, 1, 2}) + ";",
     {"........", ".KKK.KK.", ".KKK.KK.", ".....KK.", "........"}},
    {"RectanglesOnTheGridsIntersections",
     8,
     5,
     "PP1PE9=" + Numbers({1, 1, 2, 1}) + Numbers({4, 0, 1, 2}) + ";",
     {"........", ".KK..K..", ".....K..", "........", "........"}},
    // Pen colours, the pen chosen inside the polyline; a move with the pen up, then lines drawn
    // relative to the pen, both ends covered (centred on the grid); at 1016 dpi a pen 0.025 mm
    // wide is one pixel.
    {"LinesInThePensColours",
     8,
     5,
     "PC2,255,0,0PC3,0,0,255PW0.025,2PW0.025,3PE:" + Numbers({2}) + "<=" + Numbers({1, 1}) + Numbers({5, 0, 0, 2}) +
         ":" + Numbers({3}) + Numbers({-3, 0}) + ";",
     {"........", ".RRRRRR.", "......R.", "...BBBB.", "........"}},
    // A line three pixels wide (0.075 mm) from (1, 2) to (5, 2): butt ends stop at its points,
    // covering the pixels they name when centred on the grid and leaving the far one out on the
    // grid's intersections; other ends reach half the pen's width past them.
    {"ButtEndsCentredOnTheGrid",
     8,
     5,
     "PW0.075,1LA1,1PP0PE<=" + Numbers({1, 2}) + Numbers({4, 0}) + ";",
     {"........", ".KKKKK..", ".KKKKK..", ".KKKKK..", "........"}},
    {"ButtEndsOnTheGridsIntersections",
     8,
     5,
     "PW0.075,1LA1,1PP1PE<=" + Numbers({1, 2}) + Numbers({4, 0}) + ";",
     {".KKKK...", ".KKKK...", ".KKKK...", "........", "........"}},
    {"RoundEndsReachHalfThePenPast",
     8,
     5,
     "PW0.075,1LA1,4PP0PE<=" + Numbers({1, 2}) + Numbers({4, 0}) + ";",
     {"........", "KKKKKKK.", "KKKKKKK.", "KKKKKKK.", "........"}},
    // A corner of a line five pixels wide, butt ends: mitered, the miter cut to a bevel past the
    // limit, beveled, round, and without a join the segments' butt ends leave the corner open.
    {"CornerMitered", 11, 11, CornerOfAWideLine("LA1,1LA2,2"), CornerPage("..KKKKKKKK.", "..KKKKKKKK.")},
    {"CornerMiterPastTheLimit", 11, 11, CornerOfAWideLine("LA1,1LA2,2LA3,1"), CornerPage("..KKKKKK...", "..KKKKKKK..")},
    {"CornerBeveled", 11, 11, CornerOfAWideLine("LA1,1LA2,5"), CornerPage("..KKKKKK...", "..KKKKKKK..")},
    // Square ends reach past the line's own ends only, not past its corners.
    {"CornerBeveledSquareEnds",
     11,
     11,
     CornerOfAWideLine("LA1,2LA2,5"),
     {"...........", "KKKKKKKK...", "KKKKKKKKK..", "KKKKKKKKKK.", "KKKKKKKKKK.", "KKKKKKKKKK.", ".....KKKKK.",
      ".....KKKKK.", ".....KKKKK.", ".....KKKKK.", ".....KKKKK."}},
    {"CornerRound", 11, 11, CornerOfAWideLine("LA1,1LA2,4"), CornerPage("..KKKKKKK..", "..KKKKKKKK.")},
    {"CornerNotJoined", 11, 11, CornerOfAWideLine("LA1,1LA2,6"), CornerPage("..KKKKKK...", "..KKKKKK...")},
    // A polygon filled on the grid's intersections: a square with a square hole, alternate and
    // winding (the hole drawn the same way round, so winding fills it).
    {"PolygonFilledAlternate",
     6,
     6,
     "PP1PE<=" + Numbers({0, 0}) + ";PM0PE" + Numbers({6, 0, 0, 6, -6, 0}) + "<=" + Numbers({2, 2}) +
         Numbers({2, 0, 0, 2, -2, 0}) + ";PM2FP0",
     {"KKKKKK", "KKKKKK", "KK..KK", "KK..KK", "KKKKKK", "KKKKKK"}},
    {"PolygonFilledWinding",
     6,
     6,
     "PP1PE<=" + Numbers({0, 0}) + ";PM0PE" + Numbers({6, 0, 0, 6, -6, 0}) + "<=" + Numbers({2, 2}) +
         Numbers({2, 0, 0, 2, -2, 0}) + ";PM2FP1",
     {"KKKKKK", "KKKKKK", "KKKKKK", "KKKKKK", "KKKKKK", "KKKKKK"}},
    // The polygon's edges stroked with a pen one pixel wide, centred on the grid.
    {"PolygonEdged",
     6,
     6,
     "PW0.025,1PP0PE<=" + Numbers({1, 1}) + ";PM0PE" + Numbers({3, 0, 0, 3, -3, 0}) + ";PM2EP",
     {"......", ".KKKK.", ".K..K.", ".K..K.", ".KKKK.", "......"}},
    // A pen two pixels wide, butt ends, on the grid's intersections, the polygon back at its first
    // point: every corner is joined, the first one too.
    {"PolygonEdgedBackToItsStart",
     7,
     7,
     "PW0.05,1LA1,1LA2,2PP1PE<=" + Numbers({1, 1}) + ";PM0PE" + Numbers({4, 0, 0, 4, -4, 0, 0, -4}) + ";PM2EP",
     {"KKKKKK.", "KKKKKK.", "KK..KK.", "KK..KK.", "KKKKKK.", "KKKKKK.", "......."}},
    // A line type of a dash of two and a gap of one in a pattern of three pixels (0.075 mm), the
    // pattern from the line's start; "LT" alone draws solid again.
    {"DashedLineThenSolid",
     11,
     6,
     "PW0.05,1LA1,1PP1UL5,2,1LT5,0.075,1PE<=" + Numbers({0, 2}) + Numbers({10, 0}) + ";LTPE<=" + Numbers({0, 5}) +
         Numbers({10, 0}) + ";",
     {"...........", "KK.KK.KK.K.", "KK.KK.KK.K.", "...........", "KKKKKKKKKK.", "KKKKKKKKKK."}},
    // Dashes of three and gaps of one run on through a corner: the dash across it is joined there.
    {"DashesRunOnThroughACorner",
     7,
     7,
     "PW0.05,1LA1,1LA2,2PP1UL5,3,1LT5,0.1,1PE<=" + Numbers({0, 1}) + Numbers({5, 0, 0, 5}) + ";",
     {"KKK.KK.", "KKK.KK.", "....KK.", ".......", "....KK.", "....KK.", "......."}},
    // An edged polygon's pattern (dashes of six, gaps of two) starts at its first point and runs once
    // around it: the first dash begins there with its end, the corners inside dashes are joined.
    {"PolygonEdgedInDashes",
     7,
     7,
     "PW0.05,1LA1,1LA2,2PP1UL5,6,2LT5,0.2,1PE<=" + Numbers({1, 1}) + ";PM0PE" + Numbers({4, 0, 0, 4, -4, 0}) + ";PM2EP",
     {".KKKKK.", ".KKKKK.", "....KK.", "KK.....", "KKKKK..", "KKKKK..", "......."}},
    // Everything drawn is clipped to the input window (user units, both corners kept centred on
    // the grid).
    {"InputWindowClips",
     6,
     4,
     "PP0IW1,1,3,2PE9=" + Numbers({0, 0, 5, 3}) + ";",
     {"......", ".KKK..", ".KKK..", "......"}},
    // The merge control's raster operation: the pen's colour exclusive-or the page (0x5A).
    {"RasterOperationOfTheMergeControl",
     6,
     3,
     "PC2,255,255,0PC3,0,255,255SP2PE9=" + Numbers({0, 0, 3, 2}) + ";MC1,90SP3PE9=" + Numbers({2, 0, 3, 2}) + ";",
     {"YYMMRR", "YYMMRR", "YYMMRR"}},
    // A Bezier curve whose control points lie on its chord draws the chord.
    {"BezierCurveRelative",
     6,
     3,
     "PW0.025,1PE<=" + Numbers({0, 1}) + ";PDBR2,0,3,0,5,0PU",
     {"......", "KKKKKK", "......"}},
    // A page wider than long is turned by 180 degrees and shows the same way up.
    {"PageWiderThanLong",
     6,
     3,
     "PE9=" + Numbers({0, 0, 1, 0}) + ";PC2,255,0,0SP2PE9=" + Numbers({4, 2, 1, 0}) + ";",
     {"KK....", "......", "....RR"}},
};

INSTANTIATE_TEST_SUITE_P(Table, QxglPlotterTest, ::testing::ValuesIn(kPlotCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers the plotter reads: 0 is the byte 191, -1 194, 32 the bytes 63 and 192, 63 the
// bytes 125 and 192: a rectangle at the corner (0, 0) of 32 x 63 pixels reaches that far, one at
// (50, 5) of -1 x -1 pixels covers the pixel above and left of its corner.
TEST(QxglPlotterNumbers, EncodedNumbersAreRead) {
  std::vector<std::string> faults;
  const std::string stream = Job(80, 80, "PP1PE9=\xBF\xBF?\xC0}\xC0;PE9="s + Numbers({50, 5}) + "\xC2\xC2;");
  const std::vector<std::string> rows = Laid(stream, 80, 80, faults);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  EXPECT_EQ(rows[62].substr(30, 4), "KK..");
  EXPECT_EQ(rows[63].substr(30, 4), "....");
  EXPECT_EQ(rows[4].substr(48, 3), ".K.");
  EXPECT_EQ(rows[5].substr(48, 3), "...");
}

TEST(QxglPlotterNumbers, UnknownFlagIsAFault) {
  std::vector<std::string> faults;
  Laid(Job(4, 4, "PE7" + Numbers({1, 1}) + ";"), 4, 4, faults);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults.front().rfind("PE: an unknown flag 55", 0), 0u) << faults.front();
}

}  // namespace
