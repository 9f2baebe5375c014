/*
 * Runs a CGenericPCHandler over a small in-memory capabilities document and compares the XML it
 * builds, or leaves behind, with exact expected text. The fixture loads the document and creates
 * the handler before each test. The creation tests look at elements that are never attached to the
 * document, whereas the deletion test serialises the whole document afterwards. Because whole
 * strings are compared, the order in which properties are appended is part of what is checked, not
 * just their presence.
 */
#include "uiplugin/printschema/CPCHandler.h"

#include <gtest/gtest.h>

#include <string>

#include "PrintSchemaDocumentTest.h"
#include "common/ownership/OwnedInterface.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"

namespace {

using namespace PrintSchemaNamespaces;

// One feature refers to one parameter definition, while psk:Other is referred to by nothing. The
// deletion test needs both: the first definition must go with the feature, and the second must
// stay.
const std::u16string kCapabilities =
    u"<psf:PrintCapabilities" + PrintSchemaDocumentTest::Declarations() +
    u">"
    u"<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\"/>"
    u"<psf:Option name=\"psk:CustomMediaSize\"><psf:ScoredProperty name=\"psk:MediaSizeWidth\">"
    u"<psf:ParameterRef name=\"psk:PageMediaSizeMediaSizeWidth\"/></psf:ScoredProperty></psf:Option></psf:Feature>"
    u"<psf:ParameterDef name=\"psk:PageMediaSizeMediaSizeWidth\"/>"
    u"<psf:ParameterDef name=\"psk:Other\"/>"
    u"</psf:PrintCapabilities>";

class CPCHandlerTest : public PrintSchemaDocumentTest {
 protected:
  // The base SetUp has to run first, since Load and m_document are used right after it.
  // ASSERT_TRUE leaves SetUp before a handler is built over a document that did not load.
  void SetUp() override {
    PrintSchemaDocumentTest::SetUp();
    ASSERT_TRUE(Load(kCapabilities));
    m_handler = std::make_unique<CGenericPCHandler>(m_document.get());
  }
  // The handler holds its own reference to the document, so it is dropped before the base class
  // tears its side down.
  void TearDown() override {
    m_handler.reset();
    PrintSchemaDocumentTest::TearDown();
  }
  // Declarations that detached elements carry are noise here.
  static std::u16string Xml(IXMLDOMNode* node) {
    std::u16string text = PrintSchemaDocumentTest::Xml(node);
    for (const std::u16string& declaration : {u" xmlns:psf=\"" + std::u16string(Framework) + u"\"",
                                              u" xmlns:xsi=\"" + std::u16string(SchemaInstance) + u"\""}) {
      // Erases every occurrence, not just the first, because nested elements can each carry the
      // declaration. The search restarts from the beginning after each erase and ends once nothing
      // is found.
      for (size_t at; (at = text.find(declaration)) != std::u16string::npos;) text.erase(at, declaration.size());
    }
    return text;
  }

