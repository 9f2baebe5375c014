// An element node: attributes by name and namespace declarations.
#pragma once

#include "XmlNodeImpl.h"

namespace ole::xml {

// Adds attribute access by qualified name to the common node behaviour. Every operation by name
// treats namespace declarations as attributes, though the tree stores them in a list of their own,
// so each method checks both lists.
class XmlElement final : public XmlNodeImpl<IXMLDOMElement> {
 public:
  using XmlNodeImpl::XmlNodeImpl;

  HRESULT STDMETHODCALLTYPE get_tagName(BSTR* tagName) override { return get_nodeName(tagName); }
  HRESULT STDMETHODCALLTYPE getAttribute(BSTR name, VARIANT* value) override;
  HRESULT STDMETHODCALLTYPE setAttribute(BSTR name, VARIANT value) override;
  HRESULT STDMETHODCALLTYPE removeAttribute(BSTR name) override;
  HRESULT STDMETHODCALLTYPE getAttributeNode(BSTR name, IXMLDOMAttribute** attributeNode) override;
  HRESULT STDMETHODCALLTYPE setAttributeNode(IXMLDOMAttribute* newAttribute, IXMLDOMAttribute** replaced) override;

 protected:
  // Names the one interface this class adds to those of its base.
  bool Shows(REFIID riid) const override { return IsEqualIID(riid, IID_IXMLDOMElement); }

 private:
  xmlNsPtr FindDeclaration(const std::string& name) const;
  xmlAttrPtr FindAttribute(const std::string& qualifiedName) const;
  // Not const: it may add a declaration to this element. Null means no usable prefix was obtained.
  xmlNsPtr NamespaceForAttribute(const XmlDocumentState::PendingNamespace& wanted);
};

}  // namespace ole::xml
