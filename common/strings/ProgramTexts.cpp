#include "common/strings/ProgramTexts.h"

#include <winuser.h>

#include <cstring>

#include "common/identity/DebugOverrides.h"
#include "common/strings/Utf8.h"

namespace {

constexpr LANGID kEnglishUnitedStates = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Entry id % 16 of string block id / 16 + 1 of the program's table in that language; empty when the
// table has none.
std::u16string Entry(UINT id, LANGID language) {
  HMODULE program = GetModuleHandleW(nullptr);
  HRSRC block = FindResourceExW(program, RT_STRING, MAKEINTRESOURCEW((id >> 4) + 1), language);
  if (block == nullptr) return std::u16string();
  const DWORD size = SizeofResource(program, block);
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(program, block)));
  if (bytes == nullptr) return std::u16string();
  // Each entry is a 16-bit length and that many UTF-16 units.
  size_t offset = 0;
  WORD length = 0;
  for (UINT entry = 0; entry <= (id & 15); ++entry) {
    offset += length * sizeof(char16_t);
    if (offset + sizeof(WORD) > size) return std::u16string();
    std::memcpy(&length, bytes + offset, sizeof length);
    offset += sizeof(WORD);
  }
  if (offset + length * sizeof(char16_t) > size) return std::u16string();
  std::u16string text(length, u'\0');
  std::memcpy(text.data(), bytes + offset, length * sizeof(char16_t));
  return text;
}

// The text in the language, else in the main language of its kind, else in English.
std::string Lookup(UINT id, LANGID language) {
  for (const LANGID tried :
       {language, static_cast<LANGID>(MAKELANGID(PRIMARYLANGID(language), SUBLANG_DEFAULT)), kEnglishUnitedStates}) {
    const std::u16string text = Entry(id, tried);
    if (!text.empty()) return Utf8FromUtf16(text);
  }
  // Only a program built without the table gets here.
  return "#" + std::to_string(id);
}

}  // namespace

std::string ProgramTexts::English(UINT id) { return Lookup(id, kEnglishUnitedStates); }

std::string ProgramTexts::Text(UINT id, std::initializer_list<std::string_view> arguments) {
  LANGID language = 0;
  GetOverridableUILanguage(&language);
  const std::string pattern = Lookup(id, language);
  std::string text;
  for (size_t at = 0; at < pattern.size(); ++at) {
    const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
    if (pattern[at] == '%' && next == '%') {
      text += '%';
      ++at;
    } else if (pattern[at] == '%' && next >= '1' && next <= '9' && static_cast<size_t>(next - '1') < arguments.size()) {
      text += *(arguments.begin() + (next - '1'));
      ++at;
    } else {
      text += pattern[at];
    }
  }
  return text;
}
