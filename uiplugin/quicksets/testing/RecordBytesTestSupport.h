// Test support of the QuickSet records: the fields of an expected record written by hand, as the
// stored layout has them (little-endian words, texts followed by three zero bytes).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace quicksettest {

inline void Dword(std::vector<BYTE>* bytes, DWORD value) {
  for (int shift = 0; shift < 32; shift += 8) bytes->push_back(static_cast<BYTE>(value >> shift));
}

inline void Text(std::vector<BYTE>* bytes, const std::u16string& text) {
  for (char16_t unit : text) {
    bytes->push_back(static_cast<BYTE>(unit));
    bytes->push_back(static_cast<BYTE>(unit >> 8));
  }
  bytes->insert(bytes->end(), 3, 0);
}

}  // namespace quicksettest
