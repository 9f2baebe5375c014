// The pixel memory an engine bitmap owns, zeroed. A large bitmap (a printer's band runs to a
// hundred megabytes) takes its memory straight from the kernel, which hands it out zeroed, in huge
// pages where the kernel has them: first touching it then costs one fault per 2 MB instead of one
// per 4 KB page, and it is not cleared a second time. Smaller bitmaps come from the heap, cleared
// only where the heap reuses memory.
#pragma once

#include <cstddef>

#include "windef.h"

class SurfaceBits {
 public:
  SurfaceBits() = default;
  ~SurfaceBits();
  SurfaceBits(const SurfaceBits&) = delete;
  SurfaceBits& operator=(const SurfaceBits&) = delete;

  // size bytes, all 0 unless zeroed is false (then their content is not defined); false when the
  // memory cannot be had.
  bool Allocate(size_t size, bool zeroed);
  void Reset();
  BYTE* Get() const { return m_bits; }

 private:
  BYTE* m_bits = nullptr;
  void* m_mapping = nullptr;
  size_t m_mappingBytes = 0;
};
