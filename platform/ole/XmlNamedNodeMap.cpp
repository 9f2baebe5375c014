// Attribute lookup by the name the DOM shows ("prefix:local", "xmlns:prefix").
#include "XmlNamedNodeMap.h"

#include "XmlText.h"

namespace ole::xml {

HRESULT XmlNamedNodeMap::getNamedItem(BSTR name, IXMLDOMNode** item) {
  if (!item) return E_INVALIDARG;
  *item = nullptr;
  if (!name) return E_INVALIDARG;
  const std::string wanted = Utf8FromBstr(name);
  // A linear search that compares names in UTF-8 and returns the first match.
  for (const ComReference<IXMLDOMNode>& node : Nodes()) {
    BSTR nodeName = nullptr;
    // A node that cannot give its name is passed over, not reported as a failure.
    if (FAILED(node->get_nodeName(&nodeName))) continue;
    const bool equal = Utf8FromBstr(nodeName) == wanted;
    SysFreeString(nodeName);
    // A copy of the reference is handed out, so the map keeps its own.
    if (equal) {
      *item = ComReference<IXMLDOMNode>(node).Detach();
      return S_OK;
    }
  }
  return S_FALSE;
}

}  // namespace ole::xml
