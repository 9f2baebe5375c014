/*
 * Turns page rows in the caller's pixel layout into compressed bytes. In pipeline mode AddRow
 * converts a row into a ring slot and lets the filter rework the rows waiting there, while
 * GetCompressedRow encodes the oldest row only when it is taken out. In direct mode AddRow hands
 * the bytes to the compressor at once and GetCompressedRow just returns the result. Both share the
 * head index, the pending count and the compressor's seed row. Init must succeed before rows pass;
 * Fail and Release return the object to its empty state.
 */
#include "engine/raster/CCompressionManager.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "engine/raster/CBertCompressor.h"
#include "engine/raster/CTaosCompressor.h"
#include "engine/raster/PipelineMode.h"
#include "engine/raster/RasterBuffer.h"

namespace {

// The working pixel of a seed fill byte: what the printer holds before the first row.
DWORD FillWord(const _TPixelLayout& working, DWORD mode, BYTE fill) {
  // Method 10 clears the lowest blue bit, so fill 0xFF gives 0xFFFFFE here and 0xFFFFFF otherwise.
  if (working == PixelLayoutBGRX) {
    return (fill * 0x010101u) & (pipelinemode::Method(mode) == pipelinemode::kMethod10 ? 0xFFFFFEu : 0xFFFFFFu);
  }
  // The unused byte is the low one in this layout and stays 0: fill 0xFF gives 0xFFFFFF00.
  if (working == PixelLayoutXRGB) return (fill * 0x01010101u) & 0xFFFFFF00u;
  return fill * 0x01010101u;
}

}  // namespace

CCompressionManager::~CCompressionManager() {
  if (m_bPipeline) Release();
  delete m_pCompressor;
  rasterbuffer::Free(m_pRingStorage);
}

DWORD CCompressionManager::GetMaxCompressedSize(DWORD byteCount) {
  return m_pCompressor ? m_pCompressor->GetMaxCompressedSize(byteCount) : 0;
}

DWORD CCompressionManager::Init(BOOL pipeline, const _TPixelLayout& input, DWORD width,
                                const _CompressionManagerData& data) {
  if (m_pCompressor || m_pRingStorage) Release();
  const CNormalizer::_TConversion* conversion = CNormalizer::FindConversion(input);
  // An earlier set-up is already released and no member is set yet, so there is nothing for Fail
  // to undo.
  if (!conversion) return 0;
  m_bPipeline = pipeline;
  m_pConversion = conversion;
  m_dwWidth = width;
  m_dwRingSize = 0;
  m_lPending = 0;
  m_bHeadRepeatsSeed = FALSE;
  m_dwFillWord = FillWord(*conversion->pWorking, data.dwMode, static_cast<BYTE>(data.dwSeedFill));

  if (m_bPipeline) {
    m_dwHead = 0;
    // Must stay within kRingCapacity, the length of m_apRing.
    m_dwRingSize = m_Filter.GetRowCount();
    // One block for the ring; each row a whole number of cache lines so rows never share one.
    const size_t rowWords = (rasterbuffer::RowBytes(width, sizeof(DWORD)) + rasterbuffer::kAlignment - 1) /
                            rasterbuffer::kAlignment * (rasterbuffer::kAlignment / sizeof(DWORD));
    m_pRingStorage = rasterbuffer::Allocate<DWORD>(rowWords * m_dwRingSize);
    if (!m_pRingStorage) return Fail();
    for (DWORD i = 0; i < m_dwRingSize; ++i) m_apRing[i] = m_pRingStorage + i * rowWords;

    CNormalizer::_TNormalizerData normalizerData;
    normalizerData.dwMode = data.dwMode;
    normalizerData.dwSwapRB = data.dwSwapRB;
    if (!m_Normalizer.Init(input, width, normalizerData)) return Fail();

    if (pipelinemode::WantsFilter(data.dwMode)) {
      CErnieFilter::_TErnieFilterData filterData;
      filterData.dwThreshold = data.dwThreshold;
      filterData.dwVariant = pipelinemode::Method(data.dwMode) == pipelinemode::kMethod12 ? 2 : 1;
      // The filter gets the ring's own row pointers and rewrites pixels in place, so the slots
      // must be set up first.
      m_bFilterInUse = static_cast<BOOL>(m_Filter.Init(*conversion->pWorking, width, m_apRing, filterData));
      if (!m_bFilterInUse) return Fail();
    }
  }

  switch (pipelinemode::Method(data.dwMode)) {
    case pipelinemode::kMethod12:
      m_pCompressor = new (std::nothrow) CTaosCompressor();
      break;
    case pipelinemode::kMethod10:
      m_pCompressor = new (std::nothrow) CBertCompressor();
      break;
    default:
      return Fail();
  }
  if (!m_pCompressor) return Fail();
  ICompressor::_ICompressorData compressorData;
  compressorData.bSeedFill = static_cast<BYTE>(data.dwSeedFill);
  compressorData.bKeepSeed = TRUE;
  const DWORD result = m_pCompressor->Init(m_bPipeline, *conversion->pWorking, width, compressorData);
  if (result == 0) return Fail();
  return result;
}

