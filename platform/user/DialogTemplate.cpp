/*
 * Decodes the bytes of a dialog template, classic or extended, into a DialogTemplate with its
 * items. Parse drives a TemplateReader that moves a single position forward through the data, so
 * the reads must follow the field order of the format exactly. A read past the end sets a failure
 * flag that stays set, and later reads then yield zeros, which lets Parse check once after a run
 * of reads. A template that ends early, or an item without a class, gives no result at all rather
 * than a partial one.
 */
#include "DialogTemplate.h"

#include <winuser.h>

#include <cstring>

namespace user {

namespace {

// The same value marks an ordinal in place of a name and the signature of the extended form.
constexpr WORD kOrdinalMark = 0xFFFF;

class TemplateReader {
 public:
  // Keeps only the pointer, so the bytes must outlive the reader.
  TemplateReader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

  bool Ok() const { return m_ok; }

  template <typename T>
  T Read() {
    T value{};
    if (!m_ok || m_position > m_size || m_size - m_position < sizeof(T)) {
      m_ok = false;
      return value;
    }
    // Copied rather than read through a cast pointer, because a field may lie at an address
    // unsuitable for its type.
    std::memcpy(&value, m_data + m_position, sizeof(T));
    m_position += sizeof(T);
    return value;
  }

  std::u16string ReadString() {
    std::u16string text;
    for (;;) {
      const WCHAR unit = Read<WCHAR>();
      // A failed read also ends the loop, so an unterminated string stops at the end of the data
      // with the reader marked as failed.
      if (!m_ok || unit == 0) return text;
      text.push_back(unit);
    }
  }

  // A name, an ordinal after 0xFFFF, or nothing (a lone 0).
  NameOrOrdinal ReadNameOrOrdinal() {
    NameOrOrdinal result;
    const WORD first = Read<WORD>();
    if (!m_ok || first == 0) return result;
    if (first == kOrdinalMark) {
      result.ordinal = Read<WORD>();
      return result;
    }
    // The word just read is already the first character: for "Edit" it is the E, and ReadString
    // supplies "dit".
    result.name.push_back(static_cast<char16_t>(first));
    result.name += ReadString();
    return result;
  }

  std::vector<BYTE> ReadBytes(size_t count) {
    if (!m_ok || m_size - m_position < count) {
      m_ok = false;
      return {};
    }
    std::vector<BYTE> bytes(m_data + m_position, m_data + m_position + count);
    m_position += count;
    return bytes;
  }

  void AlignToDword() {
    // Rounds up to a multiple of four, counted from the start of the template: 5 becomes 8, and 8
    // stays 8.
    const size_t aligned = (m_position + 3) & ~static_cast<size_t>(3);
    if (aligned > m_size) {
      m_ok = false;
      return;
    }
    m_position = aligned;
  }

 private:
  const BYTE* m_data;
  size_t m_size;
  // Never exceeds m_size, since each method checks before moving it; the subtractions m_size -
  // m_position therefore cannot wrap.
  size_t m_position = 0;
  bool m_ok = true;
};

// The creation data as a control receives it: its size word, then the bytes.
std::vector<BYTE> CreationData(TemplateReader& reader, WORD count) {
  // No size word is stored for a zero count. For a count of 4 the result has 6 bytes: the word 4,
  // then the data.
  if (count == 0) return {};
  std::vector<BYTE> data(sizeof(WORD));
  std::memcpy(data.data(), &count, sizeof(count));
  const std::vector<BYTE> bytes = reader.ReadBytes(count);
  data.insert(data.end(), bytes.begin(), bytes.end());
  return data;
}

void ReadPlace(TemplateReader& reader, short& x, short& y, short& cx, short& cy) {
  x = reader.Read<short>();
  y = reader.Read<short>();
  cx = reader.Read<short>();
  cy = reader.Read<short>();
}

}  // namespace

std::optional<DialogTemplate> DialogTemplate::Parse(const BYTE* data, size_t size) {
  if (data == nullptr) return std::nullopt;
  TemplateReader reader(data, size);
  DialogTemplate parsed;
  const WORD version = reader.Read<WORD>();
  const WORD signature = reader.Read<WORD>();
  WORD count = 0;
  // Both words must match for the extended form; otherwise they are the low and high halves of the
  // classic style.
  if (reader.Ok() && version == 1 && signature == kOrdinalMark) {
    parsed.extended = true;
    parsed.helpId = reader.Read<DWORD>();
    parsed.exStyle = reader.Read<DWORD>();
    parsed.style = reader.Read<DWORD>();
  } else {
    // The classic form starts with its style, whose two words were just read.
    parsed.style = static_cast<DWORD>(version) | (static_cast<DWORD>(signature) << 16);
    parsed.exStyle = reader.Read<DWORD>();
  }
  count = reader.Read<WORD>();
  ReadPlace(reader, parsed.x, parsed.y, parsed.cx, parsed.cy);
  parsed.menu = reader.ReadNameOrOrdinal();
  parsed.windowClass = reader.ReadNameOrOrdinal();
  parsed.title = reader.ReadString();
  // The font fields are present only with this style. Reading them without it would consume the
  // bytes of the first item.
  if ((parsed.style & DS_SETFONT) != 0) {
    parsed.hasFont = true;
    parsed.pointSize = reader.Read<WORD>();
    if (parsed.extended) {
      parsed.weight = reader.Read<WORD>();
      parsed.italic = reader.Read<BYTE>();
      parsed.charset = reader.Read<BYTE>();
    }
    parsed.face = reader.ReadString();
  }
  // The count comes from the data, so the loop also stops as soon as a read fails.
  for (WORD index = 0; index < count && reader.Ok(); ++index) {
    // Items start on a DWORD boundary, while the strings and creation data before them can end
    // anywhere.
    reader.AlignToDword();
    DialogItemTemplate item;
    // The forms differ in order and width: the extended one adds a help id, puts exStyle before
    // style and has a 32-bit id, the classic one a 16-bit id.
    if (parsed.extended) {
      item.helpId = reader.Read<DWORD>();
      item.exStyle = reader.Read<DWORD>();
      item.style = reader.Read<DWORD>();
      ReadPlace(reader, item.x, item.y, item.cx, item.cy);
      item.id = reader.Read<DWORD>();
    } else {
      item.style = reader.Read<DWORD>();
      item.exStyle = reader.Read<DWORD>();
      ReadPlace(reader, item.x, item.y, item.cx, item.cy);
      item.id = reader.Read<WORD>();
    }
    item.windowClass = reader.ReadNameOrOrdinal();
    item.text = reader.ReadNameOrOrdinal();
    // The extended form counts the bytes that follow; the classic one counts its size word too.
    const WORD counted = reader.Read<WORD>();
    // A counted value of 6 means 6 bytes in the extended form but 4 in the classic one, where 2 or
    // less means none.
    item.creationData = CreationData(reader, parsed.extended ? counted : (counted > sizeof(WORD) ? counted - 2 : 0));
    if (item.windowClass.IsEmpty()) return std::nullopt;
    parsed.items.push_back(std::move(item));
  }
  if (!reader.Ok()) return std::nullopt;
  return parsed;
}

}  // namespace user
