/*
 * Checks the print quality level object as a controller hands it out: whether it offers
 * resolutions, how it reads the private block, and what it reads from and writes to print schema
 * documents. SetUp initializes a controller for the sample printer, borrows feature object 4283
 * from it and opens a document; TearDown undoes this in reverse order. Block turns the
 * controller's snapshot into a private block, Ask sends a query with such a block, and Current
 * reads a selection back from the controller's snapshot.
 */
#include "uiplugin/quality/CPrintQualityLevelFeature.h"

#include <gtest/gtest.h>
#include <wingdi.h>

#include <memory>
#include <optional>
#include <printoem.h>
#include <vector>

#include "ControllerTestSupport.h"
#include "PrintSchemaDocumentTest.h"
#include "common/devmode/PrivateDmBlock.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/settings/CZoruSettingsManager.h"
#include "ZLogTestSupport.h"

namespace {

constexpr DWORD kNotAnswered = 0xFFFFFFFF;

// The sample model's print quality level object, as the controller of a property sheet made it.
class PrintQualityLevelTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    controller = std::make_unique<CZoruConfigController>();
    ASSERT_EQ(controller->Initialize(printer, nullptr, CZoruConfigController::ModePropertySheets), 0u);
    IZoruFeature* feature = nullptr;
    ASSERT_EQ(controller->GetFeatureClass(4283, &feature), 0u);
    // The controller hands out the interface only. The cast gives null when 4283 is served by an
    // object of another class, which the next line catches.
    level = dynamic_cast<CPrintQualityLevelFeature*>(feature);
    ASSERT_NE(level, nullptr);
    document.Open();
  }
  void TearDown() override {
    document.Close();
    controller.reset();
    SamplePrinterTest::TearDown();
  }
  // A private block of the model's settings whose key 196 holds the value, or the model's own.
  std::vector<BYTE> Block(std::optional<DWORD> manager) {
    // The bytes are viewed as a _TPrivateDm, so the vector must keep its full PRIVATEDM_SIZE;
    // callers pass its data on in the same way.
    std::vector<BYTE> block(PRIVATEDM_SIZE, 0);
    auto* privateDevmode = reinterpret_cast<_TPrivateDm*>(block.data());
    InitializeEmptyPrivateDm(privateDevmode);
    CZoruSettingsManager settings;
    EXPECT_TRUE(settings.Init(printer));
    EXPECT_TRUE(settings.ImportFromSnapshot(controller->GetSnapShot(), false));
    // Set after the import, so that the value asked for is the one exported. Without one, the key
    // stays as the snapshot gave it.
    if (manager) {
      EXPECT_TRUE(settings.SetDword(CPrintQualityLevelFeature::ResolutionManagerKey, *manager));
    }
    EXPECT_TRUE(settings.ExportToDevmode(privateDevmode));
    return block;
  }
  // What one query left behind: the returned status, and the two output values whether or not the
  // object wrote them.
  struct Answer {
    DWORD status;
    DWORD result;
    int handled;
  };
  Answer Ask(WORD capability, std::vector<BYTE>& block, void* output) {
    // Both outputs start with values no answer uses, 0xFFFFFFFF and -1, so an untouched output can
    // be told from an answer of 0.
    Answer answer{0, kNotAnswered, -1};
    answer.status = level->OnDeviceCapabilities(printer, nullptr, capability, output, nullptr, block.data(), 0,
                                                &answer.result, &answer.handled);
    return answer;
  }
  DWORD Current(DWORD featureId) { return SamplePrinterTest::Current(controller->GetSnapShot(), featureId); }

  std::unique_ptr<CZoruConfigController> controller;
  // Borrowed from the controller and not deleted here; it must not be used after the controller is
  // reset.
  CPrintQualityLevelFeature* level = nullptr;
  PrintSchemaDocument document;
};

