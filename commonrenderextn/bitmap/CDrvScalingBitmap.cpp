/*
 * Scales by counting, for each source row and column, how many destination pixels it yields.
 * SetSourceRect works out these counts, asks the inner bitmap for just the source area they cover,
 * and arranges them in the order in which the inner bitmap delivers. GetNextRow then pulls one
 * inner row at a time, and ScaleRow widens it into a buffer that is reused for each row. Raster
 * parameters have to be set before the rectangle, because rotation and bits per pixel shape both
 * the counts and the buffer.
 */
#include "commonrenderextn/bitmap/CDrvScalingBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "commonrenderextn/bitmap/PixelConverter.h"
#include "commonrenderextn/device/IntersectRectl.h"

// Works in half pixels to stay in integers, and in 64 bits so the products don't overflow.
// Enlarging 2 to 5, j = 2 gives 5 * 2 / 10 = 1. Reducing 5 to 2, j = 0 gives (10 - 2 - 1) / 4 = 1.
// The extra - 1 excludes a centre exactly on the right edge: reducing 3 to 2, j = 0 gives 3 / 4 =
// 0.
LONG CDrvScalingBitmap::SourcePixel(LONG j, LONG sourceExtent, LONG destinationExtent) {
  const LONGLONG s = sourceExtent, d = destinationExtent;
  if (s <= d) return static_cast<LONG>((2 * LONGLONG{j} + 1) * s / (2 * d));
  return static_cast<LONG>((2 * s * (LONGLONG{j} + 1) - d - 1) / (2 * d));
}

// The inner bitmap is borrowed, not owned, and has to outlive this object.
CDrvScalingBitmap::CDrvScalingBitmap(CDrvBitmap* inner, const RECTL& source, LONG destinationWidth,
                                     LONG destinationHeight, LONG bitsPerPixel)
    : m_pInner(inner), m_lDestWidth(destinationWidth), m_lDestHeight(destinationHeight), m_rclInnerSource(source) {
  m_lBitsPerPixel = bitsPerPixel;
}

CDrvScalingBitmap::~CDrvScalingBitmap() = default;

void CDrvScalingBitmap::SetRasterParameters(const _TRasterParameters* parameters) {
  if (!m_pInner || !parameters) return;
  m_pInner->SetRasterParameters(parameters);
  m_bRotated = parameters->dwRotation == 90;
  // The inner bitmap delivers converted pixels, so rows are scaled in the converter's output
  // format.
  if (parameters->pConverter && parameters->pConverter->OutputBitsPerPixel() > 0)
    m_lBitsPerPixel = parameters->pConverter->OutputBitsPerPixel();
}

// Needs first < end. Enlarging 2 to 5 gives counts {2, 3}; reducing 5 to 2 starts at source pixel
// 1 with {1, 0, 0, 1}, where a zero marks a source pixel that is dropped.
LONG CDrvScalingBitmap::Repeats(LONG first, LONG end, LONG sourceExtent, LONG destinationExtent,
                                std::vector<LONG>* repeats) {
  const LONG firstSource = SourcePixel(first, sourceExtent, destinationExtent);
  const LONG lastSource = SourcePixel(end - 1, sourceExtent, destinationExtent);
  repeats->assign(static_cast<size_t>(lastSource - firstSource + 1), 0);
  for (LONG j = first; j < end; ++j)
    ++(*repeats)[static_cast<size_t>(SourcePixel(j, sourceExtent, destinationExtent) - firstSource)];
  return firstSource;
}

