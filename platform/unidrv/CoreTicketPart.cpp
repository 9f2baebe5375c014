/*
 * Writes and reads Print Schema XML for page orientation and copy count. WriteTicket and
 * WriteCapabilities assemble a string that opens with RootStart and load it into the caller's DOM
 * document through LoadText. In the other direction, Selections lists the ticket's features and
 * parameters with names expanded to "{uri}local", and ReadTicket picks the two it knows and checks
 * them against what the constructor was given. An empty list of orientation options switches
 * orientation off for writing and reading alike.
 */
#include "CoreTicketPart.h"

#include <oleauto.h>

#include <memory>
#include <utility>

#include "HeldComObjects.h"

namespace unidrv {

namespace {

constexpr char16_t kPortrait[] = u"Portrait";
constexpr char16_t kLandscape[] = u"Landscape";
constexpr char16_t kReverseLandscape[] = u"ReverseLandscape";
constexpr char16_t kCopies[] = u"JobCopiesAllDocuments";
constexpr char16_t kPageOrientationFeature[] = u"PageOrientation";

// Works in a single pass over the input, so an ampersand it has just written is not escaped again.
// Apostrophes can stay, since the result is placed inside double quotes.
std::u16string Escaped(const std::u16string& text) {
  std::u16string escaped;
  for (const char16_t character : text) {
    switch (character) {
      case u'&':
        escaped += u"&amp;";
        break;
      case u'<':
        escaped += u"&lt;";
        break;
      case u'>':
        escaped += u"&gt;";
        break;
      case u'"':
        escaped += u"&quot;";
        break;
      default:
        escaped += character;
    }
  }
  return escaped;
}

std::u16string Decimal(DWORD value) {
  const std::string text = std::to_string(value);
  return std::u16string(text.begin(), text.end());
}

// Copies by the BSTR's stored length. Callers start from a null pointer and do not test the
// getter's result, so a getter that leaves it null reads as an empty string.
std::u16string Owned(BSTR text) {
  const HeldString held(text);
  return text != nullptr ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

HRESULT LoadText(IXMLDOMDocument2* document, const std::u16string& xml) {
  if (document == nullptr) return E_POINTER;
  const HeldString text(SysAllocStringLen(xml.data(), static_cast<UINT>(xml.size())));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  const HRESULT result = document->loadXML(text.get(), &loaded);
  if (FAILED(result)) return result;
  // loadXML reports malformed text with S_FALSE, which FAILED does not catch, so the flag has to
  // be tested as well.
  return loaded == VARIANT_TRUE ? S_OK : E_FAIL;
}

// The namespace declarations of an element, prefix to URI (the default namespace under "").
std::vector<std::pair<std::u16string, std::u16string>> Declarations(IXMLDOMNode* element) {
  std::vector<std::pair<std::u16string, std::u16string>> declarations;
  IXMLDOMNamedNodeMap* map = nullptr;
  // The DOM answers S_FALSE, a success code, when there is nothing to return; comparing with S_OK
  // covers that and real failures.
  if (element->get_attributes(&map) != S_OK || map == nullptr) return declarations;
  auto attributes = Held<IXMLDOMNamedNodeMap>(map);
  IXMLDOMNode* attribute = nullptr;
  while (attributes->nextNode(&attribute) == S_OK && attribute != nullptr) {
    auto held = Held<IXMLDOMNode>(attribute);
    BSTR name = nullptr;
    held->get_nodeName(&name);
    const std::u16string text = Owned(name);
    BSTR value = nullptr;
    held->get_text(&value);
    const std::u16string uri = Owned(value);
    if (text == u"xmlns") declarations.emplace_back(u"", uri);
    // The prefix starts after the 6 characters of "xmlns:", so "xmlns:psk" is stored under "psk".
    if (text.rfind(u"xmlns:", 0) == 0) declarations.emplace_back(text.substr(6), uri);
  }
  return declarations;
}

// "{uri}local" of a QName value under the declarations; the text itself when its prefix is unknown.
std::u16string Expanded(const std::u16string& qname,
                        const std::vector<std::pair<std::u16string, std::u16string>>& declarations) {
  const size_t colon = qname.find(u':');
  const std::u16string prefix = colon == std::u16string::npos ? u"" : qname.substr(0, colon);
  const std::u16string local = colon == std::u16string::npos ? qname : qname.substr(colon + 1);
  for (const auto& declaration : declarations) {
    // A name without a colon has an empty prefix and so takes the default namespace if one is
    // declared. The result has the same form as Keyword gives, so names compare equal whatever
    // prefix the ticket chose for the URI.
    if (declaration.first == prefix) return u"{" + declaration.second + u"}" + local;
  }
  return qname;
}

std::u16string Keyword(const char16_t* local) {
  std::u16string name = u"{";
  name += CoreTicketPart::KeywordsUri;
  name += u'}';
  name += local;
  return name;
}

std::u16string AttributeText(IXMLDOMNode* node, const char16_t* name) {
  IXMLDOMNamedNodeMap* map = nullptr;
  if (node->get_attributes(&map) != S_OK || map == nullptr) return std::u16string();
  auto attributes = Held<IXMLDOMNamedNodeMap>(map);
  const HeldString attributeName(SysAllocString(name));
  IXMLDOMNode* attribute = nullptr;
  const HRESULT found = attributes->getNamedItem(attributeName.get(), &attribute);
  if (found != S_OK || attribute == nullptr) return std::u16string();
  auto held = Held<IXMLDOMNode>(attribute);
  BSTR text = nullptr;
  held->get_text(&text);
  return Owned(text);
}

// The nodes an XPath over the framework namespace (prefix "f") selects.
std::vector<Held<IXMLDOMNode>> Select(IXMLDOMNode* context, IXMLDOMDocument2* document, const char16_t* query) {
  std::vector<Held<IXMLDOMNode>> nodes;
  // A query cannot rely on the prefixes a ticket happens to use, so "f" is bound before each one.
  // This replaces the SelectionNamespaces the document had.
  const HeldString property(SysAllocString(u"SelectionNamespaces"));
  const std::u16string binding = u"xmlns:f='" + std::u16string(CoreTicketPart::FrameworkUri) + u"'";
  const HeldString bindingText(SysAllocString(binding.c_str()));
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;
  // value borrows the string that bindingText holds, so there is no VariantClear here; it would
  // free the string a second time.
  value.bstrVal = bindingText.get();
  document->setProperty(property.get(), value);
  const HeldString queryText(SysAllocString(query));
  IXMLDOMNodeList* list = nullptr;
  const HRESULT result = context->selectNodes(queryText.get(), &list);
  if (result != S_OK || list == nullptr) return nodes;
  auto held = Held<IXMLDOMNodeList>(list);
  IXMLDOMNode* node = nullptr;
  while (held->nextNode(&node) == S_OK && node != nullptr) nodes.push_back(Held<IXMLDOMNode>(node));
  return nodes;
}

std::u16string TextOf(IXMLDOMNode* node) {
  BSTR text = nullptr;
  node->get_text(&text);
  return Owned(text);
}

}  // namespace

// A maximum below 1 becomes 1, which keeps the advertised range from 1 to the maximum valid and
// lets ReadTicket accept a single copy.
CoreTicketPart::CoreTicketPart(std::u16string deviceNamespace, std::vector<std::string> orientationOptions,
                               DWORD maxCopies)
    : m_deviceNamespace(std::move(deviceNamespace)),
      m_orientationOptions(std::move(orientationOptions)),
      m_maxCopies(maxCopies < 1 ? 1 : maxCopies) {}

// The root element is left open: callers append the content and the matching end tag. Their
// fragments depend on the prefixes declared here.
std::u16string CoreTicketPart::RootStart(const char16_t* rootName) const {
  std::u16string start = u"<psf:" + std::u16string(rootName) + u" xmlns:psf=\"" + FrameworkUri + u"\" xmlns:psk=\"" +
                         KeywordsUri + u"\" xmlns:xsi=\"" + SchemaInstanceUri + u"\" xmlns:xsd=\"" + SchemaUri + u"\"";
  if (!m_deviceNamespace.empty()) start += u" xmlns:ns0000=\"" + Escaped(m_deviceNamespace) + u"\"";
  return start + u" version=\"1\">";
}

std::string CoreTicketPart::LandscapeOption() const {
  for (const std::string& option : m_orientationOptions) {
    // Searching backwards from position 0 makes this a prefix test, so LANDSCAPE_CC270 matches. An
    // empty result tells callers there is no landscape option.
    if (option.rfind("LANDSCAPE", 0) == 0) return option;
  }
  return std::string();
}

// Both settings are written as given, without a check against the options or m_maxCopies, so
// callers must pass supported values.
HRESULT CoreTicketPart::WriteTicket(IXMLDOMDocument2* ticket, bool landscape, DWORD copies) const {
  std::u16string xml = RootStart(u"PrintTicket");
  if (!m_orientationOptions.empty()) {
    xml += u"<psf:Feature name=\"psk:PageOrientation\"><psf:Option name=\"psk:" +
           std::u16string(landscape ? kLandscape : kPortrait) + u"\"/></psf:Feature>";
  }
  xml += u"<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">" +
         Decimal(copies) + u"</psf:Value></psf:ParameterInit></psf:PrintTicket>";
  return LoadText(ticket, xml);
}

HRESULT CoreTicketPart::WriteCapabilities(IXMLDOMDocument2* capabilities) const {
  auto property = [](const char16_t* name, const char16_t* type, const std::u16string& value) {
    return u"<psf:Property name=\"psf:" + std::u16string(name) + u"\"><psf:Value xsi:type=\"xsd:" + type + u"\">" +
           value + u"</psf:Value></psf:Property>";
  };
  std::u16string xml = RootStart(u"PrintCapabilities");
  if (!m_orientationOptions.empty()) {
    xml += u"<psf:Feature name=\"psk:PageOrientation\">" + property(u"SelectionType", u"QName", u"psk:PickOne") +
           u"<psf:Option name=\"psk:Portrait\"/>";
    // Portrait comes with the feature, but landscape needs a matching option, the same condition
    // under which ReadTicket accepts it.
    if (!LandscapeOption().empty()) xml += u"<psf:Option name=\"psk:Landscape\"/>";
    xml += u"</psf:Feature>";
  }
  xml += u"<psf:ParameterDef name=\"psk:JobCopiesAllDocuments\">" + property(u"DataType", u"QName", u"xsd:integer") +
         property(u"DefaultValue", u"integer", u"1") + property(u"MaxValue", u"integer", Decimal(m_maxCopies)) +
         property(u"MinValue", u"integer", u"1") + property(u"Multiple", u"integer", u"1") +
         property(u"Mandatory", u"QName", u"psk:Unconditional") + property(u"UnitType", u"string", u"copies") +
         u"</psf:ParameterDef></psf:PrintCapabilities>";
  return LoadText(capabilities, xml);
}

// Starts from default Settings and changes a field only for a value it accepts, so unusable
// entries leave the defaults. If a name occurs twice, the later accepted value wins.
CoreTicketPart::Settings CoreTicketPart::ReadTicket(IXMLDOMDocument2* ticket) const {
  Settings settings;
  for (const Selection& selection : Selections(ticket)) {
    if (selection.name == Keyword(kPageOrientationFeature) && !m_orientationOptions.empty()) {
      if (selection.value == Keyword(kPortrait)) settings.landscape = false;
      if ((selection.value == Keyword(kLandscape) || selection.value == Keyword(kReverseLandscape)) &&
          !LandscapeOption().empty()) {
        settings.landscape = true;
      }
    }
    if (selection.name == Keyword(kCopies)) {
      const std::u16string& text = selection.value;
      DWORD copies = 0;
      // Nine digits reach at most 999999999, which fits a DWORD, so the sum below cannot overflow.
      bool digits = !text.empty() && text.size() <= 9;
      for (const char16_t character : text) {
        // Once false, digits stays false: "12" builds up as 1, then 12, while "1x2" stops at 1 and
        // is refused.
        digits = digits && character >= u'0' && character <= u'9';
        if (digits) copies = copies * 10 + (character - u'0');
      }
      // A count out of range is ignored, not clamped: with a maximum of 99, a ticket asking for
      // 100 leaves copies as it was.
      if (digits && copies >= 1 && copies <= m_maxCopies) settings.copies = copies;
    }
  }
  return settings;
}

// Prefixes are resolved with the root's declarations alone; a name whose prefix is not declared
// there stays as written. Features are listed before parameters, whatever their order in the
// ticket.
std::vector<CoreTicketPart::Selection> CoreTicketPart::Selections(IXMLDOMDocument2* ticket) {
  std::vector<Selection> selections;
  if (ticket == nullptr) return selections;
  IXMLDOMElement* rootElement = nullptr;
  if (ticket->get_documentElement(&rootElement) != S_OK || rootElement == nullptr) return selections;
  auto root = Held<IXMLDOMElement>(rootElement);
  const auto declarations = Declarations(root.get());
  for (const auto& feature : Select(root.get(), ticket, u"/f:PrintTicket/f:Feature")) {
    const std::u16string written = AttributeText(feature.get(), u"name");
    const auto options = Select(feature.get(), ticket, u"f:Option");
    const std::u16string option = options.empty() ? u"" : AttributeText(options.front().get(), u"name");
    selections.push_back({written, Expanded(written, declarations), Expanded(option, declarations), option});
  }
  for (const auto& parameter : Select(root.get(), ticket, u"/f:PrintTicket/f:ParameterInit")) {
    const std::u16string written = AttributeText(parameter.get(), u"name");
    const auto values = Select(parameter.get(), ticket, u"f:Value");
    const std::u16string value = values.empty() ? u"" : TextOf(values.front().get());
    // A parameter's value is plain text, not a QName, so it fills both value fields unexpanded,
    // whereas an option name is kept in both forms.
    selections.push_back({written, Expanded(written, declarations), value, value});
  }
  return selections;
}

}  // namespace unidrv