// Undoes a partly finished Init and gives its result, 0. The normaliser is released even if the
// ring allocation failed before its Init ran. Clear comes last because it resets the flags tested
// here.
DWORD CCompressionManager::Fail() {
  if (m_bPipeline) m_Normalizer.Release();
  if (m_bFilterInUse) m_Filter.Release();
  delete m_pCompressor;
  m_pCompressor = nullptr;
  Clear();
  return 0;
}

void CCompressionManager::Clear() {
  rasterbuffer::Free(m_pRingStorage);
  std::fill(std::begin(m_apRing), std::end(m_apRing), nullptr);
  m_dwRingSize = 0;
  m_bPipeline = FALSE;
  m_pConversion = nullptr;
  m_dwWidth = 0;
  m_bFilterInUse = FALSE;
  m_lPending = 0;
  m_bHeadRepeatsSeed = FALSE;
}

// The flag is set only for a row pending alone, and the seed row cannot change until
// GetCompressedRow encodes again, so the copy is still the row that was added.
void CCompressionManager::MaterializeRepeatedHead() {
  if (!m_bHeadRepeatsSeed) return;
  m_bHeadRepeatsSeed = FALSE;
  std::copy_n(m_pCompressor->KeptSeedRow(), m_dwWidth, m_apRing[m_dwHead]);
}

DWORD CCompressionManager::AddRow(const BYTE* row, DWORD reserved, DWORD byteCount, DWORD* rowsReady, DWORD* method) {
  if (!m_pConversion || !m_pCompressor) return 0;
  const DWORD bytesPerPixel = m_pConversion->pInput->BitsPerPixel() / 8;
  const size_t fullRow = size_t{m_dwWidth} * bytesPerPixel;
  if (byteCount == 0) byteCount = static_cast<DWORD>(std::min<size_t>(fullRow, 0xFFFFFFFF));

  if (!m_bPipeline) {
    DWORD rowCount = 0;
    m_pCompressor->CompressRow(row, reserved, byteCount, &rowCount, method);
    // Set, not added: each call in direct mode replaces the count of the previous one.
    m_lPending = static_cast<LONG>(rowCount);
    if (rowsReady) *rowsReady = rowCount;
    return 0;
  }

  // The filter works on two or four rows at once, so a row pending alone is never rewritten; one
  // that gets company is written out first.
  MaterializeRepeatedHead();
  // With head 3, two rows pending and a ring of 4, the new row goes to slot 1. Rows must be taken
  // out before the ring is full, or the index lands on the head.
  DWORD* target = m_apRing[(m_dwHead + static_cast<DWORD>(m_lPending)) % m_dwRingSize];
  const DWORD* seed = m_pCompressor->KeptSeedRow();
  if (byteCount >= fullRow && m_lPending == 0 && seed && m_Normalizer.RowMatches(row, seed)) {
    m_bHeadRepeatsSeed = TRUE;
  } else if (byteCount >= fullRow) {
    m_Normalizer.NormalizeRow(row, target, reserved);
  } else {
    // A short row is converted as far as it goes; the rest stays background, so nothing past
    // the caller's bytes is read.
    const DWORD supplied = byteCount / bytesPerPixel;
    // The division rounds down: 7 bytes of a 3-byte layout supply 2 pixels and the odd byte is
    // dropped.
    m_Normalizer.NormalizePixels(row, target, supplied);
    std::fill(target + supplied, target + m_dwWidth, m_dwFillWord);
  }
  ++m_lPending;
  if (m_bFilterInUse) {
    // Without a filter, pipeline mode leaves the caller's rowsReady untouched.
    const DWORD ready = m_Filter.FilterRows();
    if (rowsReady) *rowsReady = ready;
  }
  return 0;
}

const BYTE* CCompressionManager::GetCompressedRow(DWORD* length) {
  if (!m_pCompressor || m_lPending <= 0) return nullptr;
  if (m_bPipeline) {
    DWORD rowCount = 0, method = 0;
    // Encoding waits until here so that the filter can still change a row while it is pending. The
    // flag must be read before it is cleared, because the head slot of a repeated row holds old
    // pixels.
    const DWORD* head = m_bHeadRepeatsSeed ? m_pCompressor->KeptSeedRow() : m_apRing[m_dwHead];
    m_bHeadRepeatsSeed = FALSE;
    m_pCompressor->CompressRow(reinterpret_cast<const BYTE*>(head), 0, m_dwWidth * sizeof(DWORD), &rowCount, &method);
    --m_lPending;
    m_dwHead = (m_dwHead + 1) % m_dwRingSize;
    // Keeps the filter's idea of the oldest row in step with the ring.
    if (m_bFilterInUse) m_Filter.AdvanceRow(m_dwHead);
  } else {
    --m_lPending;
  }
  return m_pCompressor->GetCompressedData(length);
}

LONG CCompressionManager::GetPendingRows() { return m_lPending; }

DWORD CCompressionManager::Release() {
  if (m_pCompressor) {
    m_pCompressor->Release();
    delete m_pCompressor;
    m_pCompressor = nullptr;
  }
  if (m_bPipeline) {
    m_Normalizer.Release();
    if (m_bFilterInUse) m_Filter.Release();
  }
  Clear();
  return 1;
}
