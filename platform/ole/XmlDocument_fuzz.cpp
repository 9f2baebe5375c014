// Any bytes as a document: a document that loads serialises to text that loads again and
// serialises the same, every node can be walked and selected, and nothing of it outlives its
// references. A document that does not load leaves the old one as it was and says why. The seeds
// hold an element of more attributes than a document may have on one, which is refused before the
// parser, whose cost grows with the square of an element's attributes, sees it.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ComReference.h"
#include "XmlText.h"
#include "msxml6.h"
#include "objbase.h"

namespace {

using ole::ComReference;

std::u16string Serialise(IXMLDOMNode* node) {
  BSTR xml = nullptr;
  if (node->get_xml(&xml) != S_OK || !xml) abort();
  std::u16string text(xml, SysStringLen(xml));
  SysFreeString(xml);
  return text;
}

bool Load(IXMLDOMDocument2* document, const std::u16string& text) {
  BSTR xml = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  const HRESULT hr = document->loadXML(xml, &loaded);
  SysFreeString(xml);
  if ((hr == S_OK) != (loaded == VARIANT_TRUE)) abort();
  return loaded == VARIANT_TRUE;
}

// Why the last load failed; empty after one that succeeded.
std::u16string Reason(IXMLDOMDocument2* document) {
  IXMLDOMParseError* error = nullptr;
  if (document->get_parseError(&error) != S_OK || !error) abort();
  auto held = ComReference<IXMLDOMParseError>::Adopt(error);
  BSTR reason = nullptr;
  if (held->get_reason(&reason) != S_OK || !reason) abort();
  std::u16string text(reason, SysStringLen(reason));
  SysFreeString(reason);
  return text;
}

void Walk(IXMLDOMNode* node, int depth) {
  BSTR text = nullptr;
  if (node->get_nodeName(&text) != S_OK || !text) abort();
  SysFreeString(text);
  if (FAILED(node->get_text(&text)) || !text) abort();
  SysFreeString(text);
  IXMLDOMNamedNodeMap* map = nullptr;
  if (node->get_attributes(&map) == S_OK) {
    auto attributes = ComReference<IXMLDOMNamedNodeMap>::Adopt(map);
    IXMLDOMNode* attribute = nullptr;
    while (attributes->nextNode(&attribute) == S_OK) {
      VARIANT value;
      if (attribute->get_nodeValue(&value) != S_OK || value.vt != VT_BSTR) abort();
      VariantClear(&value);
      attribute->Release();
    }
  }
  IXMLDOMNodeList* list = nullptr;
  if (node->get_childNodes(&list) != S_OK) abort();
  auto children = ComReference<IXMLDOMNodeList>::Adopt(list);
  IXMLDOMNode* child = nullptr;
  while (children->nextNode(&child) == S_OK) {
    auto held = ComReference<IXMLDOMNode>::Adopt(child);
    if (depth < 64) Walk(held.Get(), depth + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IXMLDOMDocument2* created = nullptr;
  if (CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                       reinterpret_cast<void**>(&created)) != S_OK) {
    abort();
  }
  auto document = ComReference<IXMLDOMDocument2>::Adopt(created);
  if (!Load(document.Get(), u"<before/>")) abort();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  BSTR input = ole::xml::BstrFromUtf8(bytes.c_str());
  const std::u16string text(input, SysStringLen(input));
  SysFreeString(input);
  if (!Load(document.Get(), text)) {
    if (Serialise(document.Get()) != u"<before/>" || Reason(document.Get()).empty()) abort();
    return 0;
  }
  if (!Reason(document.Get()).empty()) abort();
  const std::u16string first = Serialise(document.Get());
  Walk(document.Get(), 0);
  IXMLDOMNodeList* list = nullptr;
  BSTR query = SysAllocString(u"//* | //@*");
  if (document->selectNodes(query, &list) != S_OK) abort();
  SysFreeString(query);
  auto everything = ComReference<IXMLDOMNodeList>::Adopt(list);
  if (!Load(document.Get(), first)) abort();
  if (Serialise(document.Get()) != first) abort();
  return 0;
}
