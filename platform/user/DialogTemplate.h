// A dialog template in memory, read field by field: the extended form (version 1, signature
// 0xFFFF) and the classic one. Every read is bounded by the size given.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace user {

// The size to read a template handed over in memory by: the platform trusts such memory as is.
constexpr size_t kTemplateInMemory = 0x7FFFFFFF;

// A name, or a 16-bit ordinal in its place (0 and empty: none).
struct NameOrOrdinal {
  WORD ordinal = 0;
  std::u16string name;
  bool IsOrdinal() const { return ordinal != 0; }
  bool IsEmpty() const { return ordinal == 0 && name.empty(); }
};

struct DialogItemTemplate {
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal text;
  // The creation data, led by its 16-bit size as it is handed to the control (empty: none).
  std::vector<BYTE> creationData;
};

class DialogTemplate {
 public:
  // Null when the bytes are not a whole template.
  static std::optional<DialogTemplate> Parse(const BYTE* data, size_t size);

  bool extended = false;
  DWORD helpId = 0;
  DWORD exStyle = 0;
  DWORD style = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu;
  NameOrOrdinal windowClass;
  std::u16string title;
  // The font (DS_SETFONT or DS_SHELLFONT).
  bool hasFont = false;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::u16string face;
  std::vector<DialogItemTemplate> items;
};

}  // namespace user
