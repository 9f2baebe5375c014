#include "tools/ocelctl/UiNumbers.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

#include "common/identity/DebugOverrides.h"

namespace {

// Primary languages whose numbers have a decimal comma: German, Spanish, French, Italian, Dutch
// and Portuguese.
constexpr WORD kCommaLanguages[] = {LANG_GERMAN, 0x0A, 0x0C, 0x10, 0x13, 0x16};

}  // namespace

bool UiNumbers::DecimalComma() {
  LANGID language = 0;
  GetOverridableUILanguage(&language);
  return std::find(std::begin(kCommaLanguages), std::end(kCommaLanguages), PRIMARYLANGID(language)) !=
         std::end(kCommaLanguages);
}

std::string UiNumbers::Written(std::string text) {
  if (DecimalComma()) std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

std::string UiNumbers::Decimal(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return Written(text);
}

std::string UiNumbers::Read(std::string text) {
  if (!DecimalComma()) return text;
  // A comma between digits is the decimal separator.
  for (size_t at = 1; at + 1 < text.size(); ++at) {
    if (text[at] == ',' && std::isdigit(static_cast<unsigned char>(text[at - 1])) != 0 &&
        std::isdigit(static_cast<unsigned char>(text[at + 1])) != 0) {
      text[at] = '.';
    }
  }
  return text;
}
