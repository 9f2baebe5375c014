/*
 * Checks what GpdDescription reads from the text of a printer description: features with their
 * options and defaults, the copy limit, master units, commands and number pairs. The tests share
 * no state and need no order, since each holds its own input texts beside the values it expects.
 * One runs a table of whole texts, the others look closely at option entries, keyword lookup and
 * the two static number readers. Much of the input is malformed on purpose, and the expected
 * outcome is then a fallback value, a zero or a null, not a failed parse.
 */
#include "GpdDescription.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using unidrv::GpdDescription;

// The three vectors run in parallel, one element for each expected feature in text order. The test
// indexes all of them by the position in keywords, so a shorter one would be read past its end.
struct ParseCase {
  const char* name;
  const char* text;
  std::vector<std::string> keywords;
  std::vector<size_t> optionCounts;
  // Zero-based position of the default within the feature's options, not its keyword: with Low and
  // High listed and High the default, it is 1.
  std::vector<size_t> defaults;
  // 1 is expected where the text has no *MaxCopies or one that is not a number.
  unsigned maxCopies;
};

// In the case with nested entries, Inner stands inside the braces of One, so C keeps two options
// rather than three, and the inner *DefaultOption does not count for C.
const ParseCase kCases[] = {
    {"one feature with its default",
     "*% comment\n*MaxCopies: 999\n*Feature: Orientation\n{\n  *rcNameID: =ORIENTATION_DISPLAY\n"
     "  *DefaultOption: PORTRAIT\n  *Option: PORTRAIT\n  {\n    *rcNameID: =PORTRAIT_DISPLAY\n  }\n"
     "  *Option: LANDSCAPE_CC270\n  {\n  }\n}\n",
     {"Orientation"},
     {2},
     {0},
     999},
    {"default naming the second option, quoted keywords",
     "*Feature: \"Res\"\r\n{\r\n*DefaultOption: \"High\"\r\n*Option: \"Low\" { }\r\n*Option: \"High\" { }\r\n}\r\n",
     {"Res"},
     {2},
     {1},
     1},
    {"an unknown default falls back to the first option",
     "*Feature: A\n{\n*DefaultOption: Missing\n*Option: X\n*Option: Y\n}\n",
     {"A"},
     {2},
     {0},
     1},
    {"features without options and options outside features are skipped",
     "*Option: Stray\n*Feature: Empty\n{\n}\n*Feature: B\n{\n*Option: Z\n}\n",
     {"B"},
     {1},
     {0},
     1},
    {"an option's own entries are not the feature's",
     "*Feature: C\n{\n*Option: One\n{\n*Option: Inner\n*DefaultOption: Inner\n}\n*Option: Two\n}\n",
     {"C"},
     {2},
     {0},
     1},
    {"a text that is not a description", "hello\n{ world }\n*MaxCopies: none\n", {}, {}, {}, 1},
};

TEST(GpdDescriptionTest, ReadsFeaturesOptionsDefaultsAndCopies) {
  for (const ParseCase& test : kCases) {
    SCOPED_TRACE(test.name);
    const GpdDescription description = GpdDescription::Parse(test.text);
    // An assertion, not an expectation, because the loop below indexes Features() by the expected
    // count.
    ASSERT_EQ(description.Features().size(), test.keywords.size());
    for (size_t index = 0; index < test.keywords.size(); ++index) {
      EXPECT_EQ(description.Features()[index].keyword, test.keywords[index]);
      EXPECT_EQ(description.Features()[index].options.size(), test.optionCounts[index]);
      EXPECT_EQ(description.Features()[index].defaultOption, test.defaults[index]);
    }
    EXPECT_EQ(description.MaxCopies(), test.maxCopies);
  }
}