  std::unique_ptr<CGenericPCHandler> m_handler;
};

// Builds the expected text of a property with one typed value. The name is passed with its prefix,
// but the type without one, since xsd: is added here: "integer" becomes xsi:type="xsd:integer".
std::u16string Property(const std::u16string& name, const std::u16string& type, const std::u16string& value) {
  return u"<psf:Property name=\"" + name + u"\"><psf:Value xsi:type=\"xsd:" + type + u"\">" + value +
         u"</psf:Value></psf:Property>";
}

// PageMediaSize and NorthAmericaLetter match none of the private name patterns, so both are
// expected under psk:. The display name comes before the selection type in a feature, and after
// the identity mark in an option.
TEST_F(CPCHandlerTest, DescribesFeaturesAndOptions) {
  OwnedBstr media = MakeBstr(u"PageMediaSize");
  OwnedBstr display = MakeBstr(u"Paper size");
  OwnedInterface<IXMLDOMElement> feature;
  ASSERT_EQ(m_handler->CreateFeatureSelection(media.get(), display.get(), feature.put()), S_OK);
  EXPECT_EQ(Xml(feature.get()), u"<psf:Feature name=\"psk:PageMediaSize\">" +
                                    Property(u"psk:DisplayName", u"string", u"Paper size") +
                                    Property(u"psf:SelectionType", u"QName", u"psk:PickOne") + u"</psf:Feature>");

  OwnedBstr letter = MakeBstr(u"NorthAmericaLetter");
  // The rows go from everything given to nothing given: a null display name adds no property,
  // identity 0 adds no mark, and a null name leaves out the name attribute altogether.
  const struct {
    BSTR name;
    BSTR display;
    DWORD identity;
    std::u16string expected;
  } options[] = {
      {letter.get(), display.get(), 1,
       u"<psf:Option name=\"psk:NorthAmericaLetter\">" + Property(u"psf:IdentityOption", u"string", u"True") +
           Property(u"psk:DisplayName", u"string", u"Paper size") + u"</psf:Option>"},
      {letter.get(), nullptr, 0, u"<psf:Option name=\"psk:NorthAmericaLetter\"/>"},
      {nullptr, nullptr, 0, u"<psf:Option/>"},
  };
  for (const auto& c : options) {
    OwnedInterface<IXMLDOMElement> option;
    ASSERT_EQ(m_handler->CreateOption(c.name, c.display, c.identity, option.put()), S_OK);
    EXPECT_EQ(Xml(option.get()), c.expected);
  }
}

// The snapshot name starts with PageQX and so is expected under the private prefix ns0000:, while
// Width gets psk:. A null default value still yields a DefaultValue property, with an empty Value
// element.
TEST_F(CPCHandlerTest, DefinesParameters) {
  OwnedBstr snapshot = MakeBstr(u"PageQXPrivateDevmodeSnapshot");
  OwnedBstr base64 = MakeBstr(u"base64");
  OwnedInterface<IXMLDOMElement> text;
  ASSERT_EQ(m_handler->CreateParameterDef(snapshot.get(), 0, nullptr, 0, 65535, base64.get(), text.put()), S_OK);
  EXPECT_EQ(Xml(text.get()),
            u"<psf:ParameterDef name=\"ns0000:PageQXPrivateDevmodeSnapshot\">" +
                Property(u"psf:DataType", u"QName", u"xsd:string") +
                u"<psf:Property name=\"psf:DefaultValue\"><psf:Value xsi:type=\"xsd:string\"/></psf:Property>" +
                Property(u"psf:MaxLength", u"integer", u"65535") + Property(u"psf:MinLength", u"integer", u"0") +
                Property(u"psf:Mandatory", u"QName", u"psk:Conditional") +
                Property(u"psf:UnitType", u"string", u"base64") + u"</psf:ParameterDef>");

  // Kind 2 writes decimals with two places, so 0.254 becomes 0.25, and a step of 0 writes no
  // Multiple. Kind 1 cuts towards zero, so 9.9 becomes 9 and -3.7 becomes -3, not -4; its step of
  // 0.9 writes no Multiple either. Kind 0 treats the bounds as text lengths and ignores the step
  // of 4. A display id of 1234 shows up as the text "1234".
  const struct {
    LONG kind;
    double min, max, step;
    DWORD displayId;
    std::u16string bounds;  // upper, lower and step as written
  } cases[] = {
      {2, 0.254, 100, 0.5, 0,
       Property(u"psf:MaxValue", u"decimal", u"100.00") + Property(u"psf:MinValue", u"decimal", u"0.25") +
           Property(u"psf:Mandatory", u"QName", u"psk:Conditional") + Property(u"psf:UnitType", u"string", u"mm") +
           Property(u"psf:Multiple", u"decimal", u"0.50")},
      {2, 1, 2, 0, 0,
       Property(u"psf:MaxValue", u"decimal", u"2.00") + Property(u"psf:MinValue", u"decimal", u"1.00") +
           Property(u"psf:Mandatory", u"QName", u"psk:Conditional") + Property(u"psf:UnitType", u"string", u"mm")},
      {1, -3.7, 9.9, 0.9, 0,
       Property(u"psf:MaxValue", u"integer", u"9") + Property(u"psf:MinValue", u"integer", u"-3") +
           Property(u"psf:Mandatory", u"QName", u"psk:Conditional") + Property(u"psf:UnitType", u"string", u"mm")},
      {0, 1, 32, 4, 1234,
       Property(u"psf:MaxLength", u"integer", u"32") + Property(u"psf:MinLength", u"integer", u"1") +
           Property(u"psf:Mandatory", u"QName", u"psk:Conditional") + Property(u"psf:UnitType", u"string", u"mm") +
           Property(u"psk:DisplayName", u"string", u"1234")},
  };
  for (const auto& c : cases) {
    PRIVATE_PARAM_DEF_INFO info;
    info.bstrName = MakeBstr(u"Width");
    info.dwFlag = 1;
    info.dwDisplayNameId = c.displayId;
    info.iDataKind = c.kind;
    info.bstrDefaultValue = MakeBstr(u"5");
    info.dMin = c.min;
    info.dMax = c.max;
    info.dMultiple = c.step;
    info.bstrUnitType = MakeBstr(u"mm");
    OwnedInterface<IXMLDOMElement> definition;
    ASSERT_EQ(m_handler->CreateParameterDef(info, definition.put()), S_OK);
    // The same type name is expected twice: with xsd: in DataType, and as the type of the default
    // value.
    const std::u16string type = c.kind == 1 ? u"integer" : c.kind == 2 ? u"decimal" : u"string";
    EXPECT_EQ(Xml(definition.get()), u"<psf:ParameterDef name=\"psk:Width\">" +
                                         Property(u"psf:DataType", u"QName", u"xsd:" + type) +
                                         Property(u"psf:DefaultValue", type, u"5") + c.bounds + u"</psf:ParameterDef>");
  }
}

// S_FALSE is the expected answer of a deletion that worked, so a caller has to test with SUCCEEDED
// or FAILED and not compare with S_OK.
TEST_F(CPCHandlerTest, DeletesAFeatureWithTheDefinitionsItRefersTo) {
  OwnedBstr media = MakeBstr(u"PageMediaSize");
  ASSERT_EQ(m_handler->GenericFeaturePresent(media.get(), nullptr), S_OK);
  EXPECT_EQ(m_handler->DeleteFeature(media.get()), S_FALSE);
  const std::u16string xml = Xml(m_document.get());
  // The parameter name PageMediaSizeMediaSizeWidth contains the feature name, so this one search
  // proves that the feature, its reference and the definition are all gone.
  EXPECT_EQ(xml.find(u"PageMediaSize"), std::u16string::npos);
  EXPECT_NE(xml.find(u"psk:Other"), std::u16string::npos);
  EXPECT_EQ(m_handler->GenericFeaturePresent(media.get(), nullptr), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  // A null name counts as present, while an empty one is refused as an invalid argument.
  EXPECT_EQ(m_handler->GenericFeaturePresent(nullptr, nullptr), S_OK);
  OwnedBstr empty = MakeBstr(u"");
  EXPECT_EQ(m_handler->GenericFeaturePresent(empty.get(), nullptr), E_INVALIDARG);
}

}  // namespace
