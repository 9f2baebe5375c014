// Node operations of the DOM over the XML library's tree.
#include "XmlNodeCore.h"

#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "ComReference.h"
#include "XmlAttribute.h"
#include "XmlCharacterData.h"
#include "XmlDocument.h"
#include "XmlElement.h"
#include "XmlNamedNodeMap.h"
#include "XmlNodeList.h"
#include "XmlText.h"
#include "XmlTreeEdits.h"

namespace ole::xml {
namespace {

// Lets a null library string be used as an empty one.
const char* Text(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

// A null or empty prefix gives the local name alone, with no colon.
std::string QualifiedName(const xmlChar* prefix, const xmlChar* local) {
  std::string name;
  if (prefix && *prefix) name = std::string(Text(prefix)) + ":";
  return name + Text(local);
}

// The namespace of an element or attribute: its declaration when it is in a tree, the one it was
// created in while an attribute waits to be attached.
void NamespaceOf(const XmlDocumentState& state, xmlNodePtr node, std::string& prefix, std::string& uri) {
  // Leaves both strings untouched when there is no namespace, so callers pass them in empty.
  if (node->ns) {
    prefix = Text(node->ns->prefix);
    uri = Text(node->ns->href);
  } else if (node->type == XML_ATTRIBUTE_NODE) {
    if (const auto* pending = state.FindPendingNamespace(reinterpret_cast<xmlAttrPtr>(node))) {
      prefix = pending->prefix;
      uri = pending->uri;
    }
  }
}

// The library also hangs text nodes below attributes. Testing for these two types keeps them out
// of the DOM's child lists.
bool HasChildren(xmlNodePtr node) { return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE; }

// Frees the XPath result on every way out of the function that holds it. The selected tree nodes
// are not owned by the result and survive it.
struct XPathResult {
  ~XPathResult() {
    if (object) xmlXPathFreeObject(object);
  }
  xmlXPathObjectPtr object = nullptr;
};

}  // namespace

void SetAttributeText(xmlAttrPtr attribute, const std::string& text) {
  // The old text nodes may be freed outright because the child methods here never hand out the
  // children of an attribute.
  xmlFreeNodeList(attribute->children);
  // Cleared before the allocation, so a failure leaves no pointer to the freed nodes.
  attribute->children = attribute->last = nullptr;
  // A text node takes the characters literally, so an ampersand in the value is data and is
  // escaped only on saving.
  xmlNodePtr content = xmlNewDocText(attribute->doc, reinterpret_cast<const xmlChar*>(text.c_str()));
  if (!content) return;
  content->parent = reinterpret_cast<xmlNodePtr>(attribute);
  attribute->children = attribute->last = content;
}

// Turns the accepted VARIANT types into text and leaves the string alone for the others. A boolean
// becomes "true" or "false" and not its numeric value of -1 or 0.
bool VariantText(const VARIANT& value, std::string& text) {
  switch (value.vt) {
    case VT_BSTR:
      text = Utf8FromBstr(value.bstrVal);
      return true;
    case VT_I4:
      text = std::to_string(value.lVal);
      return true;
    case VT_I2:
      text = std::to_string(value.iVal);
      return true;
    case VT_UI4:
      text = std::to_string(value.ulVal);
      return true;
    case VT_BOOL:
      text = value.boolVal ? "true" : "false";
      return true;
    default:
      return false;
  }
}

XmlNodeCore* CoreOf(IUnknown* object) {
  if (!object) return nullptr;
  void* core = nullptr;
  // Objects that do not know this private interface id are not nodes of this implementation, and
  // they end here.
  if (FAILED(object->QueryInterface(IID_XmlNodeCore, &core)) || !core) return nullptr;
  // QueryInterface added a reference, which is given back at once. The returned pointer is
  // therefore borrowed and valid only while the caller holds the object.
  object->Release();  // the caller keeps its own reference on the object
  return static_cast<XmlNodeCore*>(core);
}

// Makes a new object on each call, so two objects may stand for one tree node. Compare the nodes
// inside them, not the interface pointers. Passing on the shared state keeps the tree alive as
// long as any such object exists.
IXMLDOMNode* WrapNode(const std::shared_ptr<XmlDocumentState>& state, xmlNodePtr node) {
  switch (node->type) {
    case XML_ELEMENT_NODE:
      return new XmlElement(state, node);
    case XML_ATTRIBUTE_NODE:
      return new XmlAttribute(state, node);
    case XML_DOCUMENT_NODE:
      return new XmlDocument(state);
    default:
      return new XmlCharacterData(state, node);
  }
}

// A declaration is not a node in the library's tree, so the object is given the element that
// carries it as well as the record itself.
IXMLDOMNode* WrapDeclaration(const std::shared_ptr<XmlDocumentState>& state, xmlNodePtr element, xmlNsPtr declaration) {
  return new XmlAttribute(state, element, declaration);
}

// The common ending of the navigation methods: a null node is the normal "there is none" answer,
// S_FALSE with a null result, and no error.
HRESULT XmlNodeCore::ReturnNode(xmlNodePtr node, IXMLDOMNode** out) const {
  if (!out) return E_INVALIDARG;
  *out = node ? WrapNode(m_state, node) : nullptr;
  return node ? S_OK : S_FALSE;
}

HRESULT XmlNodeCore::get_nodeName(BSTR* name) const {
  if (!name) return E_INVALIDARG;
  // The declaration is checked first here and in the other methods, because m_node then is the
  // element carrying it and would give the wrong answer. A default declaration has no prefix and
  // is named just "xmlns".
  if (m_declaration)
    return ReturnText(QualifiedName(reinterpret_cast<const xmlChar*>("xmlns"), m_declaration->prefix), name);
  switch (m_node->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: {
      std::string prefix, uri;
      NamespaceOf(*m_state, m_node, prefix, uri);
      return ReturnText(QualifiedName(reinterpret_cast<const xmlChar*>(prefix.c_str()), m_node->name), name);
    }
    case XML_TEXT_NODE:
      return ReturnText("#text", name);
    case XML_CDATA_SECTION_NODE:
      return ReturnText("#cdata-section", name);
    case XML_COMMENT_NODE:
      return ReturnText("#comment", name);
    case XML_DOCUMENT_NODE:
      return ReturnText("#document", name);
    default:
      // Covers processing instructions, whose name is their target.
      return ReturnText(Text(m_node->name), name);
  }
}

HRESULT XmlNodeCore::get_nodeValue(VARIANT* value) const {
  if (!value) return E_INVALIDARG;
  VariantInit(value);
  std::string text;
  if (m_declaration) {
    text = Text(m_declaration->href);
  } else if (m_node->type == XML_ELEMENT_NODE || m_node->type == XML_DOCUMENT_NODE) {
    // Elements and documents have no value in the DOM; their content is reached through get_text.
    value->vt = VT_NULL;
    return S_FALSE;
  } else {
    text = TakeXmlText(xmlNodeGetContent(m_node));
  }
  value->vt = VT_BSTR;
  return ReturnText(text, &value->bstrVal);
}

HRESULT XmlNodeCore::put_nodeValue(const VARIANT& value) {
  std::string text;
  if (!VariantText(value, text)) return E_INVALIDARG;
  if (m_declaration || HasChildren(m_node)) return E_FAIL;
  if (m_node->type == XML_ATTRIBUTE_NODE) {
    // Attributes go through the helper because the library's content setter would read an
    // ampersand in an attribute as the start of an entity reference.
    SetAttributeText(reinterpret_cast<xmlAttrPtr>(m_node), text);
  } else {
    xmlNodeSetContentLen(m_node, reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size()));
  }
  return S_OK;
}

HRESULT XmlNodeCore::get_nodeType(DOMNodeType* type) const {
  if (!type) return E_INVALIDARG;
  if (m_declaration) {
    *type = NODE_ATTRIBUTE;
    return S_OK;
  }
  switch (m_node->type) {
    case XML_ELEMENT_NODE:
      *type = NODE_ELEMENT;
      break;
    case XML_ATTRIBUTE_NODE:
      *type = NODE_ATTRIBUTE;
      break;
    case XML_TEXT_NODE:
      *type = NODE_TEXT;
      break;
    case XML_CDATA_SECTION_NODE:
      *type = NODE_CDATA_SECTION;
      break;
    case XML_PI_NODE:
      *type = NODE_PROCESSING_INSTRUCTION;
      break;
    case XML_COMMENT_NODE:
      *type = NODE_COMMENT;
      break;
    case XML_DOCUMENT_NODE:
      *type = NODE_DOCUMENT;
      break;
    default:
      *type = NODE_INVALID;
      break;
  }
  return S_OK;
}

HRESULT XmlNodeCore::get_parentNode(IXMLDOMNode** parent) const {
  if (!parent) return E_INVALIDARG;
  // The library does link an attribute to its element, but in the DOM an attribute has no parent,
  // so the link is not shown.
  if (m_declaration || m_node->type == XML_ATTRIBUTE_NODE) {
    *parent = nullptr;
    return S_FALSE;
  }
  return ReturnNode(m_node->parent, parent);
}

HRESULT XmlNodeCore::get_childNodes(IXMLDOMNodeList** children) const {
  if (!children) return E_INVALIDARG;
  std::vector<ComReference<IXMLDOMNode>> nodes;
  if (!m_declaration && HasChildren(m_node)) {
    // Wraps the children present now; the list is built from this collection and not from the live
    // chain.
    for (xmlNodePtr child = m_node->children; child; child = child->next) {
      nodes.push_back(ComReference<IXMLDOMNode>::Adopt(WrapNode(m_state, child)));
    }
  }
  *children = new XmlNodeList(std::move(nodes));
  return S_OK;
}

HRESULT XmlNodeCore::get_firstChild(IXMLDOMNode** child) const {
  return ReturnNode(!m_declaration && HasChildren(m_node) ? m_node->children : nullptr, child);
}

HRESULT XmlNodeCore::get_lastChild(IXMLDOMNode** child) const {
  return ReturnNode(!m_declaration && HasChildren(m_node) ? m_node->last : nullptr, child);
}

HRESULT XmlNodeCore::get_previousSibling(IXMLDOMNode** sibling) const {
  // The library chains attributes through the same prev and next fields. Without this test, one
  // attribute would appear as the sibling of another.
  const bool inList = !m_declaration && m_node->type != XML_ATTRIBUTE_NODE;
  return ReturnNode(inList ? m_node->prev : nullptr, sibling);
}

HRESULT XmlNodeCore::get_nextSibling(IXMLDOMNode** sibling) const {
  const bool inList = !m_declaration && m_node->type != XML_ATTRIBUTE_NODE;
  return ReturnNode(inList ? m_node->next : nullptr, sibling);
}

HRESULT XmlNodeCore::get_attributes(IXMLDOMNamedNodeMap** attributes) const {
  if (!attributes) return E_INVALIDARG;
  *attributes = nullptr;
  if (m_declaration || m_node->type != XML_ELEMENT_NODE) return S_FALSE;
  std::vector<ComReference<IXMLDOMNode>> nodes;
  // Declarations go in ahead of the ordinary attributes, and the order of this collection is the
  // order in which a caller walks the map.
  for (xmlNsPtr declaration = m_node->nsDef; declaration; declaration = declaration->next) {
    nodes.push_back(ComReference<IXMLDOMNode>::Adopt(WrapDeclaration(m_state, m_node, declaration)));
  }
  for (xmlAttrPtr attribute = m_node->properties; attribute; attribute = attribute->next) {
    nodes.push_back(ComReference<IXMLDOMNode>::Adopt(WrapNode(m_state, reinterpret_cast<xmlNodePtr>(attribute))));
  }
  *attributes = new XmlNamedNodeMap(std::move(nodes));
  return S_OK;
}

HRESULT XmlNodeCore::insertBefore(IXMLDOMNode* newChild, const VARIANT& refChild, IXMLDOMNode** inserted) {
  if (inserted) *inserted = nullptr;
  if (!newChild) return E_INVALIDARG;
  XmlNodeCore* child = CoreOf(newChild);
  // Nodes can move only within one document state, since that state owns the tree and its detached
  // nodes.
  if (!child || child->m_state != m_state || child->m_declaration) return E_INVALIDARG;
  xmlNodePtr before = nullptr;
  // An object names the child to insert before; an empty or null VARIANT means append. Other types
  // are refused.
  if (refChild.vt == VT_UNKNOWN) {
    XmlNodeCore* reference = CoreOf(refChild.punkVal);
    // The reference must be a direct child of this node, otherwise the position would lie in
    // another list.
    if (!reference || reference->m_state != m_state || reference->m_node->parent != m_node) return E_INVALIDARG;
    before = reference->m_node;
  } else if (refChild.vt != VT_EMPTY && refChild.vt != VT_NULL) {
    return E_INVALIDARG;
  }
  xmlNodePtr node = child->m_node;
  if (m_declaration || !HasChildren(m_node)) return E_FAIL;
  // Attributes and documents are never children; a node cannot go under itself.
  if (node->type == XML_ATTRIBUTE_NODE || node->type == XML_DOCUMENT_NODE || IsSelfOrAncestor(node, m_node)) {
    return E_FAIL;
  }
  if (m_node->type == XML_DOCUMENT_NODE) {
    const bool element = node->type == XML_ELEMENT_NODE;
    // A document holds one root element. The parent test still lets the present root be moved
    // among its top-level siblings. Text and CDATA are not allowed at the top level.
    if ((element && xmlDocGetRootElement(m_state->Document()) && node->parent != m_node) ||
        node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      return E_FAIL;
    }
  }
  // Inserting a node before itself changes nothing, and attaching would use as its anchor the very
  // node being moved.
  if (before != node) AttachChild(*m_state, m_node, node, before);
  if (inserted) ReturnNode(node, inserted);
  return S_OK;
}

HRESULT XmlNodeCore::removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) {
  if (removed) *removed = nullptr;
  XmlNodeCore* core = CoreOf(child);
  if (!core || core->m_state != m_state || core->m_declaration || m_declaration) return E_INVALIDARG;
  xmlNodePtr node = core->m_node;
  // Only direct children qualify; a deeper descendant has another parent and is refused.
  if (node->type == XML_ATTRIBUTE_NODE || node->parent != m_node) return E_INVALIDARG;
  // The node moves to the state's detached set and is not freed, so the caller's object and the
  // one returned below remain usable.
  DetachNode(*m_state, node);
  if (removed) ReturnNode(node, removed);
  return S_OK;
}

