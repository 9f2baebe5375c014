/*
 * Runs the ticket writer and the capabilities writer for PageResolution on small documents and
 * compares the resulting XML as text. In each test the fixture loads a document, a handler changes
 * it through m_document, and Xml turns it back into a string to search. The expected fragments are
 * contiguous, so the order of elements and attributes counts as well as their values. The
 * capabilities handler additionally needs its description set through m_pSchemaData before
 * SetCapabilities is called.
 */
#include "uiplugin/printschema/CPageResolutionPTHandler.h"

#include <gtest/gtest.h>

#include "PrintSchemaDocumentTest.h"
#include "uiplugin/printschema/CPageResolutionPCHandler.h"

namespace {

using PageResolutionHandlersTest = PrintSchemaDocumentTest;

// Builds the exact text expected for one scored property. The name always gets the "psk:" prefix
// and the type "xsd:", while a value that needs a prefix must bring its own.
std::u16string Scored(const std::u16string& name, const std::u16string& type, const std::u16string& value) {
  return u"<psf:ScoredProperty name=\"psk:" + name + u"\"><psf:Value xsi:type=\"xsd:" + type + u"\">" + value +
         u"</psf:Value></psf:ScoredProperty>";
}

TEST_F(PageResolutionHandlersTest, WritesTheResolutionIntoTheTicket) {
  // The ticket starts with a 600 dpi option, so the search for QX_600 further down shows that the
  // old feature was replaced and not merely joined by a second one.
  ASSERT_TRUE(Load(u"<psf:PrintTicket" + Declarations() +
                   u"><psf:Feature name=\"psk:PageResolution\"><psf:Option "
                   u"name=\"ns0000:QX_600\"/></psf:Feature></psf:PrintTicket>"));
  CPageResolutionPTHandler handler(m_document.get());
  // Option index 3 stands for QX_150 and quality index 0 for psk:Draft, which is what the expected
  // fragment spells out.
  PageResolutionData data{3, 150, 150, 0};
  ASSERT_EQ(handler.SetData(&data), S_OK);
  const std::u16string xml = Xml(m_document.get());
  EXPECT_EQ(xml.find(u"QX_600"), std::u16string::npos);
  EXPECT_NE(xml.find(u"<psf:Feature name=\"psk:PageResolution\"><psf:Option name=\"ns0000:QX_150\">" +
                     Scored(u"ResolutionX", u"integer", u"150") + Scored(u"ResolutionY", u"integer", u"150") +
                     Scored(u"QualitativeResolution", u"QName", u"psk:Draft") + u"</psf:Option></psf:Feature>"),
            std::u16string::npos);
  // Indexes from a devmode are checked against the tables.
  PageResolutionData beyond{5, 600, 600, 0};
  // Each refused call has one bad index, the first past its table, beside a valid other one, so
  // the two range checks are tested separately.
  EXPECT_EQ(handler.SetData(&beyond), E_INVALIDARG);
  PageResolutionData badQuality{1, 600, 600, 4};
  EXPECT_EQ(handler.SetData(&badQuality), E_INVALIDARG);
  EXPECT_EQ(handler.SetData(nullptr), E_POINTER);
}

TEST_F(PageResolutionHandlersTest, DescribesThePresentResolutions) {
  ASSERT_TRUE(Load(u"<psf:PrintCapabilities" + Declarations() + u"/>"));
  PageResolutionSchemaData schema;
  schema.feature.Name = MakeBstr(u"PageResolution");
  schema.feature.Present = 1;
  schema.feature.DisplayName = MakeBstr(u"Resolution");
  const char16_t* names[] = {u"ns0000:QX_300", u"ns0000:QX_600", u"ns0000:QX_1200", u"ns0000:QX_150", u"ns0000:QX_75"};
  for (int index = 0; index < 5; ++index) {
    schema.options[index].Name = MakeBstr(names[index]);
    // Only the first three entries are present; the 150 and 75 dpi ones are described but must be
    // left out.
    schema.options[index].Present = index < 3;
    schema.options[index].DisplayName = MakeBstr(u"0");  // no display name
  }
  CPageResolutionPCHandler handler(m_document.get());
  handler.m_pSchemaData = &schema;
  ASSERT_EQ(handler.SetCapabilities(), S_OK);
  const std::u16string xml = Xml(m_document.get());
  for (const auto& [name, dpi, quality] :
       {std::tuple{u"QX_300", u"300", u"Draft"}, std::tuple{u"QX_600", u"600", u"Normal"},
        std::tuple{u"QX_1200", u"1200", u"High"}}) {
    // The description holds neither dpi nor quality: both come from the handler's tables by index,
    // so a shifted row would fail here. The fragment runs from the option's opening tag to its
    // closing tag, so it also shows that the display name "0" adds no element.
    EXPECT_NE(
        xml.find(u"<psf:Option name=\"ns0000:" + std::u16string(name) + u"\">" +
                 Scored(u"ResolutionX", u"integer", dpi) + Scored(u"ResolutionY", u"integer", dpi) +
                 Scored(u"QualitativeResolution", u"QName", u"psk:" + std::u16string(quality)) + u"</psf:Option>"),
        std::u16string::npos)
        << std::string(name, name + 6);
  }
  EXPECT_EQ(xml.find(u"QX_150"), std::u16string::npos);
  EXPECT_NE(xml.find(u"<psf:Value xsi:type=\"xsd:string\">Resolution</psf:Value>"), std::u16string::npos);
}

}  // namespace
