/*
 * Checks how the core driver's settings go into a Print Schema document and come back out of it,
 * through MSXML. Each test gets its own document, fills it with WriteTicket, WriteCapabilities or
 * loadXML, and then looks at the XML text or at what ReadTicket and Selections make of it. The
 * written forms are compared as text, so prefixes and element order count there. The reading tests
 * vary prefixes, namespaces and values instead, since reading goes by namespace URI and local
 * name.
 */
#include "CoreTicketPart.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <oleauto.h>

#include <string>

namespace {

using unidrv::CoreTicketPart;

// The document is shared by the steps of one test: Load replaces its whole content, so a test can
// load several tickets one after another without clearing it.
class CoreTicketPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_OK is asked for exactly: S_FALSE would mean that COM was already initialized on this
    // thread, that is, that an earlier CoInitializeEx was not balanced.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                               reinterpret_cast<void**>(&document)),
              S_OK);
  }
  void TearDown() override {
    // The interface has to go before CoUninitialize, which may unload the server its code lives
    // in.
    document->Release();
    CoUninitialize();
  }
  // True only when the text parsed as XML.
  bool Load(const std::u16string& xml) {
    // A BSTR carries its length in front of the text, so the string's own buffer cannot be passed.
    // It is an input argument and stays the caller's to free.
    BSTR text = SysAllocStringLen(xml.data(), static_cast<UINT>(xml.size()));
    // Starting from false makes a call that fails without setting it count as not loaded.
    VARIANT_BOOL loaded = VARIANT_FALSE;
    document->loadXML(text, &loaded);
    SysFreeString(text);
    return loaded == VARIANT_TRUE;
  }
  std::u16string Xml() {
    BSTR xml = nullptr;
    // The returned BSTR belongs to the caller, so it is copied by its stored length and then
    // freed.
    document->get_xml(&xml);
    std::u16string text(xml, SysStringLen(xml));
    SysFreeString(xml);
    return text;
  }

  // Holds one reference from SetUp to TearDown.
  IXMLDOMDocument2* document = nullptr;
  // The expected texts below depend on these values: urn:device is declared as ns0000,
  // LANDSCAPE_CC270 makes landscape available, and 999 is the highest number of copies.
  CoreTicketPart part{u"urn:device", {"PORTRAIT", "LANDSCAPE_CC270"}, 999};
};

// Kept as strings so that they can be joined to literals with +, which two character arrays do not
// allow.
const std::u16string kFramework = CoreTicketPart::FrameworkUri;
const std::u16string kKeywords = CoreTicketPart::KeywordsUri;

TEST_F(CoreTicketPartTest, WritesItsSettingsAndReadsThemBack) {
  ASSERT_EQ(part.WriteTicket(document, true, 3), S_OK);
  // The whole text is compared, so a change in the order of the declarations or elements fails
  // here as well. Landscape true becomes psk:Landscape, and 3 copies become an xsd:integer value.
  EXPECT_EQ(Xml(), u"<psf:PrintTicket xmlns:psf=\"" + kFramework + u"\" xmlns:psk=\"" + kKeywords +
                       u"\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       u"xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:ns0000=\"urn:device\" version=\"1\">"
                       u"<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Landscape\"/></psf:Feature>"
                       u"<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">3"
                       u"</psf:Value></psf:ParameterInit></psf:PrintTicket>");
  // Reading the document just written shows that both directions agree on names and values.
  const CoreTicketPart::Settings settings = part.ReadTicket(document);
  EXPECT_EQ(settings.landscape, std::optional<bool>(true));
  EXPECT_EQ(settings.copies, std::optional<DWORD>(3));
  EXPECT_EQ(part.LandscapeOption(), "LANDSCAPE_CC270");
}

