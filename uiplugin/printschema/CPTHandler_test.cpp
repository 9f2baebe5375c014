/*
 * Checks the lookup, removal, reading and building of PrintTicket elements against one small
 * ticket held in memory. The query builder is tested alone by comparing XPath text; the other
 * tests run a CGenericPTHandler on a freshly loaded ticket, so what one test deletes is there
 * again for the next. Two tests make allocations fail in turn to see that running short of memory
 * is not mistaken for absence and leaves no text without an owner. Results are compared as exact
 * HRESULTs, because S_OK and S_FALSE mean different things to callers.
 */
#include "uiplugin/printschema/CPTHandler.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "FailEachCall.h"
#include "PrintSchemaDocumentTest.h"
#include "common/diagnostics/VOZException.h"
#include "common/ownership/OwnedInterface.h"
#include "uiplugin/printschema/CGenericPTHandler.h"
#include "uiplugin/printschema/CPTQueryBuilder.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"

namespace {

using namespace PrintSchemaNamespaces;

// PageMediaSize has a named Option whose ScoredProperty refers to the ParameterInit psk:Width.
// PageOutputColor keeps its option as the Value of OptionName, and PageForm uses a prefix other
// than psk:. psk:Twice is there two times to test the removal of duplicates. The tests below
// repeat these names and numbers, so a change here must be made there too.
const std::u16string kTicket =
    u"<psf:PrintTicket" + PrintSchemaDocumentTest::Declarations() +
    u">"
    u"<psf:Feature name=\"psk:PageMediaSize\"><psf:Option name=\"psk:ISOA4\">"
    u"<psf:ScoredProperty name=\"psk:MediaSizeWidth\"><psf:ParameterRef name=\"psk:Width\"/></psf:ScoredProperty>"
    u"</psf:Option></psf:Feature>"
    u"<psf:Feature name=\"psk:PageOutputColor\">"
    u"<psf:ScoredProperty name=\"psk:OptionName\"><psf:Value>psk:NorthAmericaLetter</psf:Value></psf:ScoredProperty>"
    u"</psf:Feature>"
    u"<psf:Feature name=\"ns0000:PageForm\"><psf:Option name=\"ns0000:QX_UserForm_3\"/></psf:Feature>"
    u"<psf:Property name=\"psk:JobName\"><psf:Value>report</psf:Value></psf:Property>"
    u"<psf:ParameterInit name=\"psk:Width\"><psf:Value>215900</psf:Value></psf:ParameterInit>"
    u"<psf:ParameterInit name=\"psk:Twice\"><psf:Value>1</psf:Value></psf:ParameterInit>"
    u"<psf:ParameterInit name=\"psk:Twice\"><psf:Value>2</psf:Value></psf:ParameterInit>"
    u"</psf:PrintTicket>";

class CPTHandlerTest : public PrintSchemaDocumentTest {
 protected:
  void SetUp() override {
    // The base fixture comes first and the ticket is loaded before the handler is built on it. If
    // loading fails, the assertion ends SetUp, and the test body does not run with a null handler.
    PrintSchemaDocumentTest::SetUp();
    ASSERT_TRUE(Load(kTicket));
    m_handler = std::make_unique<CGenericPTHandler>(m_document.get());
  }
  void TearDown() override {
    m_handler.reset();
    PrintSchemaDocumentTest::TearDown();
  }
  // Searches the whole serialized document, so a false answer for psk:Width means that neither the
  // ParameterRef nor the ParameterInit is left.
  bool Contains(const std::u16string& text) { return Xml(m_document.get()).find(text) != std::u16string::npos; }

