// Text, comment, character-data and processing-instruction nodes: nothing beyond IXMLDOMNode.
#pragma once

#include "XmlNodeImpl.h"

namespace ole::xml {

class XmlCharacterData final : public XmlNodeImpl<IXMLDOMNode> {
 public:
  using XmlNodeImpl::XmlNodeImpl;

 protected:
  bool Shows(REFIID) const override { return false; }
};

}  // namespace ole::xml
