// Row buffers of the raster pipeline: sized in 64-bit arithmetic, refused instead of wrapped
// when a width would overflow, aligned for word access, never thrown on failure.
#pragma once

#include <windows.h>

#include <cstdlib>

namespace rasterbuffer {

// Largest buffer the pipeline asks for; a bigger request fails like a failed allocation.
constexpr size_t kMaxBytes = 0x7FFFFFFF;
constexpr size_t kAlignment = 64;

inline size_t RowBytes(DWORD width, size_t bytesPerPixel) { return size_t{width} * bytesPerPixel; }

// Worst-case compressed size of n input bytes, the compressor formula without 32-bit wrap.
inline size_t WorstCaseCompressedBytes(size_t n) { return (n * 115 + 99) / 100 + 100; }

template <class T>
T* Allocate(size_t count) {
  if (count > kMaxBytes / sizeof(T)) return nullptr;
  const size_t bytes = (count * sizeof(T) + kAlignment - 1) / kAlignment * kAlignment;
  return static_cast<T*>(std::aligned_alloc(kAlignment, bytes == 0 ? kAlignment : bytes));
}

template <class T>
void Free(T*& buffer) {
  std::free(buffer);
  buffer = nullptr;
}

}  // namespace rasterbuffer
