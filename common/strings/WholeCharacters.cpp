#include "common/strings/WholeCharacters.h"

#include <algorithm>

size_t WholeCharacters::UnitsWithin(std::u16string_view text, size_t most) {
  if (text.size() <= most) return text.size();
  // Cut between the two units of a pair: the pair is left out.
  const bool inPair =
      most > 0 && text[most - 1] >= 0xD800 && text[most - 1] <= 0xDBFF && text[most] >= 0xDC00 && text[most] <= 0xDFFF;
  return inPair ? most - 1 : most;
}

void WholeCharacters::CopyInto(std::u16string_view text, WCHAR* field, size_t fieldChars) {
  if (field == nullptr || fieldChars == 0) return;
  const size_t units = UnitsWithin(text, fieldChars - 1);
  std::copy_n(text.begin(), units, field);
  field[units] = u'\0';
}
