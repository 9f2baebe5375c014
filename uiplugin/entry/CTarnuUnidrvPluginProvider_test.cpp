// The plug-in object as the core driver's PrintTicket provider meets it: conversions of the
// private block both ways, refusals that change nothing, and capabilities built from a model that
// knows every feature's PrintTicket names.
#include <gtest/gtest.h>
#include <objbase.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/devmode/PrivateDmBlock.h"
#include "common/devmode/TPrivateDm.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "ControllerTestSupport.h"
#include "uiplugin/parameters/CPTPCParameter.h"
#include "uiplugin/entry/CTarnuUnidrvPlugin.h"
#include "uiplugin/settings/CZoruSettingsManager.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"
#include "uiplugin/printschema/PrivateDevmodeBase64.h"

namespace {

using namespace PrintSchemaNamespaces;

constexpr ULONG kDevmodeBytes = PUBLIC_DEVMODE_SIZE + PRIVATEDM_SIZE;

class PluginTicketTest : public controllertest::SamplePrinterTest {
 protected:
  void SetUp() override {
    SamplePrinterTest::SetUp();
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    OEMPTOPTS options = OEMPT_DEFAULT;
    INT count = 0;
    BSTR* namespaces = nullptr;
    ASSERT_EQ(plugin->BindPrinter(printer, 1, &options, &count, &namespaces), S_OK);
    SysFreeString(namespaces[0]);
    CoTaskMemFree(namespaces);
  }
  void TearDown() override {
    plugin->Release();
    CoUninitialize();
    SamplePrinterTest::TearDown();
  }

  // A devmode of the public part and the plug-in's block, as the plug-in's defaults make it.
  std::vector<BYTE> DefaultDevmode() {
    std::vector<BYTE> devmode(kDevmodeBytes);
    auto* publicPart = reinterpret_cast<DEVMODEW*>(devmode.data());
    publicPart->dmSize = PUBLIC_DEVMODE_SIZE;
    publicPart->dmDriverExtra = PRIVATEDM_SIZE;
    OEMDMPARAM request{};
    request.cbSize = sizeof(request);
    request.hPrinter = printer;
    request.pPublicDMIn = publicPart;
    request.pOEMDMOut = devmode.data() + PUBLIC_DEVMODE_SIZE;
    request.cbBufSize = PRIVATEDM_SIZE;
    EXPECT_EQ(plugin->DevMode(OEMDM_DEFAULT, &request), S_OK);
    return devmode;
  }
  static _TPrivateDm* Block(std::vector<BYTE>& devmode) {
    return reinterpret_cast<_TPrivateDm*>(devmode.data() + PUBLIC_DEVMODE_SIZE);
  }
  OwnedInterface<IXMLDOMDocument2> Document(const std::u16string& xml) {
    OwnedInterface<IXMLDOMDocument2> document;
    EXPECT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                               reinterpret_cast<void**>(document.put())),
              S_OK);
    OwnedBstr text = MakeBstr(xml);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    EXPECT_EQ(document.get()->loadXML(text.get(), &loaded), S_OK);
    return document;
  }
  static std::u16string Root(const char16_t* type, const std::u16string& body = u"") {
    return u"<psf:" + std::u16string(type) + u" xmlns:psf=\"" + Framework + u"\" xmlns:psk=\"" + Keywords +
           u"\" xmlns:xsi=\"" + SchemaInstance + u"\" xmlns:xsd=\"" + Schema + u"\" xmlns:ns0000=\"" + Private +
           u"\" xmlns:bpe=\"" + Bpe + u"\" version=\"1\">" + body + u"</psf:" + type + u">";
  }
  static std::u16string Xml(IXMLDOMNode* node) {
    BSTR xml = nullptr;
    node->get_xml(&xml);
    OwnedBstr owned(xml);
    return BstrText(owned.get());
  }
  static size_t Occurrences(const std::u16string& text, const std::u16string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
  HRESULT ToTicket(std::vector<BYTE>& devmode, IXMLDOMDocument2* ticket) {
    return plugin->ConvertDevModeToPrintTicket(static_cast<ULONG>(devmode.size()),
                                               reinterpret_cast<DEVMODEW*>(devmode.data()), PRIVATEDM_SIZE,
                                               Block(devmode), ticket);
  }
  HRESULT FromTicket(IXMLDOMDocument2* ticket, std::vector<BYTE>& devmode, ULONG privateBytes = PRIVATEDM_SIZE) {
    return plugin->ConvertPrintTicketToDevMode(ticket, static_cast<ULONG>(devmode.size()),
                                               reinterpret_cast<DEVMODEW*>(devmode.data()), privateBytes,
                                               Block(devmode));
  }

  CTarnuUnidrvPlugin* plugin = new CTarnuUnidrvPlugin();
};

