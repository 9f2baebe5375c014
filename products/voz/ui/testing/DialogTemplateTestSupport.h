// A reader of extended dialog templates for the tests, written from the platform's public
// description of the layout: a DLGTEMPLATEEX header (dlgVer 1, signature 0xFFFF, helpID, exStyle,
// style, cDlgItems, x, y, cx, cy, then menu, class and title as 0x0000, 0xFFFF + ordinal or a
// terminated UTF-16 text, and the font fields when the style has DS_SETFONT), then cDlgItems
// DLGITEMTEMPLATEEX records, each starting on a DWORD boundary (helpID, exStyle, style, x, y, cx,
// cy, DWORD id, class and title as above, WORD extraCount and that many bytes of creation data
// right after it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dlgtest {

// A menu, class or title field: none, an ordinal or a text.
struct NameOrOrdinal {
  bool isOrdinal = false;
  uint16_t ordinal = 0;
  std::u16string text;
};

struct DialogItem {
  uint32_t helpId = 0, exStyle = 0, style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  uint32_t id = 0;
  NameOrOrdinal windowClass;
  NameOrOrdinal title;
  std::vector<uint8_t> creationData;
};

struct DialogTemplateView {
  uint16_t version = 0, signature = 0;
  uint32_t helpId = 0, exStyle = 0, style = 0;
  int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu, windowClass, title;
  bool hasFont = false;
  uint16_t pointSize = 0, weight = 0;
  uint8_t italic = 0, charset = 0;
  std::u16string typeface;
  std::vector<DialogItem> items;
  size_t bytesRead = 0;
};

class TemplateCursor {
 public:
  TemplateCursor(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}

  template <typename T>
  bool Read(T& value) {
    if (m_size - m_offset < sizeof(T)) return false;
    std::memcpy(&value, m_bytes + m_offset, sizeof(T));
    m_offset += sizeof(T);
    return true;
  }
  bool Text(std::u16string& text) {
    text.clear();
    for (uint16_t unit = 0;;) {
      if (!Read(unit)) return false;
      if (unit == 0) return true;
      text.push_back(static_cast<char16_t>(unit));
    }
  }
  bool Field(NameOrOrdinal& field) {
    uint16_t first = 0;
    if (!Read(first)) return false;
    field = NameOrOrdinal{};
    if (first == 0) return true;
    if (first == 0xFFFF) {
      field.isOrdinal = true;
      return Read(field.ordinal);
    }
    field.text.push_back(static_cast<char16_t>(first));
    std::u16string rest;
    if (!Text(rest)) return false;
    field.text += rest;
    return true;
  }
  bool AlignToDword() {
    const size_t aligned = (m_offset + 3) & ~size_t{3};
    if (aligned > m_size) return false;
    m_offset = aligned;
    return true;
  }
  bool Bytes(size_t count, std::vector<uint8_t>& out) {
    if (m_size - m_offset < count) return false;
    out.assign(m_bytes + m_offset, m_bytes + m_offset + count);
    m_offset += count;
    return true;
  }
  size_t Offset() const { return m_offset; }

 private:
  const uint8_t* m_bytes;
  size_t m_size;
  size_t m_offset = 0;
};

constexpr uint32_t kStyleSetFont = 0x40;  // DS_SETFONT

// False when the bytes are not a whole extended template.
inline bool ReadDialogTemplate(const void* data, size_t size, DialogTemplateView& view) {
  TemplateCursor in(static_cast<const uint8_t*>(data), size);
  uint16_t count = 0;
  if (!in.Read(view.version) || !in.Read(view.signature) || view.version != 1 || view.signature != 0xFFFF) return false;
  if (!in.Read(view.helpId) || !in.Read(view.exStyle) || !in.Read(view.style) || !in.Read(count)) return false;
  if (!in.Read(view.x) || !in.Read(view.y) || !in.Read(view.cx) || !in.Read(view.cy)) return false;
  if (!in.Field(view.menu) || !in.Field(view.windowClass) || !in.Field(view.title)) return false;
  view.hasFont = (view.style & kStyleSetFont) != 0;
  if (view.hasFont) {
    if (!in.Read(view.pointSize) || !in.Read(view.weight) || !in.Read(view.italic) || !in.Read(view.charset) ||
        !in.Text(view.typeface)) {
      return false;
    }
  }
  view.items.clear();
  for (uint16_t i = 0; i < count; ++i) {
    DialogItem item;
    uint16_t extra = 0;
    if (!in.AlignToDword() || !in.Read(item.helpId) || !in.Read(item.exStyle) || !in.Read(item.style)) return false;
    if (!in.Read(item.x) || !in.Read(item.y) || !in.Read(item.cx) || !in.Read(item.cy) || !in.Read(item.id))
      return false;
    if (!in.Field(item.windowClass) || !in.Field(item.title) || !in.Read(extra)) return false;
    if (extra != 0 && !in.Bytes(extra, item.creationData)) return false;
    view.items.push_back(std::move(item));
  }
  view.bytesRead = in.Offset();
  return true;
}

}  // namespace dlgtest
