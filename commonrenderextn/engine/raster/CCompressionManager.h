// The compression pipeline of methods 10 and 12: rows are normalised into a small ring, may be
// rewritten there by the pixel-replication filter, and are encoded by one seed-row compressor
// when taken out. In direct mode rows go straight to the compressor, which then decodes.
//
// A row added alone whose conversion would equal the compressor's seed row (the last row sent,
// as most rows of a drawing are) is neither converted nor compared again: the seed row itself is
// sent once more.
#pragma once

#include <windows.h>

#include "engine/raster/CErnieFilter.h"
#include "engine/raster/CNormalizer.h"
#include "engine/raster/ICompressor.h"

class CCompressionManager {
 public:
  // Parameters of Init, built on the caller's stack for the call only.
  struct _CompressionManagerData {
    virtual ~_CompressionManagerData() = default;
    DWORD dwSeedFill = 0;   // only the low byte is used
    DWORD dwThreshold = 0;  // filter threshold, unsigned
    DWORD dwMode = 0;       // mode byte: low nibble 0xA = method 10, 0xC = method 12; high nibble 1 = filter
    DWORD dwSwapRB = 0;     // non-zero: exchange red and blue of 3-byte BGR input
  };

  static constexpr DWORD kRingCapacity = 10;

  CCompressionManager() = default;
  virtual ~CCompressionManager();
  CCompressionManager(const CCompressionManager&) = delete;
  CCompressionManager& operator=(const CCompressionManager&) = delete;

  // The compressor's worst case for that many input bytes, 0 without a compressor.
  virtual DWORD GetMaxCompressedSize(DWORD byteCount);
  // 1 on success, 0 when the layout, the method or their pairing is refused.
  [[nodiscard]] virtual DWORD Init(BOOL pipeline, const _TPixelLayout& input, DWORD width,
                                   const _CompressionManagerData& data);
  // Always 0. A byte count of 0 means a whole row of the input layout.
  virtual DWORD AddRow(const BYTE* row, DWORD reserved, DWORD byteCount, DWORD* rowsReady, DWORD* method);
  // The next row's compressed (direct mode: decoded) bytes, valid until the next call; null when
  // there is none.
  virtual const BYTE* GetCompressedRow(DWORD* length);
  virtual LONG GetPendingRows();
  virtual DWORD Release();

 private:
  void Clear();
  [[nodiscard]] DWORD Fail();
  // Writes the seed row into the ring's head when the head row was left as "the seed row again".
  void MaterializeRepeatedHead();

  BOOL m_bPipeline = FALSE;
  const CNormalizer::_TConversion* m_pConversion = nullptr;
  DWORD m_dwWidth = 0;
  LONG m_lPending = 0;
  DWORD* m_apRing[kRingCapacity] = {};
  DWORD m_dwRingSize = 0;
  DWORD m_dwHead = 0;
  CNormalizer m_Normalizer;
  CErnieFilter m_Filter;
  ICompressor* m_pCompressor = nullptr;
  BOOL m_bFilterInUse = FALSE;
  // Pixel word that stands in for pixels a short row does not supply.
  DWORD m_dwFillWord = 0;
  DWORD* m_pRingStorage = nullptr;
  // The one pending row is the compressor's seed row again and its ring slot was not written.
  BOOL m_bHeadRepeatsSeed = FALSE;
};
