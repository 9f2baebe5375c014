/*
 * Measures the UTF-8 length first, then converts into a string of exactly that size; empty input
 * or a failed measurement gives an empty string.
 */
#include "common/strings/Utf8.h"

#include <windows.h>

std::string Utf8FromUtf16(const std::u16string& text) {
  if (text.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string narrow(size > 0 ? size : 0, '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), size, nullptr, nullptr);
  return narrow;
}