  std::unique_ptr<CGenericPTHandler> m_handler;
};

TEST(CPTQueryBuilderTest, BuildsTheQueriesOfTheTemplates) {
  OwnedBstr psk = MakeBstr(u"psk:");
  OwnedBstr media = MakeBstr(u"PageMediaSize");
  OwnedBstr width = MakeBstr(u"MediaSizeWidth");
  // XPath 1.0 has no escapes inside a string literal. This name would close a double-quoted
  // literal and add a second path, so the expected query puts it in single quotes, where it stays
  // one name.
  OwnedBstr quoted = MakeBstr(u"A\"] | //*[\"");
  // Each step's answer shows in the query the row expects (a refused step leaves "/..").
  const struct {
    void (*build)(CPTQueryBuilder&, BSTR, BSTR, BSTR, BSTR);
    std::u16string expected;
  } cases[] = {
      {[](CPTQueryBuilder& q, BSTR p, BSTR m, BSTR, BSTR) { static_cast<void>(q.AddFeature(p, m)); },
       u"//psf:Feature[@name = \"psk:PageMediaSize\"]"},
      {[](CPTQueryBuilder& q, BSTR p, BSTR m, BSTR w, BSTR) {
         static_cast<void>(q.AddFeature(p, m));
         static_cast<void>(q.AddScoredProperty(p, w));
       },
       u"//psf:Feature[@name = \"psk:PageMediaSize\"]//psf:ScoredProperty[@name = \"psk:MediaSizeWidth\"]"},
      {[](CPTQueryBuilder& q, BSTR p, BSTR m, BSTR, BSTR) {
         // Without a prefix the name goes in as given, so the query holds PageMediaSize and not
         // psk:PageMediaSize. The feature step is repeated on both sides of the union.
         static_cast<void>(q.AddFeature(nullptr, m));
         static_cast<void>(q.AddOption(p));
       },
       u"//psf:Feature[@name = \"PageMediaSize\"]/psf:Option | //psf:Feature[@name = \"PageMediaSize\"]"
       u"/psf:ScoredProperty[@name = \"psk:OptionName\"]/psf:Value"},
      {[](CPTQueryBuilder& q, BSTR, BSTR, BSTR, BSTR x) { static_cast<void>(q.AddProperty(nullptr, x)); },
       u"//psf:Property[@name = 'A\"] | //*[\"']"},
      {[](CPTQueryBuilder& q, BSTR, BSTR, BSTR, BSTR) {
         // With both kinds of quote in the name neither can enclose it, so it is split at the
         // double quote and joined by concat: a, then the quote in single quotes, then b'c.
         OwnedBstr mixed = MakeBstr(u"a\"b'c");
         static_cast<void>(q.AddParamInit(nullptr, mixed.get()));
       },
       u"//psf:ParameterInit[@name = concat(\"a\", '\"', \"b'c\")]"},
      {[](CPTQueryBuilder& q, BSTR p, BSTR m, BSTR, BSTR) {
         static_cast<void>(q.AddFeature(p, m));
         // A name of 240 characters is refused. The feature step before it was accepted, yet the
         // whole query becomes /.., so a partly built query cannot match the wrong node. GetQuery
         // itself still gives S_OK.
         OwnedBstr longName = MakeBstr(std::u16string(240, u'x'));
         static_cast<void>(q.AddScoredProperty(nullptr, longName.get()));
       },
       u"/.."},
  };
  for (const auto& c : cases) {
    CPTQueryBuilder builder(u"psf:");
    c.build(builder, psk.get(), media.get(), width.get(), quoted.get());
    BSTR query = nullptr;
    ASSERT_EQ(builder.GetQuery(&query), S_OK);
    OwnedBstr owned(query);
    EXPECT_EQ(BstrText(query), c.expected);
  }
}

TEST_F(CPTHandlerTest, DeletesFeaturesWithTheirParameters) {
  OwnedBstr absent = MakeBstr(u"PageDuplex");
  EXPECT_EQ(m_handler->DeleteFeature(absent.get()), S_FALSE);
  // A prefixed and an unprefixed name reach the same feature.
  OwnedBstr media = MakeBstr(u"psk:PageMediaSize");
  EXPECT_EQ(m_handler->FeaturePresent(media.get()), S_OK);
  OwnedBstr bare = MakeBstr(u"PageMediaSize");
  // S_FALSE is the answer after a real deletion as well as for the absent PageDuplex above, so the
  // checks on the document's text are what prove the removal.
  EXPECT_EQ(m_handler->DeleteFeature(bare.get()), S_FALSE);
  EXPECT_FALSE(Contains(u"PageMediaSize"));
  EXPECT_FALSE(Contains(u"psk:Width"));
  EXPECT_EQ(m_handler->FeaturePresent(media.get()), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));

  OwnedBstr twice = MakeBstr(u"Twice");
  EXPECT_EQ(m_handler->DeleteParamInit(twice.get()), S_FALSE);
  EXPECT_FALSE(Contains(u"psk:Twice"));
  OwnedBstr jobName = MakeBstr(u"JobName");
  EXPECT_EQ(m_handler->DeleteProperty(jobName.get()), S_OK);
  EXPECT_FALSE(Contains(u"report"));
  EXPECT_EQ(m_handler->DeleteFeature(nullptr), E_INVALIDARG);
}

