#include "uiplugin/media/CResolutionFeature.h"

#include <gtest/gtest.h>
#include <printoem.h>

#include <string>
#include <vector>

#include "common/data/Database.h"
#include "common/diagnostics/ZoruStatus.h"
#include "PrintSchemaDocumentTest.h"
#include "WorkerTestSupport.h"
#include "FailEachCall.h"
#include "ZLogTestSupport.h"

namespace {

// A neighbour that answers the paper-dimension escape and records the print-quality escape.
class Neighbour : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD, DWORD escapeId, void* in, void* out) override {
    if (escapeId == escape::ESCAPE_REPORT_PAPERDIMENSION && out != nullptr) {
      static_cast<LONG*>(out)[0] = width;
      static_cast<LONG*>(out)[1] = length;
      return ZORU_SUCCESS;
    }
    if (in != nullptr) levels.push_back(*static_cast<const DWORD*>(in));
    return ZORU_SUCCESS;
  }
  LONG width = 0;
  LONG length = 0;
  std::vector<DWORD> levels;
};

// The resolution feature with its smallest resolutions chosen by the test (the data file's
// otherwise).
class Resolution : public CResolutionFeature {
 public:
  void SetMinimums(SHORT printing, SHORT reported) {
    m_sMinimumResolution = printing;
    m_sMinimumReportedResolution = reported;
  }
};

// A PrintTicket or PrintCapabilities document for one test.
class Document : public PrintSchemaDocumentTest {
 public:
  void TestBody() override {}
  void Open() { SetUp(); }
  void Close() { TearDown(); }
  using PrintSchemaDocumentTest::Load;
  using PrintSchemaDocumentTest::m_document;
  using PrintSchemaDocumentTest::Xml;
};

class ResolutionTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4123, 4123, 600, {300, 600, 1200});
    AddFeature(4174, 4123, 600, {150, 300, 600, 1200});
    AddFeature(4358, 4123, 2, {1, 2, 3, 4});
    AddFeature(4205, 4283, 2, {1, 2, 3, 4});
    AddFeature(4165, 4123, 1, {1, 2, 3, 4});
    AddFeature(4185, 4123, 2, {1, 2});
    AddFeature(4173, 4123, 1, {1, 2});
    AddFeature(4114, 4114, 1, {1});
    AddFeature(4115, 4115, 2, {1, 2, 3});
    EXPECT_EQ(resolution.FeatureInit(worker.get(), 4123, nullptr), 0u);
    resolution.SetMinimums(300, 150);
    controller.objects[4123] = &resolution;
    controller.objects[4114] = &paper;
    controller.objects[4115] = &quality;
    document.Open();
  }
  // The product data the feature opens (for the printer's product type) is closed with the test.
  void TearDown() override {
    document.Close();
    Database::RemoveAndCloseConnection();
  }
  void Select(DWORD featureId, DWORD optionId) {
    ASSERT_EQ(controller.snapshot.SetCurrentSelectedOption(&featureId, &optionId, 2, 0, 0, 1, 0), 0u);
  }

  Resolution resolution;
  Neighbour paper;
  Neighbour quality;
  Document document;
};

TEST_F(ResolutionTest, EnumResolutionsCountQueryIncludedListsEachOptionTwiceLastPositionFirst) {
  const auto kReplaced = static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT);
  DWORD count = 0;
  int handled = 0;
  EXPECT_EQ(resolution.OnDeviceCapabilities(nullptr, nullptr, DC_ENUMRESOLUTIONS, nullptr, nullptr, nullptr, 0, &count,
                                            &handled),
            kReplaced);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(handled, 1);
  std::vector<LONG> pairs(6, -1);
  handled = 0;
  EXPECT_EQ(resolution.OnDeviceCapabilities(nullptr, nullptr, DC_ENUMRESOLUTIONS, pairs.data(), nullptr, nullptr, 0,
                                            &count, &handled),
            kReplaced);
  EXPECT_EQ(pairs, (std::vector<LONG>{1200, 1200, 600, 600, 300, 300}));
  EXPECT_EQ(handled, 1);
  handled = 9;
  EXPECT_EQ(resolution.OnDeviceCapabilities(nullptr, nullptr, DC_BINS, nullptr, nullptr, nullptr, 0, &count, &handled),
            static_cast<DWORD>(E_FAIL));
  EXPECT_EQ(handled, 9);
}

TEST_F(ResolutionTest, TheTablesResolutionIsCappedByTheApplicationModeAndNeverBelowTheSmallestOption) {
  struct Row {
    DWORD mode;
    DWORD raise;
    LONG tableDpi;
    DWORD printing;
    DWORD reported;
  };
  for (const Row& row : {Row{2, 2, 1200, 300, 300}, Row{2, 1, 1200, 600, 600}, Row{3, 2, 1200, 600, 600},
                         Row{4, 2, 1200, 1200, 1200}, Row{3, 2, 150, 300, 150}, Row{4, 2, 600, 600, 600}}) {
    Select(4165, row.mode);
    Select(4185, row.raise);
    EXPECT_EQ(resolution.ResolutionInfoReader(3, row.tableDpi, row.tableDpi, 0, 0), 0u);
    EXPECT_EQ(Current(4123), row.printing) << row.mode << " " << row.tableDpi;
    EXPECT_EQ(Current(4174), row.reported) << row.mode << " " << row.tableDpi;
    EXPECT_EQ(Current(4358), 3u);
  }
}

