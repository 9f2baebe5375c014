/*
 * Checks the input-source, roll-width and name questions against the product data file and against
 * small files made inside a test. The fixture opens the product file through SetTicket before each
 * test. A test that needs other rows calls Open with a made file, and the same m_features object
 * then answers from that file, since its questions use whatever the calling thread has open.
 */
#include "common/tickets/CZoruConcreteFeatureTicketMgr.h"

#include <cstring>

#include "common/tickets/TicketTestFiles.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"

namespace {

using tickettest::MakeDataFile;
using tickettest::ProductDataFile;
using tickettest::TicketTest;

class ConcreteFeatureTest : public TicketTest {
 protected:
  // The base fixture has to be ready before the file is opened. A failed open is a fatal failure
  // in SetUp, so the test body is not run against a missing file.
  void SetUp() override {
    TicketTest::SetUp();
    ASSERT_EQ(m_features.SetTicket(ProductDataFile().c_str()), 0u);
  }
  CZoruConcreteFeatureTicketMgr m_features;
};

TEST_F(ConcreteFeatureTest, SetTicketReportsTheOpen) { EXPECT_NE(m_features.SetTicket(u"C:\\missing\\none.zdf"), 0u); }

TEST_F(ConcreteFeatureTest, InputSourcesWithTheirKinds) {
  // Starts at 99 so that a call which never writes the count cannot pass.
  DWORD count = 99;
  std::vector<_TMediaInfo> inputs;
  ASSERT_EQ(m_features.getInputSourceDetailsFromOptionID(&count, inputs), ZORU_SUCCESS);
  ASSERT_EQ(count, 9u);
  ASSERT_EQ(inputs.size(), 9u);
  struct Expected {
    LONG optionId;
    DWORD kind;
    DWORD index;
    const char16_t* category;
  };
  // The six rolls share kind 3 and differ by index: option 400 is index 1 and option 405 is index
  // 6. The other sources are each index 1 of their own kind.
  const Expected expected[] = {{257, 0, 1, u"AUTO"},  {258, 1, 1, u"SHEET"}, {259, 2, 1, u"TRAY"},
                               {400, 3, 1, u"ROLL1"}, {401, 3, 2, u"ROLL2"}, {402, 3, 3, u"ROLL3"},
                               {403, 3, 4, u"ROLL4"}, {404, 3, 5, u"ROLL5"}, {405, 3, 6, u"ROLL6"}};
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(expected[i].optionId);
    EXPECT_EQ(inputs[i].lInputSourceOptionId, expected[i].optionId);
    EXPECT_EQ(inputs[i].dwInputKind, expected[i].kind);
    EXPECT_EQ(inputs[i].dwInputIndex, expected[i].index);
    EXPECT_EQ(std::u16string(inputs[i].szCategory), expected[i].category);
    // This question describes the source alone, so the media name and media id are expected to
    // stay empty.
    EXPECT_EQ(inputs[i].szMediaName[0], u'\0');
    EXPECT_EQ(inputs[i].lMediaId, 0);
  }
}

TEST_F(ConcreteFeatureTest, UnknownInputSourceAndLongCategory) {
  // Option 406 is one past the last roll the product file lists, and its category of 70 characters
  // is longer than the record keeps.
  Open(MakeDataFile("input-406",
                    "CREATE TABLE CAP_OPTIONS_INFO (FeatureID INTEGER, OptionID INTEGER, Category TEXT);"
                    "INSERT INTO CAP_OPTIONS_INFO VALUES (4117, 406, '" +
                        std::string(70, 'C') + "');"));
  DWORD count = 0;
  std::vector<_TMediaInfo> inputs;
  // The result is dropped so that the loop below looks at records of the call under test.
  zlogtest::TakeProcessLog();
  ASSERT_EQ(m_features.getInputSourceDetailsFromOptionID(&count, inputs), ZORU_SUCCESS);
  bool unknownLogged = false;
  // One matching record is enough; other log records do no harm.
  for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) {
    unknownLogged |= record.message == u"Unknown optionID for Input Source" &&
                     record.classAndMethod == u"CZoruConcreteFeatureTicketMgr::getInputSourceDetailsFromOptionID";
  }
  EXPECT_TRUE(unknownLogged);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(inputs[0].lInputSourceOptionId, 406);
  // An unknown option is logged but still delivered, as kind 3 with index 1, and the call
  // succeeds.
  EXPECT_EQ(inputs[0].dwInputKind, 3u);
  EXPECT_EQ(inputs[0].dwInputIndex, 1u);
  // Of the 70 characters, 49 are kept.
  EXPECT_EQ(std::u16string(inputs[0].szCategory), std::u16string(49, u'C'));
}

