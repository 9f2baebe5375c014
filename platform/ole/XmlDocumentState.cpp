// Freeing a document together with its detached nodes.
#include "XmlDocumentState.h"

#include <libxml/xpathInternals.h>

namespace ole::xml {

XmlDocumentState::XmlDocumentState(xmlDocPtr document, std::shared_ptr<XmlSelectionNamespaces> selection)
    : m_document(document), m_selection(std::move(selection)) {}

namespace {

// An attribute is an xmlAttr, not an xmlNode; both begin with the same fields, so the type can be
// read before the cast.
void FreeDetached(xmlNodePtr root) {
  if (root->type == XML_ATTRIBUTE_NODE) {
    xmlFreeProp(reinterpret_cast<xmlAttrPtr>(root));
  } else {
    xmlFreeNode(root);
  }
}

}  // namespace

// The document goes last: freeing a detached node can still look at its document's dictionary, and
// nodes may point at retired declarations.
XmlDocumentState::~XmlDocumentState() {
  if (m_xpath) xmlXPathFreeContext(m_xpath);
  for (xmlNodePtr root : m_detached) FreeDetached(root);
  for (xmlNsPtr declaration : m_retired) xmlFreeNs(declaration);
  xmlFreeDoc(m_document);
}

void XmlDocumentState::NoteMade(xmlNodePtr root) {
  try {
    m_detached.insert(root);
  } catch (...) {
    FreeDetached(root);
    throw;
  }
}

void XmlDocumentState::SetPendingNamespace(xmlAttrPtr attribute, PendingNamespace pending) {
  m_pending[attribute] = std::move(pending);
}

const XmlDocumentState::PendingNamespace* XmlDocumentState::FindPendingNamespace(xmlAttrPtr attribute) const {
  const auto found = m_pending.find(attribute);
  // Points into the map, so it holds only until the entry is cleared.
  return found == m_pending.end() ? nullptr : &found->second;
}

xmlXPathContextPtr XmlDocumentState::XPathContext() {
  if (!m_xpath) {
    m_xpath = xmlXPathNewContext(m_document);
    if (!m_xpath) return nullptr;
    m_xpath->error = [](void*, xmlErrorPtr) {};
  }
  const auto& bindings = m_selection->Bindings();
  // Registering is repeated only when the bindings differ from the last full set registered.
  if (bindings != m_xpathBindings) {
    xmlXPathRegisteredNsCleanup(m_xpath);
    // Without this, a failed change from set A to B followed by a return to A would compare equal,
    // though the context then holds no prefixes.
    m_xpathBindings.clear();
    for (const auto& [prefix, uri] : bindings) {
      if (xmlXPathRegisterNs(m_xpath, reinterpret_cast<const xmlChar*>(prefix.c_str()),
                             reinterpret_cast<const xmlChar*>(uri.c_str())) != 0) {
        // Registered in part: none are kept, so the next query registers them all again.
        xmlXPathRegisteredNsCleanup(m_xpath);
        return m_xpath;
      }
    }
    m_xpathBindings = bindings;
  }
  return m_xpath;
}

}  // namespace ole::xml
