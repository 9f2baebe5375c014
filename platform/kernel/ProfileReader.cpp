// INI files: sections and keys compare without case; the first of duplicate sections or keys
// wins; a line without '=' is a key without value; lines starting with ';' are comments.
#include "ProfileReader.h"

#include <fstream>
#include <iterator>
#include <memory>

#include "CharCase.h"
#include "CodePage.h"
#include "FileCache.h"
#include "PathMapper.h"
#include "TextOut.h"
#include "crtwide.h"
#include "winbase.h"

using standin::crt::CharCase;
using standin::crt::CodePage;

namespace standin::kernel {
namespace {

// Lengths are compared first, so the comparison over a's length covers both texts whole and a
// prefix never matches.
bool SameText(const std::u16string& a, const std::u16string& b) {
  return a.size() == b.size() && CharCase::CompareNoCase(a.c_str(), b.c_str(), a.size()) == 0;
}

// Text made only of blanks gives an empty string, as the second loop stops at start.
std::u16string Trim(const std::u16string& text) {
  size_t start = 0;
  size_t end = text.size();
  while (start < end && CharCase::IsSpace(text[start])) ++start;
  while (end > start && CharCase::IsSpace(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// The leading bytes pick the encoding: FF FE or FE FF for UTF-16 in either byte order, EF BB BF
// for UTF-8, and the ANSI code page otherwise. The mark itself is not part of the text.
std::u16string Decode(const std::string& bytes) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    bool little = byte(0) == 0xFF;
    std::u16string text;
    // Takes two bytes at a time, so an odd last byte is dropped. The bytes 41 00 read as "A" in
    // little-endian order.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      text += static_cast<char16_t>(little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1));
    }
    return text;
  }
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    return CodePage::Utf8ToUtf16(std::string_view(bytes).substr(3));
  }
  return CodePage::AnsiToUtf16(bytes);
}

}  // namespace

// A file that cannot be opened returns false and leaves the earlier sections in place; otherwise
// they are replaced.
bool ProfileReader::Load(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return false;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::u16string text = Decode(bytes);
  sections_.clear();
  size_t pos = 0;
  while (pos <= text.size()) {
    // Either character ends a line, so "\r\n" yields an extra empty line, which is skipped below.
    size_t end = text.find_first_of(u"\r\n", pos);
    std::u16string line = Trim(text.substr(pos, end == std::u16string::npos ? std::u16string::npos : end - pos));
    // After the last line the position moves past the end, which stops the loop even when the text
    // has no final line break.
    pos = end == std::u16string::npos ? text.size() + 1 : end + 1;
    if (line.empty() || line[0] == u';') continue;
    if (line[0] == u'[') {
      size_t close = line.find(u']');
      // Without a closing bracket the rest of the line is the name. Text behind the bracket is
      // ignored.
      sections_.push_back({Trim(line.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1)), {}});
      continue;
    }
    // Keys before the first section header belong to no section and are dropped.
    if (sections_.empty()) continue;
    size_t equals = line.find(u'=');
    Entry entry;
    // Without '=' the count is npos and the whole line becomes the key, with an empty value.
    entry.key = Trim(line.substr(0, equals));
    if (equals != std::u16string::npos) {
      // Only the first '=' separates, so "a=b=c" has the value "b=c".
      entry.value = Trim(line.substr(equals + 1));
      // One matching pair of quotes is removed after trimming, so blanks inside them survive. The
      // length check keeps a lone quote from serving as both opening and closing one.
      if (entry.value.size() >= 2 && (entry.value[0] == u'"' || entry.value[0] == u'\'') &&
          entry.value.back() == entry.value[0]) {
        entry.value = entry.value.substr(1, entry.value.size() - 2);
      }
    }
    sections_.back().entries.push_back(std::move(entry));
  }
  return true;
}

// The pointer leads into sections_, so it holds only until the next Load.
const ProfileReader::Section* ProfileReader::FindSection(const std::u16string& name) const {
  for (const Section& s : sections_) {
    if (SameText(s.name, name)) return &s;
  }
  return nullptr;
}

// Repeated names are listed once, in the spelling of the first, which is also the section
// FindSection returns. Each name is compared with all names kept so far.
std::vector<std::u16string> ProfileReader::SectionNames() const {
  std::vector<std::u16string> names;
  for (const Section& s : sections_) {
    bool seen = false;
    for (const auto& n : names) seen = seen || SameText(n, s.name);
    if (!seen) names.push_back(s.name);
  }
  return names;
}

// No result means the section is missing; an empty list means it has no keys. Repeated keys are
// listed each time.
std::optional<std::vector<std::u16string>> ProfileReader::KeyNames(const std::u16string& section) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  std::vector<std::u16string> keys;
  for (const Entry& e : s->entries) keys.push_back(e.key);
  return keys;
}

// A key without '=' still counts as found and gives an empty value, which callers must tell apart
// from no result.
std::optional<std::u16string> ProfileReader::Value(const std::u16string& section, const std::u16string& key) const {
  const Section* s = FindSection(section);
  if (!s) return std::nullopt;
  for (const Entry& e : s->entries) {
    if (SameText(e.key, key)) return e.value;
  }
  return std::nullopt;
}

}  // namespace standin::kernel

using standin::kernel::FileCache;
using standin::kernel::ProfileReader;

