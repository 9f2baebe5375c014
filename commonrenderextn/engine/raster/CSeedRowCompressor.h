// What the two seed-row compressors share: buffers, seed row, cache and the encode/decode
// protocol of ICompressor. The classes differ only in their table of operations records.
#pragma once

#include "engine/raster/ICompressor.h"

class CSeedRowCompressor : public ICompressor {
 public:
  // One accepted working layout and how the method treats it.
  struct _TOperations {
    const _TPixelLayout* pLayout;
    DWORD (*pfnSeedFillWord)(BYTE fill);
    DWORD dwInitialCache;
    // With updateSeed the seed row holds the row afterwards (unless the output is empty).
    DWORD (*pfnEncodeRow)(const DWORD* row, DWORD* seed, DWORD width, BYTE* out, DWORD& cache, bool updateSeed);
    void (*pfnDecodeRow)(const BYTE* in, DWORD length, DWORD* seed, DWORD width, DWORD& cache);
    // The row encoder leaves every encoded row in the seed row, asked or not.
    bool bEncoderKeepsSeed;
  };

  ~CSeedRowCompressor() override;

  DWORD GetMaxCompressedSize(DWORD byteCount) override;
  [[nodiscard]] DWORD Init(BOOL encode, const _TPixelLayout& layout, DWORD width,
                           const _ICompressorData& data) override;
  DWORD CompressRow(const BYTE* row, DWORD reserved, DWORD byteCount, DWORD* rowCount, DWORD* method) override;
  const BYTE* GetCompressedData(DWORD* length) override;
  bool HasCompressedData() override;
  const DWORD* KeptSeedRow() const override;
  DWORD Release() override;

  // The seed row as the printer holds it (width pixels).
  const DWORD* SeedRow() const { return m_pSeedRow; }

 protected:
  CSeedRowCompressor(const _TOperations* operations, DWORD operationsCount, DWORD method);

 private:
  [[nodiscard]] DWORD ReleaseAndFail();

  const _TOperations* const m_pOperationsTable;
  const DWORD m_dwOperationsCount;
  const DWORD m_dwMethod;

  BOOL m_bEncode = FALSE;
  const _TOperations* m_pOperations = nullptr;
  DWORD m_dwWidth = 0;
  DWORD* m_pSeedRow = nullptr;
  BYTE* m_pOutput = nullptr;
  LONG m_lResultLength = -1;
  BOOL m_bOwnOutput = FALSE;
  BOOL m_bOwnSeed = FALSE;
  BOOL m_bKeepSeed = FALSE;
  DWORD m_dwCache = 0;
};
