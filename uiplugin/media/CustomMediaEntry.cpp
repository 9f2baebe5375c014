/*
 * Turns the printer data of custom media into checked entries. Subkeys lists the media, Read
 * fetches one value as raw bytes with a kind, and Parse accepts four such values or rejects the
 * whole medium. They share no state; Read passes its key on unchanged, while Subkeys returns bare
 * names relative to PaperListKey.
 */
#include "uiplugin/media/CustomMediaEntry.h"

#include <winspool.h>

#include <cstring>
#include <limits>

namespace {

// The text of a value up to its terminator; nullopt when it does not fit chars characters with one.
std::optional<std::u16string> TextOf(const CustomMediaEntry::StoredText& value, size_t chars) {
  if (value.kind == CustomMediaEntry::StoredText::Absent) return std::u16string();
  if (value.kind != CustomMediaEntry::StoredText::Read) return std::nullopt;
  // Rounds down, so an odd trailing byte is dropped.
  const size_t count = value.bytes.size() / sizeof(WCHAR);
  std::u16string text(count, u'\0');
  if (count != 0) std::memcpy(text.data(), value.bytes.data(), count * sizeof(WCHAR));
  // Stored data may lack a terminator or hold several; the text ends at the first, or at the last
  // whole character.
  const size_t end = text.find(u'\0');
  if (end != std::u16string::npos) text.resize(end);
  if (text.size() + 1 > chars) return std::nullopt;
  return text;
}

// Leading decimal digits as a number, 0 without any or when it does not fit.
DWORD DecimalOf(const std::u16string& text) {
  unsigned long long value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    value = value * 10 + static_cast<unsigned>(c - u'0');
    // Checking after each digit keeps the 64-bit value from overflowing: "4294967296" gives 0,
    // while "12ab" stops at the letter and gives 12.
    if (value > std::numeric_limits<DWORD>::max()) return 0;
  }
  return static_cast<DWORD>(value);
}

}  // namespace

std::optional<CustomMediaEntry> CustomMediaEntry::Parse(const StoredText& name, const StoredText& originalPaperId,
                                                        const StoredText& categoryId, const StoredText& id) {
  const auto nameText = TextOf(name, NameChars);
  const auto originalText = TextOf(originalPaperId, OriginalPaperIdChars);
  const auto categoryText = TextOf(categoryId, CategoryIdChars);
  const auto idText = TextOf(id, IdChars);
  // An absent value arrives here as empty text, which only the identifier may not be.
  if (!nameText || !originalText || !categoryText || !idText || idText->empty()) return std::nullopt;
  CustomMediaEntry entry;
  entry.originalPaperId = DecimalOf(*originalText);
  entry.name = *nameText;
  entry.categoryId = *categoryText;
  entry.id = *idText;
  return entry;
}

CustomMediaEntry::StoredText CustomMediaEntry::Read(HANDLE printer, const std::u16string& key, LPCWSTR valueName) {
  StoredText value;
  DWORD type = 0;
  DWORD needed = 0;
  const DWORD sizing = GetPrinterDataExW(printer, key.c_str(), valueName, &type, nullptr, 0, &needed);
  if ((sizing != ERROR_SUCCESS && sizing != ERROR_MORE_DATA) || needed == 0) return value;
  value.bytes.assign(needed, 0);
  DWORD read = 0;
  // A value that grew since the sizing call fails here and becomes Unreadable, not Absent, so
  // Parse rejects the medium.
  if (GetPrinterDataExW(printer, key.c_str(), valueName, &type, value.bytes.data(), needed, &read) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    value.kind = StoredText::Unreadable;
    value.bytes.clear();
    return value;
  }
  // The second call may return fewer bytes than were sized.
  value.bytes.resize(read);
  value.kind = StoredText::Read;
  return value;
}

std::optional<std::vector<std::u16string>> CustomMediaEntry::Subkeys(HANDLE printer) {
  DWORD needed = 0;
  const DWORD sizing = EnumPrinterKeyW(printer, PaperListKey, nullptr, 0, &needed);
  if (sizing != ERROR_SUCCESS && sizing != ERROR_MORE_DATA) return std::nullopt;
  // The two extra zero characters end the list even when needed is 0, which the loop below relies
  // on.
  std::vector<WCHAR> names(needed / sizeof(WCHAR) + 2, 0);
  if (needed != 0 && EnumPrinterKeyW(printer, PaperListKey, names.data(), needed, &needed) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::vector<std::u16string> subkeys;
  // Names lie back to back, and an empty one ends the list: "A\0B\0\0" gives A and B.
  for (const WCHAR* at = names.data(); *at != 0; at += std::char_traits<char16_t>::length(at) + 1) {
    subkeys.emplace_back(at);
  }
  return subkeys;
}
