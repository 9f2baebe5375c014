// Freeing a document together with its detached nodes.
#include "XmlDocumentState.h"

namespace ole::xml {

XmlDocumentState::XmlDocumentState(xmlDocPtr document, std::shared_ptr<XmlSelectionNamespaces> selection)
    : m_document(document), m_selection(std::move(selection)) {}

XmlDocumentState::~XmlDocumentState() {
  for (xmlNodePtr root : m_detached) {
    if (root->type == XML_ATTRIBUTE_NODE) {
      xmlFreeProp(reinterpret_cast<xmlAttrPtr>(root));
    } else {
      xmlFreeNode(root);
    }
  }
  for (xmlNsPtr declaration : m_retired) xmlFreeNs(declaration);
  xmlFreeDoc(m_document);
}

void XmlDocumentState::SetPendingNamespace(xmlAttrPtr attribute, PendingNamespace pending) {
  m_pending[attribute] = std::move(pending);
}

const XmlDocumentState::PendingNamespace* XmlDocumentState::FindPendingNamespace(xmlAttrPtr attribute) const {
  const auto found = m_pending.find(attribute);
  return found == m_pending.end() ? nullptr : &found->second;
}

}  // namespace ole::xml
