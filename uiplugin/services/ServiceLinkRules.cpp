/*
 * Decides by text alone whether a link may be opened; nothing is resolved or contacted. Both
 * checks share one character filter, and a null link is refused before it is read.
 */
#include "uiplugin/services/ServiceLinkRules.h"

#include <string>

namespace {

bool HasOnlyUrlCharacters(const std::u16string& text) {
  for (char16_t c : text) {
    // The first test covers the blank and the control characters below it; characters above 0x7F
    // pass.
    if (c <= u' ' || c == 0x7F || c == u'\\' || c == u'"') return false;
  }
  return true;
}

// The prefix must be lower case, because only the text is folded, and only A to Z.
bool StartsWithIgnoringCase(const std::u16string& text, const std::u16string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool ServiceLinkRules::IsWebAddress(LPCWSTR link) {
  if (link == nullptr) return false;
  const std::u16string text = link;
  if (!HasOnlyUrlCharacters(text)) return false;
  for (const std::u16string scheme : {u"http://", u"https://"}) {
    if (StartsWithIgnoringCase(text, scheme)) {
      const char16_t first = text.size() > scheme.size() ? text[scheme.size()] : u'\0';
      return first != u'\0' && first != u'/' && first != u'@' && first != u':';
    }
  }
  return false;
}

bool ServiceLinkRules::IsDevicePath(LPCWSTR link) {
  if (link == nullptr || link[0] != u'/') return false;
  return HasOnlyUrlCharacters(link);
}
