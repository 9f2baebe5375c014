// The bounded string functions: every result is terminated inside the destination, truncation is
// reported, and a bad capacity writes nothing.
#include "strsafe.h"

#include "PrintfFormatter.h"

using standin::crt::PrintfFormatter;

namespace {

constexpr size_t kMaxCch = STRSAFE_MAX_CCH;

// The capacity is in characters and includes the terminator, so 1 is the smallest valid value and
// holds an empty text.
bool ValidDest(const void* dest, size_t cch) { return dest && cch > 0 && cch <= kMaxCch; }

// A destination rejected for its capacity still gets an empty text when it has room for one.
template <typename CharT>
HRESULT RejectDest(CharT* dest, size_t cch) {
  if (dest && cch > 0) dest[0] = 0;
  return STRSAFE_E_INVALID_PARAMETER;
}

// Appends at most maxCopy characters of src at dest[used]; the text always ends terminated.
template <typename CharT>
HRESULT CopyAt(CharT* dest, size_t cch, size_t used, const CharT* src, size_t maxCopy) {
  // The index used must be below cch, because the terminator is written without a further check.
  // Copy passes 0 and Cat passes a length that was verified first.
  size_t i = used;
  size_t copied = 0;
  // A null source adds nothing and counts as complete. The limit is tested before the character is
  // read, so a source of maxCopy characters need not be terminated.
  if (src) {
    while (copied < maxCopy && src[copied] && i + 1 < cch) dest[i++] = src[copied++];
  }
  dest[i] = 0;
  // With cch 4 and "abcd", three characters are copied and src[3] is 'd', so the result reports a
  // cut and "abc" remains. With "abc", src[3] is the terminator and the copy is complete.
  bool complete = !src || copied == maxCopy || src[copied] == 0;
  return complete ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

template <typename CharT>
HRESULT Copy(CharT* dest, size_t cch, const CharT* src, size_t maxCopy) {
  // The unbounded callers pass kMaxCch as maxCopy, which is the largest value this check lets
  // through.
  if (!ValidDest(dest, cch) || maxCopy > kMaxCch) return RejectDest(dest, cch);
  return CopyAt(dest, cch, 0, src, maxCopy);
}

template <typename CharT>
HRESULT Length(const CharT* text, size_t cchMax, size_t* length) {
  // The length is cleared first, so each error return below leaves 0 in it.
  if (length) *length = 0;
  if (!text || cchMax == 0 || cchMax > kMaxCch) return STRSAFE_E_INVALID_PARAMETER;
  size_t n = 0;
  while (n < cchMax && text[n]) ++n;
  // No terminator was found within cchMax, which counts as an error and not as a length: "abc"
  // needs a cchMax of at least 4.
  if (n == cchMax) return STRSAFE_E_INVALID_PARAMETER;
  if (length) *length = n;
  return S_OK;
}

template <typename CharT>
HRESULT Cat(CharT* dest, size_t cch, const CharT* src, size_t maxCopy) {
  size_t used;
  if (!ValidDest(dest, cch) || maxCopy > kMaxCch) return STRSAFE_E_INVALID_PARAMETER;
  // The destination must already hold a terminated text within cch. This is also what guarantees
  // used < cch for CopyAt; on failure the destination is left unchanged, unlike in Copy.
  if (FAILED(Length(dest, cch, &used))) return STRSAFE_E_INVALID_PARAMETER;
  return CopyAt(dest, cch, used, src, maxCopy);
}

template <typename CharT>
HRESULT Print(CharT* dest, size_t cch, const CharT* format, va_list args) {
  if (!ValidDest(dest, cch) || !format) return RejectDest(dest, cch);
  int length = PrintfFormatter<CharT>::Format(dest, cch, format, args);
  // A failed format and a cut text give the same code. In both cases the part that was written
  // stays in dest, terminated. ValidDest has ruled out a cch of 0, so the subtraction cannot wrap.
  if (length < 0 || static_cast<size_t>(length) > cch - 1) return STRSAFE_E_INSUFFICIENT_BUFFER;
  return S_OK;
}

}  // namespace

extern "C" {

HRESULT StringCchCopyW(char16_t* dest, size_t cch, const char16_t* src) { return Copy(dest, cch, src, kMaxCch); }
HRESULT StringCchCopyA(char* dest, size_t cch, const char* src) { return Copy(dest, cch, src, kMaxCch); }
// The n limits how many source characters are taken; cch remains the size of the destination.
HRESULT StringCchCopyNW(char16_t* dest, size_t cch, const char16_t* src, size_t n) { return Copy(dest, cch, src, n); }
HRESULT StringCchCopyNA(char* dest, size_t cch, const char* src, size_t n) { return Copy(dest, cch, src, n); }
HRESULT StringCchCatW(char16_t* dest, size_t cch, const char16_t* src) { return Cat(dest, cch, src, kMaxCch); }
HRESULT StringCchCatA(char* dest, size_t cch, const char* src) { return Cat(dest, cch, src, kMaxCch); }
HRESULT StringCchCatNW(char16_t* dest, size_t cch, const char16_t* src, size_t n) { return Cat(dest, cch, src, n); }
HRESULT StringCchLengthW(const char16_t* text, size_t cchMax, size_t* length) { return Length(text, cchMax, length); }
HRESULT StringCchLengthA(const char* text, size_t cchMax, size_t* length) { return Length(text, cchMax, length); }

HRESULT StringCbLengthW(const char16_t* text, size_t cbMax, size_t* byteLength) {
  size_t length = 0;
  // The byte limit is rounded down to whole characters, so 7 bytes allow 3. A failed call leaves
  // length at 0, and 0 is then reported in bytes as well.
  HRESULT hr = Length(text, cbMax / sizeof(char16_t), &length);
  if (byteLength) *byteLength = length * sizeof(char16_t);
  return hr;
}

HRESULT StringCbCopyW(char16_t* dest, size_t cb, const char16_t* src) {
  // A size of 1 byte becomes 0 characters and is rejected with nothing written.
  return Copy(dest, cb / sizeof(char16_t), src, kMaxCch);
}
HRESULT StringCbCatW(char16_t* dest, size_t cb, const char16_t* src) {
  return Cat(dest, cb / sizeof(char16_t), src, kMaxCch);
}

HRESULT StringCchVPrintfW(char16_t* dest, size_t cch, const char16_t* format, va_list args) {
  return Print(dest, cch, format, args);
}

HRESULT StringCchVPrintfA(char* dest, size_t cch, const char* format, va_list args) {
  return Print(dest, cch, format, args);
}

HRESULT StringCchPrintfW(char16_t* dest, size_t cch, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT hr = Print(dest, cch, format, args);
  va_end(args);
  return hr;
}

HRESULT StringCchPrintfA(char* dest, size_t cch, const char* format, ...) {
  va_list args;
  va_start(args, format);
  HRESULT hr = Print(dest, cch, format, args);
  va_end(args);
  return hr;
}

HRESULT StringCbPrintfW(char16_t* dest, size_t cb, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  // Print expects characters, so the byte size is divided first; an odd last byte is not used.
  HRESULT hr = Print(dest, cb / sizeof(char16_t), format, args);
  va_end(args);
  return hr;
}

}  // extern "C"
