/*
 * Runs the row-by-row protocol of a seed-row method in both directions and leaves the coding
 * itself to functions from a table record. Init chooses the record by layout and prepares the
 * buffers, CompressRow codes one row against the seed row, and GetCompressedData hands out the
 * result. The seed row and the cache carry over between calls, so rows must be decoded in the
 * order they were encoded, from the same starting fill.
 */
#include "engine/raster/CSeedRowCompressor.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/raster/RasterBuffer.h"

CSeedRowCompressor::CSeedRowCompressor(const _TOperations* operations, DWORD operationsCount, DWORD method)
    : m_pOperationsTable(operations), m_dwOperationsCount(operationsCount), m_dwMethod(method) {}

CSeedRowCompressor::~CSeedRowCompressor() { Release(); }

// The percentage is rounded up: 4 bytes give 559 / 100 = 5, plus 100, so 105.
DWORD CSeedRowCompressor::GetMaxCompressedSize(DWORD byteCount) { return (byteCount * 115 + 99) / 100 + 100; }

DWORD CSeedRowCompressor::Init(BOOL encode, const _TPixelLayout& layout, DWORD width, const _ICompressorData& data) {
  // Must come before the ownership flags are set, since Release uses the old flags to decide what
  // to free.
  Release();
  m_bEncode = encode;
  m_bOwnOutput = data.pOutputBuffer == nullptr;
  m_bOwnSeed = data.pSeedRow == nullptr;
  // A seed row of its own is always kept up to date; a caller's only on request.
  m_bKeepSeed = data.pSeedRow == nullptr || data.bKeepSeed != 0;

  m_pOperations = nullptr;
  for (DWORD i = 0; i < m_dwOperationsCount; ++i) {
    if (*m_pOperationsTable[i].pLayout == layout) {
      m_pOperations = &m_pOperationsTable[i];
      break;
    }
  }
  if (!m_pOperations) return 0;

  m_lResultLength = -1;
  m_dwWidth = width;
  const size_t rowBytes = rasterbuffer::RowBytes(width, sizeof(DWORD));
  if (m_bOwnOutput) {
    if (m_bEncode) {
      m_pOutput = rasterbuffer::Allocate<BYTE>(rasterbuffer::WorstCaseCompressedBytes(rowBytes));
      if (!m_pOutput) return ReleaseAndFail();
    }
  } else {
    m_pOutput = data.pOutputBuffer;
  }
  if (m_bOwnSeed) {
    m_pSeedRow = rasterbuffer::Allocate<DWORD>(rowBytes / sizeof(DWORD));
    if (!m_pSeedRow) return ReleaseAndFail();
  } else {
    m_pSeedRow = data.pSeedRow;
  }

  // A caller's seed row that is not to be kept retains its contents.
  if (m_bKeepSeed && width > 0) std::fill_n(m_pSeedRow, width, m_pOperations->pfnSeedFillWord(data.bSeedFill));
  m_dwCache = m_pOperations->dwInitialCache;
  return 1;
}

// Frees whatever was allocated before the failure; the null record makes CompressRow refuse rows.
DWORD CSeedRowCompressor::ReleaseAndFail() {
  Release();
  m_pOperations = nullptr;
  return 0;
}

DWORD CSeedRowCompressor::CompressRow(const BYTE* row, DWORD reserved, DWORD byteCount, DWORD* rowCount,
                                      DWORD* method) {
  if (!m_pOperations || !m_pSeedRow) return 0;
  if (m_bEncode) {
    const DWORD* pixels = reinterpret_cast<const DWORD*>(row);
    // A whole row is kept by the encoder, which then touches only the seed pixels that change.
    const bool wholeRow = byteCount >= size_t{m_dwWidth} * sizeof(DWORD);
    const bool encoderKeeps = m_pOperations->bEncoderKeepsSeed || (m_bKeepSeed && wholeRow);
    const DWORD length =
        m_pOperations->pfnEncodeRow(pixels, m_pSeedRow, m_dwWidth, m_pOutput, m_dwCache, m_bKeepSeed && wholeRow);
    m_lResultLength = static_cast<LONG>(length);
    if (method) *method = m_dwMethod;
    // Covers a row shorter than the width: only byteCount bytes are copied and the rest of the
    // seed stays. A length of 0 leaves the seed unchanged.
    if (m_bKeepSeed && length != 0 && !encoderKeeps) {
      const size_t bytes = std::min<size_t>(byteCount, size_t{m_dwWidth} * sizeof(DWORD));
      std::memmove(m_pSeedRow, row, bytes);
    }
  } else {
    m_lResultLength = static_cast<LONG>(m_dwWidth * sizeof(DWORD));
    // Decodes over the seed row, which thus becomes both the result and the next row's reference.
    m_pOperations->pfnDecodeRow(row, byteCount, m_pSeedRow, m_dwWidth, m_dwCache);
  }
  if (rowCount) *rowCount = 1;
  return 0;
}

const BYTE* CSeedRowCompressor::GetCompressedData(DWORD* length) {
  if (length) *length = static_cast<DWORD>(m_lResultLength);
  m_lResultLength = -1;
  if (m_bEncode || !m_bKeepSeed) return m_pOutput;
  return reinterpret_cast<const BYTE*>(m_pSeedRow);
}

bool CSeedRowCompressor::HasCompressedData() { return m_lResultLength != -1; }

const DWORD* CSeedRowCompressor::KeptSeedRow() const {
  return m_pOperations && m_bEncode && m_bKeepSeed ? m_pSeedRow : nullptr;
}

// Buffers from the caller are only forgotten. Clearing the flags lets the destructor call this
// again without a second free.
DWORD CSeedRowCompressor::Release() {
  if (m_bOwnOutput) rasterbuffer::Free(m_pOutput);
  if (m_bOwnSeed) rasterbuffer::Free(m_pSeedRow);
  m_pOutput = nullptr;
  m_pSeedRow = nullptr;
  m_bOwnOutput = FALSE;
  m_bOwnSeed = FALSE;
  return 1;
}
