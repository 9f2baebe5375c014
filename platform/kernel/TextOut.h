// The platform's protocol for texts returned in a caller's buffer.
#pragma once

#include <string_view>

#include "windef.h"

namespace standin::kernel {

// Fits (size > length): copies with terminator and returns the length. Too small: returns the
// size needed including the terminator and leaves the buffer alone.
template <typename CharT>
DWORD DeliverText(std::basic_string_view<CharT> text, CharT* buffer, DWORD size) {
  DWORD length = static_cast<DWORD>(text.size());
  if (!buffer || size <= length) return length + 1;
  text.copy(buffer, length);
  buffer[length] = 0;
  return length;
}

}  // namespace standin::kernel