// The stray *CallbackID: 5 follows the closed braces of CmdEndJob and so must not become that
// command's id.
TEST(GpdDescriptionTest, ReadsOptionEntriesMasterUnitsAndCommands) {
  const GpdDescription description = GpdDescription::Parse(
      "*MasterUnits: PAIR(304800, 600)\n*Command: CmdCopies\n{\n*Order: JOB_SETUP.100\n*CallbackID: 74\n}\n"
      "*Command: CmdStartJob\n{\n*Cmd: \"<1B>E\"\n}\n*Command: CmdEndJob { }\n*CallbackID: 5\n"
      "*Command: CmdOdd\n{\n*CallbackID: -3\n}\n"
      "*Feature: PaperSize\n{\n*Option: LETTER\n{\n}\n*Option: ARCHE:QX\n{\n*Name: \"Arch E\"\n"
      "*PageDimensions: PAIR(10972800, 14630400)\n*Nested: X\n{\n*Deeper: Y\n}\n}\n}\n");
  EXPECT_EQ(description.MasterUnitsX(), 304800);
  EXPECT_EQ(description.MasterUnitsY(), 600);
  EXPECT_TRUE(description.HasCommand("CmdCopies"));
  EXPECT_FALSE(description.HasCommand("CmdSelect"));
  // The callback id of each command; 0 without one, or with one that is not a positive number.
  for (const auto& [name, callbackId] :
       std::map<std::string, unsigned long>{{"CmdCopies", 74}, {"CmdStartJob", 0}, {"CmdEndJob", 0}, {"CmdOdd", 0}}) {
    const unidrv::CoreCommand* command = description.FindCommand(name);
    // Stops the test before a null command is dereferenced on the next line.
    ASSERT_NE(command, nullptr) << name;
    EXPECT_EQ(command->callbackId, callbackId) << name;
  }
  const unidrv::CoreFeature* papers = description.Find("PaperSize");
  ASSERT_NE(papers, nullptr);
  // The second keyword contains a colon itself: only the first colon of the line ends the entry's
  // name.
  EXPECT_EQ(papers->options, (std::vector<std::string>{"LETTER", "ARCHE:QX"}));
  ASSERT_EQ(papers->optionEntries.size(), 2u);
  // LETTER has no entries but still holds a slot, which keeps optionEntries in step with options.
  EXPECT_TRUE(papers->optionEntries[0].empty());
  // Quotes are dropped from a value, while a PAIR stays as text for ReadPair. Nested is kept with
  // its own value, but Deeper, one brace level further down, is not.
  EXPECT_EQ(papers->optionEntries[1],
            (std::map<std::string, std::string>{
                {"Name", "Arch E"}, {"PageDimensions", "PAIR(10972800, 14630400)"}, {"Nested", "X"}}));
  // Without the entries: 1200 units per inch, no commands.
  const GpdDescription bare = GpdDescription::Parse("*MasterUnits: PAIR(0, 600)\n*Feature: A\n{\n*Command: C\n}\n");
  // The entry is present here, but its zero makes it unusable, so the default applies.
  EXPECT_EQ(bare.MasterUnitsX(), 1200);
  // This *Command stands inside the braces of feature A, so it is not a command of the
  // description.
  EXPECT_FALSE(bare.HasCommand("C"));
}

TEST(GpdDescriptionTest, ReadsPairsOfPositiveNumbers) {
  // The upper limit is 2147483647, the largest 32-bit long; one more is refused instead of
  // wrapping round.
  const struct {
    const char* text;
    bool read;
    long x, y;
  } cases[] = {
      {"PAIR(300, 600)", true, 300, 600},   {" PAIR(1,2) ", true, 1, 2}, {"PAIR(2147483647, 1)", true, 2147483647, 1},
      {"PAIR(2147483648, 1)", false, 0, 0}, {"PAIR(0, 1)", false, 0, 0}, {"PAIR(-1, 1)", false, 0, 0},
      {"PAIR(1 2)", false, 0, 0},           {"PAIR(1, 2", false, 0, 0},  {"LIST(1, 2)", false, 0, 0},
      {"PAIR(, 2)", false, 0, 0},
  };
  for (const auto& c : cases) {
    // Both start at 0 and a refused text expects 0, so half a pair must not come back: "PAIR(1, 2"
    // has a readable 1, yet x stays 0.
    long x = 0;
    long y = 0;
    EXPECT_EQ(GpdDescription::ReadPair(c.text, x, y), c.read) << c.text;
    EXPECT_EQ(x, c.x) << c.text;
    EXPECT_EQ(y, c.y) << c.text;
  }
}

TEST(GpdDescriptionTest, FindsFeaturesByExactKeyword) {
  const GpdDescription description =
      GpdDescription::Parse("*Feature: A\n{\n*Option: X\n}\n*Feature: B\n{\n*Option: Y\n*Option: Z\n}\n");
  EXPECT_EQ(description.IndexOf("B"), 1u);
  ASSERT_NE(description.Find("B"), nullptr);
  EXPECT_EQ(description.Find("B")->options, (std::vector<std::string>{"Y", "Z"}));
  // Differs from an existing keyword in case alone, which is enough not to match.
  EXPECT_EQ(description.IndexOf("b"), GpdDescription::npos);
  EXPECT_EQ(description.Find(""), nullptr);
}

// 0 is the answer for whatever gives no usable number: a missing entry, a negative one, one beyond
// 2147483647, or an option index past the last, such as 2 here. Quotes do not matter, so "8" reads
// as 8.
TEST(GpdDescriptionTest, ReadsTheNumbersOfAnOptionsEntries) {
  const GpdDescription description = GpdDescription::Parse(
      "*Feature: ColorMode\n{\n*DefaultOption: Color\n*Option: Color\n{\n*DevNumOfPlanes: 1\n*DevBPP: 24\n}\n"
      "*Option: Mono\n{\n*DevBPP: 1\n*Odd: -4\n*Big: 2147483648\n*Text: \"8\"\n}\n}\n");
  const unidrv::CoreFeature* colour = description.Find("ColorMode");
  ASSERT_NE(colour, nullptr);
  const struct {
    size_t option;
    const char* entry;
    long number;
  } cases[] = {{0, "DevBPP", 24}, {0, "DevNumOfPlanes", 1}, {1, "DevBPP", 1}, {1, "DevNumOfPlanes", 0}, {1, "Odd", 0},
               {1, "Big", 0},     {1, "Text", 8},           {2, "DevBPP", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(GpdDescription::OptionNumber(*colour, c.option, c.entry), c.number) << c.option << " " << c.entry;
  }
}

}  // namespace
