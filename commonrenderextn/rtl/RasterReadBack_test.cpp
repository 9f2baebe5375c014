// The raster read-back of the tests follows the image-data configuration the way the printer
// does, palette push and pop included, and tells rows that do not fit it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LanguageTestSupport.h"
#include "RasterReadBackTestSupport.h"

namespace {

using langtest::Bytes;
using langtest::Esc;
using langtest::kDirect24;

const std::string kIndexed1 = Esc("*v6W") + Bytes({0x00, 0x01, 0x01, 0x08, 0x08, 0x08});
const std::string kIndexed8 = Esc("*v6W") + Bytes({0x00, 0x01, 0x08, 0x08, 0x08, 0x08});
// Two pixels a row, one row a block.
const std::string kTwoPixels = Esc("*r2s1T") + Esc("*r1A");
const std::string kRedBlue = Bytes({0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF});

struct Case {
  const char* name;
  std::string stream;
  std::vector<DWORD> colours;  // of the last block's first row
  std::string fault;           // empty: none
};

const Case kCases[] = {
    {"24-bit row", kDirect24 + kTwoPixels + Esc("*b0m6W") + kRedBlue + Esc("*rC"), {0xFF0000, 0x0000FF}, ""},
    {"short uncompressed row",
     kDirect24 + kTwoPixels + Esc("*b0m1W") + Bytes({0xFF}) + Esc("*rC"),
     {0xFF0000, 0x000000},
     "method 0: a row of 1 bytes where the 24-bit configuration has 6"},
    {"long uncompressed row",
     kDirect24 + kTwoPixels + Esc("*b0m7W") + kRedBlue + Bytes({0}) + Esc("*rC"),
     {0xFF0000, 0x0000FF},
     "method 0: a row of 7 bytes where the 24-bit configuration has 6"},
    {"short run-length row",
     kDirect24 + kTwoPixels + Esc("*b1m2W") + Bytes({0x02, 0xFF}) + Esc("*rC"),
     {0xFFFFFF, 0x000000},
     "method 1: a row of 3 bytes where the 24-bit configuration has 6"},
    // A packed-runs row may leave its zero tail out.
    {"packed row without its zero tail",
     kDirect24 + kTwoPixels + Esc("*b2m2W") + Bytes({0x00, 0xFF}) + Esc("*rC"),
     {0xFF0000, 0x000000},
     ""},
    {"palette pixels",
     Esc("*p0P") + kIndexed8 + Esc("*v0a255b0c7I") + kTwoPixels + Esc("*b0m2W") + Bytes({7, 0}) + Esc("*rC"),
     {0x00FF00, 0xFFFFFF},
     ""},
    {"glyph bits",
     Esc("*p0P") + kIndexed1 + Esc("*v255a255b255c0i0a0b255c1I") + kTwoPixels + Esc("*b0m1W") + Bytes({0x40}) +
         Esc("*rC"),
     {0xFFFFFF, 0x0000FF},
     ""},
    // The pop brings the page's 24-bit configuration back: a row cut to the palette's length is short.
    {"the pushed configuration comes back with the pop",
     kDirect24 + Esc("*p0P") + kIndexed1 + Esc("*p1P") + Esc("%1B") + "PD;" + Esc("%1A") + kTwoPixels + Esc("*b0m1W") +
         Bytes({0xFF}) + Esc("*rC"),
     {0xFF0000, 0x000000},
     "method 0: a row of 1 bytes where the 24-bit configuration has 6"},
    {"a pop without a push", Esc("*p1P"), {}, "palette popped without a push"},
    {"simple colour planes",
     Esc("*p0P") + Esc("*r-4U") + kTwoPixels + Esc("*b0m1V") + Bytes({0x80}) + Esc("*b1V") + Bytes({0x40}) +
         Esc("*b1V") + Bytes({0x00}) + Esc("*b1W") + Bytes({0x40}) + Esc("*rC"),
     {0x000000, 0x00FF00},
     ""},
    {"a row with a plane too few",
     Esc("*r-4U") + kTwoPixels + Esc("*b0m1V") + Bytes({0x80}) + Esc("*b1W") + Bytes({0x00}) + Esc("*rC"),
     {0x000000, 0xFFFFFF},
     "a row of 2 planes where the configuration has 4"},
    {"a plane too many",
     kDirect24 + kTwoPixels + Esc("*b0m6V") + kRedBlue + Esc("*b6W") + kRedBlue + Esc("*rC"),
     {},
     "plane 2 of a configuration of 1"},
};

TEST(RasterReadBackTest, RowsAreReadByTheConfigurationInForce) {
  for (const Case& c : kCases) {
    const langtest::ReadBack back = langtest::ReadRaster(c.stream);
    EXPECT_EQ(c.fault.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.fault}, back.faults) << c.name;
    if (c.colours.empty()) continue;
    ASSERT_FALSE(back.blocks.empty()) << c.name;
    ASSERT_FALSE(back.blocks.back().colours.empty()) << c.name;
    EXPECT_EQ(c.colours, back.blocks.back().colours[0]) << c.name;
  }
}

}  // namespace
