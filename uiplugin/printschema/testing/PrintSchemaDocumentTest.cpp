// Loading and reading back the documents of the PrintSchema tests.
#include "PrintSchemaDocumentTest.h"

#include <objbase.h>

#include "uiplugin/printschema/PrintSchemaNamespaces.h"

void PrintSchemaDocumentTest::SetUp() { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK); }

void PrintSchemaDocumentTest::TearDown() {
  m_document.reset();
  CoUninitialize();
}

bool PrintSchemaDocumentTest::Load(const std::u16string& xml) {
  m_document.reset();
  if (CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                       reinterpret_cast<void**>(m_document.put())) != S_OK) {
    return false;
  }
  OwnedBstr text = MakeBstr(xml);
  VARIANT_BOOL loaded = VARIANT_FALSE;
  return m_document.get()->loadXML(text.get(), &loaded) == S_OK && loaded == VARIANT_TRUE;
}

std::u16string PrintSchemaDocumentTest::Xml(IXMLDOMNode* node) {
  BSTR xml = nullptr;
  node->get_xml(&xml);
  OwnedBstr owned(xml);
  return BstrText(owned.get());
}

std::u16string PrintSchemaDocumentTest::Declarations(const std::u16string& frameworkPrefix) {
  using namespace PrintSchemaNamespaces;
  return u" xmlns:" + frameworkPrefix + u"=\"" + Framework + u"\" xmlns:psk=\"" + Keywords + u"\" xmlns:xsi=\"" +
         SchemaInstance + u"\" xmlns:xsd=\"" + Schema + u"\" xmlns:ns0000=\"" + Private + u"\"";
}
