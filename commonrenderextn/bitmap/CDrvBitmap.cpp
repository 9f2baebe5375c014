/*
 * Measures the handed-out rows of a bitmap and reads them from its bands, either into one buffer
 * with CopyAllRows or one at a time through _TRowReader. StartRowReader already puts the first row
 * into the reader, so a caller uses reader->row before its first NextRow, which moves on to the
 * second.
 */
#include "commonrenderextn/bitmap/CDrvBitmap.h"

#include <cstring>

#include "commonrenderextn/bitmap/PixelConverter.h"

CDrvBitmap::~CDrvBitmap() = default;

LONG CDrvBitmap::OutputWidth() const {
  return m_bRotated ? m_rclSource.bottom - m_rclSource.top : m_rclSource.right - m_rclSource.left;
}

LONG CDrvBitmap::OutputHeight() const {
  return m_bRotated ? m_rclSource.right - m_rclSource.left : m_rclSource.bottom - m_rclSource.top;
}

// The product is formed in 64 bits so that a wide row times its bits does not overflow. 10 pixels
// at 1 bit give (10 + 7) / 8 = 2 bytes.
LONG CDrvBitmap::RowBytes(const _TPixelConverter* converter) const {
  const LONG bits = converter ? converter->OutputBitsPerPixel() : m_lBitsPerPixel;
  return static_cast<LONG>((static_cast<LONGLONG>(OutputWidth()) * bits + 7) / 8);
}

LONG CDrvBitmap::CopyAllRows(BYTE* destination, LONG rowBytes, LONG destinationStride) {
  if (destinationStride == 0) destinationStride = rowBytes;
  if (destinationStride < rowBytes || !destination) return 0;
  LONG copied = 0;
  while (_TRasterRows* band = GetNextRow()) {
    const BYTE* row = band->apbPlanes[0];
    for (LONG i = 0; i < band->lCount; ++i, row += band->lStride, ++copied)
      std::memcpy(destination + static_cast<size_t>(copied) * destinationStride, row, rowBytes);
  }
  return copied;
}

// lRowsLeft includes the current row, so a band of 3 allows two steps by lStride; at 1 the next
// band is fetched.
const _TRasterRows* _TRowReader::NextRow() {
  if (lRowsLeft > 1) {
    --lRowsLeft;
    for (LONG p = 0; p < row.lPlanes; ++p) row.apbPlanes[p] += row.lStride;
    return &row;
  }
  lRowsLeft = 0;
  _TRasterRows* band = pBitmap ? pBitmap->GetNextRow() : nullptr;
  if (!band) return nullptr;
  row = *band;
  row.lCount = 1;
  lRowsLeft = band->lCount;
  return &row;
}

void StartRowReader(_TRowReader* reader, CDrvBitmap* bitmap) {
  *reader = _TRowReader{};
  reader->pBitmap = bitmap;
  if (!bitmap) return;
  reader->lWidth = bitmap->OutputWidth();
  reader->lHeight = bitmap->OutputHeight();
  if (_TRasterRows* band = bitmap->GetNextRow()) {
    reader->row = *band;
    reader->row.lCount = 1;
    reader->lRowsLeft = band->lCount;
  }
}
