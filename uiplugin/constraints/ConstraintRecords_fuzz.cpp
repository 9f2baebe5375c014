// An action text of the data file as any bytes: its number matches an independent reading (white
// space, a sign, digits, clamped to 32 bits), and an action stores at most 259 of its characters.
#include <windows.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "uiplugin/constraints/CZoruConstraint.h"

namespace {

long long IndependentNumber(const std::string& text) {
  size_t position = 0;
  while (position < text.size() && (text[position] == ' ' || (text[position] >= '\t' && text[position] <= '\r'))) {
    ++position;
  }
  bool negative = false;
  if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
    negative = text[position] == '-';
    ++position;
  }
  long long value = 0;
  for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (text[position] - '0');
  }
  if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  value = negative ? -value : value;
  return value > INT_MAX ? INT_MAX : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  if (ActionNumber(text.c_str()) != IndependentNumber(text)) abort();
  CZoruConstraint constraint(nullptr, nullptr);
  constraint.AddAction(1, 4116, 1, 4, text.c_str(), text.c_str(), text.c_str());
  const _ACTION_INFO* action = constraint.Actions().Head()->element;
  const size_t stored = strlen(action->pszActionData3);
  if (stored > 259 || text.compare(0, stored, action->pszActionData3) != 0) abort();
  if (stored < 259 && stored != text.size()) abort();
  return 0;
}
