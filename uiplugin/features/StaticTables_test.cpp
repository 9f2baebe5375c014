/*
 * Checks fixed lookup tables and the small functions that search them: application flags, version
 * rules for copies and collate, custom media categories, the Base64 alphabet and the parameter
 * names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/identity/AppFlagsTable.h"
#include "uiplugin/features/ApplicationLists.h"
#include "uiplugin/features/Base64Alphabet.h"
#include "uiplugin/features/BpeParameterNames.h"
#include "uiplugin/features/CustomMediaCategories.h"

namespace {

// Returns the flags of the first entry whose whole name matches. A name that is not in the table
// gives 0, the same as an entry with no flags.
LONG FlagsOf(const std::u16string& name) {
  for (const AppFlagsEntry& entry : AppFlagsTable) {
    if (name == entry.appName) return entry.flags;
  }
  return 0;
}

TEST(StaticTablesTest, ApplicationFlags) {
  EXPECT_EQ(FlagsOf(u"ACRORD64"), FlagsOf(u"ACRORD32"));
  // Names are compared whole, so the shorter one must not pick up the flags of the longer.
  EXPECT_NE(FlagsOf(u"ILLUSTRA"), FlagsOf(u"ILLUSTRATOR"));
  EXPECT_EQ(FlagsOf(u"NOTLISTED"), 0);
}

TEST(StaticTablesTest, CopiesAndCollateListsFollowTheirVersionRules) {
  struct Case {
    const ApplicationRule* list;
    size_t count;
    const char* name;
    DWORD version;
    bool listed;
  };
  // The rows sit on both sides of the version limits: ILLUSTRATOR is listed at 6 but not at 7, and
  // NOTEPAD 7 is only in the second collate list. Case counts, so "notepad" is not found.
  const Case cases[] = {
      {CopiesApplications, CopiesApplicationCount, "EXCEL", 11, true},
      {CopiesApplications, CopiesApplicationCount, "EXCEL", 14, false},
      {CopiesApplications, CopiesApplicationCount, "ILLUSTRATOR", 6, true},
      {CopiesApplications, CopiesApplicationCount, "ILLUSTRATOR", 3, true},
      {CopiesApplications, CopiesApplicationCount, "ILLUSTRATOR", 7, false},
      {CopiesApplications, CopiesApplicationCount, "ACAD", 2024, true},
      {FirstCollateApplications, FirstCollateApplicationCount, "NOTEPAD", 6, true},
      {FirstCollateApplications, FirstCollateApplicationCount, "NOTEPAD", 7, false},
      {SecondCollateApplications, SecondCollateApplicationCount, "NOTEPAD", 7, true},
      {SecondCollateApplications, SecondCollateApplicationCount, "PHOTOSHOP", 12, true},
      {SecondCollateApplications, SecondCollateApplicationCount, "PHOTOSHOP", 13, false},
      {SecondCollateApplications, SecondCollateApplicationCount, "notepad", 7, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsApplicationListed(c.list, c.count, c.name, c.version), c.listed) << c.name << " " << c.version;
  }
}

TEST(StaticTablesTest, CustomMediaCategories) {
  const CustomMediaCategory* custom = FindCustomMediaCategory(u"CUSTOM");
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(custom->stringId, 1018u);
  EXPECT_EQ(custom->optionId, 19100u);
  EXPECT_EQ(custom->groupId, 100u);
  const CustomMediaCategory* extended = FindCustomMediaCategory(u"QX_EXTENDED_MEDIA");
  ASSERT_NE(extended, nullptr);
  EXPECT_EQ(extended->stringId, 5406u);
  EXPECT_EQ(extended->optionId, 19101u);
  EXPECT_EQ(FindCustomMediaCategory(u"PHOTO"), nullptr);
}

// Capitals fill places 0 to 25, so 'a' stands at 26, and after the digits '+' and '/' take 62 and
// 63.
TEST(StaticTablesTest, Base64AlphabetAndBpeNames) {
  EXPECT_EQ(std::strlen(Base64Alphabet), 64u);
  EXPECT_EQ(Base64Alphabet[26], 'a');
  EXPECT_EQ(Base64Alphabet[62], '+');
  EXPECT_EQ(Base64Alphabet[63], '/');
  for (size_t index = 0; index < BpeParameterNames::Count; ++index) {
    BSTR name = BpeParameterNames::Name(index);
    ASSERT_NE(name, nullptr);
    // SysStringLen reads the length stored in front of the text, so Name has to return a real BSTR
    // and not a plain string pointer.
    EXPECT_EQ(std::u16string(name, SysStringLen(name)), BpeParameterNames::Texts[index]);
  }
  // The first index past the end gives null.
  EXPECT_EQ(BpeParameterNames::Name(BpeParameterNames::Count), nullptr);
}

}  // namespace