BOOL CDrvScalingBitmap::SetSourceRect(const RECTL* rect) {
  // Cleared before any check, so that after a refusal GetNextRow returns null.
  m_lRowsRemaining = 0;
  m_lRowsHandled = 0;
  if (!m_pInner || m_lDestWidth <= 0 || m_lDestHeight <= 0) return FALSE;
  RECTL destination{0, 0, m_lDestWidth, m_lDestHeight};
  if (rect && !IntersectRectl(&destination, rect)) return FALSE;
  m_rclSource = destination;
  // An empty source extent counts as one pixel.
  const LONG sourceWidth = std::max<LONG>(1, m_rclInnerSource.right - m_rclInnerSource.left);
  const LONG sourceHeight = std::max<LONG>(1, m_rclInnerSource.bottom - m_rclInnerSource.top);
  try {
    std::vector<LONG> xRepeats, yRepeats;
    const LONG x0 = Repeats(destination.left, destination.right, sourceWidth, m_lDestWidth, &xRepeats);
    const LONG y0 = Repeats(destination.top, destination.bottom, sourceHeight, m_lDestHeight, &yRepeats);
    const RECTL inner{m_rclInnerSource.left + x0, m_rclInnerSource.top + y0,
                      m_rclInnerSource.left + x0 + static_cast<LONG>(xRepeats.size()),
                      m_rclInnerSource.top + y0 + static_cast<LONG>(yRepeats.size())};
    if (!m_pInner->SetSourceRect(&inner)) return FALSE;
    // The inner bitmap may hand out less than asked (its own bounds): only what it gives counts.
    const RECTL& given = m_pInner->GetSourceRect();
    // Keeps the counts lined up with the rows and columns that really arrive: if 2 leading columns
    // were asked for but cut off, their 2 counts are erased and the tail is cut to the given
    // extent.
    const auto trim = [](std::vector<LONG>& repeats, LONG askedFirst, LONG givenFirst, LONG givenEnd) {
      const LONG skip = givenFirst - askedFirst;
      repeats.erase(repeats.begin(), repeats.begin() + std::clamp<LONG>(skip, 0, static_cast<LONG>(repeats.size())));
      repeats.resize(static_cast<size_t>(std::max<LONG>(0, givenEnd - givenFirst)), 0);
    };
    trim(xRepeats, inner.left, given.left, given.right);
    trim(yRepeats, inner.top, given.top, given.bottom);
    // A turned inner bitmap hands out columns as rows: the two directions swap roles.
    m_rowRepeats = m_bRotated ? std::move(xRepeats) : std::move(yRepeats);
    m_columnRepeats = m_bRotated ? std::move(yRepeats) : std::move(xRepeats);
    // Done after the swap, since the directions are those of the output. Flipped, counts {2, 3}
    // become {3, 2} to match the last source row arriving first.
    if (m_pInner->RowsRunBackwards()) std::reverse(m_rowRepeats.begin(), m_rowRepeats.end());
    if (m_pInner->PixelsRunBackwards()) std::reverse(m_columnRepeats.begin(), m_columnRepeats.end());
    LONG outputWidth = 0, outputHeight = 0;
    for (LONG r : m_columnRepeats) outputWidth += r;
    for (LONG r : m_rowRepeats) outputHeight += r;
    m_lRowsRemaining = outputHeight;
    // Rounds up to whole bytes and adds 64 spare ones: 10 pixels of 1 bit give 529 / 8 = 66.
    m_cbPlaneRow = (static_cast<size_t>(outputWidth) * m_lBitsPerPixel + 519) / 8;
    const size_t needed = m_cbPlaneRow * _TRasterRows::kMaxPlanes;
    // The buffer only grows. A failed allocation leaves it null with size 0, so a later call tries
    // again.
    if (needed > m_cbRow) {
      m_pbRow.reset(new (std::nothrow) BYTE[needed]);
      m_cbRow = m_pbRow ? needed : 0;
    }
    if (!m_pbRow) {
      m_lRowsRemaining = 0;
      return FALSE;
    }
  } catch (const std::bad_alloc&) {
    m_lRowsRemaining = 0;
    return FALSE;
  }
  return m_lRowsRemaining > 0;
}

void CDrvScalingBitmap::ScaleRow(const _TRasterRows& band) {
  const LONG bpp = m_lBitsPerPixel;
  m_output = _TRasterRows{};
  m_output.lPlanes = std::clamp<LONG>(band.lPlanes, 1, _TRasterRows::kMaxPlanes);
  for (LONG p = 0; p < m_output.lPlanes; ++p) {
    const BYTE* in = band.apbPlanes[p];
    BYTE* out = m_pbRow.get() + m_cbPlaneRow * p;
    m_output.apbPlanes[p] = out;
    if (bpp >= 8) {
      const size_t pixelBytes = static_cast<size_t>(bpp / 8);
      // The input advances even for a count of 0, which is how reducing skips pixels.
      for (LONG repeats : m_columnRepeats) {
        for (LONG r = 0; r < repeats; ++r, out += pixelBytes) std::memcpy(out, in, pixelBytes);
        in += pixelBytes;
      }
      continue;
    }
    // 1, 2 and 4 bits: packed most significant first.
    std::memset(out, 0, m_cbPlaneRow);
    const LONG perByte = 8 / bpp;
    const BYTE mask = static_cast<BYTE>((1u << bpp) - 1);
    LONG x = 0, written = 0;
    for (LONG repeats : m_columnRepeats) {
      // At 2 bits, pixel 1 is shifted down by 8 - 2 - 2 = 4 before masking.
      const BYTE pixel = (in[x / perByte] >> (8 - bpp - (x % perByte) * bpp)) & mask;
      for (LONG r = 0; r < repeats; ++r, ++written)
        out[written / perByte] |= static_cast<BYTE>(pixel << (8 - bpp - (written % perByte) * bpp));
      ++x;
    }
  }
}

_TRasterRows* CDrvScalingBitmap::GetNextRow() {
  while (m_lRowsRemaining > 0 && m_lRowsHandled < static_cast<LONG>(m_rowRepeats.size())) {
    const _TRasterRows* row = nullptr;
    // The reader is started here rather than in SetSourceRect, and starting it already loads the
    // first row.
    if (m_lRowsHandled == 0) {
      StartRowReader(&m_reader, m_pInner);
      row = m_reader.lRowsLeft > 0 ? &m_reader.row : nullptr;
    } else {
      row = m_reader.NextRow();
    }
    if (!row) break;
    const LONG repeats = m_rowRepeats[static_cast<size_t>(m_lRowsHandled++)];
    // A dropped row must still be taken from the reader, or later counts would be applied to the
    // wrong rows.
    if (repeats == 0) continue;
    ScaleRow(*row);
    // A stride of 0 makes the lCount destination rows share one buffer row, which the next call
    // overwrites.
    m_output.lStride = 0;
    m_output.lCount = std::min(repeats, m_lRowsRemaining);
    m_lRowsRemaining -= m_output.lCount;
    return &m_output;
  }
  m_lRowsRemaining = 0;
  return nullptr;
}
