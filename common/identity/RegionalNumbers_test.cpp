#include "common/identity/RegionalNumbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZLogTestSupport.h"
#include "standin/Locale.h"

namespace {

// The debug configuration's overrides, beside the logger's lines as the test support set them.
void Configure(const std::string& overrides) {
  zlogtest::WriteTextFile(zlogtest::kConfigFile, "logs_debug=0,0,16383\nlogs_output_target=0\n" + overrides);
}

// The region writes the numbers, not the UI language; the debug override's region counts as the
// user's.
TEST(RegionalNumbersTest, TheRegionWritesAndReadsTheNumbers) {
  struct Case {
    LANGID language;
    GEOID nation;
    std::string overrides;
    std::string written, read, readWithPoint, readList;
    bool metric;
  };
  for (const Case& c : std::vector<Case>{
           {1033, 244, "", "914.4", "914,4x3000", "914.4x3000", "1,5", false},
           {1031, 94, "", "914,4", "914.4x3000", "914.4x3000", "1.5", true},
           {1033, 94, "", "914,4", "914.4x3000", "914.4x3000", "1.5", true},
           {1031, 244, "", "914.4", "914,4x3000", "914.4x3000", "1,5", false},
           {1033, 244, "UserGeoID=94\n", "914,4", "914.4x3000", "914.4x3000", "1.5", true},
           {1031, 94, "UserGeoID=244\n", "914.4", "914,4x3000", "914.4x3000", "1,5", false},
       }) {
    standin::SetUserDefaultUILanguage(c.language);
    standin::SetUserGeoID(c.nation);
    Configure(c.overrides);
    const std::string at = std::to_string(c.language) + " " + std::to_string(c.nation) + " " + c.overrides;
    EXPECT_EQ(RegionalNumbers::Decimal(914.4, 1), c.written) << at;
    EXPECT_EQ(RegionalNumbers::Written(std::u16string(u"914.4")), std::u16string(c.written.begin(), c.written.end()))
        << at;
    EXPECT_EQ(RegionalNumbers::Read("914,4x3000"), c.read) << at;
    EXPECT_EQ(RegionalNumbers::Read("914.4x3000"), c.readWithPoint) << at;
    EXPECT_EQ(RegionalNumbers::Read("1,5"), c.readList) << at;
    EXPECT_EQ(RegionalNumbers::Metric(), c.metric) << at;
  }
  // A comma that is no decimal separator stays.
  standin::SetUserGeoID(94);
  EXPECT_EQ(RegionalNumbers::Read("A1, B2 ,3,"), "A1, B2 ,3,");
  Configure("");
  standin::ResetLocale();
}

}  // namespace
