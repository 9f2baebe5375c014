// Attributes and namespace declarations of an element.
#include "XmlElement.h"

#include "XmlText.h"
#include "XmlTreeEdits.h"

namespace ole::xml {
namespace {

// Borrows the string's buffer, so the result is valid only while the string lives. A temporary
// argument is fine within a single call expression.
const xmlChar* Xml(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// "xmlns" gives an empty prefix, "xmlns:p" gives "p"; false for any other name.
bool DeclarationPrefix(const std::string& name, std::string& prefix) {
  if (name == "xmlns") {
    prefix.clear();
    return true;
  }
  if (name.rfind("xmlns:", 0) != 0) return false;
  prefix = name.substr(6);
  return true;
}

// The library marks the default declaration with a null prefix while this code uses an empty
// string; both forms count as equal here.
bool SamePrefix(const xmlChar* declared, const std::string& prefix) {
  return prefix.empty() ? (declared == nullptr || *declared == 0) : xmlStrEqual(declared, Xml(prefix));
}

// Builds the name as the DOM shows it, "prefix:local", or just the local name for an attribute
// without a prefix.
std::string AttributeName(xmlAttrPtr attribute) {
  std::string name;
  if (attribute->ns && attribute->ns->prefix)
    name = std::string(reinterpret_cast<const char*>(attribute->ns->prefix)) + ":";
  return name + reinterpret_cast<const char*>(attribute->name);
}

// An attribute leaving its element keeps the namespace it was in until it is attached again.
void ParkNamespace(XmlDocumentState& state, xmlAttrPtr attribute) {
  if (!attribute->ns) return;
  const xmlChar* prefix = attribute->ns->prefix;
  // Copies the prefix and URI as strings, since the declaration record belongs to an element and
  // cannot be relied on once the attribute has left it.
  state.SetPendingNamespace(attribute, {prefix ? reinterpret_cast<const char*>(prefix) : "",
                                        reinterpret_cast<const char*>(attribute->ns->href)});
  attribute->ns = nullptr;
}

}  // namespace

// Looks only at declarations made on this element; those inherited from ancestors are not its
// attributes.
xmlNsPtr XmlElement::FindDeclaration(const std::string& name) const {
  std::string prefix;
  if (!DeclarationPrefix(name, prefix)) return nullptr;
  for (xmlNsPtr declaration = Node()->nsDef; declaration; declaration = declaration->next) {
    if (SamePrefix(declaration->prefix, prefix)) return declaration;
  }
  return nullptr;
}

// Compares the written name, prefix included, not the namespace URI. Two prefixes for one URI
// therefore give two different names here.
xmlAttrPtr XmlElement::FindAttribute(const std::string& qualifiedName) const {
  for (xmlAttrPtr attribute = Node()->properties; attribute; attribute = attribute->next) {
    if (AttributeName(attribute) == qualifiedName) return attribute;
  }
  return nullptr;
}

HRESULT XmlElement::getAttribute(BSTR name, VARIANT* value) {
  if (!value) return E_INVALIDARG;
  // Initialised before the name is checked, so the caller may clear the value after a failure too.
  VariantInit(value);
  if (!name) return E_INVALIDARG;
  const std::string wanted = Utf8FromBstr(name);
  std::string text;
  // Declarations are tried first because the library does not list them among the properties. A
  // name found in neither list gives VT_NULL with S_FALSE.
  if (xmlNsPtr declaration = FindDeclaration(wanted)) {
    text = reinterpret_cast<const char*>(declaration->href);
  } else if (xmlAttrPtr attribute = FindAttribute(wanted)) {
    text = TakeXmlText(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute)));
  } else {
    value->vt = VT_NULL;
    return S_FALSE;
  }
  value->vt = VT_BSTR;
  return ReturnText(text, &value->bstrVal);
}

HRESULT XmlElement::setAttribute(BSTR name, VARIANT value) {
  std::string text;
  if (!name || !VariantText(value, text)) return E_INVALIDARG;
  const std::string qualified = Utf8FromBstr(name);
  // Zero means valid; the second argument forbids surrounding blanks. Checking first also ensures
  // that the split at the colon below has a name on both sides.
  if (xmlValidateQName(Xml(qualified), 0) != 0) return E_INVALIDARG;
  std::string prefix;
  if (DeclarationPrefix(qualified, prefix)) {
    // A namespace declaration, as the XML library keeps them, not an ordinary attribute.
    if (xmlNsPtr declared = FindDeclaration(qualified)) return xmlStrEqual(declared->href, Xml(text)) ? S_OK : E_FAIL;
    if (text.empty()) return E_INVALIDARG;
    return xmlNewNs(Node(), Xml(text), prefix.empty() ? nullptr : Xml(prefix)) ? S_OK : E_OUTOFMEMORY;
  }
  // The node is kept and only its text replaced, so node objects that already point at this
  // attribute stay valid.
  if (xmlAttrPtr attribute = FindAttribute(qualified)) {
    SetAttributeText(attribute, text);
    return S_OK;
  }
  xmlNsPtr space = nullptr;
  std::string local = qualified;
  if (const size_t colon = qualified.find(':'); colon != std::string::npos) {
    // The prefix must already be bound on this element or an ancestor. For "xsi:type" the lookup
    // is for "xsi" and the attribute is stored as "type"; an unbound prefix is refused and not
    // invented.
    space = xmlSearchNs(State()->Document(), Node(), Xml(qualified.substr(0, colon)));
    if (!space) return E_INVALIDARG;
    local = qualified.substr(colon + 1);
  }
  return xmlNewNsProp(Node(), space, Xml(local), Xml(text)) ? S_OK : E_OUTOFMEMORY;
}

