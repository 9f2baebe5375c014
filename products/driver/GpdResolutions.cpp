/*
 * Reads the resolutions out of a printer description line by line, without building a tree of its
 * blocks. A "*Feature:" line switches collecting on or off, and while it is on, each well-formed
 * "*DPI:" pair is added. Braces and options are not tracked, so a feature's part runs until the
 * next "*Feature:" line. Malformed entries are passed over without an error.
 */
#include "products/driver/GpdResolutions.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace {

constexpr long kMostDpi = 0x7FFFFFFF;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) text.remove_suffix(1);
  return text;
}

// The value after "*Name:" at the start of the line, trimmed; false when the line is no such entry.
bool EntryValue(std::string_view line, std::string_view name, std::string_view& value) {
  if (line.substr(0, name.size()) != name) return false;
  value = Trimmed(line.substr(name.size()));
  return true;
}

// A decimal number from 1 to 2^31 - 1 that is the whole text.
bool ReadNumber(std::string_view text, long& number) {
  text = Trimmed(text);
  // The largest number taken, 2147483647, has ten digits, so longer texts are refused before the
  // sum could overflow; 9999999999 still fits a long long and fails the range check below.
  if (text.empty() || text.size() > 10) return false;
  long long value = 0;
  for (const char digit : text) {
    if (std::isdigit(static_cast<unsigned char>(digit)) == 0) return false;
    value = value * 10 + (digit - '0');
  }
  if (value < 1 || value > kMostDpi) return false;
  number = static_cast<long>(value);
  return true;
}

// "PAIR(x, y)".
bool ReadPair(std::string_view value, long& x, long& y) {
  constexpr std::string_view kOpen = "PAIR(";
  // back() needs a text that is not empty, which the test for "PAIR(" before it ensures. "PAIR("
  // alone fails because it ends in the bracket that opens it.
  if (value.substr(0, kOpen.size()) != kOpen || value.back() != ')') return false;
  const std::string_view inside = value.substr(kOpen.size(), value.size() - kOpen.size() - 1);
  // The split is at the first comma, so "1,2,3" leaves "2,3" as the second number, which is
  // refused.
  const size_t comma = inside.find(',');
  return comma != std::string_view::npos && ReadNumber(inside.substr(0, comma), x) &&
         ReadNumber(inside.substr(comma + 1), y);
}

}  // namespace

std::vector<GpdResolutions::Dpi> GpdResolutions::Read(std::string_view text) {
  std::vector<Dpi> resolutions;
  bool inResolution = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    // A last line without a line break takes the rest of the text, so the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string_view value;
    if (EntryValue(line, "*Feature:", value)) {
      inResolution = value == "Resolution";
      continue;
    }
    long x = 0;
    long y = 0;
    if (inResolution && EntryValue(line, "*DPI:", value) && ReadPair(value, x, y)) resolutions.emplace_back(x, y);
  }
  return resolutions;
}
