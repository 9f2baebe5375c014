// A module's texts in the language asked for, else the main language of its kind, else English;
// the thread's UI language is the one the thread set, else the user's.
#include "standin/ModuleTexts.h"

#include <gtest/gtest.h>

#include <thread>

#include "ResourceFixtureTest.h"
#include "standin/Locale.h"
#include "windows.h"

namespace {

using ModuleTextsTest = standin::testing::ResourceFixtureTest;

TEST_F(ModuleTextsTest, ATextComesInTheLanguageItsKindOrEnglish) {
  const struct {
    UINT id;
    LANGID language;
    const char* text;
  } cases[] = {
      {1, 3079, "Eins"}, {1, 1033, "One"}, {3073, 3079, "gedreht"}, {3074, 3079, "only English"},
      {1, 1031, "One"},  {2, 1033, "#2"},  {15, 2057, "Fifteen"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(standin::ModuleText(m_module, c.id, c.language, {}), c.text) << c.id << " in " << c.language;
  }
}

TEST(ThreadUILanguageTest, AThreadsOwnLanguageStandsOverTheUsersForThatThreadOnly) {
  standin::SetUserDefaultUILanguage(1033);
  EXPECT_EQ(GetThreadUILanguage(), 1033);
  EXPECT_EQ(SetThreadUILanguage(1031), 1031);
  EXPECT_EQ(GetThreadUILanguage(), 1031);
  LANGID other = 0;
  std::thread([&other] { other = GetThreadUILanguage(); }).join();
  EXPECT_EQ(other, 1033);
  EXPECT_EQ(SetThreadUILanguage(0), 1033);
  standin::ResetLocale();
}

}  // namespace