TEST_F(ResolutionTest, AutomaticModeHalvesTheResolutionUntilTheLongerSideFitsThePixelLimit) {
  Select(4165, 1);
  Select(4173, 2);  // the pixel limit is on
  paper.width = 36 * 25400;
  paper.length = 60 * 25400;  // 600 dpi: 36,000 pixels
  EXPECT_EQ(resolution.ResolutionInfoReader(2, 600, 600, 0, 0), 0u);
  EXPECT_EQ(resolution.PixelLimitFlag(), 1u);
  EXPECT_EQ(Current(4123), 300u);
  EXPECT_EQ(Current(4174), 300u);
  paper.length = 30 * 25400;
  EXPECT_EQ(resolution.ResolutionInfoReader(2, 600, 600, 0, 0), 0u);
  EXPECT_EQ(Current(4123), 600u);
}

TEST_F(ResolutionTest, TheTicketsQualityChoosesTheLevelAndTheDevmodesResolutionAndLevelGoIntoTheTicket) {
  for (const auto& [name, level] : {std::pair{u"Draft", 1u}, std::pair{u"Normal", 2u}, std::pair{u"High", 3u},
                                    std::pair{u"Other", 4u}, std::pair{u"Photographic", 0u}}) {
    ASSERT_TRUE(document.Load(u"<psf:PrintTicket" + Document::Declarations() +
                              u"><psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"psk:" +
                              std::u16string(name) + u"\"/></psf:Feature></psf:PrintTicket>"));
    quality.levels.clear();
    EXPECT_EQ(resolution.OnPrintTicketToDevmodeConversion(document.m_document.get()), 0u);
    // A quality of no level leaves the level alone.
    EXPECT_EQ(quality.levels, level == 0 ? std::vector<DWORD>{} : std::vector<DWORD>{level})
        << std::string(name, name + 2);
  }
  struct Row {
    DWORD resolution;
    DWORD level;
    std::u16string option;
    std::u16string dpi;
    std::u16string quality;
  };
  for (const Row& row : {Row{300, 1, u"QX_300", u"300", u"Draft"}, Row{600, 2, u"QX_600", u"600", u"Normal"},
                         Row{1200, 3, u"QX_1200", u"1200", u"High"}, Row{1200, 4, u"QX_1200", u"1200", u"High"}}) {
    Select(4123, row.resolution);
    Select(4205, row.level);
    ASSERT_TRUE(document.Load(u"<psf:PrintTicket" + Document::Declarations() + u"/>"));
    EXPECT_EQ(resolution.OnDevmodeToPrintTicketConversion(document.m_document.get()), 0u);
    const std::u16string xml = Document::Xml(document.m_document.get());
    EXPECT_NE(xml.find(u"<psf:Feature name=\"psk:PageResolution\"><psf:Option name=\"ns0000:" + row.option + u"\">"),
              std::u16string::npos)
        << row.resolution;
    EXPECT_NE(xml.find(u"<psf:Value xsi:type=\"xsd:integer\">" + row.dpi + u"</psf:Value>"), std::u16string::npos);
    EXPECT_NE(xml.find(u"psk:" + row.quality + u"</psf:Value>"), std::u16string::npos) << row.level;
  }
  // A document the ticket's handler cannot be made over fails the conversion.
  ASSERT_TRUE(document.Load(u"<psf:PrintCapabilities" + Document::Declarations() + u"/>"));
  EXPECT_EQ(resolution.OnDevmodeToPrintTicketConversion(document.m_document.get()), static_cast<DWORD>(E_FAIL));
}

// A ticket's resolution is read back: an option of the model by its private name; any other
// keeps the devmode's resolution.
TEST_F(ResolutionTest, TheTicketsResolutionIsChosen) {
  for (const auto& [option, expected] :
       {std::pair{u"ns0000:QX_300", 300u}, std::pair{u"ns0000:QX_1200", 1200u}, std::pair{u"ns0000:QX_75", 1200u},
        std::pair{u"psk:QX_600", 600u}, std::pair{u"ns0000:QX_999", 600u}}) {
    ASSERT_TRUE(document.Load(u"<psf:PrintTicket" + Document::Declarations() +
                              u"><psf:Feature name=\"psk:PageResolution\"><psf:Option name=\"" +
                              std::u16string(option) + u"\"/></psf:Feature></psf:PrintTicket>"));
    EXPECT_EQ(resolution.OnPrintTicketToDevmodeConversion(document.m_document.get()), 0u);
    EXPECT_EQ(Current(4123), expected) << std::string(option, option + 12);
  }
}

