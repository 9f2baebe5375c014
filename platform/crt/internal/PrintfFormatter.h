// The one printf engine behind every formatting function of the stand-in, wide and narrow, with
// the platform's conventions (see crtwide.h).
#pragma once

#include <cstdarg>
#include <cstddef>

namespace standin::crt {

template <typename CharT>
class PrintfFormatter {
 public:
  // Writes at most capacity-1 characters and a terminator (nothing when capacity is 0).
  // Returns the length the whole text needs (without terminator), or -1 when the format is
  // invalid (the output then holds the text up to the fault, terminated).
  static int Format(CharT* out, size_t capacity, const CharT* format, va_list args);
};

extern template class PrintfFormatter<char>;
extern template class PrintfFormatter<char16_t>;

}  // namespace standin::crt
