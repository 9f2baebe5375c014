/*
 * Runs CPSHandler over small Print Schema documents held in memory and checks the results it
 * returns, the XML it leaves behind and the exceptions it throws. Tests load a document through
 * the fixture first and then build a handler on it, because the constructor learns the prefixes
 * that later calls put into names and queries. A small concrete subclass supplies the feature
 * removal that CPSHandler leaves pure virtual and records the names it is given, which makes the
 * private feature sweep observable. Two tests repeat a single call with a different allocation
 * failing on each pass.
 */
#include "uiplugin/printschema/CPSHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/diagnostics/VOZException.h"
#include "PrintSchemaDocumentTest.h"
#include "common/ownership/OwnedInterface.h"
#include "FailEachCall.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"

namespace {

using namespace PrintSchemaNamespaces;

// Removes the feature and the ParameterInits its ParameterRefs name, as the real handlers do.
class TestHandler : public CPSHandler {
 public:
  using CPSHandler::CPSHandler;
  // Takes the name without its prefix and qualifies it with the learned user keywords prefix, so
  // "PageQXPrivateDevmodeSnapshot" is searched for as "ns0000:PageQXPrivateDevmodeSnapshot".
  // Returns S_FALSE when no feature node is obtained, otherwise the result of removing the one
  // node found.
  HRESULT DeleteFeature(BSTR featureName) override {
    deleted.push_back(BstrText(featureName));
    const std::u16string qualified = UserKeywordsPrefix() + BstrText(featureName);
    // The second "//" reaches ParameterRefs at any depth under the feature, not just its direct
    // children.
    OwnedBstr refs = MakeBstr(u"//" + FrameworkPrefix() + u"Feature[@name = \"" + qualified + u"\"]//" +
                              FrameworkPrefix() + u"ParameterRef");
    OwnedInterface<IXMLDOMNodeList> list;
    const HRESULT listed = GetNodes(refs.get(), list.put(), 0);
    if (FAILED(listed)) return listed;
    IXMLDOMNode* next = nullptr;
    OwnedBstr nameAttribute = MakeBstr(u"name");
    while (list.get()->nextNode(&next) == S_OK) {
      // nextNode hands over a reference with each node, so it is owned at once and released on
      // every way out of the loop body.
      OwnedInterface<IXMLDOMNode> reference(next);
      BSTR name = nullptr;
      const HRESULT read = GetAttributeValue(reference.get(), nameAttribute.get(), &name);
      // Ownership is taken before the result is checked, so the early return cannot leak a string.
      OwnedBstr owned(name);
      if (FAILED(read)) return read;
      OwnedBstr init = MakeBstr(u"//" + FrameworkPrefix() + u"ParameterInit[@name = \"" + BstrText(name) + u"\"]");
      OwnedInterface<IXMLDOMNode> initNode;
      // A reference whose ParameterInit is absent is passed over, and the remaining references are
      // still handled.
      if (GetNode(init.get(), initNode.put()) == S_OK) {
        const HRESULT removed = DeleteNode(initNode.get());
        if (FAILED(removed)) return removed;
      }
    }
    // The feature goes last because its ParameterRefs are the only record of which ParameterInits
    // belong to it. Those sit outside the feature element, so removing the feature first would
    // leave them with nothing to find them by.
    OwnedBstr feature = MakeBstr(u"//" + FrameworkPrefix() + u"Feature[@name = \"" + qualified + u"\"]");
    OwnedInterface<IXMLDOMNode> node;
    if (GetNode(feature.get(), node.put()) != S_OK) return S_FALSE;
    return DeleteNode(node.get());
  }
  // Names as they were passed in, in call order, recorded before any lookup; a name appears here
  // even when its removal fails.
  std::vector<std::u16string> deleted;
};

class CPSHandlerTest : public PrintSchemaDocumentTest {
 protected:
  // The returned pointer is borrowed from the fixture's m_document and must not be released by the
  // caller. A failed load is reported as a test failure but does not stop the test.
  IXMLDOMDocument2* LoadDocument(const std::u16string& xml) {
    EXPECT_TRUE(Load(xml));
    return m_document.get();
  }
};

TEST_F(CPSHandlerTest, LearnsThePrefixesTheDocumentDeclares) {
  // The prefix "pt" in place of the usual "psf" shows that the framework prefix is taken from the
  // document's declaration and not assumed.
  TestHandler handler(u"PrintTicket", LoadDocument(u"<pt:PrintTicket" + Declarations(u"pt") + u" version=\"1\"/>"));
  EXPECT_EQ(handler.FrameworkPrefix(), u"pt:");
  EXPECT_EQ(handler.KeywordPrefix(), u"psk:");
  EXPECT_EQ(handler.XsiPrefix(), u"xsi:");
  EXPECT_EQ(handler.XsdPrefix(), u"xsd:");
  EXPECT_EQ(handler.UserKeywordsPrefix(), u"ns0000:");
  // XPath texts now use the document's own framework prefix, and the root declares "bpe".
  OwnedBstr query = MakeBstr(u"/pt:PrintTicket");
  EXPECT_EQ(handler.QueryNode(query.get()), S_OK);
  EXPECT_NE(Xml(m_document.get()).find(u"xmlns:bpe=\"" + std::u16string(Bpe) + u"\""), std::u16string::npos);

  // A ticket inside an element of another kind is found by its namespace and name.
  TestHandler nested(u"PrintTicket",
                     LoadDocument(u"<Envelope><pt:PrintTicket" + Declarations(u"pt") + u" version=\"1\"/></Envelope>"));
  EXPECT_EQ(nested.FrameworkPrefix(), u"pt:");
  EXPECT_EQ(nested.UserKeywordsPrefix(), u"ns0000:");

  // Without a keywords declaration the keyword prefix stays empty.
  TestHandler bare(u"PrintTicket",
                   LoadDocument(u"<psf:PrintTicket xmlns:psf=\"" + std::u16string(Framework) + u"\"/>"));
  // Only the framework prefix is required for construction; a missing keywords declaration is
  // tolerated.
  EXPECT_EQ(bare.FrameworkPrefix(), u"psf:");
  EXPECT_EQ(bare.KeywordPrefix(), u"");
  OwnedInterface<IXMLDOMElement> property;
  OwnedBstr name = MakeBstr(u"PageMediaSize");
  // With an empty keyword prefix the name attribute is the bare name, with no stray colon in
  // front.
  ASSERT_EQ(bare.CreateProperty(name.get(), property.put()), S_OK);
  EXPECT_EQ(Xml(property.get()),
            u"<psf:Property xmlns:psf=\"" + std::u16string(Framework) + u"\" name=\"PageMediaSize\"/>");
}

// The first row declares the framework URI as the default namespace, which leaves no prefix to
// learn. The second has the prefix, but its root is of the other document type.
TEST_F(CPSHandlerTest, RefusesDocumentsWithoutAUsableFrameworkPrefix) {
  const struct {
    const char16_t* type;
    std::u16string xml;
    LONG code;
  } cases[] = {
      {u"PrintTicket", u"<PrintTicket xmlns=\"" + std::u16string(Framework) + u"\"/>", E_FAIL},
      {u"PrintTicket", u"<psf:PrintCapabilities" + Declarations() + u"/>", E_FAIL},
  };
  for (const auto& c : cases) {
    try {
      TestHandler handler(c.type, LoadDocument(c.xml));
      // Reached only if the constructor returned, which would otherwise let the row pass without
      // checking a code.
      ADD_FAILURE() << "constructed";
    } catch (const VOZException& exception) {
      EXPECT_EQ(exception.Code(), c.code);
    }
  }
  try {
    TestHandler handler(u"PrintTicket", nullptr);
    ADD_FAILURE() << "constructed";
  } catch (const VOZException& exception) {
    // A null document has its own code, distinct from the E_FAIL of a document that is present but
    // unusable.
    EXPECT_EQ(exception.Code(), E_PENDING);
  }
}

// Memory running out while a namespace's prefix is looked up runs on to the caller as out of memory,
// never as a prefix that cannot be made (E_FAIL, the answer of other exceptions); every counted
// string is given back. A string that cannot be made may still fail the lookup with the DOM's code,
// and an attribute the DOM cannot read for want of memory is passed over as one that does not match.
TEST_F(CPSHandlerTest, RunningOutOfMemoryWhileLookingUpAPrefixIsOutOfMemory) {
  // Built before a fault is armed, so the failures hit the lookup and not the constructor.
  TestHandler handler(u"PrintTicket", LoadDocument(u"<pt:PrintTicket" + Declarations(u"pt") + u" version=\"1\"/>"));
  OwnedBstr uri = MakeBstr(Private);
  enum class Outcome { Found, OutOfMemory, AbsorbedOutOfMemory, FailedElsewhere, Other };
  int outOfMemory = 0;
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    BSTR learnt = nullptr;
    HRESULT result = S_OK;
    // Stays Other unless a later check recognises the result, so a successful call that yields the
    // wrong prefix fails the test.
    Outcome outcome = Outcome::Other;
    try {
      // Scoped to the try block, so the string handling and checks after it run outside the
      // fault's lifetime.
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      result = handler.GetPrefixFromURI(uri.get(), &learnt);
      // E_FAIL is separated from other failure codes because it would disguise lack of memory as a
      // prefix that cannot be made; it is not among the accepted outcomes below.
      if (result == E_FAIL) outcome = Outcome::AbsorbedOutOfMemory;
      if (FAILED(result) && result != E_FAIL) outcome = Outcome::FailedElsewhere;
    } catch (const std::bad_alloc&) {
      outcome = Outcome::OutOfMemory;
    } catch (const VOZException& exception) {
      if (exception.Code() == E_OUTOFMEMORY) outcome = Outcome::OutOfMemory;
    }
    OwnedBstr prefix(learnt);
    if (result == S_OK && BstrText(prefix.get()) == u"ns0000:") outcome = Outcome::Found;
    // Pass 0 is the control: the lookup has to succeed there, or the failing passes would prove
    // nothing.
    if (nth == 0) {
      EXPECT_EQ(outcome, Outcome::Found);
      return;
    }
    EXPECT_TRUE(outcome == Outcome::Found || outcome == Outcome::OutOfMemory || outcome == Outcome::FailedElsewhere)
        << static_cast<int>(outcome);
    if (outcome == Outcome::OutOfMemory) ++outOfMemory;
  });
  // Guards against an empty success: at least one pass must have ended in an out of memory
  // exception.
  EXPECT_GT(outOfMemory, 0);
}

