// The interface through which the compression pipeline drives a seed-row compressor.
#pragma once

#include <windows.h>

#include "engine/raster/PixelLayout.h"

class ICompressor {
 public:
  // Parameters of Init, built on the caller's stack for the call only.
  struct _ICompressorData {
    virtual ~_ICompressorData() = default;
    BYTE* pOutputBuffer = nullptr;  // null: the compressor allocates its own
    BYTE bSeedFill = 0;             // fill byte of the seed row
    DWORD* pSeedRow = nullptr;      // null: the compressor allocates its own
    BOOL bKeepSeed = FALSE;         // the seed row follows every encoded row
  };

  virtual ~ICompressor() = default;

  // Worst-case output for n input bytes: (n * 115 + 99) / 100 + 100, unsigned 32-bit.
  virtual DWORD GetMaxCompressedSize(DWORD byteCount) = 0;
  // 1, or 0 when the working layout is not one the compressor accepts.
  [[nodiscard]] virtual DWORD Init(BOOL encode, const _TPixelLayout& layout, DWORD width,
                                   const _ICompressorData& data) = 0;
  // Encodes (or decodes) one row; writes row count 1 and, when encoding, the method number.
  virtual DWORD CompressRow(const BYTE* row, DWORD reserved, DWORD byteCount, DWORD* rowCount, DWORD* method) = 0;
  // The last result and its length; marks the result as taken.
  virtual const BYTE* GetCompressedData(DWORD* length) = 0;
  virtual bool HasCompressedData() = 0;
  // When encoding with the seed row following every row: the seed row (the last row encoded), which
  // may itself be passed to CompressRow to send that row again. Otherwise null.
  virtual const DWORD* KeptSeedRow() const = 0;
  virtual DWORD Release() = 0;
};
