/*
 * Checks how page scaling is written to and read from PrintTicket and PrintCapabilities XML. Each
 * test loads a document into the fixture's m_document, runs a handler over it, then looks at the
 * struct read back or at the serialized text. Both ticket tests start from CustomTicket, and the
 * writing test uses Count to prove that a second write replaces elements instead of adding more.
 * The capabilities test fills a CPageScalingSchemaData by hand and must set it on the handler
 * before calling SetCapabilities.
 */
#include "uiplugin/printschema/CPageScalingPTHandler.h"

#include <gtest/gtest.h>

#include "PrintSchemaDocumentTest.h"
#include "uiplugin/printschema/CPageScalingPCHandler.h"

namespace {

using PageScalingHandlersTest = PrintSchemaDocumentTest;

// The scale is stored indirectly: the scored property holds only a ParameterRef, and the number
// sits in the root's ParameterInit of the same name. A reader has to follow that reference. The
// Value has no xsi:type, so the reading test also shows that GetData does not need one.
std::u16string CustomTicket(const std::u16string& scale) {
  return u"<psf:PrintTicket" + PrintSchemaDocumentTest::Declarations() +
         u"><psf:Feature name=\"psk:PageScaling\"><psf:Option name=\"psk:CustomSquare\"><psf:ScoredProperty "
         u"name=\"psk:Scale\"><psf:ParameterRef name=\"psk:PageScalingScale\"/></psf:ScoredProperty></psf:Option>"
         u"</psf:Feature><psf:ParameterInit name=\"psk:PageScalingScale\"><psf:Value>" +
         scale + u"</psf:Value></psf:ParameterInit></psf:PrintTicket>";
}

size_t Count(const std::u16string& xml, const std::u16string& text) {
  size_t count = 0;
  for (size_t at = xml.find(text); at != std::u16string::npos; at = xml.find(text, at + 1)) ++count;
  return count;
}

TEST_F(PageScalingHandlersTest, ClampsTheCustomScale) {
  // 10 is below the range and reads as 25, 5000 is above it and reads as 1000, and 150 passes
  // through unchanged.
  for (const auto& [text, expected] : {std::pair{u"10", 25}, std::pair{u"5000", 1000}, std::pair{u"150", 150}}) {
    ASSERT_TRUE(Load(CustomTicket(text)));
    CPageScalingPTHandler handler(m_document.get());
    PageScalingData data;
    ASSERT_EQ(handler.GetData(&data), S_OK);
    EXPECT_EQ(data.scalingMode, 2u);
    EXPECT_EQ(data.iScaling, expected);
  }
  ASSERT_TRUE(Load(u"<psf:PrintTicket" + Declarations() + u"/>"));
  CPageScalingPTHandler handler(m_document.get());
  PageScalingData untouched;
  // 77 differs from the default of 100, so a reset to the defaults would show up as well as a
  // stray write.
  untouched.iScaling = 77;
  EXPECT_EQ(handler.GetData(&untouched), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  EXPECT_EQ(untouched.iScaling, 77);
}

TEST_F(PageScalingHandlersTest, WritesEachModeOnce) {
  ASSERT_TRUE(Load(CustomTicket(u"150")));
  CPageScalingPTHandler handler(m_document.get());
  PageScalingData custom;
  custom.scalingMode = 2;
  custom.iScaling = 200;
  // The loaded ticket already holds the feature and its parameter at 150. The first write has to
  // replace those, the second has to replace its own output.
  ASSERT_EQ(handler.SetData(&custom), S_OK);
  ASSERT_EQ(handler.SetData(&custom), S_OK);
  std::u16string xml = Xml(m_document.get());
  // The closing quote belongs to the search text: without it, psk:PageScalingScale would be
  // counted too.
  EXPECT_EQ(Count(xml, u"name=\"psk:PageScaling\""), 1u);
  EXPECT_EQ(Count(xml, u"<psf:ParameterInit name=\"psk:PageScalingScale\">"), 1u);
  EXPECT_EQ(Count(xml, u">200</psf:Value>"), 1u);

  PageScalingData fit;
  fit.scalingMode = 1;
  // Mode 1 is written first with paperName never set and then with an empty string. Both must
  // succeed and together leave a single private property.
  ASSERT_EQ(handler.SetData(&fit), S_OK);
  fit.paperName = MakeBstr(u"");
  ASSERT_EQ(handler.SetData(&fit), S_OK);
  xml = Xml(m_document.get());
  EXPECT_EQ(Count(xml, u"name=\"ns0000:QXPDOPaperName\""), 1u);
  PageScalingData read;
  ASSERT_EQ(handler.GetData(&read), S_OK);
  EXPECT_EQ(read.scalingMode, 1u);
  EXPECT_EQ(BstrText(read.paperName.get()), u"");

  PageScalingData none;
  ASSERT_EQ(handler.SetData(&none), S_OK);
  // S_FALSE is a success code, so a caller that needs to know whether scaling is on must compare
  // the result and not just use SUCCEEDED.
  EXPECT_EQ(handler.GetData(&read), S_FALSE);
  PageScalingData bad;
  // 3 is the first value past the known modes 0 to 2.
  bad.scalingMode = 3;
  EXPECT_EQ(handler.SetData(&bad), E_INVALIDARG);
}

TEST_F(PageScalingHandlersTest, DescribesTheScalingOptions) {
  // The core driver's own description is there already: the handler's replaces it.
  ASSERT_TRUE(Load(u"<psf:PrintCapabilities" + Declarations() +
                   u"><psf:Feature name=\"psk:PageScaling\"><psf:Option name=\"psk:CustomSquare\">"
                   u"<psf:ScoredProperty name=\"psk:Scale\"><psf:ParameterRef name=\"psk:PageScalingScale\"/>"
                   u"</psf:ScoredProperty></psf:Option></psf:Feature><psf:ParameterDef name=\"psk:PageScalingScale\"/>"
                   u"<psf:ParameterDef name=\"psk:PageScalingScale\"/></psf:PrintCapabilities>"));
  CPageScalingSchemaData schema;
  schema.m_feature.Name = MakeBstr(u"PageScaling");
  const char16_t* names[] = {u"None", u"FitApplicationMediaSizeToPageImageableSize", u"CustomSquare"};
  for (int index = 0; index < 3; ++index) {
    schema.m_options[index].Name = MakeBstr(names[index]);
    // Only index 1 is marked absent, which is why the text expected below has CustomSquare
    // directly after None.
    schema.m_options[index].Present = index != 1;
  }
  schema.m_scale.bstrName = MakeBstr(u"PageScalingScale");
  // The schema's constructor leaves dwFlag at 0, and the parameter is written only when it is 1.
  schema.m_scale.dwFlag = 1;
  schema.m_scale.iDataKind = 1;
  schema.m_scale.bstrDefaultValue = MakeBstr(u"100");
  schema.m_scale.dMin = 25;
  schema.m_scale.dMax = 1000;
  schema.m_scale.dMultiple = 1;
  schema.m_scale.bstrUnitType = MakeBstr(u"microns");
  CPageScalingPCHandler handler(m_document.get());
  handler.m_pSchemaData = &schema;
  ASSERT_EQ(handler.SetCapabilities(), S_OK);
  const std::u16string xml = Xml(m_document.get());
  EXPECT_NE(
      xml.find(
          u"<psf:Option name=\"psk:None\"/><psf:Option name=\"psk:CustomSquare\"><psf:ScoredProperty "
          u"name=\"psk:Scale\"><psf:ParameterRef name=\"psk:PageScalingScale\"/></psf:ScoredProperty></psf:Option>"),
      std::u16string::npos);
  // The closing bracket tells the new definition, which has children, from the two empty ones in
  // the loaded document.
  EXPECT_NE(xml.find(u"<psf:ParameterDef name=\"psk:PageScalingScale\">"), std::u16string::npos);
  const auto count = [&xml](const std::u16string& text) {
    size_t found = 0;
    for (size_t at = xml.find(text); at != std::u16string::npos; at = xml.find(text, at + 1)) ++found;
    return found;
  };
  EXPECT_EQ(count(u"<psf:Feature name=\"psk:PageScaling\">"), 1u);
  // This search text stops before the bracket, so it would match leftover empty definitions too.
  // One hit means both loaded duplicates are gone.
  EXPECT_EQ(count(u"<psf:ParameterDef name=\"psk:PageScalingScale\""), 1u);
  EXPECT_NE(xml.find(u"<psf:Property name=\"psf:MaxValue\"><psf:Value xsi:type=\"xsd:integer\">1000</psf:Value>"),
            std::u16string::npos);
}

}  // namespace
