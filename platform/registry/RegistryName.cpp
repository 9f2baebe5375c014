#include "RegistryName.h"

#include <cstring>

#include "crtwide.h"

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
  for (char16_t unit : name) {
    // The platform's simple case mapping, one code unit to one.
    const WCHAR upper = towupper(static_cast<WCHAR>(unit));
    bytes.push_back(static_cast<char>(upper >> 8));
    bytes.push_back(static_cast<char>(upper & 0xFF));
  }
  return bytes;
}

bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && towupper(static_cast<WCHAR>(a[i])) != towupper(static_cast<WCHAR>(b[i]))) return false;
  }
  return true;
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
