// The reference count, interface lookup and node operations shared by the DOM's node objects;
// Interface is the most derived DOM interface the object shows.
#pragma once

#include "ComObject.h"
#include "XmlNodeCore.h"

namespace ole::xml {

// Combines two bases: ComObject supplies the reference count and the general interface lookup,
// XmlNodeCore holds the node and does the work. Each DOM method here overrides the interface's
// virtual one and forwards to the core. The XmlNodeCore:: qualifier is essential, because most of
// the names are the same in both, and an unqualified call would find the override again and
// recurse without end.
template <class Interface>
class XmlNodeImpl : public ComObject<Interface>, public XmlNodeCore {
 public:
  using XmlNodeCore::XmlNodeCore;

  // Answers the private IID before the general lookup, since Answers does not list it. The pointer
  // handed out is the XmlNodeCore part of this object and not a COM interface: it has no Release,
  // so the reference added here must be given back through one of the object's COM pointers.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    // A null ppv skips this branch and is left to the base class.
    if (ppv && IsEqualIID(riid, IID_XmlNodeCore)) {
      this->AddRef();
      *ppv = static_cast<XmlNodeCore*>(this);
      return S_OK;
    }
    return ComObject<Interface>::QueryInterface(riid, ppv);
  }

  HRESULT STDMETHODCALLTYPE get_nodeName(BSTR* v) override { return XmlNodeCore::get_nodeName(v); }
  HRESULT STDMETHODCALLTYPE get_nodeValue(VARIANT* v) override { return XmlNodeCore::get_nodeValue(v); }
  // The interface passes the variant by value, while the core takes it by const reference and so
  // works on this parameter without another copy.
  HRESULT STDMETHODCALLTYPE put_nodeValue(VARIANT v) override { return XmlNodeCore::put_nodeValue(v); }
  HRESULT STDMETHODCALLTYPE get_nodeType(DOMNodeType* v) override { return XmlNodeCore::get_nodeType(v); }
  HRESULT STDMETHODCALLTYPE get_parentNode(IXMLDOMNode** v) override { return XmlNodeCore::get_parentNode(v); }
  HRESULT STDMETHODCALLTYPE get_childNodes(IXMLDOMNodeList** v) override { return XmlNodeCore::get_childNodes(v); }
  HRESULT STDMETHODCALLTYPE get_firstChild(IXMLDOMNode** v) override { return XmlNodeCore::get_firstChild(v); }
  HRESULT STDMETHODCALLTYPE get_lastChild(IXMLDOMNode** v) override { return XmlNodeCore::get_lastChild(v); }
  HRESULT STDMETHODCALLTYPE get_previousSibling(IXMLDOMNode** v) override {
    return XmlNodeCore::get_previousSibling(v);
  }
  HRESULT STDMETHODCALLTYPE get_nextSibling(IXMLDOMNode** v) override { return XmlNodeCore::get_nextSibling(v); }
  HRESULT STDMETHODCALLTYPE get_attributes(IXMLDOMNamedNodeMap** v) override { return XmlNodeCore::get_attributes(v); }
  HRESULT STDMETHODCALLTYPE insertBefore(IXMLDOMNode* child, VARIANT before, IXMLDOMNode** out) override {
    return XmlNodeCore::insertBefore(child, before, out);
  }
  HRESULT STDMETHODCALLTYPE removeChild(IXMLDOMNode* child, IXMLDOMNode** out) override {
    return XmlNodeCore::removeChild(child, out);
  }
  // Appending is insertion with no reference child: VariantInit makes the variant VT_EMPTY, and
  // the core's insertBefore gets it in place of a node. Both operations thus share one path. The
  // variant owns nothing, so it needs no VariantClear.
  HRESULT STDMETHODCALLTYPE appendChild(IXMLDOMNode* child, IXMLDOMNode** out) override {
    VARIANT end;
    VariantInit(&end);
    return XmlNodeCore::insertBefore(child, end, out);
  }
  HRESULT STDMETHODCALLTYPE hasChildNodes(VARIANT_BOOL* v) override { return XmlNodeCore::hasChildNodes(v); }
  HRESULT STDMETHODCALLTYPE get_ownerDocument(IXMLDOMDocument** v) override {
    return XmlNodeCore::get_ownerDocument(v);
  }
  HRESULT STDMETHODCALLTYPE cloneNode(VARIANT_BOOL deep, IXMLDOMNode** v) override {
    return XmlNodeCore::cloneNode(deep, v);
  }
  HRESULT STDMETHODCALLTYPE get_text(BSTR* v) override { return XmlNodeCore::get_text(v); }
  HRESULT STDMETHODCALLTYPE put_text(BSTR v) override { return XmlNodeCore::put_text(v); }
  HRESULT STDMETHODCALLTYPE get_xml(BSTR* v) override { return XmlNodeCore::get_xml(v); }
  HRESULT STDMETHODCALLTYPE selectNodes(BSTR q, IXMLDOMNodeList** v) override { return XmlNodeCore::selectNodes(q, v); }
  HRESULT STDMETHODCALLTYPE selectSingleNode(BSTR q, IXMLDOMNode** v) override {
    return XmlNodeCore::selectSingleNode(q, v);
  }
  HRESULT STDMETHODCALLTYPE get_nodeTypedValue(VARIANT* v) override { return XmlNodeCore::get_nodeTypedValue(v); }
  HRESULT STDMETHODCALLTYPE get_namespaceURI(BSTR* v) override { return XmlNodeCore::get_namespaceURI(v); }
  HRESULT STDMETHODCALLTYPE get_prefix(BSTR* v) override { return XmlNodeCore::get_prefix(v); }
  HRESULT STDMETHODCALLTYPE get_baseName(BSTR* v) override { return XmlNodeCore::get_baseName(v); }

 protected:
  // Shows is asked last, so a derived class lists just its additional interfaces and need not
  // repeat the two common ones.
  bool Answers(REFIID riid) const override {
    return IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IXMLDOMNode) || Shows(riid);
  }
  // The interfaces beyond IUnknown and IXMLDOMNode that the object answers to.
  virtual bool Shows(REFIID riid) const = 0;
};

}  // namespace ole::xml