// Answers twice, through the flag and through S_OK or S_FALSE, and the two always agree.
HRESULT XmlNodeCore::hasChildNodes(VARIANT_BOOL* hasChildren) const {
  if (!hasChildren) return E_INVALIDARG;
  const bool any = !m_declaration && HasChildren(m_node) && m_node->children;
  *hasChildren = any ? VARIANT_TRUE : VARIANT_FALSE;
  return any ? S_OK : S_FALSE;
}

HRESULT XmlNodeCore::get_ownerDocument(IXMLDOMDocument** document) const {
  if (!document) return E_INVALIDARG;
  // A document has no owner. Other nodes get a new document object over the shared state, which
  // works even after the original object has been released.
  if (!m_declaration && m_node->type == XML_DOCUMENT_NODE) {
    *document = nullptr;
    return S_FALSE;
  }
  *document = new XmlDocument(m_state);
  return S_OK;
}

HRESULT XmlNodeCore::cloneNode(VARIANT_BOOL deep, IXMLDOMNode** clone) const {
  if (!clone) return E_INVALIDARG;
  *clone = nullptr;
  if (m_declaration || m_node->type == XML_DOCUMENT_NODE) return E_NOTIMPL;
  // In libxml2, 1 copies the whole subtree and 2 copies the element with its attributes and
  // declarations but no children, so a shallow clone still keeps its attributes.
  xmlNodePtr copy = xmlDocCopyNode(m_node, m_state->Document(), deep ? 1 : 2);
  if (!copy) return E_OUTOFMEMORY;
  // The copy keeps the namespaces its original saw.
  if (copy->type == XML_ELEMENT_NODE) xmlReconciliateNs(m_state->Document(), copy);
  // Registered before the wrapper is allocated: if that allocation throws, the state already knows
  // about the unattached copy.
  m_state->NoteMade(copy);
  return ReturnNode(copy, clone);
}

