// An attribute node, or a namespace declaration shown as an "xmlns" attribute.
#pragma once

#include "XmlNodeImpl.h"

namespace ole::xml {

class XmlAttribute final : public XmlNodeImpl<IXMLDOMAttribute> {
 public:
  using XmlNodeImpl::XmlNodeImpl;

  HRESULT STDMETHODCALLTYPE get_name(BSTR* attributeName) override { return get_nodeName(attributeName); }
  HRESULT STDMETHODCALLTYPE get_value(VARIANT* attributeValue) override { return get_nodeValue(attributeValue); }
  HRESULT STDMETHODCALLTYPE put_value(VARIANT attributeValue) override { return put_nodeValue(attributeValue); }

 protected:
  bool Shows(REFIID riid) const override { return IsEqualIID(riid, IID_IXMLDOMAttribute); }
};

}  // namespace ole::xml
