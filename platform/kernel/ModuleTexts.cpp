/*
 * Looks up a message in a module's string table, converts it to UTF-8 and fills in its numbered
 * arguments. LibraryText finds the module from an address inside it and uses the thread's UI
 * language; ModuleText then gets the pattern from TextPattern, which tries one language after
 * another through TableEntry. A text found in none of them comes out as "#" and its id, not as an
 * error.
 */
#include "standin/ModuleTexts.h"

#include <cstring>

#include "windows.h"

namespace {

constexpr LANGID kTextsFallbackLanguage = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD kStringTableType = 6;  // RT_STRING

// Entry id % 16 of string block id / 16 + 1 of the module's table in that language; empty when the
// table has none. Each entry is a 16-bit length and that many UTF-16 units.
std::u16string TableEntry(HMODULE module, UINT id, LANGID language) {
  // Blocks are numbered from 1: id 3073 is entry 1 of block 193.
  HRSRC block = FindResourceExW(module, MAKEINTRESOURCEW(kStringTableType), MAKEINTRESOURCEW((id >> 4) + 1), language);
  if (block == nullptr) return std::u16string();
  const DWORD size = SizeofResource(module, block);
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, block)));
  if (bytes == nullptr) return std::u16string();
  size_t offset = 0;
  WORD length = 0;
  // Entries have no index, so each earlier one is skipped by its length; length starts at 0, so
  // the first round reads at offset 0.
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

std::string TextInUtf8(const std::u16string& text) {
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(bytes > 0 ? bytes : 0, '\0');
  if (bytes > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), bytes, nullptr, nullptr);
  }
  return narrow;
}

std::string TextPattern(HMODULE module, UINT id, LANGID language) {
  // Language 3079 is tried first, then 1031, then 1033. An empty entry counts as missing.
  for (const LANGID tried :
       {language, static_cast<LANGID>(MAKELANGID(PRIMARYLANGID(language), SUBLANG_DEFAULT)), kTextsFallbackLanguage}) {
    const std::u16string text = TableEntry(module, id, tried);
    if (!text.empty()) return TextInUtf8(text);
  }
  return "#" + std::to_string(id);
}

}  // namespace

namespace standin {

std::string ModuleText(HMODULE module, UINT id, LANGID language, std::initializer_list<std::string_view> arguments) {
  const std::string pattern = TextPattern(module, id, language);
  std::string text;
  // One pass over the pattern only, so a percent sign inside an argument is not expanded. With two
  // arguments "%3" stays as written.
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

std::string LibraryText(const void* address, UINT id, std::initializer_list<std::string_view> arguments) {
  HMODULE library = nullptr;
  // The lookup takes no reference, so there is none to release.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(address), &library);
  return ModuleText(library, id, GetThreadUILanguage(), arguments);
}

}  // namespace standin
