// The PIN a job is stored under at the printer, as a person gives it on the sheets' PIN box or to
// the tool: four decimal digits, the first not 0. The job-language wrapper sends the PIN as a
// decimal number, so a leading 0 would not reach the printer and the PIN typed there would differ.
#pragma once

#include <cstddef>
#include <string_view>

class StoredJobPin {
 public:
  static constexpr size_t Digits = 4;

  static bool IsPin(std::u16string_view text);
};
