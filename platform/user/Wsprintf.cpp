// wsprintfW/wvsprintfW/wsprintfA: the printf engine into a buffer the platform assumes to hold
// 1024 characters; longer texts are cut there.
#include <cstdarg>

#include "PrintfFormatter.h"
#include "winuser.h"

using standin::crt::PrintfFormatter;

namespace {

// Formats into a buffer whose size the caller does not pass, so this limit, terminator included,
// bounds each write. The wide functions meet in wvsprintfW; wsprintfA repeats its steps for char.
// A null buffer or format, or a failure of the engine, gives -1.
constexpr size_t kWsprintfLimit = 1024;

}  // namespace

extern "C" {

int WINAPI wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args) {
  if (!buffer || !format) return -1;
  int length = PrintfFormatter<WCHAR>::Format(buffer, kWsprintfLimit, format, args);
  if (length < 0) return -1;
  // A length at or over the limit means the text was cut: 1500 is answered as 1023, the characters
  // without the terminator.
  return static_cast<size_t>(length) < kWsprintfLimit ? length : static_cast<int>(kWsprintfLimit - 1);
}

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  int result = wvsprintfW(buffer, format, args);
  va_end(args);
  return result;
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...) {
  if (!buffer || !format) return -1;
  va_list args;
  va_start(args, format);
  int length = PrintfFormatter<char>::Format(buffer, kWsprintfLimit, format, args);
  va_end(args);
  if (length < 0) return -1;
  return static_cast<size_t>(length) < kWsprintfLimit ? length : static_cast<int>(kWsprintfLimit - 1);
}

}  // extern "C"