HRESULT XmlNodeCore::get_text(BSTR* text) const {
  if (!text) return E_INVALIDARG;
  if (m_declaration) return ReturnText(Text(m_declaration->href), text);
  // The document's text is that of its root element, or empty while there is no root.
  if (m_node->type == XML_DOCUMENT_NODE) {
    xmlNodePtr root = xmlDocGetRootElement(m_state->Document());
    return ReturnText(root ? TakeXmlText(xmlNodeGetContent(root)) : std::string(), text);
  }
  return ReturnText(TakeXmlText(xmlNodeGetContent(m_node)), text);
}

HRESULT XmlNodeCore::put_text(BSTR text) {
  if (m_declaration || m_node->type == XML_DOCUMENT_NODE) return E_FAIL;
  const std::string content = Utf8FromBstr(text);
  if (m_node->type == XML_ATTRIBUTE_NODE) {
    SetAttributeText(reinterpret_cast<xmlAttrPtr>(m_node), content);
    return S_OK;
  }
  if (m_node->type != XML_ELEMENT_NODE) {
    VARIANT value;
    // The VARIANT only borrows the caller's BSTR for this call, so it is not cleared.
    value.vt = VT_BSTR;
    value.bstrVal = text;
    return put_nodeValue(value);
  }
  // Children go to the detached set: node objects may still point at them.
  while (m_node->children) DetachNode(*m_state, m_node->children);
  // Empty content leaves the element without children, with no empty text node added.
  if (content.empty()) return S_OK;
  xmlNodePtr node = xmlNewDocText(m_state->Document(), reinterpret_cast<const xmlChar*>(content.c_str()));
  if (!node) return E_OUTOFMEMORY;
  // Registered first, so the state knows the new node before the attempt to attach it.
  m_state->NoteMade(node);
  AttachChild(*m_state, m_node, node, nullptr);
  return S_OK;
}

