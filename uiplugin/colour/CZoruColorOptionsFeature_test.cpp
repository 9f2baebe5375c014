/*
 * Checks the colour options' way into PrintTickets and back, their place in PrintCapabilities, the
 * floor applied when the sheets open, and the one escape the class answers. The first two fixtures
 * use the fake worker with hand-made options, one with a default of 1 and one with a default of 2.
 * The last runs the real controller over the sample printer, because the capabilities are filled
 * from the product database. Expected documents are built as text by two small helpers and
 * compared with the body.
 */
#include "uiplugin/colour/CZoruColorOptionsFeature.h"

#include <gtest/gtest.h>

#include <string>

#include "PrintSchemaDocumentTest.h"
#include "ControllerTestSupport.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "common/diagnostics/ZoruStatus.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"

namespace {

// Takes the driver's depth first, as the document has it, whereas the struct of the class begins
// with the device's. Greyscale is therefore Bits(24, 8).
std::u16string Bits(LONG driver, LONG device) {
  auto property = [](const char16_t* name, LONG value) {
    const std::string number = std::to_string(value);
    // The digits are plain ASCII, so widening them one by one through the iterators gives the
    // right text.
    return u"<psf:ScoredProperty name=\"psk:" + std::u16string(name) + u"\"><psf:Value xsi:type=\"xsd:integer\">" +
           std::u16string(number.begin(), number.end()) + u"</psf:Value></psf:ScoredProperty>";
  };
  return property(u"DriverBitsPerPixel", driver) + property(u"DeviceBitsPerPixel", device);
}

// An option without content is expected as a self-closing element, the form it takes when no
// depths were appended.
std::u16string Feature(const std::u16string& option, const std::u16string& content) {
  const std::u16string name = u"<psf:Option name=\"psk:" + option + u"\"";
  return u"<psf:Feature name=\"psk:PageOutputColor\">" +
         (content.empty() ? name + u"/>" : name + u">" + content + u"</psf:Option>") + u"</psf:Feature>";
}

// The colour options 4136 of class 4136 with PrintSchema names: colour, a second colour rendering,
// greyscale, black and white, and an option beyond the table of bit depths.
class ColorOptionsTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4136, 4136, 1, {1, 2, 3, 4, 5});
    ASSERT_EQ(
        controller.snapshot.AddInfoToFeature(4136, workertest::SchemaNames(u"psk:", u"PageOutputColor", u"Color")), 0u);
    // Each record is read, given its two names and stored again, so its other fields stay as
    // AddFeature made them.
    for (DWORD option = 1; option <= 5; ++option) {
      _ZORU_OPTION record{};
      ASSERT_EQ(worker->GetOptionInfo(4136, option, &record), 0u);
      std::u16string(u"psk:").copy(record.wchVocabNameSpace, 259);
      std::u16string(kOptionNames[option]).copy(record.wchVocabMap, 259);
      ASSERT_EQ(worker->SetOptionInfo(4136, 4136, option, &record), 0u);
    }
    EXPECT_EQ(colour.FeatureInit(worker.get(), 4136, nullptr), 0u);
    EXPECT_EQ(colour.AddFeatureID(4136), 0u);
    // Registered under the class id. The bare address is kept, so the object is a member of the
    // fixture.
    controller.objects[4136] = &colour;
    ticket.Open();
  }
  void TearDown() override { ticket.Close(); }
  // Goes past the constraints, so a test can set any of the five options whatever else is
  // selected.
  void Select(DWORD option) {
    DWORD feature = 4136;
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4136, &feature, &option), 0u);
  }

  // Indexed by the option id; the empty entry fills place 0, as ids start at 1.
  static constexpr const char16_t* kOptionNames[] = {u"",          u"Color",      u"Photographic",
                                                     u"Grayscale", u"Monochrome", u"Sepia"};
  CZoruColorOptionsFeature colour;
  PrintSchemaDocument ticket;
};

