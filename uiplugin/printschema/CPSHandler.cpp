// Document access shared by the PrintTicket and PrintCapabilities handlers.
#include "uiplugin/printschema/CPSHandler.h"

#include <array>
#include <new>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/OwnedInterface.h"
#include "common/ownership/ScopeExit.h"
#include "uiplugin/printschema/CPTQueryBuilder.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/printschema/PrintSchemaNamespaces.h"

using namespace PrintSchemaCalls;

namespace {

// Counts the terminator, so at most 255 characters of a declaration are kept.
constexpr size_t kFormatLimit = 256;

// Compared with the beginning of a name only: PageQXPrivateDevmodeSnapshot matches through PageQX,
// but a name with QX further in does not match by this list.
constexpr std::array<const char16_t*, 4> kPrivateNameStarts = {u"QX", u"JobQX", u"DocumentQX", u"PageQX"};
// Used in two ways, both by substring. GetPrefixFromName gives names containing one of these the
// private prefix, and DeletePrivateFeatures leaves features with such names in the document. An
// entry added here therefore changes both naming and deletion.
constexpr std::array<const char16_t*, 6> kKeptPrivateNames = {u"JobTextAsBlack",    u"PagePrintArea", u"PageMarks",
                                                              u"PageMarginsLayout", u"JobUUID",       u"DocumentUUID"};
// Matched anywhere in a name and case-sensitively, so a short entry reaches far: "Crop" already
// covers "CropLines" and any other name with "Crop" in it. A new entry can move existing keyword
// names to the private prefix.
constexpr std::array<const char16_t*, 8> kPrivateOptionWords = {
    u"True", u"False", u"FullSize", u"InkedArea", u"CropLines", u"KeepContent", u"KeepPageMediaSize", u"Crop"};

// Searching backwards from position 0 can match at position 0 only, which makes rfind a prefix
// test that does not scan the rest of the name.
template <size_t N>
bool StartsWithAny(const std::u16string& name, const std::array<const char16_t*, N>& entries) {
  for (const char16_t* entry : entries) {
    if (name.rfind(entry, 0) == 0) return true;
  }
  return false;
}

// Unlike StartsWithAny, accepts an entry at any position in the name.
template <size_t N>
bool ContainsAny(const std::u16string& name, const std::array<const char16_t*, N>& entries) {
  for (const char16_t* entry : entries) {
    if (name.find(entry) != std::u16string::npos) return true;
  }
  return false;
}

// Out of memory is thrown: an answer of E_OUTOFMEMORY was taken by callers for a name without a
// prefix, and the name went on in another namespace.
HRESULT ReturnText(const std::u16string& text, BSTR* out) {
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  // Empty text still gets a BSTR of length 0, not null, so null here means that the allocation
  // failed.
  if (*out == nullptr) throw std::bad_alloc();
  return S_OK;
}

// A copy of a name to split (null for none). Out of memory is thrown, not a name without a prefix:
// the fallback would name it in another namespace.
OwnedBstr CopyOfName(BSTR name) {
  if (name == nullptr) return OwnedBstr();
  OwnedBstr copy(SysAllocStringLen(name, SysStringLen(name)));
  if (copy.get() == nullptr) throw std::bad_alloc();
  return copy;
}

// GetPrefixFromName on a name owned here: the call frees the text it is handed when it replaces it
// with the local part, and out of memory leaves it as it was, still owned.
HRESULT SplitOwnedName(CPSHandler& handler, OwnedBstr& name, OwnedBstr& prefix) {
  // GetPrefixFromName works on a plain BSTR that it may free and replace, so the owner has to be
  // brought into line afterwards.
  BSTR text = name.get();
  const HRESULT result = handler.GetPrefixFromName(&text, prefix.put());
  // A changed pointer means that the old text is already freed. The owner must let go of it
  // without freeing, and then adopt the new one; a plain reset would free it twice. The comparison
  // is reliable because the new text is allocated while the old one still exists, so the two
  // cannot share an address.
  if (text != name.get()) {
    static_cast<void>(name.release());
    name.reset(text);
  }
  return result;
}

// A DOM call's answer; its running out of memory is thrown, as memory running out here is.
HRESULT ThrowIfOutOfMemory(HRESULT result) {
  if (result == E_OUTOFMEMORY) throw std::bad_alloc();
  return result;
}

// The text a variant holds, owned before anything reads it (reading may run out of memory); null
// when it holds none. The variant is left empty.
OwnedBstr TakeText(VARIANT& value) {
  // Values of other types, such as the VT_NULL of a missing attribute, are cleared so that
  // whatever they hold is released.
  if (value.vt != VT_BSTR) {
    VariantClear(&value);
    return OwnedBstr();
  }
  // Marking the variant empty passes the string to the returned owner; a later VariantClear would
  // otherwise free it a second time.
  value.vt = VT_EMPTY;
  return OwnedBstr(value.bstrVal);
}

// Digits and the minus sign are ASCII, so copying them one by one widens them correctly. The long
// long parameter holds the full range of both LONG and DWORD: an id of 4294967295 stays positive.
std::u16string Decimal(long long value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// createNode takes the node type as a VARIANT, so the enumeration value is wrapped as a 32-bit
// integer.
VARIANT NodeType(DOMNodeType type) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = type;
  return value;
}

}  // namespace

// Takes a reference to the document and learns its namespace prefixes, on which the queries and
// created names of the other methods are built. A null document type becomes empty text. A null
// document is not tolerated: SetUpPrefixes answers E_PENDING for it and the constructor throws.
CPSHandler::CPSHandler(LPCWSTR documentType, IXMLDOMDocument2* document)
    : m_pPrintDocument(document), m_bstrDocumentType(documentType ? documentType : u"") {
  constexpr WCHAR kMethod[] = u"CPSHandler::CPSHandler";
  if (m_pPrintDocument) m_pPrintDocument->AddRef();
  // No destructor runs for a construction that throws: the document reference is given back here.
  ScopeFail releaseDocument([this] {
    if (m_pPrintDocument) m_pPrintDocument->Release();
  });
  // Any exception but out of memory counts as E_FAIL.
  const HRESULT result = CaughtAsVoz(kMethod, __LINE__, LogLevel::Error, nullptr, u"General Exception caught", E_FAIL,
                                     [&]() -> HRESULT { return SetUpPrefixes(); });
  // Only failure codes throw. A namespace that the root does not declare gives S_FALSE inside and
  // is no error in itself.
  if (FAILED(result)) {
    ThrowVOZException(kMethod, __LINE__, result, u"Exception thrown. Error in creating namespace prefix");
  }
}

