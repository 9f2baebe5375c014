// The document object: parsing, node creation and the selection properties.
#include "XmlDocument.h"

#include <libxml/parser.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <string_view>

#include "XmlParseError.h"
#include "XmlReaderTexts.h"
#include "XmlText.h"

namespace ole::xml {
namespace {

const xmlChar* Xml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

std::shared_ptr<XmlDocumentState> EmptyState(std::shared_ptr<XmlSelectionNamespaces> selection) {
  xmlDocPtr document = xmlNewDoc(BAD_CAST "1.0");
  if (!document) throw std::bad_alloc();
  return std::make_shared<XmlDocumentState>(document, std::move(selection));
}

// A document type declaration could load outside files or expand entities without bound: tickets
// never carry one, so parsing stops at the first.
void RefuseDocumentType(void* parserContext, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* context = static_cast<xmlParserCtxtPtr>(parserContext);
  *static_cast<bool*>(context->_private) = true;
  context->wellFormed = 0;
  xmlStopParser(context);
}

bool IsBlankText(const xmlChar* content) {
  if (!content) return true;
  for (; *content; ++content) {
    if (*content != ' ' && *content != '\t' && *content != '\r' && *content != '\n') return false;
  }
  return true;
}

// White space alone between markup is layout, not content, unless xml:space asks to keep it. The
// parser's own blank removal guesses from the neighbouring nodes, so one document could read back
// as another tree after a save; deciding from the text alone keeps load and save in step. An empty
// character-data section is dropped too: the DOM never shows an empty text node.
void DropBlankTexts(xmlNodePtr node) {
  for (xmlNodePtr child = node->children; child;) {
    xmlNodePtr next = child->next;
    const bool empty = !child->content || !*child->content;
    if (child->type == XML_TEXT_NODE && IsBlankText(child->content) && (empty || xmlNodeGetSpacePreserve(node) != 1)) {
      xmlUnlinkNode(child);
      xmlFreeNode(child);
    } else if (child->type == XML_ELEMENT_NODE) {
      DropBlankTexts(child);
    }
    child = next;
  }
}

// Where the text's markup skipped by the attribute count ends: after the comment, the character
// data section or the instruction starting at the position, or the position itself for a tag.
size_t EndOfSkippedMarkup(std::string_view text, size_t at) {
  for (const auto& [open, close] :
       {std::pair<std::string_view, std::string_view>{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}}) {
    if (text.substr(at, open.size()) != open) continue;
    const size_t end = text.find(close, at + open.size());
    return end == std::string_view::npos ? text.size() : end + close.size();
  }
  return at;
}

// Where a start tag of the text carries more than the bound of attributes (namespace
// declarations among them); npos when none does. The parser checks each attribute of an element
// against all those before it, so one element of a hundred thousand attributes would keep it busy
// for half a minute; this look over the text costs one pass. It counts the '=' outside quoted
// values of each tag, which in a well-formed document is one per attribute.
size_t TagOverAttributeBound(std::string_view text, size_t bound) {
  size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    if (const size_t end = EndOfSkippedMarkup(text, at); end != at) {
      at = end;
      continue;
    }
    const size_t tag = at;
    size_t count = 0;
    char quote = 0;
    for (++at; at < text.size(); ++at) {
      const char c = text[at];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '=') {
        if (++count > bound) return tag;
      } else if (c == '>' || c == '<') {
        break;
      }
    }
  }
  return std::string_view::npos;
}