// Memory running out while the name is qualified is out of memory, never "not found": the name
// qualified in another namespace would find nothing.
TEST_F(CPTHandlerTest, RunningOutOfMemoryNeverFindsAPresentFeatureAbsent) {
  OwnedBstr form = MakeBstr(u"ns0000:PageForm");
  int failed = 0;
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    // An exception leaves this starting value in place, so running out of memory counts as the
    // same failure whether it is thrown or returned.
    HRESULT result = E_OUTOFMEMORY;
    try {
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      result = m_handler->FeaturePresent(form.get());
    } catch (const std::bad_alloc&) {
    } catch (const VOZException&) {
    }
    EXPECT_NE(result, HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
    if (FAILED(result)) ++failed;
  });
  // Guards against a run in which no fault ever reached the call, where the check above would
  // prove nothing.
  EXPECT_GT(failed, 0);
}

// An option read while memory runs out is handed over whole or not at all: none is left unowned
// when the exception leaves after the text was found (the run would leak it).
TEST_F(CPTHandlerTest, AnOptionReadShortOfMemoryIsHandedOverOrFreed) {
  OwnedBstr form = MakeBstr(u"ns0000:PageForm");
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    BSTR option = nullptr;
    HRESULT result = E_OUTOFMEMORY;
    try {
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      result = m_handler->GetFeatureOption(form.get(), &option);
    } catch (const std::bad_alloc&) {
    } catch (const VOZException&) {
    }
    const OwnedBstr owned(option);
    // Holds in both directions: success must come with a text, and a failure must leave the
    // pointer null.
    EXPECT_EQ(result == S_OK, owned.get() != nullptr);
    if (result == S_OK) {
      EXPECT_EQ(BstrText(owned.get()), u"QX_UserForm_3");
    }
  });
}

TEST_F(CPTHandlerTest, ReadsOptionsInBothForms) {
  const struct {
    const char16_t* feature;
    HRESULT result;
    const char16_t* option;
    const char16_t* generic;
  } cases[] = {
      {u"PageMediaSize", S_OK, u"ISOA4", u"ISOA4"},
      {u"PageOutputColor", S_OK, u"NorthAmericaLetter", u"NorthAmericaLetter"},
      {u"ns0000:PageForm", S_OK, u"QX_UserForm_3", u"QX_UserForm_3"},
      {u"PageDuplex", HRESULT_FROM_WIN32(ERROR_NOT_FOUND), u"untouched", u"untouched"},
  };
  for (const auto& c : cases) {
    OwnedBstr feature = MakeBstr(c.feature);
    // The starting text shows what happens to the caller's BSTR: a found option replaces it, while
    // the row for PageDuplex expects it to be kept.
    BSTR option = SysAllocString(u"untouched");
    EXPECT_EQ(m_handler->GetFeatureOption(feature.get(), &option), c.result);
    EXPECT_EQ(BstrText(option), c.option);
    SysFreeString(option);
    option = SysAllocString(u"untouched");
    EXPECT_EQ(m_handler->GenericGetFeatureOption(feature.get(), &option), c.result);
    EXPECT_EQ(BstrText(option), c.generic);
    SysFreeString(option);
  }
  BSTR text = SysAllocString(u"a:b:c");
  ASSERT_EQ(m_handler->StripCustomKeywordNamespace(&text), S_OK);
  EXPECT_EQ(BstrText(text), u"b:c");
  SysFreeString(text);
}