TEST_F(ConcreteFeatureTest, RollWidthsOfTheProduct) {
  std::map<DWORD, DWORD> widths;
  EXPECT_EQ(m_features.GetSupportedRollWidths(widths), 0u);
  // Options 9 to 12 are not expected for this product, and option 1 is expected with width 0.
  const std::map<DWORD, DWORD> expected = {{1, 0},       {2, 431800},  {3, 457200},   {4, 609600},  {5, 762000},
                                           {6, 914400},  {7, 1066800}, {8, 1117600},  {13, 841000}, {14, 594000},
                                           {15, 420000}, {16, 728000}, {17, 1030000}, {18, 1016000}};
  EXPECT_EQ(widths, expected);
}

TEST_F(ConcreteFeatureTest, NoRollWidthOptions) {
  // The row of feature 4114 must not show up among the roll widths.
  Open(MakeDataFile("no-rolls",
                    "CREATE TABLE CAP_OPTIONS_INFO (FeatureID INTEGER, OptionID INTEGER);"
                    "INSERT INTO CAP_OPTIONS_INFO VALUES (4314, 25), (4114, 3);"));
  std::map<DWORD, DWORD> widths;
  EXPECT_EQ(m_features.GetSupportedRollWidths(widths), 0u);
  EXPECT_EQ(widths, (std::map<DWORD, DWORD>{{25, 0}})) << "an unknown option has no width of its own";

  // A table without any roll option gives a nonzero status, unlike the unknown option above, which
  // succeeds with width 0.
  Open(MakeDataFile("no-rolls-at-all", "CREATE TABLE CAP_OPTIONS_INFO (FeatureID INTEGER, OptionID INTEGER);"));
  widths.clear();
  EXPECT_NE(m_features.GetSupportedRollWidths(widths), 0u);
  EXPECT_TRUE(widths.empty());
}

TEST_F(ConcreteFeatureTest, MediaAndPaperSourceNames) {
  // A null name means that the buffer must keep its earlier text.
  struct Case {
    bool mediaType;
    LONG id;
    DWORD status;
    const char16_t* name;
  };
  const Case cases[] = {
      {true, 6, ZORU_SUCCESS, u"Photo Gloss"},
      {true, 0, ZORU_SUCCESS, u"Plain Paper"},  // 0 stands for option 1
      {true, 9, ZORU_FAILURE, u""},             // its string is missing
      {true, 500, ZORU_FAILURE, nullptr},       // no such option
      {false, 258, ZORU_SUCCESS, u"Sheet"},
      {false, 402, ZORU_SUCCESS, u"Roll 3"},
      {false, 999, ZORU_FAILURE, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The preset text separates two failures: option 9 exists but has no string and empties the
    // buffer, while option 500 does not exist and leaves it alone.
    WCHAR name[MAX_PATH] = u"untouched";
    const DWORD status = c.mediaType ? m_features.DWGetInstalledMediaTypeString(c.id, name)
                                     : m_features.DWGetPaperSourceString(static_cast<DWORD>(c.id), name);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(std::u16string(name), c.name != nullptr ? c.name : u"untouched");
  }
  EXPECT_EQ(m_features.DWGetPaperSourceString(258, nullptr), ZORU_FAILURE);
}

}  // namespace
