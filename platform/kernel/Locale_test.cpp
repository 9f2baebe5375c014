/*
 * Checks where the user's and the system's language and region come from, and how they decide
 * number format, measure and a nation's locale. Values come from built-in defaults, environment
 * variables or the standin setters, and the functions under test read them back. All of this is
 * state of the whole process, so the tests share a fixture that clears it after each one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "standin/Locale.h"
#include "windows.h"

namespace {

class LocaleTest : public ::testing::Test {
 protected:
  // Runs after a failed test too. The variables go as well as the set values, since either could
  // change what the next test reads.
  void TearDown() override {
    unsetenv("OCEL_UI_LANGUAGE");
    unsetenv("OCEL_GEO_ID");
    standin::ResetLocale();
  }
};

TEST_F(LocaleTest, DefaultsToEnglishAndTheUnitedStates) {
  standin::ResetLocale();
  EXPECT_EQ(GetUserDefaultUILanguage(), 1033);
  EXPECT_EQ(GetUserDefaultLangID(), 1033);
  EXPECT_EQ(GetSystemDefaultUILanguage(), 1033);
  EXPECT_EQ(GetUserGeoID(GEOCLASS_NATION), 244);
  EXPECT_EQ(GetUserGeoID(GEOCLASS_REGION), GEOID_NOT_AVAILABLE);
}

TEST_F(LocaleTest, EnvironmentSetsTheDefaultsAndSettersWin) {
  setenv("OCEL_UI_LANGUAGE", "1031", 1);
  setenv("OCEL_GEO_ID", "94", 1);
  EXPECT_EQ(GetUserDefaultUILanguage(), 1031);
  EXPECT_EQ(GetUserGeoID(GEOCLASS_NATION), 94);
  // The environment variables are still set here, so the new values show that the setters take
  // precedence.
  standin::SetUserDefaultUILanguage(3079);
  standin::SetUserGeoID(14);
  standin::SetSystemDefaultUILanguage(1036);
  EXPECT_EQ(GetUserDefaultUILanguage(), 3079);
  EXPECT_EQ(GetUserDefaultLCID(), 3079u);
  EXPECT_EQ(GetUserGeoID(GEOCLASS_NATION), 14);
  EXPECT_EQ(GetSystemDefaultUILanguage(), 1036);
}

TEST_F(LocaleTest, MalformedEnvironmentIsIgnored) {
  standin::ResetLocale();
  setenv("OCEL_UI_LANGUAGE", "german", 1);
  setenv("OCEL_GEO_ID", "-3", 1);
  EXPECT_EQ(GetUserDefaultUILanguage(), 1033);
  EXPECT_EQ(GetUserGeoID(GEOCLASS_NATION), 244);
}

// "?" stands for a failed call and differs from every expected text.
std::u16string LocaleText(LCID locale, LCTYPE type) {
  WCHAR text[16] = {};
  return GetLocaleInfoW(locale, type, text, 16) > 0 ? std::u16string(text) : u"?";
}

// The user's number format and measure are his region's, whatever his UI language.
TEST_F(LocaleTest, TheUsersNumbersAndMeasureAreHisRegions) {
  struct Case {
    LANGID language;
    GEOID nation;
    std::u16string decimal, measure;
  };
  // Mixed rows tell region from language: English in nation 94 expects a comma, German in 244 a
  // point. Nation 223 expects a point with metric measure, because Swiss German is exempt from the
  // comma.
  for (const Case& c : std::vector<Case>{{1033, 244, u".", u"1"},
                                         {1031, 94, u",", u"0"},
                                         {1033, 94, u",", u"0"},
                                         {1031, 244, u".", u"1"},
                                         {1031, 223, u".", u"0"},
                                         {1031, 9999, u",", u"0"}}) {  // an unknown nation: the UI's
    standin::SetUserDefaultUILanguage(c.language);
    standin::SetUserGeoID(c.nation);
    EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), c.decimal) << c.language << " " << c.nation;
    EXPECT_EQ(LocaleText(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), c.measure) << c.language << " " << c.nation;
  }
  EXPECT_EQ(LocaleText(0x0407, LOCALE_STHOUSAND), u".");
  EXPECT_EQ(LocaleText(0x0809, LOCALE_IMEASURE), u"0");
  // An unsupported type fails even when only the size is asked for.
  EXPECT_EQ(GetLocaleInfoW(0x0409, 0x1234, nullptr, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
}

TEST_F(LocaleTest, ANationsLocaleIsGivenInHexadecimal) {
  WCHAR text[9] = {};
  // Eight digits and the terminator.
  EXPECT_EQ(GetGeoInfoW(94, GEO_LCID, nullptr, 0, 0), 9);
  EXPECT_EQ(GetGeoInfoW(94, GEO_LCID, text, 9, 0), 9);
  EXPECT_EQ(std::u16string(text), u"00000407");
  // Eight units hold the digits but not the terminator.
  EXPECT_EQ(GetGeoInfoW(94, GEO_LCID, text, 8, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(GetGeoInfoW(9999, GEO_LCID, text, 9, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