TEST_F(PluginTicketTest, TheSettingsOfTheBlockTravelThroughATicket) {
  std::vector<BYTE> devmode = DefaultDevmode();
  // A field of the block that no setting and no public field writes.
  Block(devmode)->lLastMergedPaperSize = 7;
  StorePrivateDmChecksum(Block(devmode));
  OwnedInterface<IXMLDOMDocument2> ticket = Document(Root(u"PrintTicket"));
  ASSERT_EQ(ToTicket(devmode, ticket.get()), S_OK);
  ASSERT_EQ(ToTicket(devmode, ticket.get()), S_OK);
  const std::u16string xml = Xml(ticket.get());
  EXPECT_EQ(Occurrences(xml, u"<psf:ParameterInit name=\"ns0000:PageQXPrivateDevmodeSnapshot\">"), 1u);
  // The caller's block is marked as converted, and the ticket carries it as it is.
  EXPECT_EQ(Block(devmode)->dwFlags & PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT, PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT);
  const std::string encoded = PrivateDevmodeBase64::Encode(devmode.data() + PUBLIC_DEVMODE_SIZE, PRIVATEDM_SIZE);
  EXPECT_NE(xml.find(std::u16string(encoded.begin(), encoded.end())), std::u16string::npos);

  std::vector<BYTE> other = DefaultDevmode();
  ASSERT_EQ(FromTicket(ticket.get(), other), S_OK);
  EXPECT_TRUE(IsPrivateDmChecksumValid(Block(other)));
  EXPECT_EQ(Block(other)->lLastMergedPaperSize, 7);
  EXPECT_EQ(Block(other)->dwFlags & PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT, PRIVATEDM_FLAG_FROM_DOCUMENT_EVENT);
  // The block comes back as the settings write it; once written so, it travels unchanged.
  OwnedInterface<IXMLDOMDocument2> again = Document(Root(u"PrintTicket"));
  ASSERT_EQ(ToTicket(other, again.get()), S_OK);
  std::vector<BYTE> third = DefaultDevmode();
  ASSERT_EQ(FromTicket(again.get(), third), S_OK);
  EXPECT_EQ(std::vector<BYTE>(third.begin() + PUBLIC_DEVMODE_SIZE, third.end()),
            std::vector<BYTE>(other.begin() + PUBLIC_DEVMODE_SIZE, other.end()));
}

// A conversion that fails after the ticket's block was read leaves the caller's devmode as it was:
// here the ticket's account id does not fit beside the long text its own block carries.
TEST_F(PluginTicketTest, AConversionThatFailsLeavesTheCallersDevmodeAlone) {
  std::vector<BYTE> full = DefaultDevmode();
  {
    CZoruSettingsManager settings;
    ASSERT_TRUE(settings.Init(printer));
    ASSERT_TRUE(settings.ImportFromDevmode(Block(full), 0));
    // String key 22: a text of the job's beside the account id (key 21, which also gives key 14).
    const std::u16string text(200, u'A');
    ASSERT_TRUE(settings.SetString(22, text.c_str()));
    ASSERT_TRUE(settings.ExportToDevmode(Block(full)));
  }
  StorePrivateDmChecksum(Block(full));
  const std::string encoded = PrivateDevmodeBase64::Encode(full.data() + PUBLIC_DEVMODE_SIZE, PRIVATEDM_SIZE);
  const std::u16string block(encoded.begin(), encoded.end());
  const std::u16string project(CPTPCParameter::MaxLength, u'P');
  OwnedInterface<IXMLDOMDocument2> ticket =
      Document(Root(u"PrintTicket",
                    u"<psf:ParameterInit name=\"ns0000:PageQXPrivateDevmodeSnapshot\"><psf:Value "
                    u"xsi:type=\"xsd:string\">" +
                        block +
                        u"</psf:Value></psf:ParameterInit><psf:Feature name=\"psk:PageOrientation\">"
                        u"<psf:Option name=\"psk:Landscape\"/></psf:Feature>"));
  // The block alone converts.
  std::vector<BYTE> taken = DefaultDevmode();
  ASSERT_EQ(FromTicket(ticket.get(), taken), S_OK);
  // With a second long text beside it, the block cannot carry the settings: the conversion fails
  // and the caller's devmode keeps its own block and public fields.
  OwnedInterface<IXMLDOMDocument2> crowded =
      Document(Xml(ticket.get())
                   .replace(Xml(ticket.get()).find(u"</psf:PrintTicket>"), 18,
                            u"<psf:ParameterInit name=\"ns0000:JobAccountID\"><psf:Value "
                            u"xsi:type=\"xsd:string\">" +
                                project + u"</psf:Value></psf:ParameterInit></psf:PrintTicket>"));
  std::vector<BYTE> devmode = DefaultDevmode();
  const std::vector<BYTE> before = devmode;
  EXPECT_EQ(FromTicket(crowded.get(), devmode), E_FAIL);
  EXPECT_EQ(devmode, before);
}

