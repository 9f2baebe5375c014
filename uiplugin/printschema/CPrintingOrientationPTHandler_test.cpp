/*
 * Checks the auto-rotate feature in tickets and capabilities, and the separate orientation
 * property. The common thread is the prefix: documents may bind the driver's namespace to a name
 * other than ns0000, and the handlers have to find and write the feature under whichever prefix
 * the loaded document declares. Each test loads a document first and then makes the handler for
 * it. For capabilities the order is longer: the handler supplies the prefix, the schema is
 * initialised with it, and only then is the schema set on the handler and written.
 */
#include "uiplugin/printschema/CPrintingOrientationPTHandler.h"

#include <gtest/gtest.h>

#include "PrintSchemaDocumentTest.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"
#include "uiplugin/printschema/CPrintingOrientationPCHandler.h"
#include "uiplugin/printschema/CPrintingOrientationPTPropertyHandler.h"

namespace {

using PrintingOrientationHandlersTest = PrintSchemaDocumentTest;

// The feature's prefix is fixed as ns0000, but the option has to bring its own, as in "ns0000:On".
std::u16string Ticket(const std::u16string& option) {
  return u"<psf:PrintTicket" + PrintSchemaDocumentTest::Declarations() +
         u"><psf:Feature name=\"ns0000:PageAllowAutorotate\"><psf:Option name=\"" + option +
         u"\"/></psf:Feature></psf:PrintTicket>";
}

// A ticket that gives the driver's namespace a prefix of its own.
std::u16string TicketWithPrefix(const std::u16string& prefix, const std::u16string& option) {
  // The same prefix goes into the declaration, the feature name and the option name, so the three
  // always agree.
  return u"<psf:PrintTicket xmlns:psf=\"" + std::u16string(PrintSchemaNamespaces::Framework) + u"\" xmlns:psk=\"" +
         PrintSchemaNamespaces::Keywords + u"\" xmlns:" + prefix + u"=\"" + PrintSchemaNamespaces::Private +
         u"\"><psf:Feature name=\"" + prefix + u":PageAllowAutorotate\"><psf:Option name=\"" + prefix + u":" + option +
         u"\"/></psf:Feature></psf:PrintTicket>";
}

TEST_F(PrintingOrientationHandlersTest, ReadsAndWritesTheAutoRotateOption) {
  const struct {
    std::u16string ticket;
    HRESULT result;
    LONG index;
  } cases[] = {
      {Ticket(u"ns0000:On"), S_OK, 1},
      {Ticket(u"ns0000:Off"), S_OK, 0},
      {Ticket(u"ns0000:Sideways"), S_OK, 0},  // the caller's index stays
      {u"<psf:PrintTicket" + Declarations() + u"/>", HRESULT_FROM_WIN32(ERROR_NOT_FOUND), 0},
      {TicketWithPrefix(u"drv", u"On"), S_OK, 1},
      {TicketWithPrefix(u"ns0001", u"On"), S_OK, 1},
      // The name under the prefix another namespace has is not the driver's feature.
      {u"<psf:PrintTicket" + Declarations() +
           u" xmlns:drv=\"urn:other\"><psf:Feature name=\"drv:PageAllowAutorotate\">"
           u"<psf:Option name=\"drv:On\"/></psf:Feature></psf:PrintTicket>",
       HRESULT_FROM_WIN32(ERROR_NOT_FOUND), 0},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(c.ticket));
    CPrintingOrientationPTHandler handler(m_document.get());
    // Starting at 0 matters for "Sideways": it matches neither option, the index stays 0, and
    // GetData's closing range check accepts that, hence S_OK. The check looks at the index and not
    // at the option text.
    LONG index = 0;
    EXPECT_EQ(handler.GetData(&index), c.result);
    EXPECT_EQ(index, c.index);
  }
  ASSERT_TRUE(Load(Ticket(u"ns0000:On")));
  CPrintingOrientationPTHandler handler(m_document.get());
  const LONG off = 0;
  ASSERT_EQ(handler.SetData(&off), S_OK);
  const std::u16string xml = Xml(m_document.get());
  // The loaded option must be gone, not just joined by a second one.
  EXPECT_EQ(xml.find(u"ns0000:On"), std::u16string::npos);
  // The feature keeps the private prefix, but the option is written under psk, because SetData
  // passes the bare name "Off". The loaded tickets carry the private prefix on the option, so
  // GetData has to accept both forms.
  EXPECT_NE(xml.find(u"<psf:Feature name=\"ns0000:PageAllowAutorotate\"><psf:Option name=\"psk:Off\"/></psf:Feature>"),
            std::u16string::npos);
  // 2 is the first index past the two-entry option table.
  const LONG beyond = 2;
  EXPECT_EQ(handler.SetData(&beyond), E_INVALIDARG);
  // Written under the document's own prefix of the namespace.
  ASSERT_TRUE(Load(TicketWithPrefix(u"drv", u"Off")));
  CPrintingOrientationPTHandler other(m_document.get());
  const LONG on = 1;
  ASSERT_EQ(other.SetData(&on), S_OK);
  EXPECT_NE(Xml(m_document.get()).find(u"<psf:Feature name=\"drv:PageAllowAutorotate\">"), std::u16string::npos);
  LONG read = 0;
  // Reads back an option that SetData wrote, so this covers the psk form that the table of loaded
  // tickets does not.
  EXPECT_EQ(other.GetData(&read), S_OK);
  EXPECT_EQ(read, 1);
}

