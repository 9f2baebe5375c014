// Loading and reading back the documents of the PrintSchema tests.
#include "PrintSchemaDocumentTest.h"

#include <objbase.h>

#include "uiplugin/printschema/PrintSchemaNamespaces.h"

// Requiring S_OK also rejects S_FALSE, the answer when COM is already initialised on this thread.
void PrintSchemaDocumentTest::SetUp() { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK); }

void PrintSchemaDocumentTest::TearDown() {
  // The document must be released while COM is still initialised.
  m_document.reset();
  CoUninitialize();
}

bool PrintSchemaDocumentTest::Load(const std::u16string& xml) {
  // Dropped first, so a failed load cannot leave the former document to be read by mistake.
  m_document.reset();
  if (CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                       reinterpret_cast<void**>(m_document.put())) != S_OK) {
    return false;
  }
  OwnedBstr text = MakeBstr(xml);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // Malformed XML gives S_FALSE, which SUCCEEDED would let through, hence the exact comparison.
  return m_document.get()->loadXML(text.get(), &loaded) == S_OK && loaded == VARIANT_TRUE;
}

std::u16string PrintSchemaDocumentTest::Xml(IXMLDOMNode* node) {
  // The caller owns the string get_xml returns, so it goes straight into an owner.
  BSTR xml = nullptr;
  node->get_xml(&xml);
  OwnedBstr owned(xml);
  return BstrText(owned.get());
}

// Starts with a space so that it can directly follow an element name.
std::u16string PrintSchemaDocumentTest::Declarations(const std::u16string& frameworkPrefix) {
  using namespace PrintSchemaNamespaces;
  return u" xmlns:" + frameworkPrefix + u"=\"" + Framework + u"\" xmlns:psk=\"" + Keywords + u"\" xmlns:xsi=\"" +
         SchemaInstance + u"\" xmlns:xsd=\"" + Schema + u"\" xmlns:ns0000=\"" + Private + u"\"";
}

// The version attribute comes last because Body looks for it together with the closing ">".
bool PrintSchemaDocument::LoadBody(const std::u16string& kind, const std::u16string& body) {
  return Load(u"<psf:" + kind + Declarations() + u" xmlns:bpe=\"" + PrintSchemaNamespaces::Bpe + u"\" version=\"1\">" +
              body + u"</psf:" + kind + u">");
}

// Returns what lies between the root's tags; 12 is the length of the version text searched for. A
// root serialised as self-closing has no match and gives an empty text.
std::u16string PrintSchemaDocument::Body() {
  const std::u16string xml = Xml(m_document.get());
  const size_t open = xml.find(u"version=\"1\">");
  const size_t close = xml.rfind(u"</psf:");
  if (open == std::u16string::npos || close == std::u16string::npos || close < open + 12) return {};
  return xml.substr(open + 12, close - open - 12);
}

// The value goes in as markup, so an ampersand must arrive already escaped.
std::u16string PrintSchemaDocument::StringParameterInit(const std::u16string& name, const std::u16string& value) {
  return u"<psf:ParameterInit name=\"" + name + u"\"><psf:Value xsi:type=\"xsd:string\">" + value +
         u"</psf:Value></psf:ParameterInit>";
}