HRESULT XmlNodeCore::get_xml(BSTR* xml) const {
  if (!xml) return E_INVALIDARG;
  if (m_declaration) {
    std::string text = QualifiedName(reinterpret_cast<const xmlChar*>("xmlns"), m_declaration->prefix);
    return ReturnText(text + "=\"" + Text(m_declaration->href) + "\"", xml);
  }
  xmlBufferPtr buffer = xmlBufferCreate();
  if (!buffer) return E_OUTOFMEMORY;
  // Saves without the XML declaration, so the result is just the markup.
  xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_NO_DECL);
  if (!save) {
    xmlBufferFree(buffer);
    return E_OUTOFMEMORY;
  }
  if (m_node->type == XML_DOCUMENT_NODE) {
    xmlSaveDoc(save, m_state->Document());
  } else {
    xmlSaveTree(save, m_node);
  }
  // Closing flushes what is still pending, so the buffer must not be read before this.
  xmlSaveClose(save);
  // Copied out before the buffer is freed. Saving a document ends with a line feed, which the loop
  // below removes.
  std::string text = Text(xmlBufferContent(buffer));
  xmlBufferFree(buffer);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return ReturnText(text, xml);
}

HRESULT XmlNodeCore::Select(BSTR query, std::vector<xmlNodePtr>& found) const {
  if (!query) return E_INVALIDARG;
  if (m_declaration) return E_FAIL;
  const xmlXPathContextPtr context = m_state->XPathContext();
  if (!context) return E_OUTOFMEMORY;
  // Relative queries start at this node. The context belongs to the shared state, so the node has
  // to be set again for each query.
  context->node = m_node;
  const std::string expression = Utf8FromBstr(query);
  XPathResult result;
  result.object = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression.c_str()), context);
  // A bad expression gives no object. One that yields a number or a string, such as count(//a), is
  // refused too, since only nodes can be returned.
  if (!result.object || result.object->type != XPATH_NODESET) return E_FAIL;
  // An empty result may come as a null set, and then the vector stays empty and the call still
  // succeeds.
  if (const xmlNodeSetPtr set = result.object->nodesetval) {
    for (int index = 0; index < set->nodeNr; ++index) {
      // Namespace nodes are copies the XPath engine owns; the DOM shows none.
      if (set->nodeTab[index]->type != XML_NAMESPACE_DECL) found.push_back(set->nodeTab[index]);
    }
  }
  return S_OK;
}

