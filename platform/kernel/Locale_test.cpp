#include <gtest/gtest.h>

#include <cstdlib>

#include "standin/Locale.h"
#include "windows.h"

namespace {

class LocaleTest : public ::testing::Test {
 protected:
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

}  // namespace