TEST_F(CPSHandlerTest, ChoosesThePrefixOfAName) {
  TestHandler handler(u"PrintTicket", LoadDocument(u"<psf:PrintTicket" + Declarations() + u"/>"));
  const struct {
    const char16_t* name;
    const char16_t* prefix;
    const char16_t* rest;
  } cases[] = {
      {u"PageQXPrivateDevmodeSnapshot", u"ns0000:", u"PageQXPrivateDevmodeSnapshot"},
      {u"QXCutter", u"ns0000:", u"QXCutter"},
      {u"PageMediaSize", u"psk:", u"PageMediaSize"},
      {u"MyCropping", u"ns0000:", u"MyCropping"},
      {u"IsTrueColor", u"ns0000:", u"IsTrueColor"},
      {u"JobUUIDValue", u"ns0000:", u"JobUUIDValue"},
      {u"psk:PageMediaSize", u"psk:", u"PageMediaSize"},
      {u"ns0000:PageAllowAutorotate", u"ns0000:", u"PageAllowAutorotate"},
  };
  for (const auto& c : cases) {
    // The name is both input and output: the call may replace the string with the part after the
    // prefix. It is therefore a plain BSTR here, and ownership is taken only after the call, from
    // whatever pointer it left.
    BSTR name = SysAllocString(c.name);
    BSTR prefix = nullptr;
    ASSERT_EQ(handler.GetPrefixFromName(&name, &prefix), S_OK);
    OwnedBstr ownedName(name);
    OwnedBstr ownedPrefix(prefix);
    EXPECT_EQ(BstrText(prefix), c.prefix);
    EXPECT_EQ(BstrText(name), c.rest);
  }
  BSTR empty = SysAllocString(u"");
  BSTR prefix = nullptr;
  EXPECT_EQ(handler.GetPrefixFromName(&empty, &prefix), E_INVALIDARG);
  // The name is still empty here, so E_POINTER rather than E_INVALIDARG shows that the missing
  // output pointer takes precedence.
  EXPECT_EQ(handler.GetPrefixFromName(&empty, nullptr), E_POINTER);
  SysFreeString(empty);
}