TEST_F(CoreTicketPartTest, ReadsNamesByNamespaceWhateverThePrefixes) {
  // Uses the prefixes F and k without declaring them; each case below supplies its own root and so
  // decides what they mean. The value has no xsi:type, and the number is still expected to be
  // read.
  const std::u16string body =
      u"<F:Feature name=\"k:PageOrientation\"><F:Option name=\"k:ReverseLandscape\"/></F:Feature>"
      u"<F:ParameterInit name=\"k:JobCopiesAllDocuments\"><F:Value>12</F:Value></F:ParameterInit>";
  // One flag serves both settings, because a case makes either both names or neither of them
  // resolve to the keywords namespace.
  const struct {
    const char* name;
    std::u16string xml;
    bool understood;
  } cases[] = {
      {"another framework prefix",
       u"<F:PrintTicket xmlns:F=\"" + kFramework + u"\" xmlns:k=\"" + kKeywords + u"\">" + body + u"</F:PrintTicket>",
       true},
      {"framework as default namespace",
       u"<PrintTicket xmlns=\"" + kFramework + u"\" xmlns:k=\"" + kKeywords +
           u"\"><Feature name=\"k:PageOrientation\"><Option name=\"k:Landscape\"/></Feature><ParameterInit "
           u"name=\"k:JobCopiesAllDocuments\"><Value>12</Value></ParameterInit></PrintTicket>",
       true},
      {"no keywords declaration", u"<F:PrintTicket xmlns:F=\"" + kFramework + u"\">" + body + u"</F:PrintTicket>",
       false},
      {"keywords under another namespace",
       u"<F:PrintTicket xmlns:F=\"" + kFramework + u"\" xmlns:k=\"urn:other\">" + body + u"</F:PrintTicket>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases with a missing or foreign keywords namespace load too: a prefix inside an
    // attribute value is plain text to the XML parser, so only ReadTicket can notice it.
    ASSERT_TRUE(Load(c.xml));
    const CoreTicketPart::Settings settings = part.ReadTicket(document);
    // Only the presence is compared, as the cases use both ReverseLandscape and Landscape.
    EXPECT_EQ(settings.landscape.has_value(), c.understood);
    EXPECT_EQ(settings.copies, c.understood ? std::optional<DWORD>(12) : std::nullopt);
  }
}

TEST_F(CoreTicketPartTest, LeavesOutValuesItCannotTake) {
  // With a range of 1 to 999 these are one below, one above, a negative number, a number with text
  // after it, one beyond 32 bits, no text at all, and a number after a blank. The option name in
  // the same ticket contains a quote and a bracket, characters that have a meaning in XPath, and
  // must simply be an unknown option.
  for (const char16_t* copies : {u"0", u"1000", u"-1", u"5x", u"99999999999", u"", u" 5"}) {
    ASSERT_TRUE(Load(u"<psf:PrintTicket xmlns:psf=\"" + kFramework + u"\" xmlns:psk=\"" + kKeywords +
                     u"\"><psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value>" + copies +
                     u"</psf:Value></psf:ParameterInit><psf:Feature name=\"psk:PageOrientation\"><psf:Option "
                     u"name=\"psk:Upside&quot;]Down\"/></psf:Feature></psf:PrintTicket>"));
    const CoreTicketPart::Settings settings = part.ReadTicket(document);
    // The message shows the refused text; the copy to narrow characters is enough because the
    // cases are ASCII.
    EXPECT_FALSE(settings.copies.has_value())
        << std::string(copies, copies + std::char_traits<char16_t>::length(copies));
    EXPECT_FALSE(settings.landscape.has_value());
  }
  // A driver without a landscape option takes no landscape page.
  CoreTicketPart portraitOnly(u"", {"PORTRAIT"}, 1);
  // With an empty device namespace and no landscape option a portrait ticket can still be written.
  // The Load after it replaces that ticket.
  ASSERT_EQ(portraitOnly.WriteTicket(document, false, 1), S_OK);
  ASSERT_TRUE(Load(u"<psf:PrintTicket xmlns:psf=\"" + kFramework + u"\" xmlns:psk=\"" + kKeywords +
                   u"\"><psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Landscape\"/></psf:Feature>"
                   u"</psf:PrintTicket>"));
  // The same psk:Landscape that the fixture's part understands is absent here, since the answer
  // depends on the driver's options and not on the ticket alone.
  EXPECT_FALSE(portraitOnly.ReadTicket(document).landscape.has_value());
}

TEST_F(CoreTicketPartTest, DescribesWhatTheDriverOffers) {
  ASSERT_EQ(part.WriteCapabilities(document), S_OK);
  const std::u16string property = u"<psf:Property name=\"psf:";
  const std::u16string xml = Xml();
  // Looks for fragments, so other content of the capabilities may change without failing the test.
  // The two options follow from the fixture's portrait and landscape entries.
  EXPECT_NE(xml.find(u"<psf:Feature name=\"psk:PageOrientation\">" + property +
                     u"SelectionType\"><psf:Value xsi:type=\"xsd:QName\">psk:PickOne</psf:Value></psf:Property>"
                     u"<psf:Option name=\"psk:Portrait\"/><psf:Option name=\"psk:Landscape\"/></psf:Feature>"),
            std::u16string::npos)
      << std::string(xml.begin(), xml.end());
  // The order of the properties is part of the expected text. MaxValue is the 999 given to the
  // part, while the minimum and the default are 1.
  EXPECT_NE(xml.find(u"<psf:ParameterDef name=\"psk:JobCopiesAllDocuments\">" + property +
                     u"DataType\"><psf:Value xsi:type=\"xsd:QName\">xsd:integer</psf:Value></psf:Property>" + property +
                     u"DefaultValue\"><psf:Value xsi:type=\"xsd:integer\">1</psf:Value></psf:Property>" + property +
                     u"MaxValue\"><psf:Value xsi:type=\"xsd:integer\">999</psf:Value></psf:Property>" + property +
                     u"MinValue\"><psf:Value xsi:type=\"xsd:integer\">1</psf:Value></psf:Property>" + property +
                     u"Multiple\"><psf:Value xsi:type=\"xsd:integer\">1</psf:Value></psf:Property>" + property +
                     u"Mandatory\"><psf:Value xsi:type=\"xsd:QName\">psk:Unconditional</psf:Value></psf:Property>" +
                     property + u"UnitType\"><psf:Value xsi:type=\"xsd:string\">copies</psf:Value></psf:Property>" +
                     u"</psf:ParameterDef>"),
            std::u16string::npos);
}

TEST_F(CoreTicketPartTest, ListsATicketsSelectionsByNamespace) {
  ASSERT_TRUE(Load(u"<t:PrintTicket xmlns:t=\"" + kFramework + u"\" xmlns:k=\"" + kKeywords +
                   u"\" xmlns:d=\"urn:device\"><t:Feature name=\"d:Cutter\"><t:Option name=\"d:On\"/></t:Feature>"
                   u"<t:Feature name=\"k:Odd&quot;[name]\"/><t:ParameterInit name=\"k:JobCopiesAllDocuments\">"
                   u"<t:Value>4</t:Value></t:ParameterInit></t:PrintTicket>"));
  // Three selections are expected in document order: a device feature, a feature without an
  // option, and a parameter.
  const auto selections = CoreTicketPart::Selections(document);
  ASSERT_EQ(selections.size(), 3u);
  EXPECT_EQ(selections[0].writtenName, u"d:Cutter");
  // The prefix d is replaced by the URI it is bound to, while writtenName above keeps it.
  EXPECT_EQ(selections[0].name, u"{urn:device}Cutter");
  EXPECT_EQ(selections[0].value, u"{urn:device}On");
  EXPECT_EQ(selections[0].writtenValue, u"d:On");
  // The parser has already turned &quot; into a quote, so the name has to come through with its
  // quote and brackets intact.
  EXPECT_EQ(selections[1].name, u"{" + kKeywords + u"}Odd\"[name]");
  // A feature without an option is still listed, with an empty value.
  EXPECT_EQ(selections[1].value, u"");
  EXPECT_EQ(selections[2].name, u"{" + kKeywords + u"}JobCopiesAllDocuments");
  // A parameter's value is its text and has no namespace, so value and writtenValue are the same.
  EXPECT_EQ(selections[2].value, u"4");
  EXPECT_EQ(selections[2].writtenValue, u"4");
}

}  // namespace
