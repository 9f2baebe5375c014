// One custom medium of the printer's paper list (printer data key "PaperList", one subkey per
// medium): its identifier, display name, category and the media type whose media group it takes.
// The values are outside input: each must fit its buffer and be terminated, the identifier must be
// there, and the media type number is decimal digits.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct CustomMediaEntry {
  // Characters of each value's buffer, terminator included.
  static constexpr size_t NameChars = 260;
  static constexpr size_t IdChars = 260;
  static constexpr size_t OriginalPaperIdChars = 64;
  static constexpr size_t CategoryIdChars = 64;
  static constexpr WCHAR PaperListKey[] = u"PaperList";
  static constexpr WCHAR NameValue[] = u"Name";
  static constexpr WCHAR OriginalPaperIdValue[] = u"OriginalPaperId";
  static constexpr WCHAR CategoryIdValue[] = u"CategoryId";
  static constexpr WCHAR IdValue[] = u"Id";

  // One value as the printer data gave it: absent (missing or empty), unreadable, or its bytes.
  struct StoredText {
    enum Kind { Absent, Unreadable, Read } kind = Absent;
    std::vector<BYTE> bytes;
  };

  DWORD originalPaperId = 0;  // 0 when absent or not a number
  std::u16string name;
  std::u16string id;
  std::u16string categoryId;

  // The entry of one subkey; nullopt when it is to be skipped: an unreadable value, a value too long
  // for its buffer, or no identifier.
  static std::optional<CustomMediaEntry> Parse(const StoredText& name, const StoredText& originalPaperId,
                                               const StoredText& categoryId, const StoredText& id);
  // One value of a subkey of the printer data key "PaperList".
  static StoredText Read(HANDLE printer, const std::u16string& key, LPCWSTR valueName);
  // The names of the paper list's subkeys; empty when the printer has no paper list.
  static std::optional<std::vector<std::u16string>> Subkeys(HANDLE printer);
};
