// The core driver's font substitution table of a printer: which device font prints in place of a
// TrueType font. It is kept in the printer's data (value "TrueTypeFontSubstitutions", REG_BINARY):
// pairs of UTF-16 texts, each ended by a 0, the TrueType font's face name then the device font's,
// closed by an empty text.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace unidrv {

class FontSubstitutionTable {
 public:
  using Map = std::map<std::u16string, std::u16string>;
  static constexpr WCHAR ValueName[] = u"TrueTypeFontSubstitutions";

  // The pairs of stored bytes; a text cut short by the end of the bytes, an odd byte and anything
  // after the closing empty text are left out, as is a pair with an empty device font name.
  static Map Parse(const BYTE* bytes, size_t size);
  static std::vector<BYTE> Serialize(const Map& table);

  // The printer's table; empty when it has none or it cannot be read.
  static Map Read(HANDLE printer);
  // ERROR_SUCCESS, or the spooler's error.
  [[nodiscard]] static DWORD Write(HANDLE printer, const Map& table);

  // Whether the machine has a TrueType font of that face name (case-insensitive).
  static bool IsTrueTypeFont(const std::u16string& faceName);
  // Whether the printer has a device font of that face name (case-insensitive).
  static bool IsDeviceFont(const std::u16string& printerName, const std::u16string& faceName);
};

}  // namespace unidrv