CPSHandler::~CPSHandler() {
  if (m_pPrintDocument) m_pPrintDocument->Release();
}

// Binds a prefix to the framework namespace for later XPath queries. Setting the property replaces
// the earlier bindings, so after a second call with another prefix the first one is no longer
// known to queries.
HRESULT CPSHandler::SetSelectionNamespace(LPCWSTR prefix, LPCWSTR failureText) {
  std::u16string declaration = u"xmlns:" + std::u16string(prefix) + u"='" + PrintSchemaNamespaces::Framework + u"'";
  if (declaration.size() >= kFormatLimit) {
    // The formatted text is cut at the buffer, as it was written.
    ZLogMessage(LogLevel::Error, u"CPSHandler::CPSHandler", __LINE__, failureText);
    declaration.resize(kFormatLimit - 1);
  }
  OwnedBstr name = MakeBstr(u"SelectionNamespaces");
  OwnedBstr text = MakeBstr(declaration);
  // The variant only points at the string that text owns, so it is not cleared here, and text has
  // to live until setProperty returns.
  const VARIANT value = BorrowedText(text.get());
  return m_pPrintDocument->setProperty(name.get(), value);
}

// Changes the prefix only on S_OK. If the root does not declare the namespace, the answer is
// S_FALSE and the field keeps the value it had, which SetUpPrefixes accepts.
HRESULT CPSHandler::LearnPrefix(LPCWSTR uri, std::u16string& prefix) {
  OwnedBstr uriText = MakeBstr(uri);
  BSTR learnt = nullptr;
  const HRESULT result = GetPrefixFromURI(uriText.get(), &learnt);
  // Owned before the result is looked at, so the string is freed on every path, including a throw
  // while it is copied.
  OwnedBstr owned(learnt);
  if (result == S_OK) prefix = BstrText(owned.get());
  return result;
}

// The order matters: the query language comes first, then a provisional psf binding, then the
// prefixes read from the root, and last the binding for the framework prefix that the document
// itself uses.
HRESULT CPSHandler::SetUpPrefixes() {
  constexpr WCHAR kMethod[] = u"CPSHandler::CPSHandler";
  if (!m_pPrintDocument) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"NULL PrintDocument passed to PS manager");
    return E_PENDING;
  }
  // The fallback query in GetPrefixFromURI calls local-name() and namespace-uri(), which are XPath
  // functions, so the language must be set before any prefix is looked up.
  OwnedBstr language = MakeBstr(u"SelectionLanguage");
  OwnedBstr xpath = MakeBstr(u"XPath");
  const VARIANT value = BorrowedText(xpath.get());
  HRESULT result = m_pPrintDocument->setProperty(language.get(), value);
  if (FAILED(result)) return result;
  result = SetSelectionNamespace(u"psf", u"StringCchPrintfW failed for wcsNSSelection, szTmpNS, FRAMEWORK_URI");
  if (FAILED(result)) return result;

  // Pairs each namespace with the field that receives its prefix. The prefixes are stored with
  // their colon, as in "psk:", so that other methods can put them straight in front of a local
  // name.
  const struct {
    LPCWSTR uri;
    std::u16string* prefix;
  } lookups[] = {{PrintSchemaNamespaces::Framework, &m_bstrFrameworkPrefix},
                 {PrintSchemaNamespaces::Keywords, &m_bstrKeywordPrefix},
                 {PrintSchemaNamespaces::SchemaInstance, &m_bstrXsiPrefix},
                 {PrintSchemaNamespaces::Schema, &m_bstrXsdPrefix},
                 {PrintSchemaNamespaces::Private, &m_bstrUserKeywordsPrefix}};
  for (const auto& lookup : lookups) {
    result = LearnPrefix(lookup.uri, *lookup.prefix);
    if (FAILED(result)) return result;
  }

  // Held back instead of returned at once, so that the root declaration below is still attempted
  // when the framework prefix turns out to be unusable.
  HRESULT outcome = S_OK;
  // A namespace declaration needs the prefix without its colon: "psf:" becomes "psf", giving
  // xmlns:psf='...'. A prefix without a colon, or one that is nothing but a colon, cannot be
  // declared and ends in E_FAIL, which makes the constructor throw.
  const size_t colon = m_bstrFrameworkPrefix.find(u':');
  std::u16string bare = m_bstrFrameworkPrefix;
  if (colon != std::u16string::npos) bare.erase(colon, 1);
  if (colon == std::u16string::npos || bare.empty()) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Could not create namespace prefix correctly");
    outcome = E_FAIL;
  } else {
    outcome = SetSelectionNamespace(bare.c_str(),
                                    u"StringCchPrintfW failed for wcsNSSelection,wstrNSPrefix.c_str(),FRAMEWORK_URI");
  }

  // Every handler over the document declares the "bpe" vocabulary on the root; the result of the
  // declaration does not matter.
  IXMLDOMElement* rootElement = nullptr;
  // Setting an attribute that already exists overwrites it, so several handlers over one document
  // still leave a single declaration.
  if (SUCCEEDED(m_pPrintDocument->get_documentElement(&rootElement)) && rootElement) {
    OwnedInterface<IXMLDOMElement> root(rootElement);
    OwnedBstr attribute = MakeBstr(u"xmlns:bpe");
    OwnedBstr uri = MakeBstr(PrintSchemaNamespaces::Bpe);
    const VARIANT uriValue = BorrowedText(uri.get());
    root.get()->setAttribute(attribute.get(), uriValue);
  }
  return outcome;
}

// Returns the document element if it is the expected root, with a reference that the caller must
// release, or null if it is something else or cannot be fetched. Running out of memory throws, so
// null does not hide it.
IXMLDOMNode* CPSHandler::DocumentElementIfRoot() const {
  IXMLDOMElement* element = nullptr;
  if (FAILED(ThrowIfOutOfMemory(m_pPrintDocument->get_documentElement(&element))) || element == nullptr) {
    return nullptr;
  }
  OwnedInterface<IXMLDOMElement> owned(element);
  BSTR nameText = nullptr;
  BSTR uriText = nullptr;
  ThrowIfOutOfMemory(element->get_baseName(&nameText));
  OwnedBstr name(nameText);
  ThrowIfOutOfMemory(element->get_namespaceURI(&uriText));
  OwnedBstr uri(uriText);
  // The local name and the namespace are compared, not the prefix, so the root is recognised
  // whichever prefix the document gives the framework namespace.
  if (BstrText(name.get()) != m_bstrDocumentType || BstrText(uri.get()) != PrintSchemaNamespaces::Framework) {
    return nullptr;
  }
  // Passes the reference on to the caller instead of dropping it at the end of the scope.
  return owned.release();
}

