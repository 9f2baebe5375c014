/*
 * Drives CZoruCabExtraction against the fixture cabinet and checks the return value together with
 * LastOutcome, because TRUE from ExtractFile covers both a written member and one the cabinet
 * lacks. The first test uses one object for four calls, so each outcome is read before the next
 * call replaces it. The second passes null paths and looks at the last error and the log.
 */
#include "common/zdf/CZoruCabExtraction.h"

#include "DriverFixtureTestSupport.h"
#include "ZLogTestSupport.h"

namespace {

class CabExtractionTest : public driverfixture::FixtureDriverTest {};

TEST_F(CabExtractionTest, ExtractsTheOneMemberNamedWhateverItsCase) {
  const std::u16string cabinet = driverfixture::DriverDirectoryFile(driverfixture::DataCabinet);
  CZoruCabExtraction extraction;
  EXPECT_TRUE(extraction.ExtractFile(u"fixlink.zdf", u"C:\\Windows\\Temp\\links.zdf", cabinet.c_str()));
  EXPECT_EQ(extraction.LastOutcome(), CZoruCabExtraction::Outcome::Extracted);
  // The explicit length 16 keeps the zero byte that ends the SQLite header; built from the literal
  // alone, the string would stop at 15 characters.
  EXPECT_EQ(zlogtest::ReadBytes(u"C:\\Windows\\Temp\\links.zdf").substr(0, 16), std::string("SQLite format 3\0", 16));
  // A member the cabinet lacks: the walk succeeds and nothing is written.
  EXPECT_TRUE(extraction.ExtractFile(u"OTHER.ZDF", u"C:\\Windows\\Temp\\other.zdf", cabinet.c_str()));
  EXPECT_EQ(extraction.LastOutcome(), CZoruCabExtraction::Outcome::MemberMissing);
  EXPECT_FALSE(zlogtest::FileExists(u"C:\\Windows\\Temp\\other.zdf"));
  EXPECT_FALSE(extraction.ExtractFile(u"FIXTURE.ZDF", u"C:\\Windows\\Temp\\x.zdf", u"C:\\missing.cab"));
  EXPECT_EQ(extraction.LastOutcome(), CZoruCabExtraction::Outcome::CabinetUnreadable);
  // A destination in a folder that is not there: the member cannot be written.
  EXPECT_FALSE(extraction.ExtractFile(u"FIXTURE.ZDF", u"C:\\Nowhere\\x.zdf", cabinet.c_str()));
  EXPECT_EQ(extraction.LastOutcome(), CZoruCabExtraction::Outcome::MemberUnwritten);
}

TEST_F(CabExtractionTest, MissingPathsAreRefused) {
  CZoruCabExtraction extraction;
  // Discards earlier records, so the two counted below come from the two refused calls.
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(extraction.ExtractFile(u"FIXTURE.ZDF", nullptr, u"C:\\a.cab"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_FALSE(extraction.ExtractFile(u"FIXTURE.ZDF", u"C:\\a.zdf", nullptr));
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, u"file path is invalid");
  EXPECT_EQ(log[1].message, u"cab file path is invalid");
  EXPECT_EQ(log[1].classAndMethod, u"CZoruCabExtraction::ExtractFile");
}

}  // namespace
