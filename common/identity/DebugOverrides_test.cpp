#include "common/identity/DebugOverrides.h"

#include <gtest/gtest.h>

#include <string>

#include "ZLogTestSupport.h"
#include "standin/Locale.h"

namespace {

class DebugOverridesTest : public ::testing::Test {
 protected:
  void SetUp() override { standin::ResetLocale(); }
  void TearDown() override {
    WriteConfig("");
    standin::ResetLocale();
  }
  // The logger's lines stay as the test support set them; the overrides follow.
  static void WriteConfig(const std::string& overrides) {
    // Each call states the overrides in full, so a key missing from one case falls back to the
    // user's setting.
    zlogtest::WriteTextFile(zlogtest::kConfigFile, "logs_debug=0,0,16383\nlogs_output_target=0\n" + overrides);
  }
};

TEST_F(DebugOverridesTest, WithoutOverridesTheUsersSettings) {
  standin::SetUserDefaultUILanguage(1031);
  standin::SetUserGeoID(94);
  LANGID language = 0;
  EXPECT_EQ(GetOverridableUILanguage(&language), 0u);
  EXPECT_EQ(language, 1031);
  EXPECT_EQ(GetOverridableUserGeoID(), 94);
}

// 66567 - 65536 = 1031 and 65630 - 65536 = 94. A value without digits reads as 0, which the
// language accepts.
TEST_F(DebugOverridesTest, OverridesAreDecimalAndCutTo16Bits) {
  struct Case {
    std::string lines;
    LANGID language;
    GEOID geo;
  } cases[] = {
      {"LanguageID=1031\nUserGeoID=94\n", 1031, 94},
      {"LanguageID=66567\nUserGeoID=65630\n", 1031, 94},  // both 65536 too large
      {"UserGeoID=0\n", 1033, 244},                       // 0 is no override
      {"LanguageID=abc\n", 0, 244},                       // present but no digits
  };
  for (const Case& c : cases) {
    WriteConfig(c.lines);
    // No case expects 0xFFFF, so a call that wrote nothing would show.
    LANGID language = 0xFFFF;
    GetOverridableUILanguage(&language);
    EXPECT_EQ(language, c.language) << c.lines;
    EXPECT_EQ(GetOverridableUserGeoID(), c.geo) << c.lines;
  }
}

}  // namespace
