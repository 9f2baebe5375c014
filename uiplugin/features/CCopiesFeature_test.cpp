/*
 * Feeds PrintTickets with different copy counts to the copies feature and checks which counts
 * become the current option. The ticket comes from a second fixture held as a member, whose set-up
 * and tear-down the test's own fixture calls by hand. The ticket rows run on one worker, so each
 * starts from the count the row before left.
 */
#include "uiplugin/features/CCopiesFeature.h"

#include <gtest/gtest.h>

#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "PrintSchemaDocumentTest.h"
#include "WorkerTestSupport.h"

namespace {

// A PrintTicket loaded from text, for a test whose fixture is the worker's.
class TicketDocument : public PrintSchemaDocumentTest {
 public:
  // GoogleTest leaves this pure virtual; the empty body allows the class to be created as a plain
  // member.
  void TestBody() override {}
  // The framework runs SetUp and TearDown only for the test it started, not for a member, so they
  // are made callable here.
  void Open() { SetUp(); }
  void Close() { TearDown(); }
  bool LoadCopies(const std::string& copies) {
    const std::u16string value(copies.begin(), copies.end());
    return Load(u"<psf:PrintTicket" + Declarations() +
                u" version=\"1\"><psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value "
                u"xsi:type=\"xsd:integer\">" +
                value + u"</psf:Value></psf:ParameterInit></psf:PrintTicket>");
  }
  IXMLDOMDocument2* Document() { return m_document.get(); }
};

class CopiesTicketTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddRangedFeature(4235, 4235, 1, 999);
    EXPECT_EQ(copies.FeatureInit(worker.get(), 4235, nullptr), 0u);
    controller.objects[4235] = &copies;
    ticket.Open();
  }
  void TearDown() override { ticket.Close(); }
  void NameCopies() {
    // LPTR zeroes the memory, and that supplies the terminators: std::u16string::copy writes none.
    auto* names = static_cast<_FEATURE_PTPC_INFO*>(LocalAlloc(LPTR, sizeof(_FEATURE_PTPC_INFO)));
    std::u16string(u"psk:").copy(names->wchVocabNameSpace, 259);
    std::u16string(u"JobCopiesAllDocuments").copy(names->wchVocabMap, 259);
    ASSERT_EQ(controller.snapshot.AddInfoToFeature(4235, names), 0u);
  }

  CCopiesFeature copies;
  TicketDocument ticket;
};

TEST_F(CopiesTicketTest, ATicketsCopiesAreTakenWithinTheFeaturesRangeOnly) {
  // Without PrintSchema names the feature takes nothing from a ticket.
  ASSERT_TRUE(ticket.LoadCopies("4"));
  EXPECT_EQ(copies.OnPrintTicketToDevmodeConversion(ticket.Document()), 0u);
  EXPECT_EQ(Current(4235), 1u);
  NameCopies();
  struct Row {
    const char* ticketCopies;
    DWORD copies;  // the count afterwards
  };
  // Counts outside 1 to 999 keep the one before: "0", "1000" and "-3" leave 4, and the last row
  // leaves the 1 set just ahead of it.
  const Row rows[] = {{"4", 4}, {"0", 4}, {"1000", 4}, {"-3", 4}, {"999", 999}, {"1", 1}, {"99999999999", 1}};
  for (const Row& row : rows) {
    ASSERT_TRUE(ticket.LoadCopies(row.ticketCopies));
    EXPECT_EQ(copies.OnPrintTicketToDevmodeConversion(ticket.Document()), 0u) << row.ticketCopies;
    EXPECT_EQ(Current(4235), row.copies) << row.ticketCopies;
  }
  // Has no worker, so the ticket is passed over with success.
  CCopiesFeature lone;
  EXPECT_EQ(lone.OnPrintTicketToDevmodeConversion(ticket.Document()), 0u);
}

}  // namespace
