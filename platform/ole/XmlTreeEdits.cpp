// Tree surgery for the DOM: linking, unlinking and namespace reconciliation.
#include "XmlTreeEdits.h"

namespace ole::xml {
namespace {

template <class Visit>
void ForEachElement(xmlNodePtr top, Visit visit) {
  if (top->type != XML_ELEMENT_NODE) return;
  visit(top);
  for (xmlNodePtr child = top->children; child; child = child->next) ForEachElement(child, visit);
}

void Redirect(xmlNodePtr top, xmlNsPtr from, xmlNsPtr to) {
  ForEachElement(top, [&](xmlNodePtr element) {
    if (element->ns == from) element->ns = to;
    for (xmlAttrPtr attribute = element->properties; attribute; attribute = attribute->next) {
      if (attribute->ns == from) attribute->ns = to;
    }
  });
}

// Drops each declaration in the subtree that the scope above it already makes with the same URI.
void DropRedundantDeclarations(XmlDocumentState& state, xmlNodePtr top) {
  ForEachElement(top, [&](xmlNodePtr element) {
    xmlNsPtr* link = &element->nsDef;
    while (*link) {
      xmlNsPtr declaration = *link;
      xmlNsPtr inScope = element->parent && element->parent->type == XML_ELEMENT_NODE
                             ? xmlSearchNs(state.Document(), element->parent, declaration->prefix)
                             : nullptr;
      if (inScope && xmlStrEqual(inScope->href, declaration->href)) {
        // Taken off the element only once it has its place among the retired ones.
        state.MakeRoomToRetire();
        Redirect(element, declaration, inScope);
        *link = declaration->next;
        declaration->next = nullptr;
        state.Retire(declaration);
      } else {
        link = &declaration->next;
      }
    }
  });
}

}  // namespace

bool IsSelfOrAncestor(xmlNodePtr candidate, xmlNodePtr node) {
  for (xmlNodePtr walk = node; walk; walk = walk->parent) {
    if (walk == candidate) return true;
  }
  return false;
}

bool SubtreeUsesNamespace(xmlNodePtr element, xmlNsPtr declaration) {
  bool used = false;
  ForEachElement(element, [&](xmlNodePtr node) {
    if (node->ns == declaration) used = true;
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next) {
      if (attribute->ns == declaration) used = true;
    }
  });
  return used;
}

void DetachNode(XmlDocumentState& state, xmlNodePtr node) {
  if (node->parent == nullptr) return;
  // Noted before it leaves the tree: out of memory then leaves it where it was, not lost to both.
  state.NoteDetached(node);
  xmlUnlinkNode(node);
  // Namespaces declared above the old place travel with the node.
  if (node->type == XML_ELEMENT_NODE) xmlReconciliateNs(state.Document(), node);
}

void AttachChild(XmlDocumentState& state, xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before) {
  if (child->parent) {
    xmlUnlinkNode(child);
  } else {
    state.NoteAttached(child);
  }
  child->parent = parent;
  if (before) {
    child->next = before;
    child->prev = before->prev;
    if (before->prev) {
      before->prev->next = child;
    } else {
      parent->children = child;
    }
    before->prev = child;
  } else {
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last) {
      parent->last->next = child;
    } else {
      parent->children = child;
    }
    parent->last = child;
  }
  if (child->type == XML_ELEMENT_NODE) {
    DropRedundantDeclarations(state, child);
    xmlReconciliateNs(state.Document(), child);
  }
}

void AttachAttribute(XmlDocumentState& state, xmlNodePtr element, xmlAttrPtr attribute) {
  state.NoteAttached(reinterpret_cast<xmlNodePtr>(attribute));
  attribute->parent = element;
  attribute->next = nullptr;
  attribute->prev = nullptr;
  if (!element->properties) {
    element->properties = attribute;
    return;
  }
  xmlAttrPtr last = element->properties;
  while (last->next) last = last->next;
  last->next = attribute;
  attribute->prev = last;
}

}  // namespace ole::xml
