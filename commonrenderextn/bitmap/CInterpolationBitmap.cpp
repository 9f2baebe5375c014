/*
 * Delivers the enlarged image as a stream of block rows pulled from the inner bitmap.
 * SetRasterParameters has to come first, because SetSourceRect needs to know whether rows run
 * along x or y when it turns the wanted area into an inner one, sizes the buffer and resets the
 * reading state. Each GetNextRow call then steps a window of two inner rows, fills a block of n
 * output rows from it and returns the part inside the area. The rows lie in that one buffer, so
 * the next call overwrites them.
 */
#include "commonrenderextn/bitmap/CInterpolationBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "commonrenderextn/device/IntersectRectl.h"

namespace {

// Rounds towards minus infinity for n > 0, where plain division rounds towards zero: -1 by 2 gives
// -((1 + 1) / 2) = -1. CeilDiv mirrors it, so 5 by 2 gives 3.
LONG FloorDiv(LONG a, LONG n) { return a >= 0 ? a / n : -((-a + n - 1) / n); }
LONG CeilDiv(LONG a, LONG n) { return -FloorDiv(-a, n); }

}  // namespace

CInterpolationBitmap::CInterpolationBitmap(CDrvBitmap* inner, LONG factor)
    : m_pInner(inner), m_lFactor(std::max<LONG>(2, factor)) {
  m_lBitsPerPixel = inner ? inner->GetBitsPerPixel() : 0;
}

CInterpolationBitmap::~CInterpolationBitmap() = default;

void CInterpolationBitmap::SetRasterParameters(const _TRasterParameters* parameters) {
  if (!m_pInner || !parameters) return;
  m_pInner->SetRasterParameters(parameters);
  m_bRotated = parameters->dwRotation == 90;
}

// Works in n-fold units and divides at the end. s is the left edge at row i, going from b towards
// p; p itself begins the next block. Each value is a weighted mean of three corners: the two on
// the dividing diagonal and one more. With n = 4, b = p = q = 0 and c = 200, c - p outweighs b -
// q, so row 1 stays 0 up to column 1 and then rises to 50 and 100.
void CInterpolationBitmap::InterpolateBlock(BYTE* out, LONG stride, LONG pixelBytes, LONG n, int b, int c, int p, int q,
                                            bool lastPixel) {
  const bool diagonal = std::abs(c - p) >= std::abs(b - q);
  const int e = diagonal ? q - p : c - b;
  const int f = diagonal ? c - b : q - p;
  for (LONG i = 0; i < n; ++i) {
    BYTE* row = out + static_cast<ptrdiff_t>(i) * stride * pixelBytes;
    const int s = n * b + i * (p - b);
    row[0] = static_cast<BYTE>(s / n);
    if (lastPixel) continue;
    const LONG turn = diagonal ? i : n - i;  // last column that follows e
    for (LONG k = 1; k < n; ++k) {
      const int v = k <= turn ? s + k * e : s + turn * e + (k - turn) * f;
      row[k * pixelBytes] = static_cast<BYTE>(std::clamp(v / n, 0, 255));
    }
  }
}

