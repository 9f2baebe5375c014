// Windows-1252 and UTF-8: the character conversions of the C runtime and the kernel.
#include "CodePage.h"

#include <algorithm>
#include <cstring>

namespace standin::crt {
namespace {

// 0x80..0x9F of code page 1252; the five unassigned bytes map to the C1 control of the same value.
constexpr char16_t kAnsiHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char16_t kReplacement = 0xFFFD;

// Does not check its range: cp must be at most 0x10FFFF, which decoded values and the replacement
// character are. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Above the basic plane, the 20 bits left after subtracting 0x10000 are split ten and ten: U+1F600
// leaves 0xF600, giving D83D DE00.
void AppendUtf16(std::u16string& out, uint32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

}  // namespace

char16_t CodePage::FromAnsi(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kAnsiHigh[byte - 0x80] : static_cast<char16_t>(byte);
}

// Returns false and leaves *byte unset when the code page has no such character; U+0080 is one,
// because byte 0x80 is the euro sign.
bool CodePage::ToAnsi(char16_t c, unsigned char* byte) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    *byte = static_cast<unsigned char>(c);
    return true;
  }
  for (int i = 0; i < 32; ++i) {
    if (kAnsiHigh[i] == c) {
      *byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

std::u16string CodePage::AnsiToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out += FromAnsi(static_cast<unsigned char>(c));
  return out;
}

std::string CodePage::Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  // Goes unit by unit, so a surrogate pair comes out as two question marks.
  for (char16_t c : text) {
    unsigned char byte;
    out += ToAnsi(c, &byte) ? static_cast<char>(byte) : '?';
  }
  return out;
}

// Needs *pos inside the text and moves it on by at least one byte, so the loop in Utf8ToUtf16
// ends. Returns the code point, or -1 for a malformed sequence.
int32_t CodePage::DecodeUtf8(std::string_view text, size_t* pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte((*pos)++);
  if (lead < 0x80) return lead;
  int extra;
  uint32_t cp;
  uint32_t minimum;
  // C0 and C1 are left out since they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, cp = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, cp = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, cp = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  for (int i = 0; i < extra; ++i) {
    // The byte that breaks a sequence is not consumed: E2 41 gives -1, and the next call reads 41
    // as the letter A.
    if (*pos >= text.size() || (byte(*pos) & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (byte((*pos)++) & 0x3F);
  }
  // Catches what the lead byte cannot tell: E0 80 80 decodes to 0, below the minimum 0x800, and ED
  // A0 80 to the surrogate D800.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return static_cast<int32_t>(cp);
}

int32_t CodePage::DecodeUtf16(std::u16string_view text, size_t* pos) {
  char16_t c = text[(*pos)++];
  if (c < 0xD800 || c > 0xDFFF) return c;
  // A high surrogate without a low one after it falls through to -1 with only itself consumed, so
  // the next unit is still decoded.
  if (c <= 0xDBFF && *pos < text.size() && text[*pos] >= 0xDC00 && text[*pos] <= 0xDFFF) {
    char16_t low = text[(*pos)++];
    return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
  }
  return -1;
}

std::u16string CodePage::Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  // Enough for any input: no sequence yields more UTF-16 units than it has bytes.
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    int32_t cp = DecodeUtf8(text, &pos);
    AppendUtf16(out, cp < 0 ? kReplacement : static_cast<uint32_t>(cp));
  }
  return out;
}

std::string CodePage::Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    int32_t cp = DecodeUtf16(text, &pos);
    AppendUtf8(out, cp < 0 ? kReplacement : static_cast<uint32_t>(cp));
  }
  return out;
}

}  // namespace standin::crt
