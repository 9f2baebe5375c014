// One parsed document of the XML library and everything that hangs off it: the nodes that are not
// in the tree (created, removed or cloned) and namespace declarations taken off elements. Node
// objects share it, so nothing they point at is freed while any of them lives.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include "XmlSelectionNamespaces.h"

namespace ole::xml {

class XmlDocumentState {
 public:
  XmlDocumentState(xmlDocPtr document, std::shared_ptr<XmlSelectionNamespaces> selection);
  ~XmlDocumentState();
  XmlDocumentState(const XmlDocumentState&) = delete;
  XmlDocumentState& operator=(const XmlDocumentState&) = delete;

  xmlDocPtr Document() const { return m_document; }
  const XmlSelectionNamespaces& Selection() const { return *m_selection; }
  const std::shared_ptr<XmlSelectionNamespaces>& SharedSelection() const { return m_selection; }

  // A node left the tree (or was made outside it): it is freed with the document.
  void NoteDetached(xmlNodePtr root) { m_detached.insert(root); }
  // A node just made, which no node object points at yet: freed here when it cannot be noted (out of
  // memory, which is thrown on).
  void NoteMade(xmlNodePtr root);
  // A node joined a tree: the tree frees it.
  void NoteAttached(xmlNodePtr node) { m_detached.erase(node); }
  // A namespace declaration taken off its element; node objects may still point at it.
  // Room made first (which may run out of memory), then the retiring itself, which cannot fail.
  void MakeRoomToRetire() { m_retired.reserve(m_retired.size() + 1); }
  void Retire(xmlNsPtr declaration) { m_retired.push_back(declaration); }

  // The namespace an attribute was created in, until it is attached to an element.
  struct PendingNamespace {
    std::string prefix;
    std::string uri;
  };
  void SetPendingNamespace(xmlAttrPtr attribute, PendingNamespace pending);
  const PendingNamespace* FindPendingNamespace(xmlAttrPtr attribute) const;
  void ClearPendingNamespace(xmlAttrPtr attribute) { m_pending.erase(attribute); }

  // The XPath context queries of this document evaluate in, with the selection namespaces as they
  // are now and errors kept quiet; null when it cannot be made. Made once and kept: a document is
  // queried thousands of times, and a context registers every XPath function when it is made.
  xmlXPathContextPtr XPathContext();

 private:
  xmlDocPtr m_document;
  std::shared_ptr<XmlSelectionNamespaces> m_selection;
  std::set<xmlNodePtr> m_detached;
  std::vector<xmlNsPtr> m_retired;
  std::map<xmlAttrPtr, PendingNamespace> m_pending;
  xmlXPathContextPtr m_xpath = nullptr;
  // The selection namespaces the context has registered.
  std::vector<std::pair<std::string, std::string>> m_xpathBindings;
};

}  // namespace ole::xml