BOOL CInterpolationBitmap::SetSourceRect(const RECTL* rect) {
  // Cleared first so that GetNextRow returns null after any failure below.
  m_lRowsRemaining = 0;
  if (!m_pInner) return FALSE;
  m_lPixelBytes = std::max<LONG>(1, m_pInner->GetBitsPerPixel() / 8);
  m_lBitsPerPixel = m_lPixelBytes * 8;
  const LONG n = m_lFactor;
  RECTL area;
  if (!rect) {
    if (!m_pInner->SetSourceRect(nullptr)) return FALSE;
    m_bHorizontalEdge = m_bVerticalEdge = TRUE;
    const RECTL& d = m_pInner->GetSourceRect();
    area = RECTL{n * d.left, n * d.top, n * d.right, n * d.bottom};
  } else {
    // The extra source pixel on the right and bottom is the neighbour that the last block needs: 4
    // to 10 at n = 2 asks for 2 to 6.
    const RECTL asked{FloorDiv(rect->left, n), FloorDiv(rect->top, n), CeilDiv(rect->right, n) + 1,
                      CeilDiv(rect->bottom, n) + 1};
    if (!m_pInner->SetSourceRect(&asked)) return FALSE;
    const RECTL& d = m_pInner->GetSourceRect();
    // Fewer columns (rows) than asked: the right (bottom) edge of the image is reached.
    const BOOL xEdge = d.right < asked.right;
    const BOOL yEdge = d.bottom < asked.bottom;
    m_bHorizontalEdge = m_bRotated ? yEdge : xEdge;
    m_bVerticalEdge = m_bRotated ? xEdge : yEdge;
    area = RECTL{n * d.left, n * d.top, n * d.right - (xEdge ? 0 : n), n * d.bottom - (yEdge ? 0 : n)};
    if (!IntersectRectl(&area, rect)) return FALSE;
  }
  if (IsRectlEmpty(area)) return FALSE;
  m_rclSource = area;
  // Everything below is in the inner bitmap's hand-out order: rows and the pixels of a row.
  const RECTL& d = m_pInner->GetSourceRect();
  const bool rotated = m_bRotated;
  const LONG rowStart = rotated ? area.left : area.top, rowEnd = rotated ? area.right : area.bottom;
  const LONG pixelStart = rotated ? area.top : area.left, pixelEnd = rotated ? area.bottom : area.right;
  const LONG innerRowStart = n * (rotated ? d.left : d.top), innerRowEnd = n * (rotated ? d.right : d.bottom);
  const LONG innerPixelStart = n * (rotated ? d.top : d.left), innerPixelEnd = n * (rotated ? d.bottom : d.right);
  // The skip counts from the side the inner bitmap starts with: with inner rows ending at 14 and
  // the area at 12, rows that run backwards skip 2.
  m_lSkipRows = m_pInner->RowsRunBackwards() ? innerRowEnd - rowEnd : rowStart - innerRowStart;
  const LONG pixelSkip = m_pInner->PixelsRunBackwards() ? innerPixelEnd - pixelEnd : pixelStart - innerPixelStart;
  m_lByteOffset = pixelSkip * m_lPixelBytes;
  m_lInnerWidth = m_pInner->OutputWidth();
  m_lInnerHeight = m_pInner->OutputHeight();
  m_lBlocks = m_bHorizontalEdge ? m_lInnerWidth : m_lInnerWidth - 1;
  m_lRowsWanted = rowEnd - rowStart;
  if (m_lRowsWanted <= 0 || m_lBlocks <= 0) return FALSE;
  m_cbRow = static_cast<size_t>(m_lBlocks) * n * m_lPixelBytes;
  const size_t needed =
      (static_cast<size_t>(n) + 1) * std::max(m_cbRow, static_cast<size_t>(m_lInnerWidth) * m_lPixelBytes);
  // The buffer only grows and is kept for later rectangles.
  if (needed > m_cbBlock) {
    m_pbBlock.reset(new (std::nothrow) BYTE[needed]);
    m_cbBlock = m_pbBlock ? needed : 0;
    if (!m_pbBlock) return FALSE;
  }
  m_lRowsRemaining = m_lRowsWanted;
  m_bFirstCall = TRUE;
  m_bReaderStarted = FALSE;
  m_lInnerRowsRead = 0;
  m_pLower = nullptr;
  m_output = _TRasterRows{};
  m_output.lPlanes = 1;
  m_output.lStride = static_cast<LONG>(m_cbRow);
  return TRUE;
}

// Moves the window one source row down: the lower row becomes the upper one and the next source
// row the lower one (the upper one again when the inner bitmap has no more rows).
BOOL CInterpolationBitmap::StepWindow() {
  BYTE* upper = m_pbBlock.get() + static_cast<size_t>(m_lFactor) * m_cbRow;
  const size_t innerRowBytes = static_cast<size_t>(m_lInnerWidth) * m_lPixelBytes;
  if (m_pLower) {
    // Copied before the next read, which may replace the row m_pLower points to. Past the last
    // inner row m_pLower is upper itself, hence memmove.
    std::memmove(upper, m_pLower, innerRowBytes);
  } else {
    std::memset(upper, 0, innerRowBytes);
  }
  const _TRasterRows* next = nullptr;
  if (m_lInnerRowsRead < m_lInnerHeight) {
    if (!m_bReaderStarted) {
      // Starting the reader already provides the first row, so NextRow is called only from the
      // second on.
      StartRowReader(&m_reader, m_pInner);
      m_bReaderStarted = TRUE;
      next = m_reader.lRowsLeft > 0 ? &m_reader.row : nullptr;
    } else {
      next = m_reader.NextRow();
    }
  }
  if (next) {
    ++m_lInnerRowsRead;
    m_pLower = next->apbPlanes[0];
  } else {
    m_pLower = upper;
  }
  return m_pLower != nullptr;
}

