// UTF-16 and UTF-8, both ways, for the DOM's texts.
#include "XmlText.h"

#include <libxml/xmlmemory.h>

#include <memory>
#include <vector>

namespace ole::xml {
namespace {

// Picks one to four bytes by the size of the code. U+20AC takes the three-byte branch and gives E2
// 82 AC. Surrogates are not filtered here; Utf8FromWide replaces lone ones before it calls.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at text[index]; malformed input gives U+FFFD for one byte.
char32_t DecodeUtf8(const unsigned char* text, size_t& index) {
  const unsigned char lead = text[index++];
  if (lead < 0x80) return lead;
  // The lead byte tells how many continuation bytes follow; -1 marks a continuation byte standing
  // where a lead is due.
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0 || lead > 0xF4) return kReplacement;
  // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for one, two or three
  // further bytes.
  char32_t code = lead & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    const unsigned char next = text[index];
    // The terminating zero also fails this test, so a sequence cut short cannot read past the end
    // of the text. The index stays on the offending byte, which is decoded afresh by the next
    // call.
    if ((next & 0xC0) != 0x80) return kReplacement;
    code = (code << 6) | (next & 0x3F);
    ++index;
  }
  return code;
}

}  // namespace

std::string Utf8FromWide(const WCHAR* text, size_t length) {
  std::string out;
  out.reserve(length);
  for (size_t index = 0; index < length; ++index) {
    char32_t code = text[index];
    // The check on index + 1 keeps a high surrogate in last place from reading beyond the length;
    // it then falls to the branch for lone surrogates.
    if (code >= 0xD800 && code <= 0xDBFF && index + 1 < length && text[index + 1] >= 0xDC00 &&
        text[index + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[index + 1] - 0xDC00);
      ++index;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = kReplacement;
    }
    AppendUtf8(out, code);
  }
  return out;
}

// Takes the length from the BSTR itself, so embedded zeros are kept; a null BSTR counts as empty.
std::string Utf8FromBstr(BSTR text) { return text ? Utf8FromWide(text, SysStringLen(text)) : std::string(); }

// Null input yields an empty BSTR, so a null result means that the allocation failed. The caller
// owns the BSTR.
BSTR BstrFromUtf8(const char* text) {
  std::vector<WCHAR> wide;
  if (text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t index = 0;
    while (bytes[index] != 0) {
      const char32_t code = DecodeUtf8(bytes, index);
      if (code >= 0x10000) {
        // Splits the code into two halves of ten bits: U+1F600 becomes D83D DE00.
        wide.push_back(static_cast<WCHAR>(0xD800 + ((code - 0x10000) >> 10)));
        wide.push_back(static_cast<WCHAR>(0xDC00 + ((code - 0x10000) & 0x3FF)));
      } else {
        wide.push_back(static_cast<WCHAR>(code));
      }
    }
  }
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

// Expects a non-null out, which the callers here check first. Because the text passes as a C
// string, it ends at its first zero byte.
HRESULT ReturnText(const std::string& text, BSTR* out) {
  *out = BstrFromUtf8(text.c_str());
  return *out ? S_OK : E_OUTOFMEMORY;
}

// Takes ownership of a libxml2 string: the guard frees it even if building the copy throws, and
// does nothing for null, which gives an empty string.
std::string TakeXmlText(unsigned char* text) {
  const std::unique_ptr<unsigned char, void (*)(void*)> owned(text, [](void* allocated) { xmlFree(allocated); });
  return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

}  // namespace ole::xml
