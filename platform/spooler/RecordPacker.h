// The spooler's buffer protocol: fixed records at the start of the caller's buffer, the texts
// and blocks they point to packed after them. The same filling code runs twice: once to measure
// (nothing written), then, when the caller's buffer holds the size needed, to write.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "windef.h"
#include "winerror.h"

namespace spooler {

class RecordPacker {
 public:
  // A measuring packer writes nothing and answers null pointers.
  static RecordPacker Measuring(size_t fixedBytes) { return RecordPacker(nullptr, fixedBytes); }
  static RecordPacker Writing(BYTE* buffer, size_t fixedBytes) { return RecordPacker(buffer, fixedBytes); }

  LPWSTR String(const std::u16string& text);
  // A list of texts, each with its terminator, ended by an empty text.
  LPWSTR MultiString(const std::vector<std::u16string>& texts);
  LPSTR NarrowString(const std::string& text);
  BYTE* Bytes(const void* data, size_t size, size_t alignment);

  size_t Needed() const { return m_offset; }

 private:
  RecordPacker(BYTE* buffer, size_t fixedBytes) : m_buffer(buffer), m_offset(fixedBytes) {}
  BYTE* Place(const void* data, size_t size, size_t alignment);

  BYTE* m_buffer;
  size_t m_offset;
};

// Fills `count` records of type Record with fill(index, record, packer) into the caller's buffer.
// Answers ERROR_INSUFFICIENT_BUFFER with the size needed when the buffer is null or too small,
// else ERROR_SUCCESS with the size used. The buffer is not touched when it is too small.
template <typename Record, typename Fill>
[[nodiscard]] DWORD PackRecords(BYTE* buffer, DWORD cbBuf, DWORD* pcbNeeded, size_t count, Fill&& fill) {
  const size_t fixedBytes = sizeof(Record) * count;
  RecordPacker measure = RecordPacker::Measuring(fixedBytes);
  {
    std::vector<Record> scratch(count);
    for (size_t i = 0; i < count; ++i) fill(i, scratch[i], measure);
  }
  const size_t needed = measure.Needed();
  if (needed > 0xFFFFFFFFu) return ERROR_NOT_ENOUGH_MEMORY;
  *pcbNeeded = static_cast<DWORD>(needed);
  if (!buffer || cbBuf < needed) return ERROR_INSUFFICIENT_BUFFER;
  std::memset(buffer, 0, fixedBytes);
  RecordPacker write = RecordPacker::Writing(buffer, fixedBytes);
  Record* records = reinterpret_cast<Record*>(buffer);
  for (size_t i = 0; i < count; ++i) fill(i, records[i], write);
  return ERROR_SUCCESS;
}

}  // namespace spooler