namespace {

// A file name without folder is in the Windows folder.
std::string ProfileHostPath(LPCWSTR fileName) {
  std::u16string name = fileName ? fileName : u"win.ini";
  // A separator or a colon means the caller named a place, so "C:x.ini" is left alone while
  // "x.ini" becomes "C:\Windows\x.ini".
  if (name.find_first_of(u"\\/:") == std::u16string::npos) name = u"C:\\Windows\\" + name;
  return standin::kernel::PathMapper::ToHost(name);
}

// A list of names, each terminated, with a final terminator; cut lists end in two terminators
// and answer size-2.
DWORD DeliverList(const std::vector<std::u16string>& names, LPWSTR buffer, DWORD size) {
  if (size < 2) {
    if (size == 1) buffer[0] = 0;
    return 0;
  }
  DWORD used = 0;
  for (const auto& name : names) {
    for (char16_t c : name) {
      // Keeps two places free for the closing terminators. Names "ab" and "cd" in a buffer of 5
      // store "ab" with its terminator, then stop before "c": places 3 and 4 become 0 and the
      // answer is 3.
      if (used + 2 >= size) {
        buffer[used] = 0;
        buffer[used + 1] = 0;
        return size - 2;
      }
      buffer[used++] = c;
    }
    // The name fitted but its terminator would take the last place but one. "ab" in a buffer of 4
    // ends with two terminators and answers 2.
    if (used + 2 >= size) {
      buffer[size - 2] = 0;
      buffer[size - 1] = 0;
      return size - 2;
    }
    buffer[used++] = 0;
  }
  // The count includes each name's own terminator but not this final one.
  buffer[used] = 0;
  return used;
}

// A single value: cut to size-1 characters and terminated, answering the characters copied.
DWORD DeliverValue(const std::u16string& value, LPWSTR buffer, DWORD size) {
  // The size must be at least 1, as size - 1 would wrap at 0; the caller has already turned 0
  // away.
  DWORD n = static_cast<DWORD>(std::min<size_t>(value.size(), size - 1));
  value.copy(buffer, n);
  buffer[n] = 0;
  return n;
}

}  // namespace

extern "C" {

DWORD WINAPI GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue, LPWSTR buffer, DWORD size,
                                      LPCWSTR fileName) {
  if (!buffer || size == 0) return 0;
  std::u16string fallback = defaultValue ? defaultValue : u"";
  // The default loses its trailing blanks.
  while (!fallback.empty() && fallback.back() == u' ') fallback.pop_back();
  // Drivers read the same INI files value by value, call after call.
  static FileCache<const ProfileReader> profiles;
  const std::string hostPath = ProfileHostPath(fileName);
  // A file that cannot be loaded gives null from the loader. The shared pointer keeps the parsed
  // file alive for the rest of this call.
  const std::shared_ptr<const ProfileReader> read = profiles.Get(hostPath, [&] {
    auto reader = std::make_shared<ProfileReader>();
    return reader->Load(hostPath) ? std::shared_ptr<const ProfileReader>(std::move(reader)) : nullptr;
  });
  const bool loaded = read != nullptr;
  const ProfileReader empty;
  const ProfileReader& reader = loaded ? *read : empty;
  // Set before the answer is chosen; a missing value in a readable file changes it to an error
  // further down.
  SetLastError(loaded ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  // No section name asks for the list of sections, and no key name for the keys of one section.
  if (!appName) return DeliverList(loaded ? reader.SectionNames() : std::vector<std::u16string>{}, buffer, size);
  if (!keyName) {
    auto keys = loaded ? reader.KeyNames(appName) : std::nullopt;
    if (!keys) {
      // Without the section the default is the answer, as a one-entry list.
      if (!loaded) SetLastError(ERROR_FILE_NOT_FOUND);
      return DeliverList(fallback.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{fallback},
                         buffer, size);
    }
    return DeliverList(*keys, buffer, size);
  }
  auto value = loaded ? reader.Value(appName, keyName) : std::nullopt;
  // The default is delivered together with an error, so a caller can tell it from a stored value
  // of the same text.
  if (!value) SetLastError(ERROR_FILE_NOT_FOUND);
  return DeliverValue(value ? *value : fallback, buffer, size);
}

UINT WINAPI GetPrivateProfileIntW(LPCWSTR appName, LPCWSTR keyName, INT defaultValue, LPCWSTR fileName) {
  if (!appName || !keyName) return static_cast<UINT>(defaultValue);
  WCHAR text[64];
  // The odd default marks a missing key or file. A key that is present but empty has length 0
  // instead and reads as 0, not as the caller's default.
  DWORD length = GetPrivateProfileStringW(appName, keyName, u"\x01", text, 64, fileName);
  if (length == 1 && text[0] == u'\x01') return static_cast<UINT>(defaultValue);
  // The number at the start of the value, decimal or 0x-hexadecimal; anything else reads 0.
  const WCHAR* p = text;
  // The sign is taken off here so that a hexadecimal prefix can follow it: "-0x10" gives 16,
  // returned as 0xFFFFFFF0.
  bool negative = *p == u'-';
  if (negative) ++p;
  bool hex = p[0] == u'0' && (p[1] == u'x' || p[1] == u'X');
  ULONG magnitude = wcstoul(hex ? p + 2 : p, nullptr, hex ? 16 : 10);
  // wcstoul would accept a sign of its own, so a leading plus or a second sign is caught here:
  // "+5" and "--5" read 0.
  if (*p == u'-' || *p == u'+') magnitude = 0;
  // Subtracting from an unsigned zero wraps by definition, so "-5" becomes 0xFFFFFFFB, which is -5
  // once read as an INT.
  return negative ? static_cast<UINT>(0u - magnitude) : static_cast<UINT>(magnitude);
}

}  // extern "C"
