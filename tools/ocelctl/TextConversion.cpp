/*
 * Converts text between UTF-8 and UTF-16 with the platform's calls, and lowers, compares and
 * measures UTF-8 text.
 */
#include "tools/ocelctl/TextConversion.h"

#include <algorithm>
#include <cctype>

#include "common/strings/Utf8.h"

std::u16string Utf8ToWide(const std::string& text) {
  if (text.empty()) return {};
  // The first call only measures. The length is passed, so no terminator is counted, and a length
  // of zero would fail, hence the early return.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string wide(size > 0 ? size : 0, u'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string WideToUtf8(const std::u16string& text) { return Utf8FromUtf16(text); }

std::string WideToUtf8(LPCWSTR text) { return text ? WideToUtf8(std::u16string(text)) : std::string(); }

std::string Lower(std::string text) {
  // The byte goes in as unsigned char because tolower is undefined for a negative char.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return lstrcmpiW(Utf8ToWide(a).c_str(), Utf8ToWide(b).c_str()) == 0;
}

size_t ShownWidth(const std::string& text) {
  return static_cast<size_t>(std::count_if(
      text.begin(), text.end(), [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }));
}