LONG LineAt(std::string_view text, size_t at) {
  return static_cast<LONG>(1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Why the parser refused the text, in its own words without the final line break.
ParseFailure ParserFailure(xmlParserCtxtPtr context, bool documentType) {
  if (documentType) return {XmlReaderTexts::Text(XmlReaderText::DocumentTypeNotAllowed), 0};
  const xmlError* error = xmlCtxtGetLastError(context);
  std::string reason = error && error->message ? error->message : "";
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  if (reason.empty()) return {XmlReaderTexts::Text(XmlReaderText::NotWellFormed), 0};
  return {reason, error->line};
}

xmlDocPtr Parse(const std::string& text, ParseFailure& failure) {
  if (const size_t tag = TagOverAttributeBound(text, XmlDocument::kMostAttributesOfAnElement);
      tag != std::string_view::npos) {
    failure = {XmlReaderTexts::Text(XmlReaderText::TooManyAttributes,
                                    {std::to_string(XmlDocument::kMostAttributesOfAnElement)}),
               LineAt(text, tag)};
    return nullptr;
  }
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (!context) {
    failure = {XmlReaderTexts::Text(XmlReaderText::NoMemoryLeft), 0};
    return nullptr;
  }
  bool documentType = false;
  context->_private = &documentType;
  context->sax->internalSubset = RefuseDocumentType;
  context->sax->externalSubset = RefuseDocumentType;
  // The text is already UTF-8 whatever its declaration claims; no network, no entity expansion.
  xmlDocPtr document = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA);
  const bool wellFormed = context->wellFormed != 0 && context->nsWellFormed != 0;
  if (!document || !wellFormed || document->intSubset || document->extSubset) {
    failure = ParserFailure(context, documentType || (document && (document->intSubset || document->extSubset)));
    xmlFreeParserCtxt(context);
    xmlFreeDoc(document);
    return nullptr;
  }
  xmlFreeParserCtxt(context);
  DropBlankTexts(reinterpret_cast<xmlNodePtr>(document));
  return document;
}

bool PropertyIs(BSTR name, const char* wanted) { return Utf8FromBstr(name) == wanted; }

}  // namespace

XmlDocument::XmlDocument() : XmlDocument(EmptyState(std::make_shared<XmlSelectionNamespaces>())) {}

XmlDocument::XmlDocument(std::shared_ptr<XmlDocumentState> state)
    : XmlNodeImpl(state, reinterpret_cast<xmlNodePtr>(state->Document())) {}

HRESULT XmlDocument::Adopt(xmlNodePtr node, IXMLDOMNode** out) {
  if (!node) return E_OUTOFMEMORY;
  State()->NoteMade(node);
  *out = WrapNode(State(), node);
  return S_OK;
}

HRESULT XmlDocument::get_documentElement(IXMLDOMElement** element) {
  if (!element) return E_INVALIDARG;
  *element = nullptr;
  xmlNodePtr root = xmlDocGetRootElement(State()->Document());
  if (!root) return S_FALSE;
  *element = static_cast<IXMLDOMElement*>(WrapNode(State(), root));
  return S_OK;
}

HRESULT XmlDocument::createElement(BSTR tagName, IXMLDOMElement** element) {
  if (!element) return E_INVALIDARG;
  *element = nullptr;
  const std::string name = Utf8FromBstr(tagName);
  // A prefix needs a namespace: createNode gives both.
  if (xmlValidateNCName(Xml(name), 0) != 0) return E_INVALIDARG;
  IXMLDOMNode* node = nullptr;
  const HRESULT hr = Adopt(xmlNewDocNode(State()->Document(), nullptr, Xml(name), nullptr), &node);
  *element = static_cast<IXMLDOMElement*>(node);
  return hr;
}

HRESULT XmlDocument::createTextNode(BSTR data, IXMLDOMNode** text) {
  if (!text) return E_INVALIDARG;
  *text = nullptr;
  return Adopt(xmlNewDocText(State()->Document(), Xml(Utf8FromBstr(data))), text);
}

