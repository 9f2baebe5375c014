/*
 * Checks the private devmode block's way into a PrintTicket and back, and the parameter's
 * declaration in PrintCapabilities, on real XML documents. A test loads a document into the
 * fixture, runs a conversion on it, then inspects the XML or compares blocks byte for byte. Blocks
 * come from ValidBlock, which must give the same bytes for the same arguments, because many checks
 * compare against a freshly built one. Damaged blocks are made by changing such a block, with the
 * checksum stamped again where the test wants another check to refuse it.
 */
#include "uiplugin/printschema/CZoruPTPCAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/devmode/PrivateDmBlock.h"
#include "PrivateDmTestSupport.h"
#include "common/diagnostics/VOZException.h"
#include "testing/PrintSchemaDocumentTest.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"
#include "uiplugin/printschema/PrivateDevmodeBase64.h"
#include "uiplugin/printschema/PrivateDmJobPin.h"

namespace {

using namespace PrintSchemaNamespaces;

// Matches by local name and by the part of the name after the colon, so it finds the parameter
// under any prefix, "ns0000:" or "my:" alike. A name without a colon does not match.
constexpr WCHAR kParameterQuery[] =
    u"//*[local-name()='ParameterInit' and substring-after(@name, ':')='PageQXPrivateDevmodeSnapshot']";

// A block of ours with settings the settings store can read and a right checksum; the seed
// changes one setting. The job is stored in the given mode under the given PIN (none by default).
std::vector<BYTE> ValidBlock(BYTE seed = 7, DWORD storageMode = 1, const char16_t* pin = u"") {
  privatedmtest::CManagerWithExporter writer;
  privatedmtest::SetEveryCarriedKey(writer.get(), 3, {16, 724, 284});
  // The settings that vary between tests are written after the bulk fill, so that these values are
  // the ones exported.
  EXPECT_TRUE(writer->SetDword(10, seed));
  EXPECT_TRUE(writer->SetDword(PrivateDmJobPin::StorageModeKey, storageMode));
  EXPECT_TRUE(writer->SetString(PrivateDmJobPin::PinKey, pin));
  std::vector<BYTE> bytes(sizeof(_TPrivateDm));
  auto* block = reinterpret_cast<_TPrivateDm*>(bytes.data());
  InitializeEmptyPrivateDm(block);
  EXPECT_TRUE(writer.ExportTo(block));
  block->dwFlags = 0x4;
  block->lPublicCopies = 3;
  // Stamped last, after the flags and the copies, so that the checksum fits the final bytes. A
  // test that edits the block afterwards must stamp it again unless it wants a wrong checksum.
  StorePrivateDmChecksum(block);
  return bytes;
}

std::u16string Text(const std::string& narrow) { return std::u16string(narrow.begin(), narrow.end()); }

class CZoruPTPCAccessTest : public PrintSchemaDocumentTest {
 protected:
  // The prefix changes only the element's name; the declarations passed in must bind the same
  // prefix, or the document will not load.
  static std::u16string Ticket(const std::u16string& declarations, const std::u16string& body = u"",
                               const std::u16string& prefix = u"psf") {
    return u"<" + prefix + u":PrintTicket" + declarations + u" version=\"1\">" + body + u"</" + prefix +
           u":PrintTicket>";
  }
  // The value goes in unescaped, so it must hold no markup characters. The prefixes are fixed, so
  // the ticket around it has to declare psf and xsi.
  static std::u16string ParameterInit(const std::u16string& value) {
    return u"<psf:ParameterInit name=\"ns0000:PageQXPrivateDevmodeSnapshot\"><psf:Value xsi:type=\"xsd:string\">" +
           value + u"</psf:Value></psf:ParameterInit>";
  }
  // A query that fails gives -1, which keeps it apart from one that matches nothing.
  long Count(const std::u16string& query) {
    OwnedBstr text = MakeBstr(query);
    OwnedInterface<IXMLDOMNodeList> nodes;
    if (m_document.get()->selectNodes(text.get(), nodes.put()) != S_OK) return -1;
    LONG length = 0;
    nodes.get()->get_length(&length);
    return length;
  }
  // The conversion does not use the public devmode's size and pointer, so a null pointer is
  // enough. The vector's size is passed as the size of the private area.
  HRESULT ToTicket(std::vector<BYTE>& block) {
    return m_access.ConvertDevModeToPrintTicket(220, nullptr, static_cast<ULONG>(block.size()), block.data(),
                                                m_document.get());
  }
  HRESULT FromTicket(std::vector<BYTE>& block) {
    return m_access.ConvertPrintTicketToDevMode(m_document.get(), 220, nullptr, static_cast<ULONG>(block.size()),
                                                block.data());
  }
  // The bytes the ticket's parameter carries.
  std::vector<BYTE> CarriedBytes() {
    OwnedBstr query = MakeBstr(kParameterQuery);
    OwnedInterface<IXMLDOMNode> parameter;
    if (m_document.get()->selectSingleNode(query.get(), parameter.put()) != S_OK) return {};
    BSTR text = nullptr;
    parameter.get()->get_text(&text);
    // get_text hands its string over to the caller; the owner frees it on return.
    const OwnedBstr owned(text);
    const std::u16string wide = BstrText(owned.get());
    const std::string narrow(wide.begin(), wide.end());
    std::vector<BYTE> bytes(sizeof(_TPrivateDm) + 8);
    // Cut to the count that Decode returns, so that a comparison with a block covers the length as
    // well as the content.
    bytes.resize(PrivateDevmodeBase64::Decode(narrow, bytes.data(), bytes.size()));
    return bytes;
  }
  CZoruPTPCAccess m_access;
};

// Looks at every offset, so a match need not be aligned to a character or a field.
bool HasBytes(const std::vector<BYTE>& haystack, const void* needle, size_t length) {
  const auto* first = static_cast<const BYTE*>(needle);
  return std::search(haystack.begin(), haystack.end(), first, first + length) != haystack.end();
}

TEST_F(CZoruPTPCAccessTest, ABlockTravelsThroughATicketByteForByte) {
  const std::u16string frameworkOnly = u" xmlns:pt=\"" + std::u16string(Framework) + u"\"";
  // The third document already binds the private namespace to "my", and the conversion must use
  // that prefix. The fourth does not declare it, so the conversion has to add the ns0000
  // declaration to the root itself.
  const struct {
    const char* name;
    std::u16string xml;
    const char16_t* expectedPrefix;
  } cases[] = {
      {"usual declarations", Ticket(Declarations()), u"ns0000:"},
      {"another framework prefix", Ticket(Declarations(u"pt"), u"", u"pt"), u"ns0000:"},
      {"private namespace under another prefix",
       Ticket(u" xmlns:psf=\"" + std::u16string(Framework) + u"\" xmlns:my=\"" + Private + u"\""), u"my:"},
      {"no keywords nor private declaration", Ticket(frameworkOnly, u"", u"pt"), u"ns0000:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load(c.xml));
    std::vector<BYTE> block = ValidBlock();
    ASSERT_EQ(ToTicket(block), S_OK);
    // Converting again replaces the parameter: one ParameterInit, with the block's text.
    ASSERT_EQ(ToTicket(block), S_OK);
    // The query ignores the prefix, so a second copy under another prefix would be counted too.
    EXPECT_EQ(Count(kParameterQuery), 1);
    const std::u16string xml = Xml(m_document.get());
    const std::string encoded = PrivateDevmodeBase64::Encode(block.data(), block.size());
    EXPECT_NE(xml.find(u"name=\"" + std::u16string(c.expectedPrefix) + u"PageQXPrivateDevmodeSnapshot\""),
              std::u16string::npos);
    // The match begins inside the type attribute, after its prefix, so the check does not depend
    // on which prefix the document uses for the schema namespace.
    EXPECT_NE(xml.find(u"string\">" + Text(encoded) + u"</"), std::u16string::npos) << "value";

    // Starting from zeros shows that every byte came from the ticket. The default block is not
    // stored under a PIN, so nothing of the old block is merged in.
    std::vector<BYTE> back(block.size(), 0);
    ASSERT_EQ(FromTicket(back), S_OK);
    EXPECT_EQ(back, block);
  }
}

TEST_F(CZoruPTPCAccessTest, ConvertingRemovesThePrivateAndBpeFeaturesOnly) {
  const std::u16string body =
      u"<psf:Feature name=\"ns0000:QXCutter\"><psf:Option name=\"ns0000:On\"/></psf:Feature>"
      u"<psf:Feature name=\"ns0000:Q&quot;]|//*|x[&quot;\"><psf:Option/></psf:Feature>"
      u"<psf:Feature name=\"bpe:Calibration\"><psf:Option name=\"bpe:Off\"/></psf:Feature>"
      u"<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Landscape\"/></psf:Feature>";
  ASSERT_TRUE(Load(Ticket(Declarations() + u" xmlns:bpe=\"" + Bpe + u"\"", body)));
  std::vector<BYTE> block = ValidBlock();
  ASSERT_EQ(ToTicket(block), S_OK);
  // The conversion does not pass on the result of the feature removal, so S_OK says nothing about
  // it; the features left are counted instead.
  EXPECT_EQ(Count(u"//psf:Feature"), 1);
  EXPECT_EQ(Count(u"//psf:Feature[@name='psk:PageOrientation']/psf:Option[@name='psk:Landscape']"), 1);
}

TEST_F(CZoruPTPCAccessTest, ATicketWithoutTheParameterLeavesTheBlockAlone) {
  ASSERT_TRUE(Load(Ticket(Declarations())));
  std::vector<BYTE> block = ValidBlock();
  // The namespace is declared here, so S_FALSE comes from the lookup of the parameter and not from
  // the earlier return for an empty name.
  EXPECT_EQ(FromTicket(block), S_FALSE);
  EXPECT_EQ(block, ValidBlock());
}

TEST_F(CZoruPTPCAccessTest, RefusesABadValueAndKeepsTheBlock) {
  std::vector<BYTE> badChecksum = ValidBlock();
  // One bit changes after stamping and the checksum is left as it was, so the two no longer agree.
  badChecksum[104] ^= 1;
  std::vector<BYTE> otherSignature = ValidBlock();
  otherSignature[4] = 'Z';
  std::vector<BYTE> hugePayload = ValidBlock();
  // A length this close to the DWORD limit wraps when a size is added in 32 bits: 0xFFFFFFF0 +
  // 0x20 gives 0x10, which would look small. The new checksum leaves the length as the reason for
  // refusal.
  reinterpret_cast<_TPrivateDm*>(hugePayload.data())->cbPayload = 0xFFFFFFF0u;
  StorePrivateDmChecksum(reinterpret_cast<_TPrivateDm*>(hugePayload.data()));
  // Blocks whose checksums hold but whose settings the settings store cannot read.
  std::vector<BYTE> otherVocabulary = ValidBlock();
  reinterpret_cast<_TPrivateDm*>(otherVocabulary.data())->tPayload.dwVocabularyVersion += 1;
  StorePrivateDmChecksum(reinterpret_cast<_TPrivateDm*>(otherVocabulary.data()));
  std::vector<BYTE> noSettings = ValidBlock();
  reinterpret_cast<_TPrivateDm*>(noSettings.data())->cbPayload = 0;
  StorePrivateDmChecksum(reinterpret_cast<_TPrivateDm*>(noSettings.data()));
  std::vector<BYTE> otherDataSize = ValidBlock();
  reinterpret_cast<_TPrivateDm*>(otherDataSize.data())->tPayload.cbData += 4;
  StorePrivateDmChecksum(reinterpret_cast<_TPrivateDm*>(otherDataSize.data()));
  auto encoded = [](const std::vector<BYTE>& bytes) {
    return Text(PrivateDevmodeBase64::Encode(bytes.data(), bytes.size()));
  };
  // Seed 9 differs from the seed 7 of the target block, so a block wrongly accepted from this text
  // would show in the comparison.
  const std::u16string whole = encoded(ValidBlock(9));
  // The lengths choose the check that refuses. 5600 characters exceed the limit of 5596 at once.
  // 5590 + 6 and 5592 + 4 both make 5596 and pass it. The non-ASCII case is then cut at the
  // accented letter: 5592 characters remain, which stand for 4194 bytes, two short of a block. The
  // empty value is refused as well, unlike a missing parameter, which gives S_FALSE.
  const struct {
    const char* name;
    std::u16string value;
  } cases[] = {
      {"too long", std::u16string(5600, u'Q')},
      {"a whole block and more", whole + u"QUJD"},
      {"not base64", whole.substr(0, 5590) + u"*QUJD="},
      {"fill inside", u"QUI=" + whole.substr(4)},
      {"a non-ASCII character", whole.substr(0, 5592) + u"\u00e9AAA"},
      {"two bytes only", u"QUI="},
      {"empty", u""},
      {"a bad checksum", encoded(badChecksum)},
      {"another signature", encoded(otherSignature)},
      {"a payload length beyond the block", encoded(hugePayload)},
      {"settings of another version", encoded(otherVocabulary)},
      {"no settings", encoded(noSettings)},
      {"a data area of another size", encoded(otherDataSize)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load(Ticket(Declarations(), ParameterInit(c.value))));
    std::vector<BYTE> block = ValidBlock();
    // Cleared after the block is built and right before the conversion, so that the error read
    // below cannot be left over from the previous case.
    SetLastError(0);
    EXPECT_EQ(FromTicket(block), E_INVALIDARG);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(block, ValidBlock());
  }
}

TEST_F(CZoruPTPCAccessTest, AMissingOrSmallPrivateAreaIsRefusedAtOnce) {
  // The ticket carries a valid block, so only the private area can be the reason for a refusal.
  ASSERT_TRUE(Load(Ticket(
      Declarations(), ParameterInit(Text(PrivateDevmodeBase64::Encode(ValidBlock().data(), sizeof(_TPrivateDm)))))));
  const std::u16string before = Xml(m_document.get());
  // The declared size, 4195, is one byte short of a block, while the buffer has 16 bytes more. A
  // whole block written by mistake would stay inside the buffer and show as changed bytes.
  std::vector<BYTE> small(4195 + 16, 0xEE);
  EXPECT_EQ(m_access.ConvertPrintTicketToDevMode(m_document.get(), 220, nullptr, 4195, small.data()), E_INVALIDARG);
  EXPECT_EQ(small, std::vector<BYTE>(4195 + 16, 0xEE));
  EXPECT_EQ(m_access.ConvertPrintTicketToDevMode(m_document.get(), 220, nullptr, 4196, nullptr), E_INVALIDARG);
  EXPECT_EQ(m_access.ConvertDevModeToPrintTicket(220, nullptr, 4195, small.data(), m_document.get()), E_INVALIDARG);
  EXPECT_EQ(m_access.ConvertDevModeToPrintTicket(220, nullptr, 0, nullptr, m_document.get()), E_INVALIDARG);
  // The area is checked before the document is touched: no feature is removed and no namespace is
  // declared on a refused call.
  EXPECT_EQ(Xml(m_document.get()), before);
}

TEST_F(CZoruPTPCAccessTest, ADocumentWithTheFrameworkAsDefaultNamespaceIsRefused) {
  ASSERT_TRUE(Load(u"<PrintTicket xmlns=\"" + std::u16string(Framework) + u"\" version=\"1\"/>"));
  std::vector<BYTE> block = ValidBlock();
  try {
    // The result does not matter, since the call has to leave by an exception; the next line runs
    // only if it returns. Catching it by hand lets the test check the code as well as the type.
    ToTicket(block);
    ADD_FAILURE() << "converted";
  } catch (const VOZException& exception) {
    EXPECT_EQ(exception.Code(), E_FAIL);
  }
  EXPECT_EQ(block, ValidBlock());
}

TEST_F(CZoruPTPCAccessTest, CapabilitiesDeclareTheParameterOnceAndKeepNoPrivateFeature) {
  const std::u16string body =
      u"<psf:Feature name=\"ns0000:QXCutter\"><psf:Option name=\"ns0000:On\"/></psf:Feature>"
      u"<psf:Feature name=\"bpe:Calibration\"><psf:Option name=\"bpe:Off\"/></psf:Feature>"
      u"<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:Portrait\"/></psf:Feature>";
  ASSERT_TRUE(Load(u"<psf:PrintCapabilities" + Declarations() + u" xmlns:bpe=\"" + Bpe + u"\" version=\"1\">" + body +
                   u"</psf:PrintCapabilities>"));
  ASSERT_EQ(m_access.CompletePrintCapabilities(nullptr, m_document.get()), S_OK);
  // The second run meets the definition the first one left and must delete it before adding its
  // own. The ticket argument is unused, so null will do.
  ASSERT_EQ(m_access.CompletePrintCapabilities(nullptr, m_document.get()), S_OK);
  EXPECT_EQ(Count(u"//psf:Feature"), 1);
  EXPECT_EQ(Count(u"//psf:ParameterDef"), 1);
  OwnedBstr query = MakeBstr(u"//psf:ParameterDef");
  OwnedInterface<IXMLDOMNode> definition;
  ASSERT_EQ(m_document.get()->selectSingleNode(query.get(), definition.put()), S_OK);
  const std::u16string property = u"<psf:Property name=\"psf:";
  // The whole text is compared, so the order of the properties counts too. ABDC, 0, 65535 and
  // base64 are the arguments CompletePrintCapabilities passes; a change there has to be repeated
  // here.
  EXPECT_EQ(Xml(definition.get()),
            u"<psf:ParameterDef name=\"ns0000:PageQXPrivateDevmodeSnapshot\">" + property +
                u"DataType\"><psf:Value xsi:type=\"xsd:QName\">xsd:string</psf:Value></psf:Property>" + property +
                u"DefaultValue\"><psf:Value xsi:type=\"xsd:string\">ABDC</psf:Value></psf:Property>" + property +
                u"MaxLength\"><psf:Value xsi:type=\"xsd:integer\">65535</psf:Value></psf:Property>" + property +
                u"MinLength\"><psf:Value xsi:type=\"xsd:integer\">0</psf:Value></psf:Property>" + property +
                u"Mandatory\"><psf:Value xsi:type=\"xsd:QName\">psk:Conditional</psf:Value></psf:Property>" + property +
                u"UnitType\"><psf:Value xsi:type=\"xsd:string\">base64</psf:Value></psf:Property>" +
                u"</psf:ParameterDef>");
}

// A stored job's PIN is a secret: the ticket's block is the one the driver writes for the same
// settings with no PIN, and reading the ticket back into the devmode keeps the devmode's PIN.
TEST_F(CZoruPTPCAccessTest, ATicketCarriesNoPinAndReadingItBackKeepsTheStoredOne) {
  constexpr DWORD kUnderPin = PrivateDmJobPin::StoreUnderPinMode;
  ASSERT_TRUE(Load(Ticket(Declarations())));
  std::vector<BYTE> block = ValidBlock(7, kUnderPin, u"7391");
  // ToTicket gets the block by non-const reference, so a copy is kept to prove that the PIN is
  // blanked in the conversion's own copy only.
  const std::vector<BYTE> stored = block;
  ASSERT_EQ(ToTicket(block), S_OK);
  EXPECT_EQ(block, stored) << "the devmode keeps its PIN";
  const std::vector<BYTE> carried = CarriedBytes();
  // Equality with a block that never had a PIN is stricter than an empty PIN field: no remains of
  // the old digits and no stale checksum may be left.
  EXPECT_EQ(carried, ValidBlock(7, kUnderPin, u""));
  // Four UTF-16 characters take 8 bytes; the next check looks for the same digits as 4 single
  // bytes.
  EXPECT_FALSE(HasBytes(carried, u"7391", 8));
  EXPECT_FALSE(HasBytes(carried, "7391", 4));
  EXPECT_EQ(Xml(m_document.get()).find(u"7391"), std::u16string::npos);

  // The block still holds 7391 when the ticket is read into it. The ticket's block asks for a PIN
  // and has none, so KeepStoredPin carries 7391 over and the result equals the original.
  ASSERT_EQ(FromTicket(block), S_OK);
  EXPECT_EQ(block, stored);
}

TEST_F(CZoruPTPCAccessTest, AStoredPinIsKeptOnlyForAJobStoredUnderAPinWithoutOne) {
  constexpr DWORD kUnderPin = PrivateDmJobPin::StoreUnderPinMode;
  // Seed 5 in the ticket and 7 in the devmode show that every setting except the PIN comes from
  // the ticket. Only the ticket's storage mode decides: a PIN of 4825 is taken even from a devmode
  // in mode 1. Texts such as 0123 and 0007 count as no PIN on either side, so they are replaced by
  // a valid stored PIN or by an empty one.
  const struct {
    const char* name;
    std::vector<BYTE> ticket;   // the block the ticket carries
    std::vector<BYTE> current;  // the devmode's block it is read into
    // Built with its own checksum, so writing the PIN into the ticket's block must leave the
    // checksum matching too.
    std::vector<BYTE> expected;
  } cases[] = {
      {"no PIN in the devmode: the PIN rules refuse the job later", ValidBlock(5, kUnderPin), ValidBlock(7, kUnderPin),
       ValidBlock(5, kUnderPin)},
      {"a PIN kept in another mode", ValidBlock(5, kUnderPin), ValidBlock(7, 1, u"4825"),
       ValidBlock(5, kUnderPin, u"4825")},
      {"not stored under a PIN", ValidBlock(5, 1), ValidBlock(7, kUnderPin, u"4825"), ValidBlock(5, 1)},
      {"the ticket's own PIN", ValidBlock(5, kUnderPin, u"6060"), ValidBlock(7, kUnderPin, u"4825"),
       ValidBlock(5, kUnderPin, u"6060")},
      {"a devmode text that is no PIN", ValidBlock(5, kUnderPin), ValidBlock(7, kUnderPin, u"0123"),
       ValidBlock(5, kUnderPin)},
      {"a ticket's PIN the rule refuses: the stored one", ValidBlock(5, kUnderPin, u"0123"),
       ValidBlock(7, kUnderPin, u"4825"), ValidBlock(5, kUnderPin, u"4825")},
      {"a ticket's PIN the rule refuses and none stored: none", ValidBlock(5, kUnderPin, u"0007"),
       ValidBlock(7, kUnderPin, u"0123"), ValidBlock(5, kUnderPin)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load(
        Ticket(Declarations(), ParameterInit(Text(PrivateDevmodeBase64::Encode(c.ticket.data(), c.ticket.size()))))));
    // A copy, because the conversion overwrites the block and the table is const.
    std::vector<BYTE> block = c.current;
    ASSERT_EQ(FromTicket(block), S_OK);
    EXPECT_EQ(block, c.expected);
  }
}

}  // namespace
