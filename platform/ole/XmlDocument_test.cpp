/*
 * Exercises the DOM objects through their COM interfaces, as a caller would: parse text, select
 * nodes by XPath, edit the tree, then compare the serialised XML, the return codes and the out
 * parameters. A fixture creates a fresh document object for each test and offers helpers that turn
 * raw out parameters into owned references and strings. Selection by prefix works after the
 * prefixes have been set as a document property, so tests that use prefixed queries load first and
 * then register them. Several tests drop the document or the parent on purpose, to check which
 * reference keeps a node alive. The final test repeats node creation under injected allocation
 * failures.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "ComReference.h"
#include "FailEachCall.h"
#include "msxml6.h"
#include "objbase.h"

namespace {

using ole::ComReference;

constexpr char16_t kFramework[] = u"urn:example:printing:framework";
constexpr char16_t kInstance[] = u"http://www.w3.org/2001/XMLSchema-instance";

// A BSTR for the length of one expression.
class Text {
 public:
  // Stops at the terminating zero, while the overload below takes the length from the string and
  // so also carries embedded zeros.
  Text(const char16_t* text) : m_text(SysAllocString(text)) {}
  Text(const std::u16string& text) : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  ~Text() { SysFreeString(m_text); }
  // Lends the pointer without giving up ownership. A temporary lives to the end of the full
  // expression, so Text(x) may be passed straight to a call but its BSTR must not be stored for
  // later.
  operator BSTR() const { return m_text; }

 private:
  BSTR m_text;
};

// Takes ownership: the BSTR is freed here, so the caller must not free or read it again. A null
// BSTR becomes an empty string, which is why a test that cares about the difference checks the
// pointer first.
std::u16string Take(BSTR text) {
  std::u16string copy = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
  SysFreeString(text);
  return copy;
}

// The VARIANT only borrows the BSTR. With TextValue(Text(...)) the temporary frees it after the
// call, so calling VariantClear on this value as well would free it twice.
VARIANT TextValue(BSTR text) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  value.bstrVal = text;
  return value;
}

VARIANT NumberValue(LONG number) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = number;
  return value;
}

class XmlDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // S_OK is demanded, not just success: a thread that is already initialised gets S_FALSE, which
    // would mean an earlier test left COM open.
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    IXMLDOMDocument2* document = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                               reinterpret_cast<void**>(&document)),
              S_OK);
    m_document = ComReference<IXMLDOMDocument2>::Adopt(document);
  }
  void TearDown() override {
    // The document must be released while COM is still initialised, hence before CoUninitialize
    // and not in the fixture's destructor.
    m_document = {};
    CoUninitialize();
  }

  bool Load(const std::u16string& xml) {
    VARIANT_BOOL loaded = VARIANT_FALSE;
    const HRESULT hr = m_document->loadXML(Text(xml), &loaded);
    // The return code and the flag must agree, whichever way the load went. A refused document is
    // therefore no test failure in itself, and callers decide with ASSERT_TRUE or EXPECT_FALSE.
    EXPECT_EQ(hr == S_OK, loaded == VARIANT_TRUE);
    return loaded == VARIANT_TRUE;
  }
  // SelectFramework(u"psf") sets xmlns:psf='urn:example:printing:framework'. The assertion inside
  // leaves only this helper when it fails, and the calling test goes on.
  void SelectFramework(const char16_t* prefix) {
    const std::u16string declaration = u"xmlns:" + std::u16string(prefix) + u"='" + kFramework + u"'";
    ASSERT_EQ(m_document->setProperty(Text(u"SelectionNamespaces"), TextValue(Text(declaration))), S_OK);
  }
  std::u16string Xml(IXMLDOMNode* node) {
    BSTR xml = nullptr;
    EXPECT_EQ(node->get_xml(&xml), S_OK);
    return Take(xml);
  }
  // Searches from the given node, or from the document when none is given. The return code is
  // dropped, so "not found" and "bad query" look alike here; tests that tell them apart call
  // selectSingleNode themselves.
  ComReference<IXMLDOMNode> Single(const char16_t* query, IXMLDOMNode* from = nullptr) {
    IXMLDOMNode* node = nullptr;
    (from ? from : m_document.Get())->selectSingleNode(Text(query), &node);
    return ComReference<IXMLDOMNode>::Adopt(node);
  }
  std::u16string Attribute(IXMLDOMNode* node, const char16_t* name) {
    ComReference<IXMLDOMElement> element;
    EXPECT_EQ(node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(&element)), S_OK);
    VARIANT value;
    // The marker keeps a missing attribute apart from one with an empty value. The VARIANT needs
    // no initialisation before the call because getAttribute does that itself.
    if (element->getAttribute(Text(name), &value) != S_OK) return u"(none)";
    // Copied before VariantClear frees the BSTR it came from.
    std::u16string text = value.bstrVal;
    VariantClear(&value);
    return text;
  }
  // The node comes back detached. A prefix travels inside the name, as in u"p:Feature", and the
  // URI says which namespace it stands for.
  ComReference<IXMLDOMNode> Create(DOMNodeType type, const char16_t* name, const char16_t* uri) {
    IXMLDOMNode* node = nullptr;
    EXPECT_EQ(m_document->createNode(NumberValue(type), Text(name), Text(uri), &node), S_OK);
    return ComReference<IXMLDOMNode>::Adopt(node);
  }

  // "<line>: <reason>" of the document's parse error.
  std::string LastParseError() {
    IXMLDOMParseError* error = nullptr;
    EXPECT_EQ(m_document->get_parseError(&error), S_OK);
    auto held = ComReference<IXMLDOMParseError>::Adopt(error);
    BSTR reason = nullptr;
    // Starts at a value no expected result uses, so a line that was never written shows up in the
    // comparison.
    LONG line = -1;
    EXPECT_EQ(held->get_reason(&reason), S_OK);
    EXPECT_EQ(held->get_line(&line), S_OK);
    const std::u16string text = Take(reason);
    // Narrows each UTF-16 unit to one char, which keeps the text intact only for ASCII messages
    // such as those compared in this file.
    return std::to_string(line) + ": " + std::string(text.begin(), text.end());
  }

  ComReference<IXMLDOMDocument2> m_document;
};

// ComReference<T>'s address operator is not overloaded; QueryInterface into a raw pointer instead.
template <class T>
ComReference<T> As(IUnknown* object, REFIID iid) {
  // QueryInterface hands over a counted reference, which Adopt takes on as it is; the object
  // passed in keeps its own and may be released afterwards.
  T* result = nullptr;
  EXPECT_EQ(object->QueryInterface(iid, reinterpret_cast<void**>(&result)), S_OK);
  return ComReference<T>::Adopt(result);
}

// The document binds pt and psk only. The ns0000 prefix occurs just inside attribute values, where
// XML needs no declaration. The QXCut feature holds two ParameterRef elements, W inside the
// ScoredProperty and H directly below the feature, so W comes first in document order.
const std::u16string kTicket =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    u"<pt:PrintTicket xmlns:pt=\"" +
    std::u16string(kFramework) +
    u"\" xmlns:psk=\"urn:example:printing:keywords\" version=\"1\">"
    u"<pt:Feature name=\"psk:PageMediaSize\"><pt:Option name=\"psk:ISOA4\"/></pt:Feature>"
    u"<pt:Feature name=\"ns0000:QXCut\"><pt:ScoredProperty name=\"psk:Width\"><pt:ParameterRef "
    u"name=\"ns0000:W\"/></pt:ScoredProperty>"
    u"<pt:ParameterRef name=\"ns0000:H\"/></pt:Feature>"
    u"<pt:ParameterInit name=\"ns0000:W\"><pt:Value>  42 </pt:Value></pt:ParameterInit>"
    u"</pt:PrintTicket>";

TEST_F(XmlDocumentTest, SelectsWithTheSelectionPrefixWhateverTheDocumentUses) {
  ASSERT_TRUE(Load(kTicket));
  SelectFramework(u"psf");
  // The document writes pt:Feature, yet psf:Feature finds it: XPath compares namespace URIs, and
  // both prefixes stand for the same one.
  auto feature = Single(u"//psf:Feature[@name = \"ns0000:QXCut\"]");
  ASSERT_TRUE(feature);
  EXPECT_EQ(Attribute(feature.Get(), u"name"), u"ns0000:QXCut");
  // Relative to a node, first match in document order, typed value is the text.
  auto reference = Single(u"psf:ScoredProperty/psf:ParameterRef | psf:ParameterRef", feature.Get());
  // Both branches of the union match, W through the ScoredProperty and H directly; W is expected
  // because it stands earlier in the document.
  ASSERT_TRUE(reference);
  EXPECT_EQ(Attribute(reference.Get(), u"name"), u"ns0000:W");
  VARIANT typed;
  ASSERT_EQ(Single(u"//psf:ParameterInit")->get_nodeTypedValue(&typed), S_OK);
  // Without a data type the typed value is the element's whole text as a string, blanks included,
  // and not the number 42.
  EXPECT_EQ(typed.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(typed.bstrVal), u"  42 ");
  VariantClear(&typed);

  // Nothing found is S_FALSE and null; an unbound prefix or bad syntax is a failure.
  IXMLDOMNode* none = reinterpret_cast<IXMLDOMNode*>(1);
  // The pointer starts out non-null, so the null check that follows proves the method wrote to it.
  EXPECT_EQ(m_document->selectSingleNode(Text(u"//psf:Nothing"), &none), S_FALSE);
  EXPECT_EQ(none, nullptr);
  // The prefix pt is bound in the document but not in the selection set, and only the latter
  // counts for queries.
  EXPECT_TRUE(FAILED(m_document->selectSingleNode(Text(u"//pt:Feature"), &none)));
  EXPECT_TRUE(FAILED(m_document->selectSingleNode(Text(u"//psf:Feature[@name = "), &none)));
  // The property replaces the whole set.
  SelectFramework(u"pt");
  EXPECT_TRUE(Single(u"//pt:Feature"));
  EXPECT_TRUE(FAILED(m_document->selectSingleNode(Text(u"//psf:Feature"), &none)));
}

// Feeds the property well-formed and malformed declaration lists and checks that a refused list
// changes nothing. The order of the cases matters: the accepted ones come first, the refused ones
// last.
TEST_F(XmlDocumentTest, SelectionNamespacesAcceptOnlyDeclarations) {
  const struct {
    const char16_t* text;
    HRESULT expected;
  } cases[] = {
      {u"xmlns:a='urn:a'", S_OK},
      {u"xmlns:a=\"urn:a\"  xmlns:b='urn:b'", S_OK},
      {u"", S_OK},
      {u"xmlns:a='urn:a", E_INVALIDARG},
      {u"xmlns='urn:a'", E_INVALIDARG},
      {u"xmlns:1a='urn:a'", E_INVALIDARG},
      {u"junk", E_INVALIDARG},
  };
  for (const auto& c : cases) {
    // The text is narrowed to char only for the failure message, which works because the cases are
    // ASCII.
    EXPECT_EQ(m_document->setProperty(Text(u"SelectionNamespaces"), TextValue(Text(c.text))), c.expected)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  EXPECT_EQ(m_document->setProperty(Text(u"SelectionLanguage"), TextValue(Text(u"XPath"))), S_OK);
  EXPECT_EQ(m_document->setProperty(Text(u"SelectionLanguage"), TextValue(Text(u"XSLPattern"))), E_INVALIDARG);
  VARIANT value;
  ASSERT_EQ(m_document->getProperty(Text(u"SelectionNamespaces"), &value), S_OK);
  // Reads back the last accepted list, which shows that the refused ones after it did not
  // overwrite the stored value.
  EXPECT_EQ(std::u16string(value.bstrVal), u"");
  VariantClear(&value);
}

// Lets go of everything except the node list and then walks it, so the list must hold references
// that keep both the nodes and their tree alive.
TEST_F(XmlDocumentTest, NodeListsKeepTheirNodesAfterRemoval) {
  ASSERT_TRUE(Load(kTicket));
  SelectFramework(u"psf");
  auto feature = Single(u"//psf:Feature[@name = \"ns0000:QXCut\"]");
  IXMLDOMNodeList* list = nullptr;
  ASSERT_EQ(feature->selectNodes(Text(u".//psf:ParameterRef"), &list), S_OK);
  auto references = ComReference<IXMLDOMNodeList>::Adopt(list);
  auto root = Single(u"/psf:PrintTicket");
  IXMLDOMNode* removed = nullptr;
  ASSERT_EQ(root->removeChild(feature.Get(), &removed), S_OK);
  // Adopting into an unnamed temporary releases the returned reference at once. Without it the
  // feature would have one more owner and the test would prove less.
  ComReference<IXMLDOMNode>::Adopt(removed);
  feature = {};
  root = {};
  m_document = {};  // the list alone keeps the detached nodes

  LONG length = 0;
  ASSERT_EQ(references->get_length(&length), S_OK);
  ASSERT_EQ(length, 2);
  std::vector<std::u16string> names;
  IXMLDOMNode* node = nullptr;
  // At the end nextNode returns S_FALSE, which ends the loop; a test for SUCCEEDED would never
  // stop, since S_FALSE is a success code.
  while (references->nextNode(&node) == S_OK) {
    auto held = ComReference<IXMLDOMNode>::Adopt(node);
    names.push_back(Attribute(held.Get(), u"name"));
    IXMLDOMNode* parent = nullptr;
    EXPECT_EQ(held->get_parentNode(&parent), S_OK);  // still under the removed feature
    ComReference<IXMLDOMNode>::Adopt(parent);
  }
  // Document order: the nested reference W precedes H.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"ns0000:W", u"ns0000:H"}));
  EXPECT_EQ(references->nextNode(&node), S_FALSE);
  EXPECT_EQ(node, nullptr);
  // After reset the walk starts over, so the next call has a node to give again.
  EXPECT_EQ(references->reset(), S_OK);
  EXPECT_EQ(references->nextNode(&node), S_OK);
  ComReference<IXMLDOMNode>::Adopt(node);
}

// Builds a small subtree from detached elements and joins it from the inside out. The same element
// is serialised before and after, to show its declaration is written only as long as no ancestor
// supplies it.
TEST_F(XmlDocumentTest, CreatedElementsJoinWithoutRedundantDeclarations) {
  ASSERT_TRUE(Load(u"<p:PrintTicket xmlns:p=\"" + std::u16string(kFramework) + u"\"/>"));
  SelectFramework(u"psf");
  auto root = Single(u"/psf:PrintTicket");
  auto feature = Create(NODE_ELEMENT, u"p:Feature", kFramework);
  auto value = Create(NODE_ELEMENT, u"p:Value", kFramework);
  // Detached, each element declares its own namespace.
  EXPECT_EQ(Xml(value.Get()), u"<p:Value xmlns:p=\"" + std::u16string(kFramework) + u"\"/>");
  // The text is given unescaped; the escapes for the angle bracket and the ampersand appear only
  // when the tree is serialised below.
  ASSERT_EQ(value->put_text(Text(u"a<b&c")), S_OK);
  // A null second argument is allowed for callers that do not want the child back.
  ASSERT_EQ(feature->appendChild(value.Get(), nullptr), S_OK);
  ASSERT_EQ(root->appendChild(feature.Get(), nullptr), S_OK);
  EXPECT_EQ(Xml(root.Get()), u"<p:PrintTicket xmlns:p=\"" + std::u16string(kFramework) +
                                 u"\"><p:Feature><p:Value>a&lt;b&amp;c</p:Value></p:Feature></p:PrintTicket>");
  // A node cannot go under itself; attributes are never children.
  EXPECT_EQ(value->appendChild(root.Get(), nullptr), E_FAIL);
  auto attribute = Create(NODE_ATTRIBUTE, u"name", u"");
  EXPECT_EQ(root->appendChild(attribute.Get(), nullptr), E_FAIL);
}

// The DOM shows a namespace declaration as an attribute although the XML library keeps it in a
// separate list, so setting, listing, finding and removing have to cover both.
TEST_F(XmlDocumentTest, NamespaceDeclarationsAreAttributesInDocumentOrder) {
  ASSERT_TRUE(Load(kTicket));
  SelectFramework(u"psf");
  auto root = Single(u"/psf:PrintTicket");
  auto element = As<IXMLDOMElement>(root.Get(), IID_IXMLDOMElement);
  ASSERT_EQ(element->setAttribute(Text(u"xmlns:bpe"), TextValue(Text(u"urn:bpe"))), S_OK);
  // Declaring it again with the same URI is fine, with another one it is not.
  EXPECT_EQ(element->setAttribute(Text(u"xmlns:bpe"), TextValue(Text(u"urn:bpe"))), S_OK);
  EXPECT_EQ(element->setAttribute(Text(u"xmlns:bpe"), TextValue(Text(u"urn:other"))), E_FAIL);

  IXMLDOMNamedNodeMap* map = nullptr;
  // Taken after setAttribute, because the map is filled with the attributes present at the time of
  // this call.
  ASSERT_EQ(root->get_attributes(&map), S_OK);
  auto attributes = ComReference<IXMLDOMNamedNodeMap>::Adopt(map);
  std::vector<std::u16string> seen;
  IXMLDOMNode* node = nullptr;
  while (attributes->nextNode(&node) == S_OK) {
    auto held = ComReference<IXMLDOMNode>::Adopt(node);
    BSTR name = nullptr;
    held->get_nodeName(&name);
    VARIANT value;
    held->get_nodeValue(&value);
    seen.push_back(Take(name) + u"=" + value.bstrVal);
    VariantClear(&value);
  }
  // Declarations come first, in the order they were made, then ordinary attributes. That puts
  // xmlns:bpe ahead of version although it was added last.
  EXPECT_EQ(seen, (std::vector<std::u16string>{u"xmlns:pt=" + std::u16string(kFramework),
                                               u"xmlns:psk=urn:example:printing:keywords", u"xmlns:bpe=urn:bpe",
                                               u"version=1"}));
  ASSERT_EQ(attributes->getNamedItem(Text(u"xmlns:bpe"), &node), S_OK);
  ComReference<IXMLDOMNode>::Adopt(node);
  EXPECT_EQ(attributes->getNamedItem(Text(u"xmlns:none"), &node), S_FALSE);
  EXPECT_NE(Xml(root.Get()).find(u"xmlns:bpe=\"urn:bpe\""), std::u16string::npos);
  // A declaration in use cannot be removed.
  EXPECT_EQ(element->removeAttribute(Text(u"xmlns:pt")), E_FAIL);
  EXPECT_EQ(element->removeAttribute(Text(u"xmlns:bpe")), S_OK);
}

// Follows an attribute created in a namespace from its detached state to its place on an element,
// once where no prefix is bound to the URI and once where one is.
TEST_F(XmlDocumentTest, AnAttributeInAnUndeclaredNamespaceGetsAPrefix) {
  ASSERT_TRUE(Load(u"<p:Value xmlns:p=\"" + std::u16string(kFramework) + u"\">5</p:Value>"));
  // The temporary from Single lives until the end of this statement, long enough for the query;
  // the result holds its own reference.
  auto root = As<IXMLDOMElement>(Single(u"/*").Get(), IID_IXMLDOMElement);
  // The document declares no xsi prefix, so the handler asks for "type" without one.
  auto type = As<IXMLDOMAttribute>(Create(NODE_ATTRIBUTE, u"type", kInstance).Get(), IID_IXMLDOMAttribute);
  ASSERT_EQ(type->put_value(TextValue(Text(u"xsd:integer"))), S_OK);
  IXMLDOMAttribute* replaced = nullptr;
  ASSERT_EQ(root->setAttributeNode(type.Get(), &replaced), S_OK);
  EXPECT_EQ(replaced, nullptr);
  // Attached once only.
  EXPECT_EQ(root->setAttributeNode(type.Get(), &replaced), E_FAIL);

  const std::u16string xml = Xml(root.Get());
  // No prefix was asked for and none is bound to the URI, so the first free one of ns0, ns1 and so
  // on is declared on the element.
  EXPECT_EQ(xml, u"<p:Value xmlns:p=\"" + std::u16string(kFramework) + u"\" xmlns:ns0=\"" + kInstance +
                     u"\" ns0:type=\"xsd:integer\">5</p:Value>");
  ASSERT_TRUE(Load(xml));  // well-formed with namespaces
  // With a prefix the document already binds to the URI, that declaration is used.
  ASSERT_TRUE(Load(u"<v xmlns:xsi=\"" + std::u16string(kInstance) + u"\"/>"));
  // Both references are fetched anew because the former ones belong to the tree of an earlier
  // load.
  root = As<IXMLDOMElement>(Single(u"/*").Get(), IID_IXMLDOMElement);
  type = As<IXMLDOMAttribute>(Create(NODE_ATTRIBUTE, u"xsi:type", kInstance).Get(), IID_IXMLDOMAttribute);
  ASSERT_EQ(type->put_value(TextValue(Text(u"xsd:string"))), S_OK);
  ASSERT_EQ(root->setAttributeNode(type.Get(), nullptr), S_OK);
  EXPECT_EQ(Xml(root.Get()), u"<v xmlns:xsi=\"" + std::u16string(kInstance) + u"\" xsi:type=\"xsd:string\"/>");
}

// Checks the pairs a caller could mix up: an empty attribute and a missing one, an element's
// absent value and its empty text, and an attribute's owner and a DOM parent.
TEST_F(XmlDocumentTest, NullAndEmptyTextsStayApart) {
  ASSERT_TRUE(Load(u"<a x=\"\"><b/></a>"));
  auto a = Single(u"/a");
  EXPECT_EQ(Attribute(a.Get(), u"x"), u"");
  EXPECT_EQ(Attribute(a.Get(), u"y"), u"(none)");
  VARIANT value;
  ASSERT_EQ(a->get_nodeValue(&value), S_FALSE);  // elements have no value
  EXPECT_EQ(value.vt, VT_NULL);
  BSTR text = nullptr;
  ASSERT_EQ(Single(u"/a/b")->get_text(&text), S_OK);
  EXPECT_NE(text, nullptr);  // empty, not missing
  EXPECT_EQ(Take(text), u"");
  IXMLDOMNode* parent = reinterpret_cast<IXMLDOMNode*>(1);
  auto attribute = As<IXMLDOMElement>(a.Get(), IID_IXMLDOMElement);
  IXMLDOMAttribute* node = nullptr;
  ASSERT_EQ(attribute->getAttributeNode(Text(u"x"), &node), S_OK);
  auto held = ComReference<IXMLDOMAttribute>::Adopt(node);
  // The library links an attribute to its element, but the DOM gives attributes no parent, so
  // S_FALSE and null are expected even for an attached one.
  EXPECT_EQ(held->get_parentNode(&parent), S_FALSE);
  EXPECT_EQ(parent, nullptr);
}

TEST_F(XmlDocumentTest, BlankTextIsLayoutWhateverItsNeighboursUnlessKept) {
  struct Case {
    const char16_t* xml;
    const char16_t* saved;
  };
  // Text goes only if it is blank throughout: " x " stays whole. In the third case the text t plus
  // a carriage return is kept, with the return normalised to a line feed as XML requires, while
  // the lone blank after the instruction is dropped. CDATA is treated like text, and
  // xml:space="preserve" keeps everything below it.
  const Case cases[] = {
      {u"<a> <b/>\n\t<c/> </a>", u"<a><b/><c/></a>"},
      {u"<a><b/>t<?p x?>\n<c/></a>", u"<a><b/>t<?p x?><c/></a>"},
      {u"<a>t\r<?p?> <c/></a>", u"<a>t\n<?p?><c/></a>"},
      {u"<a> </a>", u"<a/>"},
      {u"<a><![CDATA[ ]]></a>", u"<a/>"},
      {u"<a> x </a>", u"<a> x </a>"},
      {u"<a xml:space=\"preserve\"> <b> </b></a>", u"<a xml:space=\"preserve\"> <b> </b></a>"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Load(c.xml));
    const std::u16string saved = Xml(m_document.Get());
    EXPECT_EQ(saved, c.saved);
    // Loading the saved form again must change nothing, so that repeated round trips do not wear
    // the document down.
    ASSERT_TRUE(Load(saved));
    EXPECT_EQ(Xml(m_document.Get()), saved);
  }
}

TEST_F(XmlDocumentTest, RefusesDocumentsThatAreNotPlainWellFormedXml) {
  // A known document goes in first, so the last check can show that failed loads leave it in
  // place.
  ASSERT_TRUE(Load(u"<kept/>"));
  std::u16string deep;
  // 5,000 start tags of three characters each, 15,000 characters in all, nested and never closed.
  for (int i = 0; i < 5000; ++i) deep += u"<d>";
  const std::u16string cases[] = {
      u"",
      u"<a>",
      u"<a></b>",
      u"<p:a/>",  // unbound prefix
      u"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
      u"<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
      u"<a/><b/>",
      deep,
  };
  for (const auto& xml : cases) {
    // Starts as true, so the false expected below must have been written by the call.
    VARIANT_BOOL loaded = VARIANT_TRUE;
    EXPECT_EQ(m_document->loadXML(Text(xml), &loaded), S_FALSE)
        << std::string(xml.begin(), xml.begin() + std::min<size_t>(xml.size(), 60));
    EXPECT_EQ(loaded, VARIANT_FALSE);
  }
  EXPECT_EQ(Xml(m_document.Get()), u"<kept/>");
}

// An element with n attributes a0="v" a1="v" ..., the values holding text around the mark.
std::u16string ElementWithAttributes(size_t n, const std::u16string& value = u"v") {
  std::u16string xml = u"<e";
  for (size_t i = 0; i < n; ++i) {
    // std::to_string yields narrow characters, so the name is built narrow and widened by copying
    // its ASCII range. With n = 2 the result is <e a0="v" a1="v"/>.
    const std::string name = " a" + std::to_string(i) + "=\"";
    xml += std::u16string(name.begin(), name.end()) + value + u"\"";
  }
  return xml + u"/>";
}

TEST_F(XmlDocumentTest, AnElementCarriesABoundedNumberOfAttributes) {
  // Must match the limit in the loader, which also appears as a number in the expected message
  // below.
  constexpr size_t kBound = 1024;
  // Namespace declarations count; '=' in values, comments, character data and instructions not.
  const std::u16string markupAround = u"<?p a=b c=d?><r xmlns:p='urn:p' p:x=\"1=2\"><!-- a=1 b=2 --><![CDATA[x=y]]>";
  // The outer element carries 2 and the inner one 1,023, together 1,025. That this loads shows the
  // count is kept per element and not per document.
  EXPECT_TRUE(Load(markupAround + ElementWithAttributes(kBound - 1, u"x=y") + u"</r>"));
  EXPECT_TRUE(Load(ElementWithAttributes(kBound, u"'='")));
  ASSERT_TRUE(Load(u"<kept/>"));
  // One element of a hundred thousand attributes (1.5 MB) is refused before the parser sees it.
  for (size_t count : {kBound + 1, size_t{100000}}) {
    VARIANT_BOOL loaded = VARIANT_TRUE;
    EXPECT_EQ(m_document->loadXML(Text(u"<r>\n" + ElementWithAttributes(count) + u"</r>"), &loaded), S_FALSE) << count;
    EXPECT_EQ(loaded, VARIANT_FALSE);
    EXPECT_EQ(LastParseError(),
              "2: an element carries more than 1024 attributes, more than a document may have on one");
  }
  EXPECT_EQ(Xml(m_document.Get()), u"<kept/>");
}

TEST_F(XmlDocumentTest, TheParseErrorSaysWhyTheLastLoadFailed) {
  ASSERT_TRUE(Load(u"<kept/>"));
  EXPECT_EQ(LastParseError(), "0: ");
  const struct {
    std::u16string xml;
    std::string error;
  } cases[] = {
      {u"<a>\n</b>", "2: Opening and ending tag mismatch: a line 1 and b"},
      {u"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", "0: a document type declaration is not allowed"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Load(c.xml));
    EXPECT_EQ(LastParseError(), c.error);
  }
}

// Releases the document object while holding a node, then reaches the document again through that
// node. Afterwards the old text node and a clone are checked as nodes outside the tree.
TEST_F(XmlDocumentTest, NodesOutliveTheirDocumentObject) {
  ASSERT_TRUE(Load(u"<a><b>text</b></a>"));
  auto b = Single(u"/a/b");
  m_document = {};
  BSTR text = nullptr;
  ASSERT_EQ(b->get_text(&text), S_OK);
  EXPECT_EQ(Take(text), u"text");
  IXMLDOMDocument* owner = nullptr;
  // The tree outlives the object released above, so the owner can still be handed out and
  // serialises the same content.
  ASSERT_EQ(b->get_ownerDocument(&owner), S_OK);
  auto document = ComReference<IXMLDOMDocument>::Adopt(owner);
  EXPECT_EQ(Xml(document.Get()), u"<a><b>text</b></a>");
  // Replacing the text detaches the old text node; clones are detached copies.
  IXMLDOMNode* old = nullptr;
  // A reference to the text node is held across put_text, which must detach the node and leave its
  // content readable.
  ASSERT_EQ(b->get_firstChild(&old), S_OK);
  auto oldText = ComReference<IXMLDOMNode>::Adopt(old);
  ASSERT_EQ(b->put_text(Text(u"new")), S_OK);
  ASSERT_EQ(oldText->get_text(&text), S_OK);
  EXPECT_EQ(Take(text), u"text");
  IXMLDOMNode* clone = nullptr;
  ASSERT_EQ(b->cloneNode(VARIANT_TRUE, &clone), S_OK);
  auto copy = ComReference<IXMLDOMNode>::Adopt(clone);
  EXPECT_EQ(Xml(copy.Get()), u"<b>new</b>");
  IXMLDOMNode* parent = nullptr;
  EXPECT_EQ(copy->get_parentNode(&parent), S_FALSE);
}

// Nodes made while memory runs out at each allocation in turn: each is had, or refused and freed
// (the sanitizer's leak check sees a node neither joined nor freed).
TEST_F(XmlDocumentTest, NodesMadeShortOfMemoryAreHadOrFreed) {
  // Loaded once for all rounds. A round may leave another text in b, but the next one needs only
  // the path /a/b.
  ASSERT_TRUE(Load(u"<a><b>text</b></a>"));
  standin::testing::FailEachCallInTurn(standin::FaultKind::kAllocation, [&](uint64_t nth) {
    // Fetched before the fault is armed, so the failure hits the calls under test and not the
    // preparation.
    auto b = Single(u"/a/b");
    ASSERT_TRUE(b);
    IXMLDOMNode* element = nullptr;
    IXMLDOMNode* attribute = nullptr;
    IXMLDOMNode* clone = nullptr;
    try {
      // Lives only inside the try block, so the clean-up after it runs once this object is gone.
      const standin::testing::ArmedFault fault(standin::FaultKind::kAllocation, nth);
      // The results are ignored because failure is expected here; what counts is that each pointer
      // is either null or an owned node.
      static_cast<void>(
          m_document->createNode(NumberValue(NODE_ELEMENT), Text(u"p:Value"), Text(kFramework), &element));
      static_cast<void>(
          m_document->createNode(NumberValue(NODE_ATTRIBUTE), Text(u"xsi:type"), Text(kInstance), &attribute));
      static_cast<void>(b->cloneNode(VARIANT_TRUE, &clone));
      static_cast<void>(b->put_text(Text(u"new")));
    } catch (const std::bad_alloc&) {
    }
    for (IXMLDOMNode* node : {element, attribute, clone}) {
      if (node != nullptr) node->Release();
    }
  });
}

}  // namespace
