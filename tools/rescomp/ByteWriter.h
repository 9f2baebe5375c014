// Appends little-endian fields to a byte buffer, as the platform's resource formats store them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<uint8_t>& out) : m_out(out) {}

  void Byte(uint8_t value) { m_out.push_back(value); }
  void Word(uint16_t value) {
    Byte(static_cast<uint8_t>(value & 0xFF));
    Byte(static_cast<uint8_t>(value >> 8));
  }
  void Dword(uint32_t value) {
    Word(static_cast<uint16_t>(value & 0xFFFF));
    Word(static_cast<uint16_t>(value >> 16));
  }
  // UTF-16 text with its terminating zero.
  void Text(const std::u16string& text) {
    for (char16_t c : text) Word(static_cast<uint16_t>(c));
    Word(0);
  }
  void Align(size_t alignment) {
    while (m_out.size() % alignment != 0) m_out.push_back(0);
  }
  size_t Size() const { return m_out.size(); }

 private:
  std::vector<uint8_t>& m_out;
};

}  // namespace rescomp