// A resolution in the schema's terms (its sizes, an option without a name) takes the model's
// nearest, the lower of two as near; sizes of no resolution (none, 0, the least 32-bit number)
// keep the devmode's.
TEST_F(ResolutionTest, TheTicketsSizesTakeTheNearestResolution) {
  for (const auto& [dpi, expected] :
       {std::pair{u"700", 600u}, std::pair{u"900", 600u}, std::pair{u"450", 300u}, std::pair{u"2400", 1200u},
        std::pair{u"2147483647", 1200u}, std::pair{u"0", 600u}, std::pair{u"-2147483648", 600u}}) {
    Select(4123, 600);
    ASSERT_TRUE(document.Load(u"<psf:PrintTicket" + Document::Declarations() +
                              u"><psf:Feature name=\"psk:PageResolution\"><psf:Option>"
                              u"<psf:ScoredProperty name=\"psk:ResolutionX\"><psf:Value xsi:type=\"xsd:integer\">" +
                              std::u16string(dpi) +
                              u"</psf:Value></psf:ScoredProperty><psf:ScoredProperty name=\"psk:ResolutionY\">"
                              u"<psf:Value xsi:type=\"xsd:integer\">" +
                              std::u16string(dpi) +
                              u"</psf:Value></psf:ScoredProperty></psf:Option></psf:Feature></psf:PrintTicket>"));
    EXPECT_EQ(resolution.OnPrintTicketToDevmodeConversion(document.m_document.get()), 0u);
    EXPECT_EQ(Current(4123), expected) << std::string(dpi, dpi + std::char_traits<char16_t>::length(dpi));
  }
}

// Read while memory runs out at each allocation in turn: the ticket's quality and resolution are
// chosen, or the conversion fails; a read that ran out of memory is no ticket without them.
TEST_F(ResolutionTest, ATicketReadShortOfMemoryIsChosenOrFails) {
  ASSERT_TRUE(document.Load(u"<psf:PrintTicket" + Document::Declarations() +
                            u"><psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"psk:Draft\"/>"
                            u"</psf:Feature><psf:Feature name=\"psk:PageResolution\"><psf:Option "
                            u"name=\"ns0000:QX_300\"/></psf:Feature></psf:PrintTicket>"));
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    Select(4123, 600);
    quality.levels.clear();
    const DWORD answer = standin::testing::AnswerWithFault(standin::FaultKind::kAllocation, nth, ZORU_FAILURE, [&] {
      return resolution.OnPrintTicketToDevmodeConversion(document.m_document.get());
    });
    if (nth == 0) {
      ASSERT_EQ(answer, 0u);
    }
    if (answer == 0) {
      EXPECT_EQ(quality.levels, std::vector<DWORD>{1});
      EXPECT_EQ(Current(4123), 300u);
    }
  });
}

TEST_F(ResolutionTest, EscapesOtherThanTheFourItServesAreRefused) {
  ExpectEscapes(resolution, 4116, {{43, 4123, 1200, true}, {43, 4174, 300, true}, {12, 4123, 600, false}});
  for (DWORD escape : {34u, 35u, 41u}) EXPECT_EQ(resolution.FeatureEscape(4116, escape, nullptr, nullptr), 0u);
}

// A choice of media or quality derives the resolution on every road (the sheets, the tool, a
// ticket), and so does a change of paper under the automatic maximum resolution, sheets open or
// not; a devmode being read keeps the one it carries. The model here has no media group, so a
// derivation stops at reading it, and says so.
TEST_F(ResolutionTest, AChoiceDerivesTheResolutionExceptWhileADevmodeIsRead) {
  const std::vector<std::u16string> derived = {u"GetCurrentSelectedOption(TARNU_FEATURE_MEDIA_GROUP) failed"};
  const auto derivations = [&](DWORD escape) {
    zlogtest::TakeProcessLog();
    EXPECT_EQ(resolution.FeatureEscape(4116, escape, nullptr, nullptr), 0u);
    std::vector<std::u16string> messages;
    for (const auto& record : zlogtest::TakeProcessLog()) messages.push_back(record.message);
    return messages;
  };
  const auto called = [&] {
    zlogtest::TakeProcessLog();
    EXPECT_EQ(resolution.ConstraintCallBack(4123, nullptr, nullptr, nullptr), 0u);
    return !zlogtest::TakeProcessLog().empty();
  };
  // The fixture's maximum is the automatic one.
  for (DWORD escape : {34u, 35u, 41u}) EXPECT_EQ(derivations(escape), derived) << escape;
  EXPECT_TRUE(called());
  // Under a fixed maximum the paper does not bound the resolution.
  Select(4165, 3);
  EXPECT_TRUE(derivations(41).empty());
  for (DWORD escape : {34u, 35u}) EXPECT_EQ(derivations(escape), derived) << escape;
  Select(4165, 1);
  EXPECT_EQ(controller.snapshot.SetExportInProgress(1), 0u);
  for (DWORD escape : {34u, 35u, 41u}) EXPECT_TRUE(derivations(escape).empty()) << escape;
  EXPECT_FALSE(called());
  EXPECT_EQ(controller.snapshot.SetExportInProgress(0), 0u);
  EXPECT_EQ(Current(4123), 600u);
}

}  // namespace
