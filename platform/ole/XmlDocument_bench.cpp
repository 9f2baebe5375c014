// Loading documents whose elements carry many attributes: one element at the bound (kept), one
// far above it, 100,000 attributes in 1.5 MB (refused before parsing), and the most a 4 MB ticket
// can hold at the bound, elements of 1024 attributes each.
//
// Run: build/bin/platform_ole_bench
#include <benchmark/benchmark.h>

#include <string>

#include "ComReference.h"
#include "XmlDocument.h"
#include "msxml6.h"
#include "objbase.h"

namespace {

std::u16string Element(int64_t attributes) {
  std::u16string xml = u"<e";
  for (int64_t i = 0; i < attributes; ++i) {
    const std::string attribute = " a" + std::to_string(i) + "=\"v\"";
    xml += std::u16string(attribute.begin(), attribute.end());
  }
  return xml + u"/>";
}

void Load(benchmark::State& state, const std::u16string& xml) {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IXMLDOMDocument2* created = nullptr;
  CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                   reinterpret_cast<void**>(&created));
  auto document = ole::ComReference<IXMLDOMDocument2>::Adopt(created);
  BSTR text = SysAllocStringLen(xml.data(), static_cast<UINT>(xml.size()));
  VARIANT_BOOL loaded = VARIANT_FALSE;
  for (auto _ : state) document->loadXML(text, &loaded);
  state.counters["loaded"] = loaded == VARIANT_TRUE ? 1 : 0;
  state.counters["bytes"] = static_cast<double>(xml.size());
  SysFreeString(text);
  document = {};
  CoUninitialize();
}

void LoadOneElement(benchmark::State& state) { Load(state, Element(state.range(0))); }

void LoadFourMegabytesAtTheBound(benchmark::State& state) {
  const std::u16string element = Element(ole::xml::XmlDocument::kMostAttributesOfAnElement);
  std::u16string xml = u"<r>";
  while (xml.size() + element.size() < (4u << 20) - 4) xml += element;
  Load(state, xml + u"</r>");
}

BENCHMARK(LoadFourMegabytesAtTheBound)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadOneElement)
    ->Arg(ole::xml::XmlDocument::kMostAttributesOfAnElement)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
