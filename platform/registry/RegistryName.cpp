#include "RegistryName.h"

#include <cstring>

#include "CharCase.h"
#include "crtwide.h"

using standin::crt::CharCase;

namespace registry {

std::u16string_view NameArgument(LPCWSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

std::vector<std::u16string_view> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string FoldedName(std::u16string_view name) {
  std::string bytes;
  bytes.reserve(name.size() * 2);
  const auto unit = [&bytes](char32_t value) {
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    bytes.push_back(static_cast<char>(value & 0xFF));
  };
  // The platform's one case-blind rule, kept in upper case as the names stored before it were
  // (for every letter that a single case mapping folded alike, the same bytes).
  for (size_t index = 0; index < name.size();) {
    const char32_t upper = CharCase::UpperKey(CharCase::FoldedAt(name.data(), index, name.size()));
    if (upper > 0xFFFF) {
      unit(0xD800 + ((upper - 0x10000) >> 10));
      unit(0xDC00 + ((upper - 0x10000) & 0x3FF));
    } else {
      unit(upper);
    }
  }
  return bytes;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  // Key by key, as their folded names compare, without making them; the same unit (not half of a
  // pair) is the same key.
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i] == b[j] && (a[i] < 0xD800 || a[i] > 0xDFFF)) {
      ++i;
      ++j;
      continue;
    }
    if (CharCase::UpperKey(CharCase::FoldedAt(a.data(), i, a.size())) !=
        CharCase::UpperKey(CharCase::FoldedAt(b.data(), j, b.size())))
      return false;
  }
  return i == a.size() && j == b.size();
}

std::string NameBytes(std::u16string_view name) {
  return std::string(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(char16_t));
}

std::u16string NameFromBytes(const void* bytes, size_t size) {
  std::u16string name(size / sizeof(char16_t), u'\0');
  if (!name.empty()) std::memcpy(name.data(), bytes, name.size() * sizeof(char16_t));
  return name;
}

}  // namespace registry
