// Bounded copy, concatenation, length, conversion and comparison of fixed character buffers.
// Every routine logs its own failure; destinations are always terminated when not null. The copies
// and concatenations may be left unanswered by callers that cut a text on purpose.
#pragma once

#include <windows.h>

class QXStr {
 public:
  [[nodiscard]] static HRESULT CheckBuffers(const void* first, const void* second);
  static HRESULT QXWcsCpy(LPWSTR destination, size_t capacity, LPCWSTR source);
  static HRESULT QXStrCpy(LPSTR destination, size_t capacity, LPCSTR source);
  static HRESULT QXStrCat(LPSTR destination, size_t capacity, LPCSTR source);
  static HRESULT QXWcsCat(LPWSTR destination, size_t capacity, LPCWSTR source);
  static HRESULT QXWcsNCat(LPWSTR destination, size_t capacity, LPCWSTR source, size_t count);
  static HRESULT QXWcsNCpy(LPWSTR destination, size_t capacity, LPCWSTR source, size_t count);
  [[nodiscard]] static HRESULT QXWcsLen(LPCWSTR text, size_t maximum, size_t* length);
  // Converts into a new buffer (delete[] by the caller); 1 on success, 0 on failure (out is null).
  [[nodiscard]] static int QXWcsToMbs(LPCWSTR text, char** out, UINT codePage);
  [[nodiscard]] static int QXStrCmp(LPCSTR first, LPCSTR second);
  [[nodiscard]] static int QXWcsCmp(LPCWSTR first, LPCWSTR second);
  [[nodiscard]] static int QXStrICmp(LPCSTR first, LPCSTR second);
  [[nodiscard]] static int QXWcsICmp(LPCWSTR first, LPCWSTR second);
};
