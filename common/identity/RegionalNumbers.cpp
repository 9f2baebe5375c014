#include "common/identity/RegionalNumbers.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>

#include "common/identity/DebugOverrides.h"

namespace {

constexpr int kFieldChars = 16;

// The locale of the user's region: the nation's main locale, else the user's own formats.
LCID RegionalLocale() {
  WCHAR text[kFieldChars] = {};
  if (GetGeoInfoW(GetOverridableUserGeoID(GEOCLASS_NATION), GEO_LCID, text, kFieldChars, 0) <= 0) {
    return LOCALE_USER_DEFAULT;
  }
  std::string digits;
  for (const WCHAR* digit = text; *digit != 0; ++digit) digits.push_back(static_cast<char>(*digit));
  char* end = nullptr;
  const unsigned long locale = std::strtoul(digits.c_str(), &end, 16);
  return (digits.empty() || *end != '\0') ? LOCALE_USER_DEFAULT : static_cast<LCID>(locale);
}

std::u16string LocaleField(LCTYPE field) {
  WCHAR text[kFieldChars] = {};
  if (GetLocaleInfoW(RegionalLocale(), field, text, kFieldChars) <= 0) return std::u16string();
  return text;
}

}  // namespace

char RegionalNumbers::DecimalSeparator() { return LocaleField(LOCALE_SDECIMAL) == u"," ? ',' : '.'; }

bool RegionalNumbers::Metric() { return LocaleField(LOCALE_IMEASURE) != u"1"; }

std::string RegionalNumbers::Written(std::string text) {
  std::replace(text.begin(), text.end(), '.', DecimalSeparator());
  return text;
}

std::u16string RegionalNumbers::Written(std::u16string text) {
  std::replace(text.begin(), text.end(), u'.', static_cast<char16_t>(DecimalSeparator()));
  return text;
}

std::string RegionalNumbers::Decimal(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return Written(text);
}

std::u16string RegionalNumbers::WideDecimal(double value, int decimals) {
  const std::string text = Decimal(value, decimals);
  return std::u16string(text.begin(), text.end());
}

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// How a number typed where the region writes a decimal comma uses its points.
enum class Points { None, Decimal, Grouping, Ambiguous };

// A number's digits, points and commas. Points that group its whole part in threes ("1.100",
// "12.345.678") group thousands when a second point or a decimal comma after them says so; a lone
// point followed by exactly three digits could group them or start the decimals; any other point
// is taken as a decimal point (a text it leaves unreadable is refused by its reader).
Points PointsOf(const std::string& number) {
  static const std::regex kGroupedWhole("[0-9]{1,3}(\\.[0-9]{3})+");
  static const std::regex kThreeDecimals("[0-9]+\\.[0-9]{3}");
  const size_t comma = number.find(',');
  const std::string whole = number.substr(0, comma);
  const auto points = std::count(whole.begin(), whole.end(), '.');
  if (points == 0) return Points::None;
  if (std::regex_match(whole, kGroupedWhole) && (points > 1 || comma != std::string::npos)) return Points::Grouping;
  if (comma == std::string::npos && std::regex_match(whole, kThreeDecimals)) return Points::Ambiguous;
  return Points::Decimal;
}

// Calls the action with each number of the text: each run of digits, points and commas.
template <typename Action>
void ForEachNumber(const std::string& text, Action action) {
  for (size_t start = 0; start < text.size();) {
    start = text.find_first_of("0123456789.,", start);
    if (start == std::string::npos) return;
    const size_t end = std::min(text.find_first_not_of("0123456789.,", start), text.size());
    if (!action(start, end)) return;
    start = end;
  }
}

}  // namespace

std::string RegionalNumbers::Read(std::string text) {
  if (DecimalSeparator() != ',') return text;
  std::string read;
  size_t copied = 0;
  ForEachNumber(text, [&](size_t start, size_t end) {
    std::string number = text.substr(start, end - start);
    if (PointsOf(number) == Points::Grouping)
      number.erase(std::remove(number.begin(), number.end(), '.'), number.end());
    for (size_t at = 1; at + 1 < number.size(); ++at) {
      if (number[at] == ',' && IsDigit(number[at - 1]) && IsDigit(number[at + 1])) number[at] = '.';
    }
    read += text.substr(copied, start - copied) + number;
    copied = end;
    return true;
  });
  return read + text.substr(copied);
}

std::string RegionalNumbers::Ambiguous(const std::string& text) {
  if (DecimalSeparator() != ',') return std::string();
  std::string found;
  ForEachNumber(text, [&](size_t start, size_t end) {
    const std::string number = text.substr(start, end - start);
    if (PointsOf(number) == Points::Ambiguous) found = number;
    return found.empty();
  });
  return found;
}