HRESULT XmlNodeCore::selectNodes(BSTR query, IXMLDOMNodeList** result) const {
  if (!result) return E_INVALIDARG;
  *result = nullptr;
  std::vector<xmlNodePtr> found;
  const HRESULT hr = Select(query, found);
  // Only failures end here. A query that matches nothing goes on and yields an empty list with
  // S_OK, unlike selectSingleNode, which answers S_FALSE.
  if (FAILED(hr)) return hr;
  std::vector<ComReference<IXMLDOMNode>> nodes;
  nodes.reserve(found.size());
  for (xmlNodePtr node : found) nodes.push_back(ComReference<IXMLDOMNode>::Adopt(WrapNode(m_state, node)));
  *result = new XmlNodeList(std::move(nodes));
  return S_OK;
}

HRESULT XmlNodeCore::selectSingleNode(BSTR query, IXMLDOMNode** result) const {
  if (!result) return E_INVALIDARG;
  *result = nullptr;
  std::vector<xmlNodePtr> found;
  const HRESULT hr = Select(query, found);
  if (FAILED(hr)) return hr;
  // Takes the first node gathered and wraps only that one.
  return ReturnNode(found.empty() ? nullptr : found.front(), result);
}

HRESULT XmlNodeCore::get_nodeTypedValue(VARIANT* value) const {
  if (!value) return E_INVALIDARG;
  VariantInit(value);
  value->vt = VT_BSTR;
  // No conversion by data type takes place: the typed value is the same text get_text returns.
  return get_text(&value->bstrVal);
}

