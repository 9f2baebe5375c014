// Internal to the platform stand-in: conversions between UTF-16 and the 8-bit encodings the
// stand-in knows, UTF-8 and Windows-1252 (the ANSI code page here). The C runtime's formatting and
// the kernel's code-page functions share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace standin::crt {

class CodePage {
 public:
  static char16_t FromAnsi(unsigned char byte);
  // The 1252 byte of a character; false when it has none.
  static bool ToAnsi(char16_t c, unsigned char* byte);

  static std::u16string AnsiToUtf16(std::string_view text);
  static std::string Utf16ToAnsi(std::u16string_view text);
  // Invalid sequences become U+FFFD.
  static std::u16string Utf8ToUtf16(std::string_view text);
  // Lone surrogates become U+FFFD.
  static std::string Utf16ToUtf8(std::u16string_view text);

  // Decodes one UTF-8 sequence at text[pos]: the code point or -1 for an invalid sequence;
  // pos moves past what was consumed.
  static int32_t DecodeUtf8(std::string_view text, size_t* pos);
  // The same for UTF-16: the code point or -1 for a lone surrogate.
  static int32_t DecodeUtf16(std::u16string_view text, size_t* pos);
};

}  // namespace standin::crt
