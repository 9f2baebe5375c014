// The platform's code-page functions: MultiByteToWideChar / WideCharToMultiByte over the C
// runtime's conversions between UTF-16, UTF-8 and Windows-1252 (the ANSI code page here).
#include <algorithm>
#include <cstring>

#include "CodePage.h"
#include "winbase.h"
#include "winnls.h"

using standin::crt::CodePage;

namespace {

enum class Encoding { Ansi, Utf8, Unsupported };

// Sorts a code page into the conversions available here. Both callers turn Unsupported into
// ERROR_INVALID_PARAMETER.
Encoding EncodingOf(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_THREAD_ACP:
    case 1252:
      return Encoding::Ansi;
    case CP_UTF8:
      return Encoding::Utf8;
    default:
      return Encoding::Unsupported;
  }
}

// Copies a converted text out under the platform's size protocol: output size 0 asks for the
// size needed; too small an output fails with ERROR_INSUFFICIENT_BUFFER.
template <typename Out, typename Text>
int DeliverConversion(const Text& converted, Out* output, int outputSize) {
  // Counts units of the output type, including a terminator only if the source length covered one.
  // Nothing is added here, so text converted with an explicit length may arrive unterminated.
  int needed = static_cast<int>(converted.size());
  if (outputSize == 0) return needed;
  if (needed > outputSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::copy(converted.begin(), converted.end(), output);
  return needed;
}

// A source of -1 (terminated) or a positive length, an output size of 0 (query) or a buffer,
// and no overlap of the two.
bool ValidArguments(const void* source, int sourceSize, const void* output, int outputSize) {
  // A size of 0 is refused because 0 is also the failure result. The overlap test compares just
  // the two start addresses.
  return source && sourceSize != 0 && sourceSize >= -1 && outputSize >= 0 && (outputSize == 0 || output) &&
         source != output;
}

}  // namespace

extern "C" {

// Matches EncodingOf, where CP_ACP and 1252 lead to the same conversion.
UINT WINAPI GetACP() { return 1252; }
UINT WINAPI GetOEMCP() { return 437; }

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCCH source, int sourceSize, LPWSTR output,
                               int outputSize) {
  auto encoding = EncodingOf(codePage);
  if (!ValidArguments(source, sourceSize, output, outputSize) || encoding == Encoding::Unsupported) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Flags are checked for UTF-8 alone, where MB_ERR_INVALID_CHARS is the one accepted; for the
  // ANSI code page they have no effect.
  if (encoding == Encoding::Utf8 && (flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) {
    SetLastError(ERROR_INVALID_FLAGS);
    return 0;
  }
  // With -1 the terminator becomes part of the text, so it is converted and counted like any other
  // character.
  size_t length = sourceSize == -1 ? std::strlen(source) + 1 : static_cast<size_t>(sourceSize);
  std::string_view text(source, length);
  std::u16string converted;
  if (encoding == Encoding::Ansi) {
    converted = CodePage::AnsiToUtf16(text);
  } else {
    // Strict mode decodes the whole text once before converting, because the conversion itself
    // replaces bad sequences instead of reporting them. DecodeUtf8 moves pos forward, and a
    // negative result marks an invalid sequence.
    if (flags & MB_ERR_INVALID_CHARS) {
      for (size_t pos = 0; pos < text.size();) {
        if (CodePage::DecodeUtf8(text, &pos) < 0) {
          SetLastError(ERROR_NO_UNICODE_TRANSLATION);
          return 0;
        }
      }
    }
    converted = CodePage::Utf8ToUtf16(text);
  }
  return DeliverConversion(converted, output, outputSize);
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWCH source, int sourceSize, LPSTR output, int outputSize,
                               LPCCH defaultChar, LPBOOL usedDefaultChar) {
  auto encoding = EncodingOf(codePage);
  if (!ValidArguments(source, sourceSize, output, outputSize) || encoding == Encoding::Unsupported) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Measured in UTF-16 units, with the terminator included when the size is -1.
  size_t length = 0;
  if (sourceSize == -1) {
    while (source[length]) ++length;
    ++length;
  } else {
    length = static_cast<size_t>(sourceSize);
  }
  std::u16string_view text(source, length);
  std::string converted;
  if (encoding == Encoding::Utf8) {
    if ((flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) {
      SetLastError(ERROR_INVALID_FLAGS);
      return 0;
    }
    // UTF-8 needs no substitute character, so asking for one, or asking whether one was used, is
    // an error.
    if (defaultChar || usedDefaultChar) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // As in the other direction, a separate pass finds invalid UTF-16 before any output is
    // written.
    if (flags & WC_ERR_INVALID_CHARS) {
      for (size_t pos = 0; pos < text.size();) {
        if (CodePage::DecodeUtf16(text, &pos) < 0) {
          SetLastError(ERROR_NO_UNICODE_TRANSLATION);
          return 0;
        }
      }
    }
    converted = CodePage::Utf16ToUtf8(text);
  } else {
    // Just the first byte of defaultChar is used.
    char fallback = defaultChar ? *defaultChar : '?';
    bool usedDefault = false;
    converted.reserve(text.size());
    // Each unit gives exactly one byte, its own or the fallback, so the result is as long as the
    // source and the reserve above is exact.
    for (char16_t c : text) {
      unsigned char byte;
      if (CodePage::ToAnsi(c, &byte)) {
        converted += static_cast<char>(byte);
      } else {
        converted += fallback;
        usedDefault = true;
      }
    }
    // Set before the output size is looked at, so a size query also reports whether the fallback
    // was needed.
    if (usedDefaultChar) *usedDefaultChar = usedDefault ? TRUE : FALSE;
  }
  return DeliverConversion(converted, output, outputSize);
}

}  // extern "C"
