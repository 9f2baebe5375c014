// The document property "SelectionNamespaces": the prefixes that XPath queries may use.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ole::xml {

class XmlSelectionNamespaces {
 public:
  // Parses "xmlns:p='uri' xmlns:q=\"uri\"" (blank-separated; an empty text clears the set) and
  // replaces the set; false, and the set unchanged, for any other text.
  bool Assign(const std::string& declarations);
  const std::string& Text() const { return m_text; }
  const std::vector<std::pair<std::string, std::string>>& Bindings() const { return m_bindings; }

 private:
  std::string m_text;
  std::vector<std::pair<std::string, std::string>> m_bindings;
};

}  // namespace ole::xml
