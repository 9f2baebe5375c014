// Parsing the declarations of the "SelectionNamespaces" property.
#include "XmlSelectionNamespaces.h"

#include <libxml/tree.h>

namespace ole::xml {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

// Collects the bindings in a local list and stores them after the whole text has parsed, so each
// early return leaves the old text and bindings as they were. Blank text leaves the loop at once
// and stores an empty list.
bool XmlSelectionNamespaces::Assign(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> bindings;
  size_t at = 0;
  const std::string lead = "xmlns:";
  while (true) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at == text.size()) break;
    if (text.compare(at, lead.size(), lead) != 0) return false;
    at += lead.size();
    const size_t equals = text.find('=', at);
    if (equals == std::string::npos) return false;
    std::string prefix = text.substr(at, equals - at);
    while (!prefix.empty() && IsBlank(prefix.back())) prefix.pop_back();
    // xmlValidateNCName returns 0 for a valid name, and its second argument 0 permits no
    // surrounding blanks. "xmlns:p ='u'" passes because the trailing blank was cut; "xmlns: p='u'"
    // fails.
    if (prefix.empty() || xmlValidateNCName(reinterpret_cast<const xmlChar*>(prefix.c_str()), 0) != 0) return false;
    at = equals + 1;
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at == text.size() || (text[at] != '\'' && text[at] != '"')) return false;
    // The value ends at the same kind of quote that opened it, so the other kind may occur inside.
    const char quote = text[at++];
    const size_t close = text.find(quote, at);
    if (close == std::string::npos) return false;
    bindings.emplace_back(std::move(prefix), text.substr(at, close - at));
    at = close + 1;
    // Demands a blank between declarations: "xmlns:p='a'xmlns:q='b'" is refused at the second x.
    if (at < text.size() && !IsBlank(text[at])) return false;
  }
  m_text = text;
  m_bindings = std::move(bindings);
  return true;
}

}  // namespace ole::xml
