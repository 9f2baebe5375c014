// The result of selectNodes and of childNodes.
#pragma once

#include "XmlNodeSequence.h"

namespace ole::xml {

class XmlNodeList final : public XmlNodeSequence<IXMLDOMNodeList> {
 public:
  using XmlNodeSequence::XmlNodeSequence;

 protected:
  REFIID SequenceIid() const override { return IID_IXMLDOMNodeList; }
};

}  // namespace ole::xml
