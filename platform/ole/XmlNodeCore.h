// What every node object of the DOM does, whatever interface it shows: it points at one node of a
// document (or at one namespace declaration of an element, which the DOM shows as an "xmlns"
// attribute) and shares the document's state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <libxml/tree.h>

#include "msxml6.h"
#include "XmlDocumentState.h"

namespace ole::xml {

class XmlNodeCore {
 public:
  XmlNodeCore(std::shared_ptr<XmlDocumentState> state, xmlNodePtr node, xmlNsPtr declaration = nullptr)
      : m_state(std::move(state)), m_node(node), m_declaration(declaration) {}

  const std::shared_ptr<XmlDocumentState>& State() const { return m_state; }
  xmlNodePtr Node() const { return m_node; }
  // The namespace declaration this object shows as an attribute, or null.
  xmlNsPtr Declaration() const { return m_declaration; }

  HRESULT get_nodeName(BSTR* name) const;
  HRESULT get_nodeValue(VARIANT* value) const;
  HRESULT put_nodeValue(const VARIANT& value);
  HRESULT get_nodeType(DOMNodeType* type) const;
  HRESULT get_parentNode(IXMLDOMNode** parent) const;
  HRESULT get_childNodes(IXMLDOMNodeList** children) const;
  HRESULT get_firstChild(IXMLDOMNode** child) const;
  HRESULT get_lastChild(IXMLDOMNode** child) const;
  HRESULT get_previousSibling(IXMLDOMNode** sibling) const;
  HRESULT get_nextSibling(IXMLDOMNode** sibling) const;
  HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) const;
  HRESULT insertBefore(IXMLDOMNode* newChild, const VARIANT& refChild, IXMLDOMNode** inserted);
  HRESULT removeChild(IXMLDOMNode* child, IXMLDOMNode** removed);
  HRESULT hasChildNodes(VARIANT_BOOL* hasChildren) const;
  HRESULT get_ownerDocument(IXMLDOMDocument** document) const;
  HRESULT cloneNode(VARIANT_BOOL deep, IXMLDOMNode** clone) const;
  HRESULT get_text(BSTR* text) const;
  HRESULT put_text(BSTR text);
  HRESULT get_xml(BSTR* xml) const;
  HRESULT selectNodes(BSTR query, IXMLDOMNodeList** result) const;
  HRESULT selectSingleNode(BSTR query, IXMLDOMNode** result) const;
  HRESULT get_nodeTypedValue(VARIANT* value) const;
  HRESULT get_namespaceURI(BSTR* uri) const;
  HRESULT get_prefix(BSTR* prefix) const;
  HRESULT get_baseName(BSTR* name) const;

 protected:
  void Rebind(std::shared_ptr<XmlDocumentState> state, xmlNodePtr node) {
    m_state = std::move(state);
    m_node = node;
  }

 private:
  HRESULT Select(BSTR query, std::vector<xmlNodePtr>& found) const;
  HRESULT ReturnNode(xmlNodePtr node, IXMLDOMNode** out) const;

  std::shared_ptr<XmlDocumentState> m_state;
  xmlNodePtr m_node;
  xmlNsPtr m_declaration;
};

// The core of a node object of this library; null for objects of anyone else.
XmlNodeCore* CoreOf(IUnknown* object);
// A new node object (one reference) for the node, showing the interface its type calls for.
IXMLDOMNode* WrapNode(const std::shared_ptr<XmlDocumentState>& state, xmlNodePtr node);
IXMLDOMNode* WrapDeclaration(const std::shared_ptr<XmlDocumentState>& state, xmlNodePtr element, xmlNsPtr declaration);
// Replaces an attribute's value by the text, taken literally.
void SetAttributeText(xmlAttrPtr attribute, const std::string& text);
// Text of the variant as UTF-8: VT_BSTR as is, integers in decimal, VT_BOOL as "true"/"false".
bool VariantText(const VARIANT& value, std::string& text);

// {6F1D7E2A-3C41-4B8E-9A57-0C2E4D61B3F9}: private, hands out the XmlNodeCore of our node objects.
inline constexpr IID IID_XmlNodeCore = {0x6F1D7E2A, 0x3C41, 0x4B8E, {0x9A, 0x57, 0x0C, 0x2E, 0x4D, 0x61, 0xB3, 0xF9}};

}  // namespace ole::xml
