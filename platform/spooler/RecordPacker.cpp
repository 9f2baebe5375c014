/*
 * Appends texts and byte blocks at a running offset through `Place`, which copies only when there
 * is a buffer, so measuring and writing packers given the same calls reach the same size.
 */
#include "RecordPacker.h"

#include "SpoolerKey.h"

namespace spooler {

BYTE* RecordPacker::Place(const void* data, size_t size, size_t alignment) {
  // Rounds up to the next multiple of the alignment: 13 with alignment 8 gives 20 / 8 * 8 = 16.
  m_offset = (m_offset + alignment - 1) / alignment * alignment;
  BYTE* target = m_buffer ? m_buffer + m_offset : nullptr;
  if (target && size > 0) std::memcpy(target, data, size);
  m_offset += size;
  return target;
}

LPWSTR RecordPacker::String(const std::u16string& text) {
  return reinterpret_cast<LPWSTR>(Place(text.c_str(), (text.size() + 1) * sizeof(WCHAR), alignof(WCHAR)));
}

LPWSTR RecordPacker::MultiString(const std::vector<std::u16string>& texts) {
  const std::u16string joined = JoinMultiString(texts);
  return reinterpret_cast<LPWSTR>(Place(joined.data(), joined.size() * sizeof(WCHAR), alignof(WCHAR)));
}

LPSTR RecordPacker::NarrowString(const std::string& text) {
  return reinterpret_cast<LPSTR>(Place(text.c_str(), text.size() + 1, 1));
}

BYTE* RecordPacker::Bytes(const void* data, size_t size, size_t alignment) { return Place(data, size, alignment); }

}  // namespace spooler