HRESULT XmlDocument::createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) {
  if (!node) return E_INVALIDARG;
  *node = nullptr;
  LONG kind = 0;
  if (type.vt == VT_I4) {
    kind = type.lVal;
  } else if (type.vt == VT_I2) {
    kind = type.iVal;
  } else {
    return E_INVALIDARG;
  }
  const std::string qualified = Utf8FromBstr(name);
  const std::string uri = Utf8FromBstr(namespaceURI);
  xmlDocPtr document = State()->Document();
  if (kind == NODE_TEXT) return Adopt(xmlNewDocText(document, nullptr), node);
  if (kind == NODE_COMMENT) return Adopt(xmlNewDocComment(document, nullptr), node);
  if (kind != NODE_ELEMENT && kind != NODE_ATTRIBUTE) return E_INVALIDARG;
  if (xmlValidateQName(Xml(qualified), 0) != 0) return E_INVALIDARG;
  const size_t colon = qualified.find(':');
  const std::string prefix = colon == std::string::npos ? std::string() : qualified.substr(0, colon);
  const std::string local = colon == std::string::npos ? qualified : qualified.substr(colon + 1);
  if (!prefix.empty() && uri.empty()) return E_INVALIDARG;
  if (kind == NODE_ATTRIBUTE) {
    xmlAttrPtr attribute = xmlNewDocProp(document, Xml(local), nullptr);
    if (!attribute) return E_OUTOFMEMORY;
    // Noted first, so that the document frees it whatever fails after.
    State()->NoteMade(reinterpret_cast<xmlNodePtr>(attribute));
    if (!uri.empty()) State()->SetPendingNamespace(attribute, {prefix, uri});
    *node = WrapNode(State(), reinterpret_cast<xmlNodePtr>(attribute));
    return S_OK;
  }
  xmlNodePtr element = xmlNewDocNode(document, nullptr, Xml(local), nullptr);
  if (element && !uri.empty()) {
    // Declared on the element itself until it joins a tree that already declares it.
    xmlNsPtr space = xmlNewNs(element, Xml(uri), prefix.empty() ? nullptr : Xml(prefix));
    if (!space) {
      xmlFreeNode(element);
      return E_OUTOFMEMORY;
    }
    xmlSetNs(element, space);
  }
  return Adopt(element, node);
}

HRESULT XmlDocument::loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) {
  if (isSuccessful) *isSuccessful = VARIANT_FALSE;
  m_lastFailure = {};
  xmlDocPtr parsed = Parse(Utf8FromBstr(xml), m_lastFailure);
  if (!parsed) return S_FALSE;
  if (!xmlDocGetRootElement(parsed)) {
    xmlFreeDoc(parsed);
    m_lastFailure = {XmlReaderTexts::Text(XmlReaderText::NoRootElement), 0};
    return S_FALSE;
  }
  // Node objects of the old document keep it alive; this object moves to the new one.
  auto state = std::make_shared<XmlDocumentState>(parsed, State()->SharedSelection());
  Rebind(state, reinterpret_cast<xmlNodePtr>(parsed));
  if (isSuccessful) *isSuccessful = VARIANT_TRUE;
  return S_OK;
}

HRESULT XmlDocument::get_parseError(IXMLDOMParseError** errorObj) {
  if (!errorObj) return E_INVALIDARG;
  *errorObj = new (std::nothrow) XmlParseError(m_lastFailure);
  return *errorObj ? S_OK : E_OUTOFMEMORY;
}

HRESULT XmlDocument::setProperty(BSTR name, VARIANT value) {
  if (value.vt != VT_BSTR) return E_INVALIDARG;
  const std::string text = Utf8FromBstr(value.bstrVal);
  if (PropertyIs(name, "SelectionLanguage")) return text == "XPath" ? S_OK : E_INVALIDARG;
  if (PropertyIs(name, "SelectionNamespaces")) return State()->SharedSelection()->Assign(text) ? S_OK : E_INVALIDARG;
  return E_INVALIDARG;
}

HRESULT XmlDocument::getProperty(BSTR name, VARIANT* value) {
  if (!value) return E_INVALIDARG;
  VariantInit(value);
  std::string text;
  if (PropertyIs(name, "SelectionLanguage")) {
    text = "XPath";
  } else if (PropertyIs(name, "SelectionNamespaces")) {
    text = State()->Selection().Text();
  } else {
    return E_INVALIDARG;
  }
  value->vt = VT_BSTR;
  return ReturnText(text, &value->bstrVal);
}

HRESULT CreateDocument(REFIID riid, void** ppv) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { xmlInitParser(); });
  XmlDocument* document = nullptr;
  try {
    document = new XmlDocument();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  const HRESULT hr = document->QueryInterface(riid, ppv);
  document->Release();
  return hr;
}

}  // namespace ole::xml
