#include "GpdDescription.h"

#include <algorithm>
#include <cctype>

namespace unidrv {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// "*Name: value" -> {Name, value}; empty name for any other line.
std::pair<std::string_view, std::string_view> Entry(std::string_view line) {
  line = Trim(line);
  if (line.size() < 2 || line[0] != '*' || line[1] == '%') return {};
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  // A block may open on the entry's own line: the value ends before it.
  const std::string_view value = line.substr(colon + 1);
  return {Trim(line.substr(1, colon - 1)), Trim(value.substr(0, value.find('{')))};
}

// A value as written, without a quoted string's quotes.
std::string ValueOf(std::string_view value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

}  // namespace

GpdDescription GpdDescription::Parse(std::string_view text) {
  GpdDescription description;
  CoreFeature current;
  std::string defaultOption;
  bool inFeature = false;
  int depth = 0;
  auto finishFeature = [&] {
    if (inFeature && !current.keyword.empty() && !current.options.empty()) {
      auto found = std::find(current.options.begin(), current.options.end(), defaultOption);
      current.defaultOption = found != current.options.end() ? static_cast<size_t>(found - current.options.begin()) : 0;
      description.m_features.push_back(std::move(current));
    }
    current = CoreFeature();
    defaultOption.clear();
    inFeature = false;
  };
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const auto [name, value] = Entry(line);
    if (name == "Feature" && depth == 0) {
      finishFeature();
      current.keyword = ValueOf(value);
      inFeature = true;
    } else if (name == "Option" && inFeature && depth == 1 && !value.empty()) {
      current.options.push_back(ValueOf(value));
    } else if (name == "DefaultOption" && inFeature && depth == 1) {
      defaultOption = ValueOf(value);
    } else if (name == "MaxCopies" && depth == 0) {
      unsigned copies = 0;
      for (char c : value) {
        if (!std::isdigit(static_cast<unsigned char>(c)) || copies > 100000) break;
        copies = copies * 10 + static_cast<unsigned>(c - '0');
      }
      if (copies > 0) description.m_maxCopies = copies;
    }
    for (char c : line) {
      if (c == '{') ++depth;
      if (c == '}' && depth > 0 && --depth == 0) finishFeature();
    }
  }
  finishFeature();
  return description;
}

const CoreFeature* GpdDescription::Find(std::string_view keyword) const {
  const size_t index = IndexOf(keyword);
  return index == npos ? nullptr : &m_features[index];
}

size_t GpdDescription::IndexOf(std::string_view keyword) const {
  for (size_t index = 0; index < m_features.size(); ++index) {
    if (m_features[index].keyword == keyword) return index;
  }
  return npos;
}

}  // namespace unidrv