TEST_F(PrintQualityLevelTest, AnApplicationManagingTheResolutionIsOfferedNone) {
  struct Row {
    std::optional<DWORD> manager;
    bool withBuffer;
    DWORD result;
    int handled;
    DWORD status;
  };
  // The model's resolutions are 300, 600 and 1200 dpi.
  const auto kReplaced = static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT);
  const Row rows[] = {
      {2, false, 0, 1, static_cast<DWORD>(E_NOTIMPL)},             // the count is 0
      {2, true, kNotAnswered, -1, static_cast<DWORD>(E_NOTIMPL)},  // the core driver's list stays
      {1, false, 3, 1, kReplaced},                                 // the resolution feature answers
      {1, true, 3, 1, kReplaced},                                  // with its list
      {std::nullopt, false, 3, 1, kReplaced},                      // the model's own value too
  };
  for (const Row& row : rows) {
    std::vector<BYTE> block = Block(row.manager);
    // Room for 64 values, where the three resolutions need 6.
    std::vector<LONG> buffer(64);
    const Answer answer = Ask(DC_ENUMRESOLUTIONS, block, row.withBuffer ? buffer.data() : nullptr);
    // A failing row is named by its key value and buffer flag, for example 2true; the model's own
    // value shows as 0.
    EXPECT_EQ(answer.result, row.result) << row.manager.value_or(0) << row.withBuffer;
    EXPECT_EQ(answer.handled, row.handled) << row.manager.value_or(0) << row.withBuffer;
    EXPECT_EQ(answer.status, row.status) << row.manager.value_or(0) << row.withBuffer;
    if (row.withBuffer && row.status == kReplaced) {
      // Each resolution takes two entries, horizontal then vertical, so a count of 3 means 6
      // values in the buffer.
      EXPECT_EQ(std::vector<LONG>(buffer.begin(), buffer.begin() + 6),
                (std::vector<LONG>{300, 300, 600, 600, 1200, 1200}));
    }
  }
  // Another capability is turned away before the block is read, so even a block holding 2 gets no
  // count and handled keeps its -1.
  std::vector<BYTE> block = Block(2);
  const Answer other = Ask(DC_PAPERS, block, nullptr);
  EXPECT_EQ(other.status, static_cast<DWORD>(E_NOTIMPL));
  EXPECT_EQ(other.handled, -1);
}

TEST_F(PrintQualityLevelTest, WithoutAPrinterOrABlockTheResolutionIsNotTheApplications) {
  std::vector<BYTE> block = Block(2);
  // Empties the log, so that the messages compared below come from the two calls that follow.
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CPrintQualityLevelFeature::isResolutionManagedByApplication(
      nullptr, reinterpret_cast<_TPrivateDm*>(block.data())));
  EXPECT_FALSE(CPrintQualityLevelFeature::isResolutionManagedByApplication(printer, nullptr));
  std::vector<std::u16string> messages;
  for (const auto& record : zlogtest::TakeProcessLog()) messages.push_back(record.message);
  EXPECT_EQ(messages, (std::vector<std::u16string>{u"hPrinter is invalid", u"pOEMDM is invalid"}));
  // The same block with a printer gives true, which shows that the refusal above came from the
  // null printer and not from the block's contents.
  EXPECT_TRUE(CPrintQualityLevelFeature::isResolutionManagedByApplication(
      printer, reinterpret_cast<_TPrivateDm*>(block.data())));
}

// The conversions are the resolution feature's: a ticket's quality chooses the print-quality
// level, the devmode's resolution and level go into the ticket, and the capabilities list the
// resolutions.
TEST_F(PrintQualityLevelTest, TheConversionsAreTheResolutionFeatures) {
  // Normal comes last on purpose: it leaves level 2 selected, and the ticket written further down
  // is expected to name psk:Normal.
  for (const auto& [name, chosen] : {std::pair{u"Draft", 1u}, std::pair{u"High", 3u}, std::pair{u"Normal", 2u}}) {
    ASSERT_TRUE(
        document.LoadBody(u"PrintTicket", u"<psf:Feature name=\"psk:PageOutputQuality\"><psf:Option name=\"psk:" +
                                              std::u16string(name) + u"\"/></psf:Feature>"));
    EXPECT_EQ(level->OnPrintTicketToDevmodeConversion(document.Get()), 0u);
    EXPECT_EQ(Current(4205), chosen);
  }
  // An empty root replaces the ticket loaded before, so whatever Body returns next was written by
  // the conversion.
  ASSERT_TRUE(document.LoadBody(u"PrintTicket", u""));
  EXPECT_EQ(level->OnDevmodeToPrintTicketConversion(document.Get()), 0u);
  const std::u16string ticket = document.Body();
  EXPECT_NE(ticket.find(u"<psf:Feature name=\"psk:PageResolution\"><psf:Option name=\"ns0000:QX_600\">"),
            std::u16string::npos);
  EXPECT_NE(ticket.find(u"psk:Normal</psf:Value>"), std::u16string::npos);
  ASSERT_TRUE(document.LoadBody(u"PrintCapabilities", u""));
  EXPECT_EQ(level->OnCompletePrintCapabilities(nullptr, document.Get()), 0u);
  const std::u16string capabilities = document.Body();
  for (const char16_t* option : {u"ns0000:QX_300", u"ns0000:QX_600", u"ns0000:QX_1200"}) {
    // The failure text is the length of the option name: 14 points to QX_1200, 13 to either of the
    // other two.
    EXPECT_NE(capabilities.find(option), std::u16string::npos) << std::u16string(option).size();
  }
}

}  // namespace