// Takes each option out to a ticket and back. Options 2 and 3 share their depths, 24 and 8, so the
// option's name has to tell them apart on the way back. Option 5 lies beyond the table: it goes
// out by name alone and is still found again.
TEST_F(ColorOptionsTest, EveryOptionGoesIntoTheTicketWithItsBitDepthsAndComesBack) {
  struct Row {
    DWORD option;
    std::u16string content;
  };
  const Row rows[] = {{1, Bits(24, 24)}, {2, Bits(24, 8)}, {3, Bits(24, 8)}, {4, Bits(24, 1)}, {5, u""}};
  for (const Row& row : rows) {
    Select(row.option);
    ASSERT_TRUE(ticket.LoadBody(u"PrintTicket", u""));
    // Emptied for each row, so a warning found below belongs to this option's conversion.
    zlogtest::TakeProcessLog();
    EXPECT_EQ(colour.OnDevmodeToPrintTicketConversion(ticket.Get()), 0u) << row.option;
    EXPECT_EQ(ticket.Body(), Feature(kOptionNames[row.option], row.content)) << row.option;
    bool warned = false;
    for (const auto& record : zlogtest::TakeProcessLog())
      warned = warned || record.message == u"ColorOptionsPTInfoReader() Failed";
    // The warning is expected for option 5 and for no other, which ties it to the missing depths.
    EXPECT_EQ(warned, row.content.empty()) << row.option;
    // The ticket chooses the option again after another choice.
    Select(row.option == 1 ? 3 : 1);
    // This direction is not overridden by the colour options; it comes from the base class.
    EXPECT_EQ(colour.OnPrintTicketToDevmodeConversion(ticket.Get()), 0u) << row.option;
    EXPECT_EQ(Current(4136), row.option);
  }
}

// The ticket starts with the feature twice, as colour and as monochrome. Both have to go, leaving
// the one for the selected greyscale.
TEST_F(ColorOptionsTest, ATicketHoldsTheFeatureOnce) {
  Select(3);
  ASSERT_TRUE(ticket.LoadBody(u"PrintTicket", Feature(u"Color", u"") + Feature(u"Monochrome", u"")));
  EXPECT_EQ(colour.OnDevmodeToPrintTicketConversion(ticket.Get()), 0u);
  EXPECT_EQ(ticket.Body(), Feature(u"Grayscale", Bits(24, 8)));
}

// The ticket conversion answers E_FAIL, the completion and the opening of the sheets ZORU_FAILURE.
// The object "lone" was not initialised and so has no worker.
TEST_F(ColorOptionsTest, RefusalsOfTheTicketConversion) {
  EXPECT_EQ(colour.OnDevmodeToPrintTicketConversion(nullptr), static_cast<DWORD>(E_FAIL));
  ASSERT_TRUE(ticket.LoadBody(u"PrintCapabilities", u""));
  EXPECT_EQ(colour.OnDevmodeToPrintTicketConversion(ticket.Get()), static_cast<DWORD>(E_FAIL));
  ASSERT_TRUE(ticket.LoadBody(u"PrintTicket", u""));
  CZoruColorOptionsFeature lone;
  EXPECT_EQ(lone.OnDevmodeToPrintTicketConversion(ticket.Get()), static_cast<DWORD>(E_FAIL));
  // No PrintCapabilities root: the handler cannot be made over the document.
  EXPECT_EQ(lone.OnCompletePrintCapabilities(nullptr, ticket.Get()), ZORU_FAILURE);
  EXPECT_EQ(lone.OnCompletePrintCapabilities(nullptr, nullptr), ZORU_FAILURE);
  EXPECT_EQ(lone.OnUserOpen(nullptr), ZORU_FAILURE);
  // Read after all the refusals, to show that none of them wrote to the ticket.
  EXPECT_EQ(ticket.Body(), u"");
}

TEST_F(ColorOptionsTest, TheSheetsNeverOpenBelowTheDefault) {
  // The default is 1 here: nothing is below it.
  Select(1);
  EXPECT_EQ(colour.OnUserOpen(nullptr), 0u);
  EXPECT_EQ(Current(4136), 1u);
}

