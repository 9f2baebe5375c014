/*
 * Accepts exactly four digits; testing the size first keeps front() off empty text.
 */
#include "common/jobstorage/StoredJobPin.h"

#include <algorithm>

bool StoredJobPin::IsPin(std::u16string_view text) {
  return text.size() == Digits && text.front() != u'0' &&
         std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit >= u'0' && unit <= u'9'; });
}