TEST_F(CPTHandlerTest, ReadsValuesOfPropertiesAndParameters) {
  OwnedBstr media = MakeBstr(u"PageMediaSize");
  OwnedBstr width = MakeBstr(u"MediaSizeWidth");
  LONG number = 0;
  // This scored property has no Value of its own, only a ParameterRef to psk:Width, so the
  // expected 215900 comes from that ParameterInit.
  ASSERT_EQ(m_handler->GetScoredPropertyValue(media.get(), width.get(), &number), S_OK);
  EXPECT_EQ(number, 215900);
  OwnedBstr height = MakeBstr(u"MediaSizeHeight");
  number = -1;
  EXPECT_EQ(m_handler->GetScoredPropertyValue(media.get(), height.get(), &number), HRESULT_FROM_WIN32(ERROR_NOT_FOUND));
  EXPECT_EQ(number, -1);

  OwnedBstr jobName = MakeBstr(u"JobName");
  BSTR value = nullptr;
  ASSERT_EQ(m_handler->GetPropertyValue(jobName.get(), &value), S_OK);
  EXPECT_EQ(BstrText(value), u"report");
  OwnedBstr absent = MakeBstr(u"JobComment");
  // The value still holds the text report from the call before, which this call frees and
  // replaces, so one SysFreeString at the end is enough. The pointer is checked as well, since a
  // null BSTR also counts as an empty string.
  EXPECT_EQ(m_handler->GetPropertyValue(absent.get(), &value), S_OK);
  EXPECT_NE(value, nullptr);
  EXPECT_EQ(BstrText(value), u"");
  SysFreeString(value);

  OwnedBstr parameter = MakeBstr(u"Width");
  ASSERT_EQ(m_handler->GetParameterInitValue(parameter.get(), &number), S_OK);
  EXPECT_EQ(number, 215900);
  BSTR untouched = SysAllocString(u"kept");
  OwnedBstr missing = MakeBstr(u"Missing");
  // Here absence is S_FALSE and the caller's text stays, unlike GetPropertyValue above, which
  // replaces it with an empty string.
  EXPECT_EQ(m_handler->GetParameterInitValue(missing.get(), &untouched), S_FALSE);
  EXPECT_EQ(BstrText(untouched), u"kept");
  SysFreeString(untouched);
}

TEST_F(CPTHandlerTest, CreatesUnattachedPairs) {
  OwnedBstr media = MakeBstr(u"PageMediaSize");
  OwnedBstr letter = MakeBstr(u"NorthAmericaLetter");
  OwnedInterface<IXMLDOMElement> feature;
  OwnedInterface<IXMLDOMElement> option;
  ASSERT_EQ(m_handler->CreateFeatureOptionPair(media.get(), letter.get(), feature.put(), option.put()), S_OK);
  // An element outside the ticket has to declare psf itself when it is serialized. The psk prefix
  // occurs only inside attribute values, which are plain text to the parser, so no declaration of
  // it is expected.
  const std::u16string fw = u" xmlns:psf=\"" + std::u16string(Framework) + u"\"";
  EXPECT_EQ(Xml(feature.get()),
            u"<psf:Feature" + fw +
                u" name=\"psk:PageMediaSize\"><psf:Option name=\"psk:NorthAmericaLetter\"/></psf:Feature>");

  OwnedBstr snapshot = MakeBstr(u"ns0000:PageQXPrivateDevmodeSnapshot");
  OwnedBstr type = MakeBstr(u"string");
  OwnedBstr data = MakeBstr(u"AAEC");
  OwnedInterface<IXMLDOMElement> reference;
  OwnedInterface<IXMLDOMElement> init;
  ASSERT_EQ(m_handler->CreateParamRefInitPair(snapshot.get(), type.get(), data.get(), reference.put(), init.put()),
            S_OK);
  EXPECT_EQ(Xml(reference.get()), u"<psf:ParameterRef" + fw + u" name=\"ns0000:PageQXPrivateDevmodeSnapshot\"/>");
  EXPECT_EQ(Xml(init.get()), u"<psf:ParameterInit" + fw +
                                 u" name=\"ns0000:PageQXPrivateDevmodeSnapshot\"><psf:Value xmlns:xsi=\"" +
                                 SchemaInstance + u"\" xsi:type=\"xsd:string\">AAEC</psf:Value></psf:ParameterInit>");
  // Appended to the ticket, the declarations the root makes are not repeated.
  OwnedInterface<IXMLDOMElement> root;
  ASSERT_EQ(m_document.get()->get_documentElement(root.put()), S_OK);
  OwnedInterface<IXMLDOMNode> appended;
  ASSERT_EQ(root.get()->appendChild(init.get(), appended.put()), S_OK);
  EXPECT_TRUE(
      Contains(u"<psf:ParameterInit name=\"ns0000:PageQXPrivateDevmodeSnapshot\"><psf:Value "
               u"xsi:type=\"xsd:string\">AAEC</psf:Value></psf:ParameterInit>"));
  OwnedBstr empty = MakeBstr(u"");
  // reference still holds the element of the earlier call. The refused call must leave it empty,
  // so a caller cannot mistake the old element for a new one.
  EXPECT_EQ(m_handler->CreateParamRefInitPair(snapshot.get(), type.get(), empty.get(), reference.put(), init.put()),
            E_INVALIDARG);
  EXPECT_FALSE(reference);
}

}  // namespace
