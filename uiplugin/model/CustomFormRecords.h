// The records of custom forms as they are stored and carried: one form of the user's own per
// registry value (REGCUSTOMFORM, 56 bytes, and the two older layouts it replaced), and the list of
// the user's forms a devmode carries to the rendering side (CUSTOMPAPERLIST, 724 bytes). The
// readers take bytes from outside (the user's registry, a document's devmode) and check every
// size before they read.
#pragma once

#include <windows.h>
#include <winspool.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// One custom form; in memory and in the registry the same 56 bytes. pName means nothing stored.
struct REGCUSTOMFORM {
  FORM_INFO_1W fiForm;
  DWORD dwBorderlessFlag;
  DWORD dwOptionID;
  DWORD dwOversizeFlag;
  DWORD dwUserFormFlag;
};
static_assert(sizeof(REGCUSTOMFORM) == 56, "REGCUSTOMFORM is 56 bytes");

struct CUSTOMPAPERENTRY {
  WCHAR wchName[32];
  LONG lWidth;   // micrometres
  LONG lLength;  // micrometres
};

// The user's custom papers carried in the devmode (settings Data key 1).
struct CUSTOMPAPERLIST {
  WORD wCount;
  WORD wPadding;
  CUSTOMPAPERENTRY entries[10];
};
static_assert(sizeof(CUSTOMPAPERENTRY) == 72 && sizeof(CUSTOMPAPERLIST) == 724, "CUSTOMPAPERLIST is 724 bytes");

// A form record with its name buffer, both from the local heap, freed together.
struct CustomFormDeleter {
  void operator()(REGCUSTOMFORM* form) const;
};
using OwnedCustomForm = std::unique_ptr<REGCUSTOMFORM, CustomFormDeleter>;

namespace customforms {

constexpr size_t NameChars = MAX_PATH;  // the name buffer of a form, terminator included
constexpr DWORD StoredBytes = sizeof(REGCUSTOMFORM);
constexpr DWORD LegacyFormInfoBytes = 48;
constexpr DWORD LegacyCompactBytes = 32;
constexpr WORD LegacyNotConverted = 3;
constexpr size_t MaxCarriedPapers = 10;
// The characters of a carried paper's name, terminator not counted.
constexpr size_t CarriedNameChars = 31;

// A zero-filled record with a zero-filled name buffer holding the name (cut to fit); allocation
// failure throws VOZException(E_OUTOFMEMORY) after "Allocation failed" under the caller's name.
OwnedCustomForm NewForm(const std::u16string& name, LPCWSTR classAndMethod, ULONG line);
std::u16string NameOf(const REGCUSTOMFORM& form);

// A stored value of exactly 56 bytes; the record's name pointer is left null.
bool ReadStoredForm(const BYTE* data, size_t size, REGCUSTOMFORM* form);
// The bytes a form is stored as; the name pointer is written as zero.
std::vector<BYTE> StoredBytesOf(const REGCUSTOMFORM& form);

// An older value: 48 bytes (a FORM_INFO_1 and a state word) or 32 bytes (flags, size, imageable
// area and a state word at 28). Sizes and the state word come out; a state of 3 is not converted.
struct LegacyForm {
  SIZEL size{};
  RECTL imageableArea{};
  WORD state = 0;
};
bool ReadLegacyForm(const BYTE* data, size_t size, LegacyForm* form);

// The papers a carried list holds: at most 10 and no more than its size covers, each name
// terminated within its 32 characters. An empty list for a block too short for its count.
struct CarriedPaper {
  std::u16string name;
  LONG width = 0;
  LONG length = 0;
};
std::vector<CarriedPaper> ReadCarriedPapers(const BYTE* data, size_t size);
// Writes one entry, the name cut to 31 characters.
void WriteCarriedPaper(CUSTOMPAPERLIST* list, size_t index, const std::u16string& name, LONG width, LONG length);

}  // namespace customforms
