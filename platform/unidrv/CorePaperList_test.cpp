/*
 * Parses small descriptions from text and checks which papers and resolutions CorePaperList keeps,
 * how papers are measured and which entries become the defaults. One description mixes usable and
 * unusable options; the other has neither feature.
 */
#include "CorePaperList.h"

#include <gtest/gtest.h>

namespace {

using unidrv::CorePaperList;
using unidrv::GpdDescription;

// Unequal master units, 1200 across and 600 down, would expose swapped axes. NOSIZE:QX has a name
// but no dimensions, and Broken gives one number where a pair is needed, so both are dropped and
// the defaults, each third in its feature, end up at index 1.
TEST(CorePaperListTest, PapersAndResolutionsOfTheDescription) {
  const CorePaperList list = CorePaperList::From(
      GpdDescription::Parse("*MasterUnits: PAIR(1200, 600)\n"
                            "*Feature: PaperSize\n{\n*DefaultOption: ROLL:QX\n"
                            "*Option: NOSIZE:QX\n{\n*Name: \"No size\"\n}\n"
                            "*Option: A2\n{\n*Name: \"A2\"\n}\n"
                            "*Option: ROLL:QX\n{\n*Name: \"Roll\"\n*PageDimensions: PAIR(43200, 101)\n}\n}\n"
                            "*Feature: Resolution\n{\n*DefaultOption: High\n*Option: Low\n{\n*DPI: PAIR(300, 150)\n}\n"
                            "*Option: Broken\n{\n*DPI: 600\n}\n*Option: High\n{\n*DPI: PAIR(1200, 1200)\n}\n}\n"));
  ASSERT_EQ(list.Papers().size(), 2u) << "a paper that is neither standard nor sized is left out";
  EXPECT_EQ(list.Papers()[0].keyword, "A2");
  EXPECT_EQ(list.Papers()[0].standardId, 66);
  EXPECT_EQ(list.Papers()[0].size.cx, 420000);
  EXPECT_EQ(list.Papers()[0].size.cy, 594000);
  EXPECT_EQ(list.Papers()[1].name, u"Roll");
  EXPECT_EQ(list.Papers()[1].standardId, 0);
  // 36 inches across; 101/600 inch down, to the nearest micrometre.
  EXPECT_EQ(list.Papers()[1].size.cx, 914400);
  // 101 * 25400 / 600 is about 4275.67, so plain truncation would give 4275.
  EXPECT_EQ(list.Papers()[1].size.cy, 4276);
  ASSERT_NE(list.DefaultPaper(), nullptr);
  EXPECT_EQ(list.DefaultPaper()->keyword, "ROLL:QX");
  EXPECT_EQ(list.Standard(66), &list.Papers()[0]);
  EXPECT_EQ(list.Standard(9), nullptr);
  EXPECT_EQ(list.OwnPaper("ROLL:QX"), &list.Papers()[1]);
  EXPECT_EQ(list.OwnPaper("A2"), nullptr) << "a standard paper has no form keyword";

  ASSERT_EQ(list.Resolutions().size(), 2u);
  EXPECT_EQ(list.Resolutions()[0], (unidrv::CoreResolution{300, 150}));
  ASSERT_NE(list.DefaultResolution(), nullptr);
  EXPECT_EQ(*list.DefaultResolution(), (unidrv::CoreResolution{1200, 1200}));
}

TEST(CorePaperListTest, ADescriptionWithoutPapersHasNoDefaults) {
  const CorePaperList list = CorePaperList::From(GpdDescription::Parse("*Feature: Orientation\n{\n*Option: P\n}\n"));
  EXPECT_TRUE(list.Papers().empty());
  // With nothing listed, even the initial default index 0 is out of range, which gives null.
  EXPECT_EQ(list.DefaultPaper(), nullptr);
  EXPECT_EQ(list.DefaultResolution(), nullptr);
}

}  // namespace
