/*
 * Runs the resolution reader over a table of small descriptions, covering several options, Windows
 * line ends, a foreign feature, malformed pairs and an empty text.
 */
#include "products/driver/GpdResolutions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Dpi = GpdResolutions::Dpi;

// 2147483648 is one above the largest number accepted, so its pair is dropped whole although its
// other number, 1, is valid.
TEST(GpdResolutionsTest, TakesTheResolutionFeaturesPairsOnly) {
  const struct {
    const char* text;
    std::vector<Dpi> read;
  } rows[] = {
      {"*Feature: Resolution\n{\n  *Option: A\n  {\n    *DPI: PAIR(300, 300)\n  }\n  *Option: B\n  {\n"
       "    *DPI: PAIR(600, 1200)\n  }\n}\n",
       {{300, 300}, {600, 1200}}},
      {"*Feature: Resolution\r\n  *DPI: PAIR(3, 4)\r\n", {{3, 4}}},
      // Another feature's entries are not resolutions.
      {"*Feature: ColorMode\n  *DPI: PAIR(300, 300)\n*Feature: Resolution\n  *DPI: PAIR(600, 600)\n", {{600, 600}}},
      {"*Feature: Resolution\n  *DPI: PAIR(0, 300)\n  *DPI: PAIR(2147483648, 1)\n  *DPI: PAIR(1,)\n"
       "  *DPI: PAIR(\n  *DPI: 300\n",
       {}},
      {"", {}},
  };
  for (const auto& row : rows) {
    // Puts the row's description into a failure's message, since all rows share one expectation.
    SCOPED_TRACE(row.text);
    EXPECT_EQ(GpdResolutions::Read(row.text), row.read);
  }
}

}  // namespace
