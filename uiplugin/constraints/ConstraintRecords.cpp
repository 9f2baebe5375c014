/*
 * Turns the number text of an action into a 32-bit value, saturating at the type's limits instead
 * of overflowing.
 */
#include "uiplugin/constraints/ConstraintRecords.h"

#include <climits>

LONG ActionNumber(const char* text) {
  if (text == nullptr) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Capping at 2147483648 on each digit keeps the product within long long, yet still lets
    // "-2147483648" come out exactly.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<LONG>(value);
}