// Finds the root, then walks its attributes for one whose value is the URI, and returns its
// declared prefix with a colon: xmlns:psk="..." gives "psk:". S_FALSE means that no attribute has
// that value, and *prefix is then untouched. On success the old *prefix is freed, so callers must
// pass in null or a BSTR they own.
HRESULT CPSHandler::GetPrefixFromURI(BSTR uri, BSTR* prefix) {
  constexpr WCHAR kMethod[] = u"CPSHandler::GetPrefixFromURI";
  // Out of memory is the handler's construction failing, not a namespace it cannot name.
  return Logged(
      kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
        if (!prefix) return E_POINTER;
        if (Empty(uri)) return E_INVALIDARG;
        // The root is nearly always the document element, which is the first in document
        // order: only a document of another kind is searched, by namespace and local name, so
        // that the query holds whatever prefixes the document and the selection namespaces use
        // (the document type is one of the handlers' fixed names).
        IXMLDOMNode* rootNode = DocumentElementIfRoot();
        // Stays S_OK when the shortcut found the root, so the check below handles both ways of
        // finding it alike.
        HRESULT found = S_OK;
        if (rootNode == nullptr) {
          OwnedBstr rootQuery = MakeBstr(u"//*[local-name()='" + m_bstrDocumentType + u"' and namespace-uri()='" +
                                         PrintSchemaNamespaces::Framework + u"']");
          found = m_pPrintDocument->selectSingleNode(rootQuery.get(), &rootNode);
        }
        // Takes over the reference from either source, the shortcut or the query.
        OwnedInterface<IXMLDOMNode> root(rootNode);
        if (found != S_OK || !root) {
          ZLogHRESULT(LogLevel::Error, kMethod, __LINE__, u"Failed to find the PC root element", found);
          // A successful call that gave no node is reported as S_FALSE, so that S_OK keeps meaning
          // that a prefix was returned.
          return found == S_OK ? S_FALSE : found;
        }
        IXMLDOMNamedNodeMap* map = nullptr;
        HRESULT result = root.get()->get_attributes(&map);
        OwnedInterface<IXMLDOMNamedNodeMap> attributes(map);
        if (FAILED(result) || !attributes) return FAILED(result) ? result : S_FALSE;
        // nextNode continues from the map's current position, so the walk is put back to the start
        // first.
        attributes.get()->reset();
        const std::u16string wanted = BstrText(uri);
        IXMLDOMNode* next = nullptr;
        // An attribute the DOM cannot give for want of memory is not one that does not match.
        while (ThrowIfOutOfMemory(attributes.get()->nextNode(&next)) == S_OK && next) {
          OwnedInterface<IXMLDOMNode> attribute(next);
          VARIANT value;
          VariantInit(&value);
          if (FAILED(ThrowIfOutOfMemory(attribute.get()->get_nodeValue(&value)))) continue;
          const OwnedBstr text = TakeText(value);
          // The text must match exactly; a URI that differs in case or by a trailing slash counts
          // as another namespace.
          if (!text || !Present(uri) || BstrText(text.get()) != wanted) continue;
          BSTR nameText = nullptr;
          result = ThrowIfOutOfMemory(attribute.get()->get_nodeName(&nameText));
          OwnedBstr name(nameText);
          const std::u16string qualified = BstrText(name.get());
          const std::u16string lead = u"xmlns:";
          // The value matched, but the attribute must also be a declaration with a prefix. A
          // default declaration, plain xmlns="...", has no prefix to return and ends the search
          // with E_FAIL.
          if (FAILED(result) || qualified.rfind(lead, 0) != 0 || qualified.size() == lead.size()) {
            ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Could not create private namespace prefix correctly");
            return E_FAIL;
          }
          BSTR learnt = nullptr;
          result = ReturnText(qualified.substr(lead.size()) + u":", &learnt);
          if (FAILED(result)) return result;
          // The old value is freed only once the new one exists, so a failure before this point
          // leaves the caller's string intact.
          SysFreeString(*prefix);
          *prefix = learnt;
          return S_OK;
        }
        return S_FALSE;
      }));
}

// Splits a qualified name in place, or chooses a prefix for a bare one. "psk:ISOA4" gives the
// prefix "psk:" and leaves "ISOA4" in *name; a bare "ISOA4" stays as it is and gets the keyword
// prefix. Both strings must be owned by the caller, since old values are freed when they are
// replaced.
HRESULT CPSHandler::GetPrefixFromName(BSTR* name, BSTR* prefix) {
  constexpr WCHAR kMethod[] = u"CPSHandler::GetPrefixFromName";
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  if (!prefix || !name) return E_POINTER;
                  if (Empty(*name)) return E_INVALIDARG;
                  const std::u16string text = BstrText(*name);
                  // The first colon decides, and it stays with the prefix. Text after it is not
                  // examined further, so an explicit prefix overrides the name lists.
                  if (const size_t colon = text.find(u':'); colon != std::u16string::npos) {
                    // Both parts are allocated before either of the caller's strings is freed. If
                    // the second allocation throws, the name and the prefix are still whole;
                    // SplitOwnedName depends on this.
                    OwnedBstr head;
                    OwnedBstr tail;
                    if (FAILED(ReturnText(text.substr(0, colon + 1), head.put())) ||
                        FAILED(ReturnText(text.substr(colon + 1), tail.put()))) {
                      return E_OUTOFMEMORY;
                    }
                    SysFreeString(*prefix);
                    SysFreeString(*name);
                    *prefix = head.release();
                    *name = tail.release();
                    return S_OK;
                  }
                  // One match in any list is enough. PageQXPrivateDevmodeSnapshot matches by its
                  // beginning and PageMarginsLayout as a kept name, whereas NorthAmericaLetter
                  // matches nothing and goes to the keyword namespace.
                  const bool isPrivate = StartsWithAny(text, kPrivateNameStarts) ||
                                         ContainsAny(text, kKeptPrivateNames) || ContainsAny(text, kPrivateOptionWords);
                  BSTR chosen = nullptr;
                  const HRESULT result =
                      ReturnText(isPrivate ? m_bstrUserKeywordsPrefix : m_bstrKeywordPrefix, &chosen);
                  if (FAILED(result)) return result;
                  SysFreeString(*prefix);
                  *prefix = chosen;
                  return S_OK;
                }));
}

