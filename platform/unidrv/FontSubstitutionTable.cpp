/*
 * Turns the substitution pairs into bytes and back, keeps those bytes in the printer's data, and
 * answers whether a face name is a screen TrueType font or a printer's device font. Read fetches
 * the bytes and hands them to Parse; Write stores what Serialize makes. The two font questions
 * differ only in the device context and the type flag they pass to Offers.
 */
#include "FontSubstitutionTable.h"

#include <winspool.h>
#include <wingdi_font.h>

#include <cstring>

namespace unidrv {
namespace {

// Travels through the enumeration's LPARAM: the type flag goes in, the answer comes out.
struct FontQuery {
  DWORD fontType;
  bool found;
};

int CALLBACK NoteFontType(const LOGFONTW*, const TEXTMETRICW*, DWORD fontType, LPARAM query) {
  auto* wanted = reinterpret_cast<FontQuery*>(query);
  // The types are bit flags, so a font of type 6 (device 2 and TrueType 4) matches either
  // question. Returning 1 continues the enumeration, 0 ends it.
  if ((fontType & wanted->fontType) == 0) return 1;
  wanted->found = true;
  return 0;
}

// Whether the context offers a font of that face name and type.
bool Offers(HDC dc, const std::u16string& faceName, DWORD fontType) {
  // LF_FACESIZE is 32 with the closing 0, so a name has at most 31 characters.
  if (dc == nullptr || faceName.empty() || faceName.size() >= LF_FACESIZE) return false;
  FontQuery query{fontType, false};
  EnumFontFamiliesW(dc, faceName.c_str(), NoteFontType, reinterpret_cast<LPARAM>(&query));
  DeleteDC(dc);
  return query.found;
}

// The next text from `at` up to its 0; false when the bytes end first.
bool NextText(const BYTE* bytes, size_t size, size_t& at, std::u16string& text) {
  text.clear();
  // Needs two whole bytes, so an odd last byte is never read.
  for (; at + sizeof(WCHAR) <= size; at += sizeof(WCHAR)) {
    WCHAR c = 0;
    // Copied because the bytes need not be aligned for a WCHAR.
    std::memcpy(&c, bytes + at, sizeof(c));
    if (c == 0) {
      at += sizeof(WCHAR);
      return true;
    }
    text.push_back(c);
  }
  return false;
}

}  // namespace

FontSubstitutionTable::Map FontSubstitutionTable::Parse(const BYTE* bytes, size_t size) {
  Map table;
  if (bytes == nullptr) return table;
  size_t at = 0;
  std::u16string trueType;
  std::u16string device;
  // An empty first text ends the table before a device name is looked for.
  while (NextText(bytes, size, at, trueType) && !trueType.empty() && NextText(bytes, size, at, device)) {
    // A later pair for the same TrueType font replaces the earlier one.
    if (!device.empty()) table[trueType] = device;
  }
  return table;
}

std::vector<BYTE> FontSubstitutionTable::Serialize(const Map& table) {
  std::u16string texts;
  // The names must not be empty or contain a 0: an empty TrueType name would read back as the end
  // of the table.
  for (const auto& [trueType, device] : table) {
    texts += trueType;
    texts.push_back(0);
    texts += device;
    texts.push_back(0);
  }
  texts.push_back(0);
  std::vector<BYTE> bytes(texts.size() * sizeof(WCHAR));
  std::memcpy(bytes.data(), texts.data(), bytes.size());
  return bytes;
}

FontSubstitutionTable::Map FontSubstitutionTable::Read(HANDLE printer) {
  DWORD type = 0;
  DWORD needed = 0;
  // Asking with no buffer yields ERROR_MORE_DATA and the size when there is a value.
  if (printer == nullptr || GetPrinterDataW(printer, ValueName, &type, nullptr, 0, &needed) != ERROR_MORE_DATA ||
      type != REG_BINARY) {
    return {};
  }
  std::vector<BYTE> bytes(needed);
  if (GetPrinterDataW(printer, ValueName, &type, bytes.data(), needed, &needed) != ERROR_SUCCESS) return {};
  // The second call has set needed to the size actually copied.
  return Parse(bytes.data(), needed);
}

DWORD FontSubstitutionTable::Write(HANDLE printer, const Map& table) {
  const std::vector<BYTE> bytes = Serialize(table);
  return SetPrinterDataW(printer, ValueName, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

bool FontSubstitutionTable::IsTrueTypeFont(const std::u16string& faceName) {
  return Offers(CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr), faceName, TRUETYPE_FONTTYPE);
}

bool FontSubstitutionTable::IsDeviceFont(const std::u16string& printerName, const std::u16string& faceName) {
  return Offers(CreateDCW(nullptr, printerName.c_str(), nullptr, nullptr), faceName, DEVICE_FONTTYPE);
}

}  // namespace unidrv
