// The core driver's PrintTicket side over the installed driver: the core driver's standard
// keywords and the plug-in's private block together, both ways, and the PrintCapabilities of the
// sample model.
#include <gtest/gtest.h>
#include <objbase.h>

#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/devmode/PrivateDmBlock.h"
#include "common/featureids/FeatureIds.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "ControllerTestSupport.h"
#include "FailEachCall.h"
#include "standin/UnidrvTicketProvider.h"
#include "standin/UnidrvUI.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"
#include "uiplugin/printschema/PrivateDevmodeBase64.h"

namespace pluginticketsincoredriver {
namespace {

using namespace PrintSchemaNamespaces;

// Media types of the sample model, as the public devmode reports them.
constexpr DWORD kPhotoGloss = 6;
constexpr DWORD kPhotoSatin = 7;
constexpr uint64_t kSampledAllocations = 300;
constexpr uint64_t kSampledConversions = 100;

class PluginTicketsInCoreDriverTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    driver = standin::UnidrvUI::Open(u"LX44");
    ASSERT_NE(driver, nullptr);
    tickets = standin::UnidrvTicketProvider::Open(*driver);
    ASSERT_NE(tickets, nullptr);
  }
  void TearDown() override {
    tickets.reset();
    driver.reset();
    CoUninitialize();
    SamplePrinterTest::TearDown();
  }
  static OwnedInterface<IXMLDOMDocument2> NewDocument() {
    return OwnedInterface<IXMLDOMDocument2>(standin::UnidrvTicketProvider::NewDocument());
  }
  static OwnedInterface<IXMLDOMDocument2> Loaded(const std::u16string& xml) {
    OwnedInterface<IXMLDOMDocument2> document = NewDocument();
    OwnedBstr text = MakeBstr(xml);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    document.get()->loadXML(text.get(), &loaded);
    return loaded == VARIANT_TRUE ? std::move(document) : OwnedInterface<IXMLDOMDocument2>(nullptr);
  }
  static std::u16string Xml(IXMLDOMNode* node) {
    BSTR xml = nullptr;
    node->get_xml(&xml);
    OwnedBstr owned(xml);
    return BstrText(owned.get());
  }
  static std::u16string Keyword(const char16_t* local) { return u"{" + std::u16string(Keywords) + u"}" + local; }
  // A ticket's selections by the names it writes.
  static std::map<std::u16string, std::u16string> Selected(IXMLDOMDocument2* ticket) {
    std::map<std::u16string, std::u16string> selected;
    for (const auto& selection : standin::UnidrvTicketProvider::Selections(ticket)) {
      EXPECT_TRUE(selected.emplace(selection.writtenName, selection.value).second) << "twice";
    }
    return selected;
  }
  static size_t Occurrences(const std::u16string& text, const std::u16string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
  static const _TPrivateDm* Block(std::vector<BYTE>& devmode) {
    _TPrivateDm* block = nullptr;
    EXPECT_TRUE(FindPrivateDevmode(reinterpret_cast<DEVMODEW*>(devmode.data()), &block));
    return block;
  }
  // A ticket of the default devmode with its text replaced.
  std::u16string DefaultTicketWith(const std::u16string& from, const std::u16string& to) {
    OwnedInterface<IXMLDOMDocument2> ticket = NewDocument();
    EXPECT_EQ(tickets->DevmodeToPrintTicket(driver->DefaultDevmode(), ticket.get()), S_OK);
    std::u16string xml = Xml(ticket.get());
    const size_t at = xml.find(from);
    EXPECT_NE(at, std::u16string::npos);
    if (at != std::u16string::npos) xml.replace(at, from.size(), to);
    return xml;
  }

  std::unique_ptr<standin::UnidrvUI> driver;
  std::unique_ptr<standin::UnidrvTicketProvider> tickets;
};

TEST_F(PluginTicketsInCoreDriverTest, TheDefaultTicketHoldsTheModelsFeaturesTheCoreSettingsAndTheBlock) {
  EXPECT_EQ(tickets->DeviceNamespace(), Private);
  OwnedInterface<IXMLDOMDocument2> ticket = NewDocument();
  std::vector<BYTE> devmode = driver->DefaultDevmode();
  const std::vector<BYTE> before = devmode;
  ASSERT_EQ(tickets->DevmodeToPrintTicket(devmode, ticket.get()), S_OK);
  EXPECT_EQ(devmode, before);
  const std::string encoded =
      PrivateDevmodeBase64::Encode(reinterpret_cast<const BYTE*>(Block(devmode)), PRIVATEDM_SIZE);
  const auto selections = Selected(ticket.get());
  const std::map<std::u16string, std::u16string> expected = {
      {u"psk:PageOrientation", Keyword(u"Portrait")},
      {u"psk:PageMediaType", Keyword(u"Plain")},
      {u"psk:JobInputBin", Keyword(u"AutoSelect")},
      {u"psk:JobCopiesAllDocuments", u"1"},
      {u"ns0000:PageQXPrivateDevmodeSnapshot", std::u16string(encoded.begin(), encoded.end())}};
  for (const auto& [name, value] : expected) {
    ASSERT_EQ(selections.count(name), 1u) << std::string(name.begin(), name.end());
    EXPECT_EQ(selections.at(name), value) << std::string(name.begin(), name.end());
  }
}

// Memory running out at allocations of the driver UI's opening and the provider's set-up in turn
// (a sample of their thousands; the fault sweep's ticket rows fail each): each is had whole or
// refused, never had with a plug-in that did not set itself up, which would write its tickets under
// no namespace of its own.
TEST_F(PluginTicketsInCoreDriverTest, ShortOfMemoryTheProviderIsRefusedOrHasThePluginsNamespace) {
  tickets.reset();
  driver.reset();
  standin::testing::FailEachCallInTurn(
      standin::FaultKind::kAllocation,
      [](uint64_t nth) {
        std::unique_ptr<standin::UnidrvUI> opened;
        std::unique_ptr<standin::UnidrvTicketProvider> provider;
        HRESULT why = S_OK;
        try {
          const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
          opened = standin::UnidrvUI::Open(u"LX44");
          if (opened != nullptr) provider = standin::UnidrvTicketProvider::Open(*opened, &why);
          if (opened != nullptr && provider == nullptr) {
            EXPECT_TRUE(FAILED(why));
          }
        } catch (const std::bad_alloc&) {
          // The core driver's own allocations throw, as the tool's do: a refusal too.
          provider.reset();
        }
        if (provider == nullptr) {
          EXPECT_NE(nth, 0u);
          return;
        }
        EXPECT_EQ(provider->DeviceNamespace(), Private);
      },
      kSampledAllocations);
}

// Memory running out at allocations of a devmode's conversion in turn (sampled; each run over a
// driver UI of its own): the ticket is refused, or it is the ticket of a conversion without faults,
// its private block with it.
TEST_F(PluginTicketsInCoreDriverTest, ATicketWrittenShortOfMemoryIsRefusedOrWhole) {
  const std::vector<BYTE> devmode = driver->DefaultDevmode();
  tickets.reset();
  driver.reset();
  std::u16string faultless;
  standin::testing::FailEachCallInTurn(
      standin::FaultKind::kAllocation,
      [&](uint64_t nth) {
        std::unique_ptr<standin::UnidrvUI> opened = standin::UnidrvUI::Open(u"LX44");
        ASSERT_NE(opened, nullptr);
        std::unique_ptr<standin::UnidrvTicketProvider> provider = standin::UnidrvTicketProvider::Open(*opened);
        ASSERT_NE(provider, nullptr);
        OwnedInterface<IXMLDOMDocument2> ticket = NewDocument();
        HRESULT answer = E_FAIL;
        try {
          const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
          answer = provider->DevmodeToPrintTicket(devmode, ticket.get());
        } catch (const std::bad_alloc&) {
          answer = E_OUTOFMEMORY;
        }
        if (nth == 0) {
          ASSERT_EQ(answer, S_OK);
          faultless = Xml(ticket.get());
        } else if (SUCCEEDED(answer)) {
          EXPECT_EQ(Xml(ticket.get()), faultless);
        }
      },
      kSampledConversions);
}

TEST_F(PluginTicketsInCoreDriverTest, ATicketsSettingsReachTheDevmodeAndComeBack) {
  std::u16string xml =
      DefaultTicketWith(u"<psf:Option name=\"psk:Portrait\"/>", u"<psf:Option name=\"psk:Landscape\"/>");
  xml.replace(xml.find(u"<psf:Option name=\"psk:Plain\"/>"), 30, u"<psf:Option name=\"psk:PhotographicGlossy\"/>");
  xml.replace(xml.find(u">1</psf:Value>"), 14, u">3</psf:Value>");
  OwnedInterface<IXMLDOMDocument2> ticket = Loaded(xml);
  ASSERT_TRUE(ticket);
  std::vector<BYTE> devmode = driver->DefaultDevmode();
  ASSERT_EQ(tickets->PrintTicketToDevmode(ticket.get(), devmode), S_OK);
  ASSERT_EQ(devmode.size(), driver->DevmodeSize());
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  EXPECT_EQ(driver->CoreOption(publicPart, devmode.size(), "Orientation"), "LANDSCAPE_CC270");
  // The core driver's copies and the plug-in's public fields, both from the ticket.
  EXPECT_EQ(publicPart->dmCopies, 3);
  EXPECT_EQ(publicPart->dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(publicPart->dmMediaType, static_cast<DWORD>(kPhotoGloss));
  EXPECT_EQ(publicPart->dmFields & (DM_COPIES | DM_ORIENTATION | DM_MEDIATYPE),
            static_cast<DWORD>(DM_COPIES | DM_ORIENTATION | DM_MEDIATYPE));
  EXPECT_TRUE(IsPrivateDmChecksumValid(Block(devmode)));
  // The copies reach the model as a user's choice does: the block's mirror and a model built from
  // the block hold them too.
  EXPECT_EQ(Block(devmode)->lPublicCopies, 3);
  DevmodeModelBridge model;
  ASSERT_TRUE(model.Build(printer, CZoruConfigController::ModeConversions));
  ASSERT_TRUE(model.Load(publicPart, const_cast<_TPrivateDm*>(Block(devmode)), 0));
  DWORD copies = 0;
  DWORD userValue = 0;
  ASSERT_EQ(model.Snapshot()->GetCurrentSelectedOption(kFeatureCopies, &copies, &userValue), 0u);
  EXPECT_EQ(copies, 3u);

  OwnedInterface<IXMLDOMDocument2> back = NewDocument();
  ASSERT_EQ(tickets->DevmodeToPrintTicket(devmode, back.get()), S_OK);
  const auto selections = Selected(back.get());
  EXPECT_EQ(selections.at(u"psk:PageOrientation"), Keyword(u"Landscape"));
  EXPECT_EQ(selections.at(u"psk:PageMediaType"), Keyword(u"PhotographicGlossy"));
  EXPECT_EQ(selections.at(u"psk:JobCopiesAllDocuments"), u"3");
}

TEST_F(PluginTicketsInCoreDriverTest, ADevmodesPublicFieldsWinOverItsBlockInTheTicket) {
  std::vector<BYTE> devmode = driver->DefaultDevmode();
  auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
  // An application chose another medium and more copies in the public part only.
  ASSERT_NE(publicPart->dmMediaType, static_cast<DWORD>(kPhotoSatin));
  publicPart->dmMediaType = kPhotoSatin;
  publicPart->dmCopies = 4;
  publicPart->dmFields |= DM_MEDIATYPE | DM_COPIES;
  OwnedInterface<IXMLDOMDocument2> ticket = NewDocument();
  ASSERT_EQ(tickets->DevmodeToPrintTicket(devmode, ticket.get()), S_OK);
  const auto selections = Selected(ticket.get());
  EXPECT_EQ(selections.at(u"psk:PageMediaType"), Keyword(u"PhotographicSatin"));
  EXPECT_EQ(selections.at(u"psk:JobCopiesAllDocuments"), u"4");

  std::vector<BYTE> back = driver->DefaultDevmode();
  ASSERT_EQ(tickets->PrintTicketToDevmode(ticket.get(), back), S_OK);
  const auto* backPart = reinterpret_cast<const DEVMODEW*>(back.data());
  EXPECT_EQ(backPart->dmMediaType, static_cast<DWORD>(kPhotoSatin));
  EXPECT_EQ(backPart->dmCopies, 4);
}

// One rule for every public field, as the document events have it: a field whose dmFields bit is
// set and that differs from the block's mirror is the application's choice; a clear bit leaves the
// block's setting, whatever the field holds (never the feature's default).
TEST_F(PluginTicketsInCoreDriverTest, APublicFieldWinsOverTheBlockExactlyWhenItsBitIsSet) {
  // The block: A4 on Photo Satin, as a ticket naming only those two makes it.
  OwnedInterface<IXMLDOMDocument2> chosen =
      Loaded(u"<psf:PrintTicket xmlns:psf=\"" + std::u16string(Framework) + u"\" xmlns:psk=\"" + Keywords +
             u"\" version=\"1\"><psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"/>"
             u"</psf:Feature><psf:Feature name=\"psk:PageMediaType\"><psf:Option name=\"psk:PhotographicSatin\"/>"
             u"</psf:Feature></psf:PrintTicket>");
  ASSERT_TRUE(chosen);
  std::vector<BYTE> base = driver->DefaultDevmode();
  ASSERT_EQ(tickets->PrintTicketToDevmode(chosen.get(), base), S_OK);
  constexpr SHORT kA3 = 8;
  const struct {
    const char* name;
    void (*change)(DEVMODEW&);
    std::u16string paper;
    std::u16string media;
  } rows[] = {
      {"nothing changed", [](DEVMODEW&) {}, u"ISOA4", u"PhotographicSatin"},
      {"public A3 with its bit",
       [](DEVMODEW& d) {
         d.dmPaperSize = kA3;
         d.dmFields |= DM_PAPERSIZE;
       },
       u"ISOA3", u"PhotographicSatin"},
      {"public A3 without its bit",
       [](DEVMODEW& d) {
         d.dmPaperSize = kA3;
         d.dmFields &= ~DM_PAPERSIZE;
       },
       u"ISOA4", u"PhotographicSatin"},
      {"public media 0 without its bit",
       [](DEVMODEW& d) {
         d.dmMediaType = 0;
         d.dmFields &= ~DM_MEDIATYPE;
       },
       u"ISOA4", u"PhotographicSatin"},
      {"public Photo Gloss with its bit",
       [](DEVMODEW& d) {
         d.dmMediaType = kPhotoGloss;
         d.dmFields |= DM_MEDIATYPE;
       },
       u"ISOA4", u"PhotographicGlossy"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<BYTE> devmode = base;
    row.change(*reinterpret_cast<DEVMODEW*>(devmode.data()));
    OwnedInterface<IXMLDOMDocument2> ticket = NewDocument();
    ASSERT_EQ(tickets->DevmodeToPrintTicket(devmode, ticket.get()), S_OK);
    const auto selections = Selected(ticket.get());
    EXPECT_EQ(selections.at(u"psk:PageMediaSize"), Keyword(row.paper.c_str()));
    EXPECT_EQ(selections.at(u"psk:PageMediaType"), Keyword(row.media.c_str()));
  }
}

TEST_F(PluginTicketsInCoreDriverTest, AHostilePartOfATicketIsPassedOverAndTheRestApplied) {
  std::vector<BYTE> spoiltDevmode = driver->DefaultDevmode();
  auto* spoilt = const_cast<_TPrivateDm*>(Block(spoiltDevmode));
  spoilt->dwChecksum2 ^= 0x100;
  const std::string badChecksum = PrivateDevmodeBase64::Encode(reinterpret_cast<const BYTE*>(spoilt), PRIVATEDM_SIZE);
  const std::u16string defaultTicket =
      DefaultTicketWith(u"<psf:Option name=\"psk:Portrait\"/>", u"<psf:Option name=\"psk:Landscape\"/>");
  // Hostile content joins the landscape ticket before its parameters.
  auto withContent = [&](const std::u16string& content) {
    std::u16string xml = defaultTicket;
    return xml.insert(xml.find(u"<psf:ParameterInit"), content);
  };
  const size_t valueStart =
      defaultTicket.find(u">", defaultTicket.find(u"PageQXPrivateDevmodeSnapshot\"><psf:Value") + 40) + 1;
  const size_t valueEnd = defaultTicket.find(u"<", valueStart);
  auto withValue = [&](const std::u16string& value) {
    std::u16string xml = defaultTicket;
    return xml.replace(valueStart, valueEnd - valueStart, value);
  };
  // A private parameter that is no whole block leaves the devmode's own block; hostile names are
  // passed over. The ticket's own settings apply either way.
  const struct {
    const char* name;
    std::u16string xml;
  } cases[] = {
      {"bad base64", withValue(u"%%%%")},
      {"a block with a bad checksum", withValue(std::u16string(badChecksum.begin(), badChecksum.end()))},
      {"a value too long", withValue(std::u16string(8000, u'A'))},
      {"names with quotes and brackets",
       withContent(u"<psf:Feature name=\"ns0000:Q&quot;]|//*[&quot;\"><psf:Option name=\"psk:x']\"/></psf:Feature>")},
      {"a huge attribute", withContent(u"<psf:Feature name=\"psk:" + std::u16string(1 << 20, u'N') + u"\"/>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedInterface<IXMLDOMDocument2> ticket = Loaded(c.xml);
    ASSERT_TRUE(ticket);
    std::vector<BYTE> devmode = driver->DefaultDevmode();
    EXPECT_EQ(tickets->PrintTicketToDevmode(ticket.get(), devmode), S_OK);
    EXPECT_TRUE(IsPrivateDmChecksumValid(Block(devmode)));
    EXPECT_EQ(reinterpret_cast<DEVMODEW*>(devmode.data())->dmOrientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(driver->CoreOption(reinterpret_cast<DEVMODEW*>(devmode.data()), devmode.size(), "Orientation"),
              "LANDSCAPE_CC270");
  }
  // Nesting deeper than the parser takes never becomes a document.
  std::u16string deep;
  for (int level = 0; level < 5000; ++level) deep += u"<psf:Feature>";
  EXPECT_FALSE(Loaded(withContent(deep)));
}

TEST_F(PluginTicketsInCoreDriverTest, TheSampleModelsCapabilities) {
  OwnedInterface<IXMLDOMDocument2> ticket = NewDocument();
  ASSERT_EQ(tickets->DevmodeToPrintTicket(driver->DefaultDevmode(), ticket.get()), S_OK);
  OwnedInterface<IXMLDOMDocument2> capabilities = NewDocument();
  ASSERT_EQ(tickets->PrintCapabilities(ticket.get(), capabilities.get()), S_OK);
  const std::u16string xml = Xml(capabilities.get());
  EXPECT_EQ(xml.rfind(u"<psf:PrintCapabilities ", 0), 0u);
  // The model's features replace the core driver's description of the same feature.
  for (const char16_t* feature : {u"PageOrientation", u"PageOutputQuality", u"PageMediaType", u"JobInputBin"}) {
    EXPECT_EQ(Occurrences(xml, u"<psf:Feature name=\"psk:" + std::u16string(feature) + u"\">"), 1u);
  }
  // Each medium carries its number as the driver's media id.
  EXPECT_NE(xml.find(u"<psf:Option name=\"psk:PhotographicGlossy\"><psf:Property name=\"psk:DisplayName\">"
                     u"<psf:Value xsi:type=\"xsd:string\">Photo Gloss</psf:Value></psf:Property>"
                     u"<psf:ScoredProperty name=\"ns0000:MediaId\"><psf:Value xsi:type=\"xsd:string\">6</psf:Value>"
                     u"</psf:ScoredProperty></psf:Option>"),
            std::u16string::npos);
  EXPECT_NE(xml.find(u"<psf:Option name=\"psk:Portrait\"><psf:Property name=\"psf:IdentityOption\">"),
            std::u16string::npos);
  EXPECT_NE(xml.find(u"<psf:Option name=\"psk:Landscape\">"), std::u16string::npos);
  EXPECT_EQ(Occurrences(xml, u"<psf:ParameterDef name=\"psk:JobCopiesAllDocuments\">"), 1u);
  EXPECT_EQ(Occurrences(xml, u"<psf:ParameterDef name=\"ns0000:PageQXPrivateDevmodeSnapshot\">"), 1u);
  // The private features are the model's own print mode and whether the page may be turned.
  EXPECT_EQ(Occurrences(xml, u"<psf:Feature name=\"ns0000:"), 2u);
  EXPECT_EQ(Occurrences(xml, u"<psf:Feature name=\"ns0000:JobQXPrintMode\">"), 1u);
  EXPECT_EQ(Occurrences(xml, u"<psf:Feature name=\"ns0000:PageAllowAutorotate\">"), 1u);
  // The only calibration feature says whether the loaded media is due for calibration: the printer
  // is on no network port.
  EXPECT_EQ(Occurrences(xml, u"<psf:Feature name=\"bpe:"), 1u);
  EXPECT_EQ(Occurrences(xml, u"<psf:Feature name=\"bpe:JobBPECalibrationDue\">"), 1u);
  EXPECT_EQ(tickets->ValidatePrintTicket(ticket.get()), S_NO_CONFLICT);
}

}  // namespace
}  // namespace pluginticketsincoredriver