// A name's prefix and local part split while memory runs out: the split is whole, or out of memory
// leaves as the exception with nothing left unfreed; never a name left in another namespace.
TEST_F(CPSHandlerTest, ANameSplitShortOfMemoryIsWholeOrThrown) {
  TestHandler handler(u"PrintTicket", LoadDocument(u"<psf:PrintTicket" + Declarations() + u"/>"));
  OwnedBstr quality = MakeBstr(u"Draft");
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    std::u16string value;
    try {
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      EXPECT_EQ(handler.QualifiedNameValue(quality.get(), value), S_OK);
    } catch (const std::bad_alloc&) {
      // Throwing is an accepted end for a pass. A pass that does not throw must return S_OK and
      // the complete value "psk:Draft".
      return;
    }
    EXPECT_EQ(value, u"psk:Draft");
  });
}

TEST_F(CPSHandlerTest, DeletesPrivateFeaturesButKeepsTheKeptNames) {
  // One feature for each treatment: a private name that is kept, one with a parameter, a plain
  // private one, and a public keyword that must survive because its prefix belongs to another
  // namespace.
  TestHandler handler(
      u"PrintTicket",
      LoadDocument(u"<psf:PrintTicket" + Declarations() +
                   u">"
                   u"<psf:Feature name=\"ns0000:PageMarginsLayout\"/>"
                   u"<psf:Feature name=\"ns0000:PageQXPrivateDevmodeSnapshot\"><psf:ParameterRef "
                   u"name=\"ns0000:Snap\"/></psf:Feature>"
                   u"<psf:Feature name=\"ns0000:PageAllowAutorotate\"/>"
                   u"<psf:Feature name=\"psk:PageMediaSize\"/>"
                   u"<psf:ParameterInit name=\"ns0000:Snap\"><psf:Value>AAAA</psf:Value></psf:ParameterInit>"
                   u"</psf:PrintTicket>"));
  OwnedBstr uri = MakeBstr(Private);
  // S_FALSE is the normal end of a completed sweep, so callers must not read it as failure or as
  // nothing removed.
  EXPECT_EQ(handler.DeletePrivateFeatures(uri.get()), S_FALSE);
  // Only the snapshot feature goes through DeleteFeature. PageAllowAutorotate is absent from this
  // list yet gone from the XML below, so the sweep removes it by another route.
  EXPECT_EQ(handler.deleted, std::vector<std::u16string>{u"PageQXPrivateDevmodeSnapshot"});
  const std::u16string xml = Xml(m_document.get());
  EXPECT_NE(xml.find(u"PageMarginsLayout"), std::u16string::npos);
  EXPECT_EQ(xml.find(u"PageQXPrivateDevmodeSnapshot"), std::u16string::npos);
  // This text would match both the ParameterRef and the ParameterInit, so its absence proves that
  // both are gone.
  EXPECT_EQ(xml.find(u"ns0000:Snap"), std::u16string::npos);
  EXPECT_EQ(xml.find(u"PageAllowAutorotate"), std::u16string::npos);
  EXPECT_NE(xml.find(u"psk:PageMediaSize"), std::u16string::npos);

  OwnedBstr empty = MakeBstr(u"");
  // The three inputs are told apart: an empty URI is accepted with S_OK, an undeclared one gives
  // S_FALSE, and null is refused.
  EXPECT_EQ(handler.DeletePrivateFeatures(empty.get()), S_OK);
  OwnedBstr undeclared = MakeBstr(u"urn:undeclared");
  EXPECT_EQ(handler.DeletePrivateFeatures(undeclared.get()), S_FALSE);
  EXPECT_EQ(handler.DeletePrivateFeatures(nullptr), E_INVALIDARG);
}

