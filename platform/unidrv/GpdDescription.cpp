/*
 * Reads a printer description line by line into features, commands and a few top-level values, and
 * looks them up afterwards. Parse splits each line with Entry and decides by name and brace depth
 * where it belongs: depth 0 is the top level, 1 the inside of a feature or command, 2 the inside
 * of an option. A feature is collected in a working copy and added only when it is complete.
 * Values stay text until OptionNumber or ReadPair turns them into numbers, with 0 or false for
 * anything unusable.
 */
#include "GpdDescription.h"

#include <algorithm>
#include <cctype>

namespace unidrv {

namespace {

// Also takes off the carriage return that a CRLF file leaves at the end of a line. The casts
// matter because isspace is undefined for negative characters.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// "*Name: value" -> {Name, value}; empty name for any other line.
std::pair<std::string_view, std::string_view> Entry(std::string_view line) {
  line = Trim(line);
  // Lines starting with "*%" are comments.
  if (line.size() < 2 || line[0] != '*' || line[1] == '%') return {};
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  // A block may open on the entry's own line: the value ends before it.
  const std::string_view value = line.substr(colon + 1);
  // "*Option: A4 {" gives "Option" and "A4".
  return {Trim(line.substr(1, colon - 1)), Trim(value.substr(0, value.find('{')))};
}

// A value as written, without a quoted string's quotes.
std::string ValueOf(std::string_view value) {
  // The size check keeps a lone quote from counting as both ends.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// A decimal number from 1 to 2^31 - 1, blanks around it allowed; 0 for anything else.
long PositiveNumber(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return 0;
  long number = 0;
  for (char c : text) {
    // Tests before multiplying, as long has 32 bits on Windows. After 214748364 a 7 is accepted,
    // but an 8 is refused, because (2147483647 - 8) / 10 is 214748363.
    if (!std::isdigit(static_cast<unsigned char>(c)) || number > (0x7FFFFFFFL - (c - '0')) / 10) return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

GpdDescription GpdDescription::Parse(std::string_view text) {
  GpdDescription description;
  CoreFeature current;
  std::string defaultOption;
  bool inFeature = false;
  bool inCommand = false;  // the entries at depth 1 are the last command's
  int depth = 0;
  // Adds the collected feature if it has a keyword and options, and clears the working state in
  // any case, so calling it with no feature open is harmless.
  auto finishFeature = [&] {
    if (inFeature && !current.keyword.empty() && !current.options.empty()) {
      // Resolved only now because "*DefaultOption:" may come before the options. An unknown or
      // missing name falls back to the first option.
      auto found = std::find(current.options.begin(), current.options.end(), defaultOption);
      current.defaultOption = found != current.options.end() ? static_cast<size_t>(found - current.options.begin()) : 0;
      description.m_features.push_back(std::move(current));
    }
    current = CoreFeature();
    defaultOption.clear();
    inFeature = false;
  };
  size_t start = 0;
  // With <= an empty text still makes one pass, over an empty line; the start then moves past the
  // size and ends the loop.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    const auto [name, value] = Entry(line);
    if (name == "Feature" && depth == 0) {
      // Closes a previous feature that never opened a block.
      finishFeature();
      current.keyword = ValueOf(value);
      inFeature = true;
      inCommand = false;
    } else if (name == "Option" && inFeature && depth == 1 && !value.empty()) {
      current.options.push_back(ValueOf(value));
      // Keeps optionEntries parallel to options, which OptionNumber relies on.
      current.optionEntries.emplace_back();
    } else if (inFeature && depth == 2 && !name.empty() && !current.options.empty()) {
      // emplace keeps the first value when an entry is repeated.
      current.optionEntries.back().emplace(std::string(name), ValueOf(value));
    } else if (name == "Command" && depth == 0 && !value.empty()) {
      finishFeature();
      description.m_commands.push_back(CoreCommand{ValueOf(value)});
      inCommand = true;
    } else if (name == "CallbackID" && inCommand && depth == 1) {
      description.m_commands.back().callbackId = static_cast<unsigned long>(PositiveNumber(ValueOf(value)));
    } else if (name == "MasterUnits" && depth == 0) {
      long x = 0;
      long y = 0;
      // ReadPair leaves x and y alone on failure, so a bad pair keeps the 1200 defaults.
      if (ReadPair(value, x, y)) description.m_masterUnits[0] = x, description.m_masterUnits[1] = y;
    } else if (name == "DefaultOption" && inFeature && depth == 1) {
      defaultOption = ValueOf(value);
    } else if (name == "MaxCopies" && depth == 0) {
      unsigned copies = 0;
      for (char c : value) {
        // Reading ends at the first character that is no digit, and the limit keeps the number far
        // from overflowing.
        if (!std::isdigit(static_cast<unsigned char>(c)) || copies > 100000) break;
        copies = copies * 10 + static_cast<unsigned>(c - '0');
      }
      // Zero or no digits leaves the default of 1.
      if (copies > 0) description.m_maxCopies = copies;
    }
    // Braces are counted after the entry is handled, so "*Feature: X {" is judged at depth 0 and
    // the lines after it at depth 1.
    for (char c : line) {
      if (c == '{') ++depth;
      // A closing brace without an opening one is ignored, so depth never goes below 0.
      if (c == '}' && depth > 0 && --depth == 0) {
        finishFeature();
        inCommand = false;
      }
    }
  }
  // Keeps a feature whose block is still open when the text ends.
  finishFeature();
  return description;
}

bool GpdDescription::ReadPair(std::string_view value, long& x, long& y) {
  value = Trim(value);
  constexpr std::string_view kOpen = "PAIR(";
  // The size check makes sure that the closing parenthesis comes after "PAIR(".
  if (value.substr(0, kOpen.size()) != kOpen || value.size() < kOpen.size() + 1 || value.back() != ')') return false;
  const std::string_view inside = value.substr(kOpen.size(), value.size() - kOpen.size() - 1);
  const size_t comma = inside.find(',');
  if (comma == std::string_view::npos) return false;
  const long first = PositiveNumber(inside.substr(0, comma));
  // "PAIR(600, 1200)" gives 600 and 1200. A second comma would be part of this half and make it 0.
  const long second = PositiveNumber(inside.substr(comma + 1));
  if (first == 0 || second == 0) return false;
  // Assigned only once both halves are good, so the caller never gets half a pair.
  x = first;
  y = second;
  return true;
}

long GpdDescription::OptionNumber(const CoreFeature& feature, size_t option, std::string_view entry) {
  if (option >= feature.optionEntries.size()) return 0;
  const auto& entries = feature.optionEntries[option];
  const auto found = entries.find(std::string(entry));
  return found != entries.end() ? PositiveNumber(found->second) : 0;
}

const CoreCommand* GpdDescription::FindCommand(std::string_view name) const {
  // The first command of a name wins. The pointer is into this description's own list and is valid
  // only as long as that list.
  for (const CoreCommand& command : m_commands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

const CoreFeature* GpdDescription::Find(std::string_view keyword) const {
  const size_t index = IndexOf(keyword);
  return index == npos ? nullptr : &m_features[index];
}

size_t GpdDescription::IndexOf(std::string_view keyword) const {
  // With a repeated keyword the first feature is found, here and through Find.
  for (size_t index = 0; index < m_features.size(); ++index) {
    if (m_features[index].keyword == keyword) return index;
  }
  return npos;
}

}  // namespace unidrv
