// Bounded copy, concatenation, length, conversion and comparison of fixed character buffers.
// Every routine logs its own failure; destinations are always terminated when not null. A copy or
// concatenation that did not fit answers a failure: a caller that cuts a text on purpose says so.
#pragma once

#include <windows.h>

class QXStr {
 public:
  [[nodiscard]] static HRESULT CheckBuffers(const void* first, const void* second);
  [[nodiscard]] static HRESULT QXWcsCpy(LPWSTR destination, size_t capacity, LPCWSTR source);
  [[nodiscard]] static HRESULT QXStrCpy(LPSTR destination, size_t capacity, LPCSTR source);
  [[nodiscard]] static HRESULT QXStrCat(LPSTR destination, size_t capacity, LPCSTR source);
  [[nodiscard]] static HRESULT QXWcsCat(LPWSTR destination, size_t capacity, LPCWSTR source);
  [[nodiscard]] static HRESULT QXWcsNCat(LPWSTR destination, size_t capacity, LPCWSTR source, size_t count);
  [[nodiscard]] static HRESULT QXWcsNCpy(LPWSTR destination, size_t capacity, LPCWSTR source, size_t count);
  [[nodiscard]] static HRESULT QXWcsLen(LPCWSTR text, size_t maximum, size_t* length);
  // Converts into a new buffer (delete[] by the caller); 1 on success, 0 on failure (out is null).
  [[nodiscard]] static int QXWcsToMbs(LPCWSTR text, char** out, UINT codePage);
  [[nodiscard]] static int QXStrCmp(LPCSTR first, LPCSTR second);
  [[nodiscard]] static int QXWcsCmp(LPCWSTR first, LPCWSTR second);
  [[nodiscard]] static int QXStrICmp(LPCSTR first, LPCSTR second);
  [[nodiscard]] static int QXWcsICmp(LPCWSTR first, LPCWSTR second);
};
