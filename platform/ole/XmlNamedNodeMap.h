// The attributes of an element, namespace declarations first, looked up by qualified name.
#pragma once

#include "XmlNodeSequence.h"

namespace ole::xml {

class XmlNamedNodeMap final : public XmlNodeSequence<IXMLDOMNamedNodeMap> {
 public:
  using XmlNodeSequence::XmlNodeSequence;

  HRESULT STDMETHODCALLTYPE getNamedItem(BSTR name, IXMLDOMNode** item) override;

 protected:
  REFIID SequenceIid() const override { return IID_IXMLDOMNamedNodeMap; }
};

}  // namespace ole::xml
