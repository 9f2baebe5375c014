// The document object: loading text, creating nodes and the selection properties of XPath.
#pragma once

#include "XmlNodeImpl.h"

namespace ole::xml {

class XmlDocument final : public XmlNodeImpl<IXMLDOMDocument2> {
 public:
  // A new, empty document.
  XmlDocument();
  // Another object for a document that exists.
  explicit XmlDocument(std::shared_ptr<XmlDocumentState> state);

  HRESULT STDMETHODCALLTYPE get_documentElement(IXMLDOMElement** element) override;
  HRESULT STDMETHODCALLTYPE createElement(BSTR tagName, IXMLDOMElement** element) override;
  HRESULT STDMETHODCALLTYPE createTextNode(BSTR data, IXMLDOMNode** text) override;
  HRESULT STDMETHODCALLTYPE createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) override;
  HRESULT STDMETHODCALLTYPE loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) override;
  HRESULT STDMETHODCALLTYPE setProperty(BSTR name, VARIANT value) override;
  HRESULT STDMETHODCALLTYPE getProperty(BSTR name, VARIANT* value) override;

 protected:
  bool Shows(REFIID riid) const override {
    return IsEqualIID(riid, IID_IXMLDOMDocument) || IsEqualIID(riid, IID_IXMLDOMDocument2);
  }

 private:
  HRESULT Adopt(xmlNodePtr node, IXMLDOMNode** out);
};

// CoCreateInstance's answer for CLSID_DOMDocument60.
HRESULT CreateDocument(REFIID riid, void** ppv);

}  // namespace ole::xml
