// Cutting a text to a number of UTF-16 units without cutting a character: a character beyond the
// basic plane is two units (a surrogate pair), kept whole or left out whole, so that no field
// ever holds half of one (which a job would then carry as "~").
#pragma once

#include <windows.h>

#include <string_view>

class WholeCharacters {
 public:
  // The units of the text's first characters that fit in `most` units.
  static size_t UnitsWithin(std::u16string_view text, size_t most);
  // Copies the text's first characters that fit into a field of `fieldChars` units, with its
  // terminator; the rest of the field is left as it was.
  static void CopyInto(std::u16string_view text, WCHAR* field, size_t fieldChars);
};