// 43 is the selecting escape and goes through for both options, while 21 is refused although its
// feature and option exist.
TEST_F(ColorOptionsTest, TheSelectingEscapeIsTheOnlyOne) {
  ExpectEscapes(colour, 4136, {{43, 4136, 4, true}, {21, 4136, 3, false}, {43, 4136, 2, true}});
}

// The same feature whose default is 2.
class ColorOptionsFloorTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    // With the default at 2, option 1 is the one that lies below it. The schema names are left
    // out, since no document is written here.
    AddFeature(4136, 4136, 2, {1, 2, 3, 4});
    EXPECT_EQ(colour.FeatureInit(worker.get(), 4136, nullptr), 0u);
  }
  CZoruColorOptionsFeature colour;
};

TEST_F(ColorOptionsFloorTest, AnOptionBelowTheDefaultGivesWayAndIsHidden) {
  struct Row {
    DWORD before;
    DWORD after;
    DWORD stateOfBefore;
  };
  // Starting from 1, the selection moves to 2 and option 1 ends in state 3, hidden. Starting from
  // 3 or from 2 itself, the selection stays and so does the option's state, 2. The row for 2 pins
  // down that being equal to the default is not being below it.
  for (const Row& row : {Row{1, 2, 3}, Row{3, 3, 2}, Row{2, 2, 2}}) {
    DWORD feature = 4136;
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4136, &feature, &row.before), 0u);
    EXPECT_EQ(colour.OnUserOpen(nullptr), 0u);
    EXPECT_EQ(Current(4136), row.after) << row.before;
    EXPECT_EQ(State(4136, row.before), row.stateOfBefore) << row.before;
  }
}

// The sample model's capabilities: each colour option the data file names, with its bit depths.
class ColorOptionsCapabilitiesTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    document.Open();
  }
  // Undoes the set-up in reverse: the document is closed before the sample printer is taken down.
  void TearDown() override {
    document.Close();
    SamplePrinterTest::TearDown();
  }
  PrintSchemaDocument document;
};

TEST_F(ColorOptionsCapabilitiesTest, EveryNamedOptionCarriesItsBitDepths) {
  CZoruConfigController controller;
  // The mode makes this a controller for capabilities; the feature is then reached through it and
  // not called directly.
  ASSERT_EQ(controller.Initialize(printer, nullptr, CZoruConfigController::ModePrintCapabilities), 0u);
  ASSERT_TRUE(document.LoadBody(u"PrintCapabilities", u""));
  ASSERT_EQ(controller.CompletePrintCapabilities(nullptr, document.Get()), 0u);
  const std::u16string body = document.Body();
  auto option = [](const char16_t* name, const char16_t* display, const std::u16string& bits) {
    return u"<psf:Option name=\"psk:" + std::u16string(name) +
           u"\"><psf:Property name=\"psk:DisplayName\"><psf:Value xsi:type=\"xsd:string\">" + display +
           u"</psf:Value></psf:Property>" + bits + u"</psf:Option>";
  };
  const size_t start = body.find(u"<psf:Feature name=\"psk:PageOutputColor\">");
  ASSERT_NE(start, std::u16string::npos) << std::string(body.begin(), body.end());
  // Cuts out the one feature, closing tag included: 14 is the length of "</psf:Feature>", added to
  // where that tag begins.
  const std::u16string feature = body.substr(start, body.find(u"</psf:Feature>", start) + 14 - start);
  // In the order of the option ids.
  const std::u16string options = option(u"Color", u"Color", Bits(24, 24)) +
                                 option(u"Grayscale", u"Grayscale", Bits(24, 8)) +
                                 option(u"Monochrome", u"Black and white", Bits(24, 1));
  // The three options are searched for as one run of text, so they must follow one another
  // directly. Greyscale right after colour shows that no entry for option 2 was written between
  // them.
  EXPECT_NE(feature.find(options), std::u16string::npos) << std::string(body.begin(), body.end());
  // Searching again from one place past the first match proves that the feature appears once in
  // the whole document.
  EXPECT_EQ(body.find(u"<psf:Feature name=\"psk:PageOutputColor\">", start + 1), std::u16string::npos)
      << std::string(body.begin(), body.end());
}

}  // namespace
