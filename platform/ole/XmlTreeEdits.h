// Moving nodes in and out of a tree without the XML library's merging of adjacent texts (which
// would free a node that a node object still points at), keeping namespaces declared exactly once.
#pragma once

#include <libxml/tree.h>

#include "XmlDocumentState.h"

namespace ole::xml {

// Takes the node out of its parent (or its element, for an attribute); it becomes a detached root.
void DetachNode(XmlDocumentState& state, xmlNodePtr node);
// Links child under parent before `before` (null: as the last child). The child leaves where it
// was first. Declarations in the child's subtree that the new place already makes are dropped, and
// namespaces the subtree uses but no longer sees are declared on it.
void AttachChild(XmlDocumentState& state, xmlNodePtr parent, xmlNodePtr child, xmlNodePtr before);
// Appends a detached attribute to an element's attributes.
void AttachAttribute(XmlDocumentState& state, xmlNodePtr element, xmlAttrPtr attribute);
// True when candidate is node or one of its ancestors.
bool IsSelfOrAncestor(xmlNodePtr candidate, xmlNodePtr node);
// True when the element or an attribute of its subtree uses the declaration.
bool SubtreeUsesNamespace(xmlNodePtr element, xmlNsPtr declaration);

}  // namespace ole::xml
