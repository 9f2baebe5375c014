// The CRT's formatting functions, all over PrintfFormatter.
#include <cerrno>
#include <string>

#include "PrintfFormatter.h"
#include "crtwide.h"

using standin::crt::PrintfFormatter;

namespace {

// The secure family: count is _TRUNCATE (as much as fits, -1 when cut), a limit below the buffer
// size (cut to count, -1), or at least the buffer size (the text must fit, else the buffer is
// emptied and -1 returned).
template <typename CharT>
int SecurePrintf(CharT* buffer, size_t size, size_t count, const CharT* format, va_list args) {
  // A null buffer or zero size leaves nowhere to write, so only a null format with a usable buffer
  // still gets an empty text.
  if (!buffer || size == 0 || !format) {
    errno = EINVAL;
    if (buffer && size > 0) buffer[0] = 0;
    return -1;
  }
  // The limit counts characters without the terminator. With size 6, _TRUNCATE gives 5 and a count
  // of 2 gives 2; Format then receives limit + 1 so that the terminator has its own slot.
  size_t limit = (count == _TRUNCATE || count >= size) ? size - 1 : count;
  int length = PrintfFormatter<CharT>::Format(buffer, limit + 1, format, args);
  // Format leaves the text produced before the bad conversion in the buffer, so it is cleared here
  // to keep a failed call from looking like a short result.
  if (length < 0) {
    buffer[0] = 0;
    errno = EINVAL;
    return -1;
  }
  // Format returns the length of the full text even when it stored less, which is why comparing it
  // with the limit detects a cut.
  if (static_cast<size_t>(length) <= limit) return length;
  // The caller asked for a cut in both of these cases, so the shortened, terminated text stays in
  // the buffer.
  if (count == _TRUNCATE || count < size) {
    errno = STRUNCATE;
    return -1;
  }
  // Reached when count is at least size: "toolong" into 5 slots has length 7 against a limit of 4,
  // so the buffer is emptied.
  buffer[0] = 0;
  errno = ERANGE;
  return -1;
}

// The C99 form: terminated output, -1 when the text did not fit.
template <typename CharT>
int BoundedPrintf(CharT* buffer, size_t count, const CharT* format, va_list args) {
  // A null buffer is given capacity 0, which makes Format measure without writing. The result is
  // still compared with count below, and a length equal to count fails because the terminator
  // needs a slot too.
  int length = PrintfFormatter<CharT>::Format(buffer, buffer ? count : 0, format, args);
  if (length < 0 || static_cast<size_t>(length) >= count) return -1;
  return length;
}

// The legacy form: no terminator when the text fills the buffer exactly, -1 when it is longer.
int LegacyPrintf(char16_t* buffer, size_t count, const char16_t* format, va_list args) {
  // The text is measured first and then formatted into a temporary of the right size. Using args
  // twice works because Format reads from its own copy of the list.
  int length = PrintfFormatter<char16_t>::Format(nullptr, 0, format, args);
  if (length < 0) return -1;
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  PrintfFormatter<char16_t>::Format(text.data(), text.size(), format, args);
  // With count 3, "ab" stores three units including the terminator, "abc" stores three without
  // one, and "abcd" stores "abc" and returns -1.
  size_t stored = static_cast<size_t>(length) < count ? static_cast<size_t>(length) + 1 : count;
  for (size_t i = 0; i < stored; ++i) buffer[i] = text[i];
  return static_cast<size_t>(length) > count ? -1 : length;
}

}  // namespace

int swprintf_s(char16_t* buffer, size_t sizeOfBuffer, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  // Passing the size as the count selects the strict branch of SecurePrintf, where text that is
  // too long empties the buffer instead of being cut.
  int result = SecurePrintf(buffer, sizeOfBuffer, sizeOfBuffer, format, args);
  va_end(args);
  return result;
}

int vswprintf_s(char16_t* buffer, size_t sizeOfBuffer, const char16_t* format, va_list args) {
  return SecurePrintf(buffer, sizeOfBuffer, sizeOfBuffer, format, args);
}

int _snwprintf_s(char16_t* buffer, size_t sizeOfBuffer, size_t count, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = SecurePrintf(buffer, sizeOfBuffer, count, format, args);
  va_end(args);
  return result;
}

int _vsnwprintf_s(char16_t* buffer, size_t sizeOfBuffer, size_t count, const char16_t* format, va_list args) {
  return SecurePrintf(buffer, sizeOfBuffer, count, format, args);
}

int _snwprintf(char16_t* buffer, size_t count, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = LegacyPrintf(buffer, count, format, args);
  va_end(args);
  return result;
}

int _vsnwprintf(char16_t* buffer, size_t count, const char16_t* format, va_list args) {
  return LegacyPrintf(buffer, count, format, args);
}

int swprintf(char16_t* buffer, size_t count, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  int result = BoundedPrintf(buffer, count, format, args);
  va_end(args);
  return result;
}

int _scwprintf(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  // Capacity 0 means the null output is not touched; the result is the length without the
  // terminator.
  int result = PrintfFormatter<char16_t>::Format(nullptr, 0, format, args);
  va_end(args);
  return result;
}

int _vscwprintf(const char16_t* format, va_list args) {
  return PrintfFormatter<char16_t>::Format(nullptr, 0, format, args);
}

int sprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = SecurePrintf(buffer, sizeOfBuffer, sizeOfBuffer, format, args);
  va_end(args);
  return result;
}

int vsprintf_s(char* buffer, size_t sizeOfBuffer, const char* format, va_list args) {
  return SecurePrintf(buffer, sizeOfBuffer, sizeOfBuffer, format, args);
}

int _snprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int result = SecurePrintf(buffer, sizeOfBuffer, count, format, args);
  va_end(args);
  return result;
}

int _vsnprintf_s(char* buffer, size_t sizeOfBuffer, size_t count, const char* format, va_list args) {
  return SecurePrintf(buffer, sizeOfBuffer, count, format, args);
}