void CInterpolationBitmap::ComputeBlockRow() {
  const LONG n = m_lFactor;
  const LONG outWidth = m_lBlocks * n;
  const BYTE* upper = m_pbBlock.get() + static_cast<size_t>(n) * m_cbRow;
  const BYTE* lower = m_pLower;
  BYTE* block = m_pbBlock.get();
  for (LONG channel = 0; channel < m_lPixelBytes; ++channel) {
    for (LONG x = 0; x < m_lBlocks; ++x) {
      const bool last = x + 1 >= m_lInnerWidth;
      const LONG right = last ? x : x + 1;
      InterpolateBlock(block + (static_cast<size_t>(x) * n) * m_lPixelBytes + channel, outWidth, m_lPixelBytes, n,
                       upper[x * m_lPixelBytes + channel], upper[right * m_lPixelBytes + channel],
                       lower[x * m_lPixelBytes + channel], lower[right * m_lPixelBytes + channel], last);
    }
  }
  for (LONG i = 0; i < n; ++i) {
    BYTE* row = block + static_cast<size_t>(i) * m_cbRow;
    // The last pixel's block has only its column 0: the rest of the row repeats it.
    if (m_lBlocks >= m_lInnerWidth) {
      const LONG firstFree = (m_lInnerWidth - 1) * n + 1;
      for (LONG k = firstFree; k < outWidth; ++k)
        std::memcpy(row + k * m_lPixelBytes, row + (firstFree - 1) * m_lPixelBytes, m_lPixelBytes);
    }
    // At an edge the row moves right by n / 2, which puts source pixel x at n * x + n / 2, and the
    // gap repeats the first pixel. With 6 pixels and n = 3, columns 16 and 17 repeat 15 before
    // everything moves by 1.
    if (m_bHorizontalEdge) {
      const LONG shift = std::min(n / 2, outWidth);
      std::memmove(row + shift * m_lPixelBytes, row, static_cast<size_t>(outWidth - shift) * m_lPixelBytes);
      for (LONG k = 0; k < shift; ++k) std::memcpy(row + k * m_lPixelBytes, row + shift * m_lPixelBytes, m_lPixelBytes);
    }
  }
}

_TRasterRows* CInterpolationBitmap::GetNextRow() {
  const LONG n = m_lFactor;
  while (m_lRowsRemaining > 0) {
    LONG first = 0, count = n;
    if (m_bFirstCall) {
      m_bFirstCall = FALSE;
      StepWindow();
      // The window holds rows 0 and 1, or row 0 twice at the image's edge.
      if (!m_bVerticalEdge && m_lInnerRowsRead < m_lInnerHeight) {
        StepWindow();
      } else {
        std::memmove(m_pbBlock.get() + static_cast<size_t>(n) * m_cbRow, m_pLower,
                     static_cast<size_t>(m_lInnerWidth) * m_lPixelBytes);
      }
      // Only half a block comes before source row 0 is reached, matching the shift within rows.
      // For all of 6 rows at n = 3 the calls give 1 row, then 3 rows five times, then 2 of the
      // last block.
      if (m_bVerticalEdge) count = n / 2;
    } else {
      StepWindow();
    }
    ComputeBlockRow();
    // Block rows wholly before the area are dropped, but the window still has to step through
    // them.
    if (m_lSkipRows >= count) {
      m_lSkipRows -= count;
      continue;
    }
    first = m_lSkipRows;
    m_lSkipRows = 0;
    count = std::min(count - first, m_lRowsRemaining);
    m_output.lCount = count;
    m_output.apbPlanes[0] = m_pbBlock.get() + static_cast<size_t>(first) * m_cbRow + m_lByteOffset;
    m_lRowsRemaining -= count;
    return &m_output;
  }
  return nullptr;
}