TEST_F(PluginTicketTest, ABrokenBlockIsPassedOverAndRefusedArgumentsChangeNothing) {
  std::vector<BYTE> devmode = DefaultDevmode();
  std::vector<BYTE> spoilt = devmode;
  Block(spoilt)->dwChecksum1 += 1;
  const std::string badChecksum = PrivateDevmodeBase64::Encode(spoilt.data() + PUBLIC_DEVMODE_SIZE, PRIVATEDM_SIZE);
  const struct {
    const char* name;
    std::u16string value;
  } cases[] = {{"bad base64", u"QUJD*QUJD"},
               {"too long", std::u16string(6000, u'Q')},
               {"a bad checksum", std::u16string(badChecksum.begin(), badChecksum.end())}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OwnedInterface<IXMLDOMDocument2> ticket =
        Document(Root(u"PrintTicket",
                      u"<psf:ParameterInit name=\"ns0000:PageQXPrivateDevmodeSnapshot\">"
                      u"<psf:Value xsi:type=\"xsd:string\">" +
                          c.value + u"</psf:Value></psf:ParameterInit>"));
    // The devmode keeps its own block, as a ticket without the parameter leaves it.
    std::vector<BYTE> converted = devmode;
    EXPECT_EQ(FromTicket(ticket.get(), converted), S_OK);
    std::vector<BYTE> expected = devmode;
    OwnedInterface<IXMLDOMDocument2> without = Document(Root(u"PrintTicket"));
    ASSERT_EQ(FromTicket(without.get(), expected), S_OK);
    EXPECT_EQ(converted, expected);
  }

  OwnedInterface<IXMLDOMDocument2> ticket = Document(Root(u"PrintTicket"));
  const std::u16string empty = Xml(ticket.get());
  std::vector<BYTE> converted = devmode;
  EXPECT_EQ(FromTicket(ticket.get(), converted, 100), E_INVALIDARG);
  EXPECT_EQ(FromTicket(ticket.get(), converted, 0), E_INVALIDARG);
  EXPECT_EQ(converted, devmode);
  EXPECT_EQ(plugin->ConvertDevModeToPrintTicket(156, reinterpret_cast<DEVMODEW*>(converted.data()), PRIVATEDM_SIZE,
                                                Block(converted), ticket.get()),
            E_INVALIDARG);
  // A block pointer outside the devmode is no private area of it.
  std::vector<BYTE> elsewhere(PRIVATEDM_SIZE);
  EXPECT_EQ(plugin->ConvertDevModeToPrintTicket(kDevmodeBytes, reinterpret_cast<DEVMODEW*>(converted.data()),
                                                PRIVATEDM_SIZE, elsewhere.data(), ticket.get()),
            E_INVALIDARG);
  EXPECT_EQ(plugin->ConvertPrintTicketToDevMode(ticket.get(), kDevmodeBytes, nullptr, PRIVATEDM_SIZE, Block(converted)),
            E_NOTIMPL);
  EXPECT_EQ(Xml(ticket.get()), empty);
  EXPECT_EQ(converted, devmode);

  // The framework as default namespace: no handler can work on it.
  OwnedInterface<IXMLDOMDocument2> unusable = Document(u"<PrintTicket xmlns=\"" + std::u16string(Framework) + u"\"/>");
  EXPECT_EQ(FromTicket(unusable.get(), converted), E_FAIL);
  EXPECT_EQ(converted, devmode);
}

TEST_F(PluginTicketTest, CapabilitiesComeFromAModelWithEveryFeaturesNames) {
  // A device-capability query builds a model of a few features only.
  DWORD result = 0;
  plugin->DeviceCapabilities(nullptr, printer, nullptr, DC_COPIES, nullptr, nullptr, nullptr, 0, &result);
  ASSERT_NE(plugin->Controller(), nullptr);
  EXPECT_EQ(plugin->Controller()->InitializeMode(), CZoruConfigController::ModeDeviceCapabilities);
  EXPECT_FALSE(plugin->Controller()->LoadedEveryFeatureName());

  OwnedInterface<IXMLDOMDocument2> capabilities =
      Document(Root(u"PrintCapabilities",
                    u"<psf:Feature name=\"ns0000:QXStale\"><psf:Option name=\"ns0000:On\"/></psf:Feature>"
                    u"<psf:Feature name=\"bpe:Stale\"/>"
                    u"<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/>"
                    u"</psf:Feature>"));
  ASSERT_EQ(plugin->CompletePrintCapabilities(nullptr, capabilities.get()), S_OK);
  EXPECT_EQ(plugin->Controller()->InitializeMode(), CZoruConfigController::ModePrintCapabilities);
  EXPECT_TRUE(plugin->Controller()->LoadedEveryFeatureName());
  const std::u16string xml = Xml(capabilities.get());
  EXPECT_EQ(xml.find(u"name=\"ns0000:QXStale\""), std::u16string::npos);
  EXPECT_EQ(xml.find(u"name=\"bpe:"), std::u16string::npos);
  EXPECT_NE(xml.find(u"name=\"psk:PageOrientation\""), std::u16string::npos);
  EXPECT_EQ(Occurrences(xml, u"<psf:ParameterDef name=\"ns0000:PageQXPrivateDevmodeSnapshot\">"), 1u);

  // A model that knows every name is used again.
  const CZoruConfigController* kept = plugin->Controller();
  ASSERT_EQ(plugin->CompletePrintCapabilities(nullptr, capabilities.get()), S_OK);
  EXPECT_EQ(plugin->Controller(), kept);
  EXPECT_EQ(plugin->CompletePrintCapabilities(nullptr, nullptr), S_OK);
}

}  // namespace
