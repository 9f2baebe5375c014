#include "standin/MachineFontLookup.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using standin::MachineFontLookup;

// The machine's DejaVu fonts (the package the build installs) by family and weight.
TEST(MachineFontLookupTest, TheFamilyAndStyleChooseTheFile) {
  const MachineFontLookup fonts;
  ASSERT_TRUE(fonts.Loaded());
  const struct {
    const char* family;
    std::optional<MachineFontLookup::Style> style;
    const char* file;
  } cases[] = {
      {"DejaVu Sans", std::nullopt, "DejaVuSans.ttf"},
      {"DejaVu Sans", MachineFontLookup::Style{false, false}, "DejaVuSans.ttf"},
      {"DejaVu Sans", MachineFontLookup::Style{true, false}, "DejaVuSans-Bold.ttf"},
      {"DejaVu Sans Mono", MachineFontLookup::Style{true, false}, "DejaVuSansMono-Bold.ttf"},
      {"DejaVu Serif", std::nullopt, "DejaVuSerif.ttf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.family) + (c.style ? " styled" : ""));
    const MachineFontLookup::FontFile found = fonts.Closest(c.family, c.style);
    EXPECT_EQ(std::filesystem::path(found.path).filename(), c.file);
    EXPECT_EQ(found.faceIndex, 0);
  }
}

// A family the machine lacks gets the font it has in its place, a file that is there.
TEST(MachineFontLookupTest, AFamilyTheMachineLacksGetsItsStandIn) {
  const MachineFontLookup::FontFile found = MachineFontLookup().Closest("No Such Family Anywhere");
  ASSERT_FALSE(found.path.empty());
  EXPECT_TRUE(std::filesystem::is_regular_file(found.path)) << found.path;
}

}  // namespace