HRESULT XmlElement::removeAttribute(BSTR name) {
  if (!name) return E_INVALIDARG;
  const std::string wanted = Utf8FromBstr(name);
  if (xmlNsPtr declaration = FindDeclaration(wanted)) {
    // Elements and attributes point straight at the declaration record, so it must stay while
    // anything below still uses it.
    if (SubtreeUsesNamespace(Node(), declaration)) return E_FAIL;
    // Comes before the list is touched, so a failure at this point leaves the declaration where it
    // was.
    State()->MakeRoomToRetire();
    // Walks the links rather than the records, so the first entry is unlinked the same way as a
    // later one.
    for (xmlNsPtr* link = &Node()->nsDef; *link; link = &(*link)->next) {
      if (*link == declaration) {
        *link = declaration->next;
        declaration->next = nullptr;
        // Handed to the shared state instead of being freed here, because objects made by
        // WrapDeclaration hold the raw pointer.
        State()->Retire(declaration);
        break;
      }
    }
    return S_OK;
  }
  xmlAttrPtr attribute = FindAttribute(wanted);
  if (!attribute) return S_FALSE;
  // Done before detaching, so the attribute leaves without a pointer to a declaration of this
  // element or its ancestors.
  ParkNamespace(*State(), attribute);
  DetachNode(*State(), reinterpret_cast<xmlNodePtr>(attribute));
  return S_OK;
}

HRESULT XmlElement::getAttributeNode(BSTR name, IXMLDOMAttribute** attributeNode) {
  if (!attributeNode) return E_INVALIDARG;
  *attributeNode = nullptr;
  if (!name) return E_INVALIDARG;
  const std::string wanted = Utf8FromBstr(name);
  // Both branches below produce an XmlAttribute, which is what makes the downcast at the end
  // valid.
  IXMLDOMNode* node = nullptr;
  if (xmlNsPtr declaration = FindDeclaration(wanted)) {
    node = WrapDeclaration(State(), Node(), declaration);
  } else if (xmlAttrPtr attribute = FindAttribute(wanted)) {
    node = WrapNode(State(), reinterpret_cast<xmlNodePtr>(attribute));
  } else {
    return S_FALSE;
  }
  *attributeNode = static_cast<IXMLDOMAttribute*>(node);
  return S_OK;
}

// Finds or makes the declaration an attribute will use. The wanted prefix is taken if it is bound
// to the right URI or still free. If it is bound to another URI, any prefixed declaration of the
// URI will do, and failing that a new prefix is invented: with ns0 taken, ns1 is tried.
xmlNsPtr XmlElement::NamespaceForAttribute(const XmlDocumentState::PendingNamespace& wanted) {
  xmlDocPtr document = State()->Document();
  if (!wanted.prefix.empty()) {
    xmlNsPtr bound = xmlSearchNs(document, Node(), Xml(wanted.prefix));
    if (bound && xmlStrEqual(bound->href, Xml(wanted.uri))) return bound;
    if (!bound) return xmlNewNs(Node(), Xml(wanted.uri), Xml(wanted.prefix));
  }
  // An attribute is never in the default namespace: use a prefixed declaration in scope, or make one.
  xmlNsPtr byUri = xmlSearchNsByHref(document, Node(), Xml(wanted.uri));
  // A match without a prefix is the default namespace, which does not apply to attributes.
  if (byUri && byUri->prefix) return byUri;
  for (int number = 0; number < 10000; ++number) {
    const std::string invented = "ns" + std::to_string(number);
    if (!xmlSearchNs(document, Node(), Xml(invented))) return xmlNewNs(Node(), Xml(wanted.uri), Xml(invented));
  }
  return nullptr;
}

HRESULT XmlElement::setAttributeNode(IXMLDOMAttribute* newAttribute, IXMLDOMAttribute** replaced) {
  if (replaced) *replaced = nullptr;
  XmlNodeCore* core = CoreOf(newAttribute);
  // The attribute must come from the same document state, and must be a real attribute node: a
  // namespace declaration has none of its own.
  if (!core || core->State() != State() || core->Declaration() || core->Node()->type != XML_ATTRIBUTE_NODE) {
    return E_INVALIDARG;
  }
  auto* attribute = reinterpret_cast<xmlAttrPtr>(core->Node());
  if (attribute->parent) return E_FAIL;  // attached to an element already
  xmlNsPtr space = nullptr;
  // Settled before any attribute is moved, so a refusal leaves the element's attributes as they
  // were.
  if (const auto* pending = State()->FindPendingNamespace(attribute); pending && !pending->uri.empty()) {
    space = NamespaceForAttribute(*pending);
    if (!space) return E_FAIL;
  }
  for (xmlAttrPtr old = Node()->properties; old; old = old->next) {
    // Same name means same local name and same namespace URI. The prefixes may differ, and the old
    // attribute is still replaced.
    const bool sameSpace = old->ns == space || (old->ns && space && xmlStrEqual(old->ns->href, space->href));
    if (sameSpace && xmlStrEqual(old->name, attribute->name)) {
      ParkNamespace(*State(), old);
      DetachNode(*State(), reinterpret_cast<xmlNodePtr>(old));
      if (replaced) *replaced = static_cast<IXMLDOMAttribute*>(WrapNode(State(), reinterpret_cast<xmlNodePtr>(old)));
      break;
    }
  }
  // From here on the declaration in the tree is authoritative, so the remembered namespace is
  // dropped.
  State()->ClearPendingNamespace(attribute);
  attribute->ns = space;
  AttachAttribute(*State(), Node(), attribute);
  return S_OK;
}

}  // namespace ole::xml