TEST_F(CPSHandlerTest, ReadsValuesDirectlyOrThroughParameters) {
  TestHandler handler(
      u"PrintTicket",
      LoadDocument(
          u"<psf:PrintTicket" + Declarations() +
          u">"
          u"<psf:Feature name=\"psk:JobCopiesAllDocuments\"><psf:ScoredProperty name=\"psk:Copies\">"
          u"<psf:ParameterRef name=\"psk:JobCopies\"/></psf:ScoredProperty>"
          u"<psf:ScoredProperty name=\"psk:Orphan\"><psf:ParameterRef name=\"psk:Missing\"/></psf:ScoredProperty>"
          u"<psf:Property name=\"psk:Width\"><psf:Value>12abc</psf:Value></psf:Property></psf:Feature>"
          u"<psf:ParameterInit name=\"psk:JobCopies\"><psf:Value "
          u"xsi:type=\"xsd:integer\">3</psf:Value></psf:ParameterInit>"
          u"</psf:PrintTicket>"));
  // "Copies" has no Value of its own, so its ParameterRef leads to the ParameterInit
  // "psk:JobCopies" and the answer is 3. "Orphan" names a parameter that does not exist, which
  // gives S_FALSE just as a missing property does.
  const struct {
    const char16_t* xpath;
    HRESULT result;
    const char16_t* value;
  } cases[] = {
      {u"//psf:ScoredProperty[@name = \"psk:Copies\"]", S_OK, u"3"},
      {u"//psf:Property[@name = \"psk:Width\"]", S_OK, u"12abc"},
      {u"//psf:ScoredProperty[@name = \"psk:Orphan\"]", S_FALSE, u""},
      {u"//psf:Property[@name = \"psk:None\"]", S_FALSE, u""},
  };
  for (const auto& c : cases) {
    OwnedBstr xpath = MakeBstr(c.xpath);
    BSTR value = nullptr;
    EXPECT_EQ(handler.GetNodeValue(xpath.get(), &value), c.result);
    OwnedBstr owned(value);
    EXPECT_EQ(BstrText(value), c.value);
  }
  LONG number = -1;
  OwnedBstr width = MakeBstr(u"//psf:Property[@name = \"psk:Width\"]");
  // The numeric overload reads the leading digits and ignores the rest, so "12abc" gives 12 with
  // S_OK.
  EXPECT_EQ(handler.QueryNodeValue(width.get(), &number), S_OK);
  EXPECT_EQ(number, 12);
  OwnedBstr none = MakeBstr(u"//psf:Property[@name = \"psk:None\"]");
  // Unlike GetNodeValue, which answers S_FALSE, the Query methods report an absent node as a
  // failure code. The output keeps its earlier 12, so a caller's default survives.
  EXPECT_EQ(handler.QueryNodeValue(none.get(), &number), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(handler.QueryNode(none.get()), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
}

TEST_F(CPSHandlerTest, CreatesPropertiesWithTypedValues) {
  TestHandler handler(u"PrintTicket", LoadDocument(u"<psf:PrintTicket" + Declarations() + u"/>"));
  OwnedBstr name = MakeBstr(u"MediaSizeWidth");
  OwnedInterface<IXMLDOMElement> scored;
  ASSERT_EQ(handler.CreateScoredProperty(name.get(), 210000, scored.put()), S_OK);
  // The element is not attached to the document yet, so its XML declares psf and xsi itself. The
  // xsd prefix occurs only inside an attribute's value, so the serializer adds no declaration for
  // it.
  EXPECT_EQ(Xml(scored.get()), u"<psf:ScoredProperty xmlns:psf=\"" + std::u16string(Framework) +
                                   u"\" name=\"psk:MediaSizeWidth\"><psf:Value xmlns:xsi=\"" + SchemaInstance +
                                   u"\" xsi:type=\"xsd:integer\">210000</psf:Value></psf:ScoredProperty>");
  OwnedBstr dataType = MakeBstr(u"DataType");
  OwnedInterface<IXMLDOMElement> fw;
  // The FW variant qualifies the name with the framework prefix, giving "psf:DataType", where the
  // ordinary one above chose "psk:".
  ASSERT_EQ(handler.CreateFWProperty(dataType.get(), fw.put()), S_OK);
  EXPECT_NE(Xml(fw.get()).find(u"name=\"psf:DataType\""), std::u16string::npos);

  // An empty text value creates nothing; empty names are refused.
  OwnedBstr empty = MakeBstr(u"");
  OwnedInterface<IXMLDOMElement> none;
  // Success does not guarantee an element here: callers must check the pointer before appending
  // it.
  EXPECT_EQ(handler.CreateScoredProperty(name.get(), empty.get(), none.put()), S_OK);
  EXPECT_FALSE(none);
  EXPECT_EQ(handler.CreateProperty(empty.get(), none.put()), E_INVALIDARG);
  BSTR display = nullptr;
  EXPECT_EQ(handler.GetElementDisplayName(0, &display), E_FAIL);
  ASSERT_EQ(handler.GetElementDisplayName(1234, &display), S_OK);
  OwnedBstr owned(display);
  EXPECT_EQ(BstrText(display), u"1234");
}

}  // namespace
