#include "common/identity/RegionalNumbers.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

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

std::string RegionalNumbers::Read(std::string text) {
  if (DecimalSeparator() != ',') return text;
  for (size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] == ',' && std::isdigit(static_cast<unsigned char>(text[at - 1])) != 0 &&
        std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0) {
      text[at] = '.';
    }
  }
  return text;
}
