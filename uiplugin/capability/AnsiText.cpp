#include "uiplugin/capability/AnsiText.h"

#include <winnls.h>

#include <cstring>

bool AnsiToField(const char* text, LPWSTR field, size_t fieldChars) {
  if (field == nullptr || fieldChars == 0) return false;
  field[0] = 0;
  if (text == nullptr) return true;
  // A text longer than the field is cut; the code page has one byte per character.
  const size_t length = strnlen(text, fieldChars - 1);
  if (length == 0) return true;
  const int converted = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, static_cast<int>(length), field,
                                            static_cast<int>(fieldChars - 1));
  if (converted <= 0) {
    field[0] = 0;
    return false;
  }
  field[converted] = 0;
  return true;
}