HRESULT XmlNodeCore::get_namespaceURI(BSTR* uri) const {
  if (!uri) return E_INVALIDARG;
  // Declarations belong to the namespace that the XML standard reserves for xmlns, whatever URI
  // they declare.
  if (m_declaration) return ReturnText("http://www.w3.org/2000/xmlns/", uri);
  std::string prefix, space;
  if (m_node->type == XML_ELEMENT_NODE || m_node->type == XML_ATTRIBUTE_NODE)
    NamespaceOf(*m_state, m_node, prefix, space);
  return ReturnText(space, uri);
}

HRESULT XmlNodeCore::get_prefix(BSTR* prefix) const {
  if (!prefix) return E_INVALIDARG;
  // For a declaration, prefix and base name split the shown name: xmlns:p gives "xmlns" and "p",
  // and a plain xmlns gives an empty prefix and the base name "xmlns".
  if (m_declaration) return ReturnText(m_declaration->prefix ? "xmlns" : "", prefix);
  std::string name, uri;
  if (m_node->type == XML_ELEMENT_NODE || m_node->type == XML_ATTRIBUTE_NODE) NamespaceOf(*m_state, m_node, name, uri);
  return ReturnText(name, prefix);
}

HRESULT XmlNodeCore::get_baseName(BSTR* name) const {
  if (!name) return E_INVALIDARG;
  if (m_declaration) return ReturnText(m_declaration->prefix ? Text(m_declaration->prefix) : "xmlns", name);
  // Only elements and attributes have a base name here; text, comments and the rest give an empty
  // string.
  const bool named = m_node->type == XML_ELEMENT_NODE || m_node->type == XML_ATTRIBUTE_NODE;
  return ReturnText(named ? Text(m_node->name) : "", name);
}

}  // namespace ole::xml