TEST_F(PrintingOrientationHandlersTest, KeepsOneOrientationProperty) {
  ASSERT_TRUE(Load(u"<psf:PrintTicket" + Declarations() + u"/>"));
  CPrintingOrientationPTPropertyHandler handler(m_document.get());
  // 9 is an arbitrary start value that must survive the failed read.
  LONG value = 9;
  EXPECT_EQ(handler.GetData(&value), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  EXPECT_EQ(value, 9);
  const LONG three = 3;
  ASSERT_EQ(handler.CreatePrintingOrientationOptionProperty(&three), S_OK);
  ASSERT_EQ(handler.CreatePrintingOrientationOptionProperty(&three), S_OK);
  const std::u16string xml = Xml(m_document.get());
  // Equal first and last positions mean the name occurs at most once. Both searches would also
  // agree if it were absent, and the read that follows rules that out.
  EXPECT_EQ(xml.find(u"PrintingOrientationOption"), xml.rfind(u"PrintingOrientationOption"));
  ASSERT_EQ(handler.GetData(&value), S_OK);
  EXPECT_EQ(value, 3);
}

// The capabilities name the feature under the prefix the document gives the driver's namespace, as
// the tickets do; a document without the namespace cannot hold it.
TEST_F(PrintingOrientationHandlersTest, DescribesTheAutoRotateFeature) {
  // The usual declarations without the driver's namespace.
  std::u16string declarations = Declarations();
  // Erases from this declaration to the end of the string, so it relies on the driver's namespace
  // being declared last. If the text were not found, erase would throw std::out_of_range.
  declarations.erase(declarations.find(u" xmlns:ns0000="));
  // The second case binds drv to a foreign namespace, which must not draw the feature away from
  // ns0000. In the third, drv is the only prefix for the driver's namespace and has to be used.
  const struct {
    std::u16string capabilities;
    const char16_t* prefix;
  } cases[] = {
      {u"<psf:PrintCapabilities" + Declarations() + u"/>", u"ns0000"},
      {u"<psf:PrintCapabilities" + Declarations() + u" xmlns:drv=\"urn:other\"/>", u"ns0000"},
      {u"<psf:PrintCapabilities" + declarations + u" xmlns:drv=\"" + PrintSchemaNamespaces::Private + u"\"/>", u"drv"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(c.capabilities));
    CPrintingOrientationPCHandler handler(m_document.get());
    CPrintingOrientationSchemaData schema;
    // Init needs the prefix the handler found in the document, so the handler has to exist before
    // the schema is filled.
    ASSERT_EQ(schema.Init(handler.UserKeywordsPrefix()), S_OK);
    handler.m_pSchemaData = &schema;
    ASSERT_EQ(handler.SetCapabilities(), S_OK);
    const std::u16string xml = Xml(m_document.get());
    const std::u16string feature = u"<psf:Feature name=\"" + std::u16string(c.prefix) + u":PageAllowAutorotate\">";
    // One continuous string fixes the order too: display name, selection type, then Off before On.
    // Only the feature name carries the document's prefix, and only On is marked as the identity
    // option.
    EXPECT_NE(
        xml.find(feature + u"<psf:Property name=\"psk:DisplayName\"><psf:Value "
                           u"xsi:type=\"xsd:string\">PrintingOrientation</psf:Value></psf:Property><psf:Property "
                           u"name=\"psf:SelectionType\"><psf:Value xsi:type=\"xsd:QName\">psk:PickOne</psf:Value>"
                           u"</psf:Property><psf:Option name=\"psk:Off\"/><psf:Option name=\"psk:On\"><psf:Property "
                           u"name=\"psf:IdentityOption\"><psf:Value xsi:type=\"xsd:string\">True</psf:Value>"
                           u"</psf:Property></psf:Option></psf:Feature>"),
        std::u16string::npos)
        << std::string(xml.begin(), xml.end());
  }
  ASSERT_TRUE(Load(u"<psf:PrintCapabilities" + declarations + u"/>"));
  CPrintingOrientationPCHandler handler(m_document.get());
  CPrintingOrientationSchemaData schema;
  // With no prefix to build the name from, the description already fails here, before
  // SetCapabilities could write anything.
  EXPECT_EQ(schema.Init(handler.UserKeywordsPrefix()), E_FAIL);
}

}  // namespace