// Turns a name into prefix plus local part: an already qualified "psk:ISOA4" comes out unchanged,
// a bare "ISOA4" gets the prefix chosen by GetPrefixFromName. On failure the output still holds
// the fallback prefix and the name, but the failure is returned too, so callers must look at the
// result before they use the text.
HRESULT CPSHandler::QualifyName(BSTR name, std::u16string& qualified, const std::u16string& fallbackPrefix) {
  // Works on a copy because the split may free and replace the string it is given, and name
  // belongs to the caller.
  OwnedBstr local = CopyOfName(name);
  OwnedBstr prefix;
  const HRESULT result = SplitOwnedName(*this, local, prefix);
  if (FAILED(result)) {
    qualified = fallbackPrefix + BstrText(name);
    return result;
  }
  qualified = BstrText(prefix.get()) + BstrText(local.get());
  return S_OK;
}

// Passes on the answer of selectSingleNode, which is S_FALSE with a null node when nothing
// matches. That is a success code, so callers test both for S_OK and for the node.
HRESULT CPSHandler::GetNode(BSTR xpath, IXMLDOMNode** node) {
  constexpr WCHAR kMethod[] = u"CPSHandler::GetNode";
  if (!node) return Logged(kMethod, __LINE__, E_POINTER);
  if (Empty(xpath)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  if (!m_pPrintDocument) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"NULL PS detected whilst retrieving node.");
    return Logged(kMethod, __LINE__, E_PENDING);
  }
  return Logged(kMethod, __LINE__, m_pPrintDocument->selectSingleNode(xpath, node));
}

HRESULT CPSHandler::GetNodes(BSTR xpath, IXMLDOMNodeList** nodes, int mode) {
  constexpr WCHAR kMethod[] = u"CPSHandler::GetNodes";
  if (!nodes) return Logged(kMethod, __LINE__, E_POINTER);
  if (!Present(xpath)) return Logged(kMethod, __LINE__, E_FAIL);
  // An empty path succeeds without setting *nodes, which is why callers also check the list
  // itself.
  if (Empty(xpath)) return S_OK;
  // Mode 1 searches the whole document for a framework element given by its local name:
  // "ParameterInit" becomes "//psf:ParameterInit" if the prefix is psf. With any other mode the
  // path is used as it stands.
  OwnedBstr query = MakeBstr(mode == 1 ? u"//" + m_bstrFrameworkPrefix + BstrText(xpath) : BstrText(xpath));
  return Logged(kMethod, __LINE__, m_pPrintDocument->selectNodes(query.get(), nodes));
}

