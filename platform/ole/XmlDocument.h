// The document object: loading text, creating nodes and the selection properties of XPath.
#pragma once

#include "XmlNodeImpl.h"
#include "XmlParseError.h"

namespace ole::xml {

class XmlDocument final : public XmlNodeImpl<IXMLDOMDocument2> {
 public:
  // A document with an element of more attributes (namespace declarations counted) is refused
  // before it is parsed: no ticket comes near it, and parsing one costs time in the square of the
  // count.
  static constexpr size_t kMostAttributesOfAnElement = 1024;

  // A new, empty document.
  XmlDocument();
  // Another object for a document that exists.
  explicit XmlDocument(std::shared_ptr<XmlDocumentState> state);

  HRESULT STDMETHODCALLTYPE get_documentElement(IXMLDOMElement** element) override;
  HRESULT STDMETHODCALLTYPE createElement(BSTR tagName, IXMLDOMElement** element) override;
  HRESULT STDMETHODCALLTYPE createTextNode(BSTR data, IXMLDOMNode** text) override;
  HRESULT STDMETHODCALLTYPE createNode(VARIANT type, BSTR name, BSTR namespaceURI, IXMLDOMNode** node) override;
  HRESULT STDMETHODCALLTYPE loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) override;
  HRESULT STDMETHODCALLTYPE get_parseError(IXMLDOMParseError** errorObj) override;
  HRESULT STDMETHODCALLTYPE setProperty(BSTR name, VARIANT value) override;
  HRESULT STDMETHODCALLTYPE getProperty(BSTR name, VARIANT* value) override;

 protected:
  bool Shows(REFIID riid) const override {
    return IsEqualIID(riid, IID_IXMLDOMDocument) || IsEqualIID(riid, IID_IXMLDOMDocument2);
  }

 private:
  HRESULT Adopt(xmlNodePtr node, IXMLDOMNode** out);

  ParseFailure m_lastFailure;
};

// CoCreateInstance's answer for CLSID_DOMDocument60.
HRESULT CreateDocument(REFIID riid, void** ppv);

}  // namespace ole::xml
