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

// Where a comma marks the decimals, a lone point followed by exactly three digits could group
// thousands or mark decimals: such a number is named, not read; a comma or a second point says
// that points group, and a point with other than three digits after it is a decimal point.
TEST(RegionalNumbersTest, ANumberAThousandTimesApartIsNamedNotRead) {
  Configure("");
  const struct {
    std::string typed;
    std::string ambiguous;  // where a comma marks the decimals
    std::string read;       // there
  } cases[] = {
      {"1.100x3000mm", "1.100", "1.100x3000mm"},
      {"1100x3.000mm", "3.000", "1100x3.000mm"},
      {"12345.678", "12345.678", "12345.678"},
      {"1.000", "1.000", "1.000"},
      {"1.100,5x3000mm", "", "1100.5x3000mm"},
      {"1.100.000um", "", "1100000um"},
      {"12.345.678,25", "", "12345678.25"},
      {"914.4x3000mm", "", "914.4x3000mm"},
      {"1.10x1.1000mm", "", "1.10x1.1000mm"},
      {"914,4x3000mm", "", "914.4x3000mm"},
      {".100mm", "", ".100mm"},
      // Not a grouping: left for its reader to refuse.
      {"1.10,5", "", "1.10.5"},
      {"1234.567,5", "", "1234.567.5"},
      {"1.100.00", "", "1.100.00"},
      {"Rolle 1.100", "1.100", "Rolle 1.100"},
  };
  for (const GEOID nation : {94, 14, 84, 217, 118, 176, 193, 21}) {
    standin::SetUserGeoID(nation);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed + " in " + std::to_string(nation));
      EXPECT_EQ(RegionalNumbers::Ambiguous(c.typed), c.ambiguous);
      EXPECT_EQ(RegionalNumbers::Read(c.typed), c.read);
    }
  }
  // Where a point marks the decimals nothing is ambiguous and the text is read as it is.
  for (const GEOID nation : {244, 242, 223, 39}) {
    standin::SetUserGeoID(nation);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed + " in " + std::to_string(nation));
      EXPECT_EQ(RegionalNumbers::Ambiguous(c.typed), "");
      EXPECT_EQ(RegionalNumbers::Read(c.typed), c.typed);
    }
  }
  standin::ResetLocale();
}

}  // namespace
