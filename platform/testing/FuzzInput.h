// Fuzzing support: a fuzzing program's input read front to back as the values it decides from.
// Past the end of the input every value reads as zero and every text as empty, so that any input,
// however short, is a whole case.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace standin::testing {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool AtEnd() const { return m_at >= m_size; }

  // The next sizeof(T) bytes as a T (fewer at the end of the input, the rest zero).
  template <typename T>
  T Take() {
    T value{};
    const size_t count = std::min(sizeof(T), m_size - m_at);
    std::memcpy(&value, m_data + m_at, count);
    m_at += count;
    return value;
  }

  // A length byte, then that many bytes (fewer at the end of the input).
  std::string Bytes() {
    const size_t wanted = Take<uint8_t>();
    const size_t count = std::min(wanted, m_size - m_at);
    std::string bytes(reinterpret_cast<const char*>(m_data + m_at), count);
    m_at += count;
    return bytes;
  }

  // A text of UTF-16 code units, any of them, as a length byte and two bytes a unit.
  std::u16string Text() {
    const std::string bytes = Bytes();
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
    return text;
  }

  // What is left of the input, unread.
  const uint8_t* Rest() const { return m_data + m_at; }
  size_t RestSize() const { return m_size - m_at; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

}  // namespace standin::testing