// Tells only whether something matches. A failed query and an empty result both end as NotFound,
// so the original error code does not reach the caller; an empty path succeeds without a query.
HRESULT CPSHandler::QueryNode(BSTR xpath) {
  constexpr WCHAR kMethod[] = u"CPSHandler::QueryNode";
  if (!Present(xpath)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  if (Empty(xpath)) return S_OK;
  IXMLDOMNode* found = nullptr;
  const HRESULT result = GetNode(xpath, &found);
  OwnedInterface<IXMLDOMNode> node(found);
  return result == S_OK && node ? S_OK : NotFound(kMethod, __LINE__);
}

// Reads a value as text and turns every answer but S_OK into NotFound. The old *value is freed
// further down in GetNodeValue, so it must be null or owned; with an empty path it is left alone.
HRESULT CPSHandler::QueryNodeValue(BSTR xpath, BSTR* value) {
  constexpr WCHAR kMethod[] = u"CPSHandler::QueryNodeValue";
  if (!value) return Logged(kMethod, __LINE__, E_POINTER);
  if (!Present(xpath)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  if (Empty(xpath)) return S_OK;
  return GetNodeValue(xpath, value) == S_OK ? S_OK : NotFound(kMethod, __LINE__);
}

HRESULT CPSHandler::QueryNodeValue(BSTR xpath, LONG* value) {
  constexpr WCHAR kMethod[] = u"CPSHandler::QueryNodeValue";
  if (!value) return Logged(kMethod, __LINE__, E_POINTER);
  // Stricter than the text overload, which answers S_OK for an empty path without fetching
  // anything; there would then be no text to convert to a number.
  if (!Present(xpath) || Empty(xpath)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  BSTR text = nullptr;
  const HRESULT result = QueryNodeValue(xpath, &text);
  OwnedBstr owned(text);
  if (result != S_OK) return result;
  *value = DecimalValue(BstrText(owned.get()));
  return S_OK;
}

// Reads the value of the node found by the path. A Value child is used directly; otherwise a
// ParameterRef child is followed by name to the matching ParameterInit, which supplies the value.
// S_OK can still come with a null *value when the value is empty, so callers must allow for that.
HRESULT CPSHandler::GetNodeValue(BSTR xpath, BSTR* value) {
  constexpr WCHAR kMethod[] = u"CPSHandler::GetNodeValue";
  if (!value) return Logged(kMethod, __LINE__, E_POINTER);
  // Clears the output first, so that no later return leaves an old value behind. The pointer
  // passed in must therefore be null or an owned BSTR.
  SysFreeString(*value);
  *value = nullptr;
  if (Empty(xpath)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  IXMLDOMNode* foundNode = nullptr;
  HRESULT result = GetNode(xpath, &foundNode);
  OwnedInterface<IXMLDOMNode> node(foundNode);
  if (result != S_OK || !node) return Logged(kMethod, __LINE__, FAILED(result) ? result : S_FALSE);

  OwnedInterface<IXMLDOMNode> valueNode;
  // The query starts at the node and has no slashes, so only a direct Value child matches, not one
  // nested inside an inner property.
  OwnedBstr valueQuery = MakeBstr(m_bstrFrameworkPrefix + u"Value");
  result = node.get()->selectSingleNode(valueQuery.get(), valueNode.put());
  if (result != S_OK || !valueNode) {
    OwnedBstr referenceQuery = MakeBstr(m_bstrFrameworkPrefix + u"ParameterRef");
    OwnedInterface<IXMLDOMNode> reference;
    result = node.get()->selectSingleNode(referenceQuery.get(), reference.put());
    // With neither child present, this hands back the S_FALSE of the query.
    if (result != S_OK || !reference) return Logged(kMethod, __LINE__, result);
    OwnedBstr attribute = MakeBstr(u"name");
    BSTR referenceName = nullptr;
    result = GetAttributeValue(reference.get(), attribute.get(), &referenceName);
    OwnedBstr wanted(referenceName);
    if (result != S_OK) return Logged(kMethod, __LINE__, result);
    OwnedBstr initQuery = MakeBstr(u"ParameterInit");
    OwnedInterface<IXMLDOMNodeList> inits;
    // The initialisers are not below the property but elsewhere in the document, so mode 1 is used
    // to search all of it.
    result = GetNodes(initQuery.get(), inits.put(), 1);
    if (FAILED(result) || !inits) return Logged(kMethod, __LINE__, FAILED(result) ? result : S_FALSE);
    // Stays S_FALSE unless an initialiser matches, and so reports a reference that leads nowhere.
    result = S_FALSE;
    IXMLDOMNode* next = nullptr;
    while (inits.get()->nextNode(&next) == S_OK && next) {
      OwnedInterface<IXMLDOMNode> init(next);
      BSTR initName = nullptr;
      // An initialiser whose name cannot be read is passed over and the search goes on.
      if (GetAttributeValue(init.get(), attribute.get(), &initName) != S_OK) continue;
      OwnedBstr name(initName);
      // Compares the names as written, prefix included, so the reference and the initialiser have
      // to use the same prefix.
      if (BstrText(name.get()) == BstrText(wanted.get())) {
        // The initialiser itself becomes the node to read. Its value is the text it contains,
        // which includes that of its Value child.
        valueNode = std::move(init);
        result = S_OK;
        break;
      }
    }
    if (result != S_OK) return result;
  }
  VARIANT typed;
  VariantInit(&typed);
  result = valueNode.get()->get_nodeTypedValue(&typed);
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  // The temporary owner frees the variant's string at the end of this statement, so text has to be
  // a copy. A typed value that is not a string yields no text.
  const std::u16string text = BstrText(TakeText(typed).get());
  if (text.empty()) return S_OK;
  return Logged(kMethod, __LINE__, ReturnText(text, value));
}

// S_FALSE means that the attribute is missing or not text, and *value is then untouched. Unlike
// GetNodeValue, this overwrites *value without freeing it, so callers start with a null pointer
// and own the result.
HRESULT CPSHandler::GetAttributeValue(IXMLDOMNode* node, BSTR attributeName, BSTR* value) {
  constexpr WCHAR kMethod[] = u"CPSHandler::GetAttributeValue";
  if (!node || !value) return Logged(kMethod, __LINE__, E_POINTER);
  if (Empty(attributeName)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  OwnedInterface<IXMLDOMElement> element;
  // Attributes are read through the element interface; a node of another kind fails here with the
  // error of QueryInterface.
  HRESULT result = node->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element.put()));
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  VARIANT attribute;
  VariantInit(&attribute);
  result = element.get()->getAttribute(attributeName, &attribute);
  // For a missing attribute getAttribute answers S_FALSE with a null variant, so both the result
  // and the type are checked before the string is taken.
  if (result != S_OK || attribute.vt != VT_BSTR) {
    VariantClear(&attribute);
    return Logged(kMethod, __LINE__, FAILED(result) ? result : S_FALSE);
  }
  *value = attribute.bstrVal;  // handed over with the variant's string
  return S_OK;
}

// Removes the node with everything below it. A node without a parent gives S_FALSE, as there is
// nothing to detach it from; the deleting loops count that as a failure, since repeating the query
// could find the same node for ever.
HRESULT CPSHandler::DeleteNode(IXMLDOMNode* node) {
  constexpr WCHAR kMethod[] = u"CPSHandler::DeleteNode";
  if (!node) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedInterface<IXMLDOMNode> parent;
  HRESULT result = node->get_parentNode(parent.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  if (!parent) return S_FALSE;
  OwnedInterface<IXMLDOMNode> removed;
  result = parent.get()->removeChild(node, removed.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  return removed ? S_OK : Logged(kMethod, __LINE__, E_FAIL);
}

// Removes the top-level features named under the prefix of the given namespace, except the kept
// names. A completed run answers S_FALSE, whether or not anything was deleted; S_OK comes back
// only for an empty URI.
HRESULT CPSHandler::DeletePrivateFeatures(BSTR uri) {
  constexpr WCHAR kMethod[] = u"CPSHandler::DeletePrivateFeatures";
  if (!Present(uri)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  if (Empty(uri)) return S_OK;
  BSTR learnt = nullptr;
  HRESULT result = GetPrefixFromURI(uri, &learnt);
  OwnedBstr prefix(learnt);
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  // If the root does not declare the namespace, there is no prefix by which to recognise a
  // feature, so nothing is deleted.
  if (result != S_OK) return S_FALSE;
  const std::u16string& fw = m_bstrFrameworkPrefix;
  // Covers both kinds of document with one query, since only the alternative that fits the root
  // can match. Features nested inside other features are not selected.
  OwnedBstr query =
      MakeBstr(u"/" + fw + u"PrintCapabilities/" + fw + u"Feature | /" + fw + u"PrintTicket/" + fw + u"Feature");
  OwnedInterface<IXMLDOMNodeList> features;
  result = GetNodes(query.get(), features.put(), 0);
  if (FAILED(result) || !features) return Logged(kMethod, __LINE__, FAILED(result) ? result : E_FAIL);
  const std::u16string privatePrefix = BstrText(prefix.get());
  OwnedBstr nameAttribute = MakeBstr(u"name");
  // Each round hands back S_FALSE to go on or a failure to stop, so the first failure ends the
  // loop and becomes the result.
  result = S_FALSE;
  IXMLDOMNode* next = nullptr;
  while (SUCCEEDED(result) && features.get()->nextNode(&next) == S_OK && next) {
    OwnedInterface<IXMLDOMNode> feature(next);
    result = Guarded(kMethod, __LINE__, [&]() -> HRESULT {
      BSTR nameText = nullptr;
      if (GetAttributeValue(feature.get(), nameAttribute.get(), &nameText) != S_OK) return S_FALSE;
      OwnedBstr name(nameText);
      const std::u16string qualified = BstrText(name.get());
      // Skips features under another prefix and those with a kept name. The kept names are
      // searched in the whole qualified name, prefix included.
      if (qualified.rfind(privatePrefix, 0) != 0 || ContainsAny(qualified, kKeptPrivateNames)) return S_FALSE;
      const size_t colon = qualified.find(u':');
      // Cuts off the prefix so that the naming rule can be asked afresh: "ns0000:PageQXSample"
      // becomes "PageQXSample".
      OwnedBstr local = MakeBstr(colon == std::u16string::npos ? qualified : qualified.substr(colon + 1));
      OwnedBstr ownedLocal = CopyOfName(local.get());
      OwnedBstr ownedChosen;
      const HRESULT split = SplitOwnedName(*this, ownedLocal, ownedChosen);
      // RemoveFeatureAndParameters qualifies a bare name by the same rule as this split. If the
      // rule leads back to the private prefix, deletion by name finds the feature and can take its
      // parameters along. If it leads to the keyword prefix, as for "ns0000:Sample", deletion by
      // name would look for another feature, so the node itself is removed.
      if (SUCCEEDED(split) && BstrText(ownedChosen.get()) == privatePrefix) {
        const HRESULT deleted = DeleteFeature(local.get());
        // Success codes are levelled to S_FALSE so that the answer of one deletion does not become
        // the result of the whole run.
        return FAILED(deleted) ? deleted : S_FALSE;
      }
      const HRESULT deleted = DeleteNode(feature.get());
      return FAILED(deleted) ? deleted : S_FALSE;
    });
  }
  return Logged(kMethod, __LINE__, result);
}

// Gives the decimal digits of the id as the display name, so 1234 becomes "1234". Id 0 means that
// no string is assigned and fails with E_FAIL, which lets a caller turn to another source for the
// name.
HRESULT CPSHandler::GetElementDisplayName(DWORD stringId, BSTR* text) {
  constexpr WCHAR kMethod[] = u"CPSHandler::GetElementDisplayName";
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  if (!text) return E_POINTER;
                  if (stringId == 0) {
                    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"String ID not specified");
                    return E_FAIL;
                  }
                  return ReturnText(Decimal(stringId), text);
                }));
}

// Creates an element in the framework namespace, not yet attached to the document; the caller owns
// it and has to append it. The prefix in the qualified name should be the one learnt for that
// namespace.
HRESULT CPSHandler::CreateElement(BSTR qualifiedName, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPSHandler::CreateElement";
  if (!Present(qualifiedName)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  if (!element) return Logged(kMethod, __LINE__, E_POINTER);
  OwnedBstr uri = MakeBstr(PrintSchemaNamespaces::Framework);
  OwnedInterface<IXMLDOMNode> node;
  HRESULT result = m_pPrintDocument->createNode(NodeType(NODE_ELEMENT), qualifiedName, uri.get(), node.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  if (!node) return Logged(kMethod, __LINE__, E_FAIL);
  // QueryInterface gives the caller a reference of its own, so releasing node at the end of the
  // scope does not destroy the element.
  return Logged(kMethod, __LINE__, node.get()->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element)));
}

// Goes through createNode because that call takes a namespace, which setAttribute does not.
// AddValue needs this for xsi:type, which must really belong to the schema instance namespace.
HRESULT CPSHandler::CreateAttribute(IXMLDOMElement* element, BSTR qualifiedName, BSTR uri, BSTR value) {
  constexpr WCHAR kMethod[] = u"CPSHandler::CreateAttribute";
  if (!element || !Present(qualifiedName) || !Present(value)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  OwnedInterface<IXMLDOMNode> node;
  HRESULT result = m_pPrintDocument->createNode(NodeType(NODE_ATTRIBUTE), qualifiedName, uri, node.put());
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  if (!node) return Logged(kMethod, __LINE__, E_FAIL);
  OwnedInterface<IXMLDOMAttribute> attribute;
  result = node.get()->QueryInterface(IID_IXMLDOMAttribute, reinterpret_cast<void**>(attribute.put()));
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  const VARIANT text = BorrowedText(value);
  result = attribute.get()->put_value(text);
  if (FAILED(result)) return Logged(kMethod, __LINE__, result);
  // setAttributeNode hands back an attribute of the same name that it displaced; holding it here
  // releases it.
  OwnedInterface<IXMLDOMAttribute> replaced;
  return Logged(kMethod, __LINE__, element->setAttributeNode(attribute.get(), replaced.put()));
}

// Creates a framework element and gives it a name attribute, for example <psf:Property
// name="psk:DisplayName">. If setting the attribute fails, the new element is already in *element
// and remains the caller's to release.
HRESULT CPSHandler::CreateNamedElement(const std::u16string& localName, const std::u16string& nameValue,
                                       IXMLDOMElement** element) {
  OwnedBstr qualified = MakeBstr(m_bstrFrameworkPrefix + localName);
  HRESULT result = CreateElement(qualified.get(), element);
  if (FAILED(result)) return result;
  OwnedBstr attribute = MakeBstr(u"name");
  OwnedBstr text = MakeBstr(nameValue);
  const VARIANT value = BorrowedText(text.get());
  return (*element)->setAttribute(attribute.get(), value);
}

// Shared by the elements whose name may be bare or qualified. The method argument is only for the
// log, so that entries carry the public caller's name. *element is set to null without a release,
// so it must not hold a reference on entry.
HRESULT CPSHandler::CreateQualifiedElement(LPCWSTR method, LPCWSTR localName, BSTR name, IXMLDOMElement** element) {
  if (!element) return Logged(method, __LINE__, E_POINTER);
  *element = nullptr;
  if (Empty(name)) return Logged(method, __LINE__, E_INVALIDARG);
  std::u16string qualified;
  HRESULT result = QualifyName(name, qualified, m_bstrKeywordPrefix);
  if (SUCCEEDED(result)) result = CreateNamedElement(localName, qualified, element);
  return Logged(method, __LINE__, result);
}

HRESULT CPSHandler::CreateProperty(BSTR name, IXMLDOMElement** element) {
  return CreateQualifiedElement(u"CPSHandler::CreateProperty", u"Property", name, element);
}

// Puts the framework prefix in front of the name without consulting the name lists: "DataType"
// becomes "psf:DataType", whereas CreateProperty would choose psk: for it. Names must be passed
// bare, because an existing prefix would not be split off.
HRESULT CPSHandler::CreateFWProperty(BSTR name, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPSHandler::CreateFWProperty";
  if (!element) return Logged(kMethod, __LINE__, E_POINTER);
  *element = nullptr;
  if (Empty(name)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  return Logged(kMethod, __LINE__, CreateNamedElement(u"Property", m_bstrFrameworkPrefix + BstrText(name), element));
}

HRESULT CPSHandler::CreateScoredProperty(BSTR name, IXMLDOMElement** element) {
  return CreateQualifiedElement(u"CPSHandler::CreateScoredProperty", u"ScoredProperty", name, element);
}

// Appends a typed value such as <psf:Value xsi:type="xsd:integer">5</psf:Value>. The type is
// passed as a bare name and gets the schema prefix here.
HRESULT CPSHandler::AddValue(IXMLDOMElement* element, BSTR valueType, BSTR value) {
  OwnedBstr valueName = MakeBstr(m_bstrFrameworkPrefix + u"Value");
  OwnedInterface<IXMLDOMElement> valueElement;
  HRESULT result = CreateElement(valueName.get(), valueElement.put());
  if (FAILED(result)) return result;
  OwnedBstr typeName = MakeBstr(m_bstrXsiPrefix + u"type");
  OwnedBstr instance = MakeBstr(PrintSchemaNamespaces::SchemaInstance);
  // The prefix inside the attribute value is plain text to the DOM, so it has to be the one that
  // the document declares for the schema namespace.
  OwnedBstr typeValue = MakeBstr(m_bstrXsdPrefix + BstrText(valueType));
  result = CreateAttribute(valueElement.get(), typeName.get(), instance.get(), typeValue.get());
  if (FAILED(result)) return result;
  // Setting the text lets the DOM escape characters such as < and &, so the value need not be
  // prepared as markup.
  result = valueElement.get()->put_text(value);
  if (FAILED(result)) return result;
  OwnedInterface<IXMLDOMNode> appended;
  return element->appendChild(valueElement.get(), appended.put());
}

// Builds the bare element with the given creation method, then adds the value. If adding the value
// fails, the element stays in *element and the caller still has to release it.
HRESULT CPSHandler::CreateValued(HRESULT (CPSHandler::*create)(BSTR, IXMLDOMElement**), BSTR name, BSTR valueType,
                                 BSTR value, IXMLDOMElement** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  // Empty strings are refused only when none of the three is null. With a null among them this
  // check is skipped, and what becomes of the name is up to the creation method.
  if (Present(name) && Present(valueType) && Present(value) && (Empty(name) || Empty(valueType) || Empty(value))) {
    return E_INVALIDARG;
  }
  HRESULT result = (this->*create)(name, element);
  if (FAILED(result)) return result;
  return AddValue(*element, valueType, value);
}

// The cast selects the two-argument overload, which makes the element without a value;
// CreateValued then adds the Value child.
HRESULT CPSHandler::CreateProperty(BSTR name, BSTR valueType, BSTR value, IXMLDOMElement** element) {
  return Logged(u"CPSHandler::CreateProperty", __LINE__,
                CreateValued(static_cast<HRESULT (CPSHandler::*)(BSTR, IXMLDOMElement**)>(&CPSHandler::CreateProperty),
                             name, valueType, value, element));
}

HRESULT CPSHandler::CreateFWProperty(BSTR name, BSTR valueType, BSTR value, IXMLDOMElement** element) {
  return Logged(
      u"CPSHandler::CreateFWProperty", __LINE__,
      CreateValued(static_cast<HRESULT (CPSHandler::*)(BSTR, IXMLDOMElement**)>(&CPSHandler::CreateFWProperty), name,
                   valueType, value, element));
}

HRESULT CPSHandler::CreateScoredProperty(BSTR name, BSTR valueType, BSTR value, IXMLDOMElement** element) {
  return Logged(
      u"CPSHandler::CreateScoredProperty", __LINE__,
      CreateValued(static_cast<HRESULT (CPSHandler::*)(BSTR, IXMLDOMElement**)>(&CPSHandler::CreateScoredProperty),
                   name, valueType, value, element));
}

HRESULT CPSHandler::CreateScoredProperty(BSTR name, BSTR value, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPSHandler::CreateScoredProperty";
  if (!Present(name) || !Present(value)) return Logged(kMethod, __LINE__, E_INVALIDARG);
  // Empty text succeeds without creating anything and without touching *element, so callers should
  // start with null and check the pointer after S_OK.
  if (Empty(name) || Empty(value)) return S_OK;
  OwnedBstr type = MakeBstr(u"string");
  return CreateScoredProperty(name, type.get(), value, element);
}

// Writes the number as decimal digits with the type integer, so 210000 becomes the text "210000"
// under xsd:integer.
HRESULT CPSHandler::CreateScoredProperty(BSTR name, LONG value, IXMLDOMElement** element) {
  constexpr WCHAR kMethod[] = u"CPSHandler::CreateScoredProperty";
  return Logged(kMethod, __LINE__, Guarded(kMethod, __LINE__, [&]() -> HRESULT {
                  OwnedBstr type = MakeBstr(u"integer");
                  OwnedBstr text = MakeBstr(Decimal(value));
                  return CreateScoredProperty(name, type.get(), text.get(), element);
                }));
}

// Runs the query again after each deletion, so it does not depend on how a node list behaves while
// its nodes are being removed. The normal end is S_FALSE, when nothing matches any more.
HRESULT CPSHandler::RemoveEveryMatch(const std::u16string& query) {
  OwnedBstr xpath = MakeBstr(query);
  while (true) {
    OwnedInterface<IXMLDOMNode> node;
    HRESULT result = GetNode(xpath.get(), node.put());
    if (FAILED(result)) return result;
    if (result != S_OK || !node) return S_FALSE;
    result = DeleteNode(node.get());
    // Anything but S_OK must leave the loop, because a node that was not removed would be found
    // again in every pass.
    if (result != S_OK) return FAILED(result) ? result : E_FAIL;
  }
}

// Deletes every feature of the given name and passes the parameter references found in them to the
// callback, which removes what they name. The normal end is S_FALSE, also when no such feature
// existed.
HRESULT CPSHandler::RemoveFeatureAndParameters(LPCWSTR method, BSTR featureName,
                                               const std::function<HRESULT(IXMLDOMNodeList*)>& removeReferenced) {
  if (!Present(featureName)) return Logged(method, __LINE__, E_INVALIDARG);
  if (Empty(featureName)) return S_OK;
  std::u16string qualified;
  HRESULT result = QualifyName(featureName, qualified, m_bstrKeywordPrefix);
  OwnedBstr featureQuery;
  if (SUCCEEDED(result)) result = NamedElementQuery(u"Feature", qualified, featureQuery);
  if (FAILED(result)) return Logged(method, __LINE__, result);
  OwnedBstr referencesQuery = MakeBstr(BstrText(featureQuery.get()) + u"//" + m_bstrFrameworkPrefix + u"ParameterRef");
  // Each pass removes one feature of the name.
  while (true) {
    OwnedInterface<IXMLDOMNode> feature;
    result = GetNode(featureQuery.get(), feature.put());
    if (FAILED(result)) return Logged(method, __LINE__, result);
    if (result != S_OK || !feature) return S_FALSE;
    OwnedInterface<IXMLDOMNodeList> references;
    // The references must be selected while the feature is still in the document, since the path
    // leads through it and would find nothing afterwards.
    result = GetNodes(referencesQuery.get(), references.put(), 0);
    if (FAILED(result)) return Logged(method, __LINE__, result);
    result = DeleteNode(feature.get());
    if (result != S_OK) return Logged(method, __LINE__, FAILED(result) ? result : E_FAIL);
    if (references) {
      // Runs after the feature is gone, so a failure here leaves the document without the feature
      // but possibly still with some of its parameters.
      result = removeReferenced(references.get());
      if (FAILED(result)) return Logged(method, __LINE__, result);
    }
  }
}

// Reads the name of each reference and hands it to the callback, stopping at the first failure.
// Two references to one parameter do no harm with RemoveParameters: the second finds nothing and
// answers S_FALSE, which counts as success.
HRESULT CPSHandler::RemoveParametersNamedBy(LPCWSTR method, IXMLDOMNodeList* references,
                                            const std::function<HRESULT(BSTR)>& removeParameter) {
  if (!references) return Logged(method, __LINE__, E_POINTER);
  LONG length = 0;
  HRESULT result = references->get_length(&length);
  if (FAILED(result)) return Logged(method, __LINE__, result);
  OwnedBstr nameAttribute = MakeBstr(u"name");
  result = S_OK;
  for (LONG index = 0; index < length && SUCCEEDED(result); ++index) {
    OwnedInterface<IXMLDOMNode> reference;
    result = references->get_item(index, reference.put());
    // A null item is skipped; after a failure, continue reaches the loop condition, which then
    // ends the loop.
    if (FAILED(result) || !reference) continue;
    BSTR name = nullptr;
    result = GetAttributeValue(reference.get(), nameAttribute.get(), &name);
    OwnedBstr owned(name);
    // A reference without a name gives S_FALSE and is passed over.
    if (result == S_OK) result = removeParameter(owned.get());
  }
  return Logged(method, __LINE__, result);
}

// Removes every element of the given kind with that parameter name; S_FALSE is the normal answer
// after a search.
HRESULT CPSHandler::RemoveParameters(LPCWSTR method, LPCWSTR element, BSTR parameterName) {
  if (!Present(parameterName)) return Logged(method, __LINE__, E_INVALIDARG);
  if (Empty(parameterName)) return S_OK;
  std::u16string qualified = BstrText(parameterName);
  HRESULT result = S_OK;
  // A name with a colon, as read from a reference, is used as written. Only a bare name is given a
  // prefix, so psk:PageMediaSizeMediaSizeWidth is looked for in exactly that form.
  if (qualified.find(u':') == std::u16string::npos) result = QualifyName(parameterName, qualified, m_bstrKeywordPrefix);
  OwnedBstr query;
  if (SUCCEEDED(result)) result = NamedElementQuery(element, qualified, query);
  if (SUCCEEDED(result)) result = RemoveEveryMatch(BstrText(query.get()));
  return Logged(method, __LINE__, result);
}

// Features and parameters are both located through this query, built with the learnt framework
// prefix. The query is filled in only if the element was added successfully.
HRESULT CPSHandler::NamedElementQuery(LPCWSTR element, const std::u16string& qualifiedName, OwnedBstr& query) {
  OwnedBstr name = MakeBstr(qualifiedName);
  CPTQueryBuilder builder(m_bstrFrameworkPrefix);
  HRESULT result = builder.AddNamedElement(element, nullptr, name.get());
  if (SUCCEEDED(result)) result = builder.GetQuery(query.put());
  return result;
}

// The path has no leading slashes and is evaluated from the document node, so it can match only
// the document element. It relies on the selection namespace that the constructor set for this
// prefix.
HRESULT CPSHandler::GetRoot(IXMLDOMNode** root) {
  OwnedBstr query = MakeBstr(m_bstrFrameworkPrefix + m_bstrDocumentType);
  return GetNode(query.get(), root);
}

HRESULT CPSHandler::AppendToRoot(IXMLDOMNode* node) {
  OwnedInterface<IXMLDOMNode> root;
  HRESULT result = GetRoot(root.put());
  // A missing root gives S_FALSE from the query, which SUCCEEDED would accept, so it is turned
  // into E_FAIL: the node has not been attached.
  if (result != S_OK || !root) return FAILED(result) ? result : E_FAIL;
  OwnedInterface<IXMLDOMNode> appended;
  return root.get()->appendChild(node, appended.put());
}

// Gives a name in qualified form for use as text. Unlike QualifyName it answers S_OK even if the
// split fails; the value then has no local part, so callers cannot learn of the failure from the
// result.
HRESULT CPSHandler::QualifiedNameValue(BSTR name, std::u16string& value) {
  OwnedBstr local = CopyOfName(name);
  OwnedBstr prefix;
  const HRESULT result = SplitOwnedName(*this, local, prefix);
  value = SUCCEEDED(result) ? BstrText(prefix.get()) + BstrText(local.get()) : BstrText(prefix.get());
  return S_OK;
}
