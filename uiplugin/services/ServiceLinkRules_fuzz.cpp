// A link of the data file as any text: a web address that passes starts with http:// or https://
// and a host, a device path with "/"; neither holds a blank, a control character or a backslash.
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "uiplugin/services/ServiceLinkRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string link(size / 2, u'\0');
  for (size_t i = 0; i < link.size(); ++i) link[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  link.resize(link.find(u'\0') == std::u16string::npos ? link.size() : link.find(u'\0'));
  const bool web = ServiceLinkRules::IsWebAddress(link.c_str());
  const bool device = ServiceLinkRules::IsDevicePath(link.c_str());
  if (web || device) {
    for (char16_t c : link) {
      if (c <= u' ' || c == u'\\' || c == u'"' || c == 0x7F) abort();
    }
  }
  if (device && link[0] != u'/') abort();
  if (web) {
    std::u16string lower = link;
    for (char16_t& c : lower) c = (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    const size_t host = lower.rfind(u"http://", 0) == 0 ? 7 : lower.rfind(u"https://", 0) == 0 ? 8 : 0;
    if (host == 0 || host >= link.size() || link[host] == u'/' || link[host] == u'@') abort();
  }
  return 0;
}
