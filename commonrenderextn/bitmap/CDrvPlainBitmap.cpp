/*
 * Serves the rows of an in-memory bitmap band by band, flipped, mirrored, turned or converted as
 * asked. SetRasterParameters stores the orientation and converter, SetSourceRect clips the
 * rectangle and settles the path for the whole read, and GetNextRow is then called until it
 * returns null. On the direct path a band points into the source bits; otherwise rows are shifted,
 * mirrored or transposed into the work buffer and, if needed, converted there. SourceRow finds
 * each source row, in the full bitmap or in the strip drawn last, and m_lRowsDone tells every step
 * where the current band starts.
 */
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include "commonrenderextn/bitmap/PixelConverter.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/device/IntersectRectl.h"
#include "engine/color/CColorMatcher.h"
#include "engine/raster/RasterWide.h"

namespace {

// byte with its groups of `bits` bits in reverse order (1, 2 or 4 bits per pixel).
BYTE ReverseGroups(BYTE value, LONG bits) {
  BYTE out = 0;
  const BYTE mask = static_cast<BYTE>((1u << bits) - 1);
  // The group at bit `shift` lands at the mirrored place from the other end. With 2 bits, 0x1B (00
  // 01 10 11) gives 0xE4 (11 10 01 00).
  for (LONG shift = 0; shift < 8; shift += bits) out |= ((value >> shift) & mask) << (8 - bits - shift);
  return out;
}

struct ReversalTables {
  BYTE table[3][256];
  ReversalTables() {
    for (int v = 0; v < 256; ++v) {
      table[0][v] = ReverseGroups(static_cast<BYTE>(v), 1);
      table[1][v] = ReverseGroups(static_cast<BYTE>(v), 2);
      table[2][v] = ReverseGroups(static_cast<BYTE>(v), 4);
    }
  }
  // Any depth other than 1 or 2 gets the 4-bit table, so callers must come with 1, 2 or 4.
  const BYTE* For(LONG bits) const { return table[bits == 1 ? 0 : bits == 2 ? 1 : 2]; }
};

// Built on the first call, so only a mirrored read below 8 bits per pixel pays for the tables.
const ReversalTables& Reversal() {
  static const ReversalTables tables;
  return tables;
}

// out = the bits of in from bit `shift` on (most significant first), bytes bytes of it; reads only
// in[0 .. available - 1].
void ShiftBits(BYTE* out, const BYTE* in, LONG bytes, LONG shift, LONG available) {
  if (shift == 0) {
    std::memcpy(out, in, static_cast<size_t>(std::min(bytes, available)));
    return;
  }
  for (LONG i = 0; i < bytes; ++i) {
    const BYTE high = i < available ? in[i] : 0;
    const BYTE low = i + 1 < available ? in[i + 1] : 0;
    // Each output byte joins the tail of one input byte to the head of the next: with shift 3,
    // 0xB5 0x60 gives 0xA8 | 0x03 = 0xAB. Input past `available` counts as zero, which is what
    // lets the last byte be built without reading beyond the row.
    out[i] = static_cast<BYTE>(high << shift | low >> (8 - shift));
  }
}

}  // namespace

CDrvPlainBitmap::CDrvPlainBitmap(SIZEL size, LONG bitsPerPixel, LONG planes, LONG stride, BYTE* bits)
    : m_lHeight(size.cy), m_lWidth(size.cx), m_pbBits(bits) {
  m_lBitsPerPixel = bitsPerPixel;
  planes = std::clamp<LONG>(planes, 1, _TRasterRows::kMaxPlanes);
  const LONG height = std::abs(size.cy);
  const LONG magnitude = std::abs(stride);
  // apbPlanes must point at row 0. With a negative stride that row has the highest address: 4 rows
  // at stride -8 start at bits + 24, and row 3 is back at bits.
  BYTE* first = (stride < 0 && bits && height > 0) ? bits + static_cast<size_t>(height - 1) * magnitude : bits;
  m_bits.lStride = stride;
  m_bits.lCount = height;
  m_bits.lPlanes = planes;
  // The planes of a row lie side by side within one stride: 24 bytes and 3 planes put them at
  // offsets 0, 8 and 16.
  for (LONG p = 0; p < planes; ++p) m_bits.apbPlanes[p] = first ? first + magnitude / planes * p : nullptr;
}

CDrvPlainBitmap::~CDrvPlainBitmap() = default;

// The flags change at once, but bands and buffers are sized in SetSourceRect, so call that before
// reading on. Null keeps the former parameters.
void CDrvPlainBitmap::SetRasterParameters(const _TRasterParameters* parameters) {
  if (!parameters) return;
  m_bRotated = parameters->dwRotation == 90;
  // When turned, mirroring only decides which end the columns are taken from, so the per-row
  // mirror path stays off.
  m_bMirror = parameters->dwMirror && !m_bRotated;
  m_bRotatedUnmirrored = m_bRotated && !parameters->dwMirror;
  m_bFlip = parameters->dwFlip;
  m_pConverter = parameters->pConverter;
}

// A turned read makes rows out of columns: the mirror setting then governs the row order and the
// flip the pixel order.
BOOL CDrvPlainBitmap::RowsRunBackwards() const { return m_bRotated ? m_bRotatedUnmirrored : m_bFlip; }

BOOL CDrvPlainBitmap::PixelsRunBackwards() const { return m_bRotated ? m_bFlip : m_bMirror; }

void CDrvPlainBitmap::EraseRowsOnceRead(BYTE white) {
  m_bEraseOnceRead = true;
  m_bWhite = white;
}

void CDrvPlainBitmap::DrawRowsOnDemand(RowDrawer drawer, LONG stripRows) {
  m_drawRows = std::move(drawer);
  m_lStripRows = stripRows;
}

BOOL CDrvPlainBitmap::SetSourceRect(const RECTL* rect) {
  const RECTL all{std::min(0, m_lWidth), std::min(0, m_lHeight), std::max(0, m_lWidth), std::max(0, m_lHeight)};
  RECTL whole = all;
  // Cleared before the early returns, so that a refused rectangle leaves no erasing, strip or
  // missing-row state from the read before.
  m_lRowsDone = 0;
  m_bErasing = false;
  m_lRowsErased = -1;
  m_bInStrips = false;
  m_bRowsMissing = FALSE;
  m_pbStrip = nullptr;
  if (rect) IntersectRectl(&whole, rect);
  m_rclSource = whole;
  if (IsRectlEmpty(whole) || !m_bits.apbPlanes[0]) {
    m_lRowsRemaining = 0;
    return FALSE;
  }
  if (m_drawRows) {
    // A strip holds whole 16-row reads only when it starts where one does.
    m_bInStrips = !m_bRotated && !m_bFlip && m_bits.lPlanes == 1 && m_bits.lStride > 0 && m_lStripRows > 0 &&
                  m_lStripRows % kBandRows == 0;
    // An empty strip, so the first band always has one drawn.
    m_lStripTop = m_lStripBottom = whole.top;
    if (!m_bInStrips) {
      // A turned or flipped read walks the rows in another order: the whole bitmap is drawn first.
      BYTE* bits = m_drawRows(0, std::abs(m_lHeight));
      if (!bits) {
        m_bRowsMissing = TRUE;
        m_lRowsRemaining = 0;
        return FALSE;
      }
      const LONG magnitude = std::abs(m_bits.lStride);
      // The drawer returns the address of row 0, so a negative stride needs no further offset
      // here.
      for (LONG p = 0; p < m_bits.lPlanes; ++p) m_bits.apbPlanes[p] = bits + magnitude / m_bits.lPlanes * p;
    }
  }
  m_lRowsRemaining = m_bRotated ? whole.right - whole.left : whole.bottom - whole.top;
  // A turned read walks every source row for each band of columns: its rows are kept.
  m_bErasing = m_bEraseOnceRead && !m_bRotated && whole.left == all.left && whole.top == all.top &&
               whole.right == all.right && whole.bottom == all.bottom;
  if (m_bErasing) m_lRowsErased = 0;
  // A converter that leaves the pixels as they are (red-first colour without a grey map) needs no
  // work either: the rows are handed out where they lie.
  m_bWorkNeeded =
      m_bRotated || NeedsConversion() || m_bMirror || (static_cast<LONGLONG>(m_lBitsPerPixel) * whole.left) % 8 != 0;
  // The direct path also needs the left edge on a byte boundary: at 4 bits per pixel column 2
  // starts at bit 8 and qualifies, column 3 at bit 12 must be shifted.
  if (!m_bWorkNeeded) {
    // Rows erased once read are handed out one at a time, each erased while it is still cached;
    // rows drawn in strips a strip at a time.
    m_lBandHeight = m_bErasing ? 1 : m_bInStrips ? m_lStripRows : m_lRowsRemaining;
    return TRUE;
  }
  m_lBandHeight = m_bRotated ? kRotatedBandRows : kBandRows;
  const LONGLONG w = m_bRotated ? whole.bottom - whole.top : whole.right - whole.left;
  const LONGLONG outBits = m_pConverter ? m_pConverter->OutputBitsPerPixel() : 0;
  // Wide enough for the source or the converted pixels, whichever is larger, since conversion
  // happens in place, and rounded to 4 bytes with at least 8 bits to spare. 100 pixels from 8 to
  // 24 bits: (2400 + 39) / 8 = 304, already a multiple of 4.
  m_lPlaneRowBytes = static_cast<LONG>(((std::max(w * m_lBitsPerPixel, w * outBits) + 39) / 8) & ~LONGLONG{3});
  const size_t rows = static_cast<size_t>(m_lBandHeight) + (m_pConverter ? 1 : 0);
  const size_t needed = rows * static_cast<size_t>(m_lPlaneRowBytes) * static_cast<size_t>(m_bits.lPlanes);
  // The buffer only grows and is kept between reads; a failed allocation resets its size to 0, so
  // the next call tries again.
  if (needed > m_cbWork) {
    m_pbWork.reset(new (std::nothrow) BYTE[needed]);
    m_cbWork = m_pbWork ? needed : 0;
    if (!m_pbWork) {
      // Reported rather than written through: nothing is read.
      m_lRowsRemaining = 0;
      return FALSE;
    }
  }
  if (m_bMirror && m_lBitsPerPixel < 8) {
    try {
      // One work row is enough: a source row that starts inside a byte can span one byte more than
      // its pixels fill, and the spare 8 bits in m_lPlaneRowBytes cover it.
      m_mirrorScratch.resize(static_cast<size_t>(m_lPlaneRowBytes));
    } catch (const std::bad_alloc&) {
      m_lRowsRemaining = 0;
      return FALSE;
    }
  }
  m_work.lStride = m_lPlaneRowBytes * m_bits.lPlanes;
  m_work.lPlanes = m_bits.lPlanes;
  // The work rows start one full stride in when there is a converter; the row before them is the
  // scratch row.
  BYTE* first = m_pbWork.get() + (m_pConverter ? m_work.lStride : 0);
  for (LONG p = 0; p < m_bits.lPlanes; ++p) m_work.apbPlanes[p] = first + static_cast<size_t>(m_lPlaneRowBytes) * p;
  return TRUE;
}

BYTE* CDrvPlainBitmap::SourceRow(LONG y, LONG plane) const {
  // Strips are used for single-plane bitmaps only, so the plane plays no part.
  if (m_bInStrips) return m_pbStrip + static_cast<ptrdiff_t>(y - m_lStripTop) * m_bits.lStride;
  return m_bits.apbPlanes[plane] + static_cast<ptrdiff_t>(y) * m_bits.lStride;
}

BOOL CDrvPlainBitmap::DrawStripFor(LONG y, LONG count) {
  if (y >= m_lStripTop && y + count <= m_lStripBottom) return TRUE;
  // A strip starts at the row asked for, not at a multiple of its height. Rows 5 to 60 in strips
  // of 32 are drawn as [5, 37) and [37, 60), and the 16-row bands from 5 on never straddle the
  // two.
  const LONG bottom = std::min(y + m_lStripRows, m_rclSource.bottom);
  m_pbStrip = y + count <= bottom ? m_drawRows(y, bottom) : nullptr;
  if (!m_pbStrip) {
    m_bRowsMissing = TRUE;
    m_lStripTop = m_lStripBottom = y;
    return FALSE;
  }
  m_lStripTop = y;
  m_lStripBottom = bottom;
  return TRUE;
}

void CDrvPlainBitmap::ShiftRowInto(BYTE* out, const BYTE* row) const {
  const LONGLONG firstBit = static_cast<LONGLONG>(m_lBitsPerPixel) * m_rclSource.left;
  const LONGLONG endBit = static_cast<LONGLONG>(m_lBitsPerPixel) * m_rclSource.right;
  const LONG bytes = static_cast<LONG>((endBit - firstBit + 7) / 8);
  // Source bytes the row touches, which can exceed the bytes written: 1-bit columns 5 to 21 fill 2
  // bytes but touch 3.
  const LONG available = static_cast<LONG>((endBit + 7) / 8 - firstBit / 8);
  ShiftBits(out, row + firstBit / 8, bytes, static_cast<LONG>(firstBit % 8), available);
}

void CDrvPlainBitmap::MirrorRowInto(BYTE* out, const BYTE* row) {
  const LONG bpp = m_lBitsPerPixel;
  const LONG width = m_rclSource.right - m_rclSource.left;
  if (bpp >= 8) {
    const LONG pixelBytes = bpp / 8;
    const BYTE* last = row + static_cast<size_t>(m_rclSource.right - 1) * pixelBytes;
    for (LONG x = 0; x < width; ++x, out += pixelBytes, last -= pixelBytes) std::memcpy(out, last, pixelBytes);
    return;
  }
  // Bytes reversed, the pixels inside each byte reversed, then shifted by the filler bits that
  // ended the row before mirroring.
  const LONGLONG firstBit = static_cast<LONGLONG>(bpp) * m_rclSource.left;
  const LONGLONG endBit = static_cast<LONGLONG>(bpp) * m_rclSource.right;
  const LONG firstByte = static_cast<LONG>(firstBit / 8);
  const LONG lastByte = static_cast<LONG>((endBit - 1) / 8);
  const LONG span = lastByte - firstByte + 1;
  const BYTE* table = Reversal().For(bpp);
  BYTE* reversed = m_mirrorScratch.data();
  for (LONG i = 0; i < span; ++i) reversed[i] = table[row[lastByte - i]];
  // For 10 one-bit pixels, endBit 10 leaves 6 filler bits in the last byte. After reversal they
  // lead the row, so 6 bits are skipped; the outer % 8 turns a full last byte into 0.
  const LONG shift = static_cast<LONG>((8 - endBit % 8) % 8);
  ShiftBits(out, reversed, static_cast<LONG>((static_cast<LONGLONG>(width) * bpp + 7) / 8), shift, span);
}

void CDrvPlainBitmap::MirrorRows(_TRasterRows* work, const _TRasterRows* source, LONG plane, LONG) {
  // Rows are paired by index without regard to the flip. Below 8 bits per pixel the scratch must
  // already have been sized by a mirrored SetSourceRect.
  for (LONG i = 0; i < work->lCount; ++i)
    MirrorRowInto(work->apbPlanes[plane] + static_cast<ptrdiff_t>(i) * work->lStride,
                  source->apbPlanes[plane] + static_cast<ptrdiff_t>(i) * source->lStride);
}

// Output row k of the band is source column column(k); its pixels run from the top of the
// column down, or from the bottom up when flipped. The source is walked row by row so that each
// source row is read once per band.
void CDrvPlainBitmap::TransposeRows(_TRasterRows* work, const _TRasterRows*, LONG plane, LONG) {
  const LONG count = work->lCount;
  const LONG height = m_rclSource.bottom - m_rclSource.top;
  const LONG bpp = m_lBitsPerPixel;
  // Relies on m_lRowsDone not yet counting this band. Unmirrored with columns 0 to 100, the first
  // band takes columns 99 down to 68 and the next starts at 67.
  const LONG firstColumn = m_bRotatedUnmirrored ? m_rclSource.right - 1 - m_lRowsDone : m_rclSource.left + m_lRowsDone;
  const LONG columnStep = m_bRotatedUnmirrored ? -1 : 1;
  // Pixels below 8 bits are OR-ed in one at a time, so the rows must start at zero.
  for (LONG k = 0; k < count && bpp < 8; ++k)
    std::memset(work->apbPlanes[plane] + static_cast<ptrdiff_t>(k) * work->lStride, 0, m_lPlaneRowBytes);
  for (LONG i = 0; i < height; ++i) {
    const LONG y = m_bFlip ? m_rclSource.bottom - 1 - i : m_rclSource.top + i;
    const BYTE* row = SourceRow(y, plane);
    if (bpp >= 8) {
      BYTE* out = work->apbPlanes[plane] + static_cast<size_t>(i) * (bpp / 8);
      // The pixel size is a compile-time constant here, so each memcpy has a fixed length in the
      // innermost loop.
      const auto gather = [&](auto pixelBytes) {
        constexpr size_t kBytes = decltype(pixelBytes)::value;
        const BYTE* in = row + static_cast<ptrdiff_t>(firstColumn) * static_cast<ptrdiff_t>(kBytes);
        const ptrdiff_t step = columnStep * static_cast<ptrdiff_t>(kBytes);
        for (LONG k = 0; k < count; ++k, in += step, out += work->lStride) std::memcpy(out, in, kBytes);
      };
      switch (bpp) {
        case 8:
          gather(std::integral_constant<size_t, 1>());
          break;
        case 16:
          gather(std::integral_constant<size_t, 2>());
          break;
        case 24:
          gather(std::integral_constant<size_t, 3>());
          break;
        default:
          gather(std::integral_constant<size_t, 4>());
          break;
      }
    } else {
      const LONG perByte = 8 / bpp;
      const BYTE mask = static_cast<BYTE>((1u << bpp) - 1);
      const LONG outShift = 8 - bpp - (i % perByte) * bpp;
      for (LONG k = 0; k < count; ++k) {
        const LONG x = firstColumn + columnStep * k;
        // The first pixel sits in the highest bits: at 2 bits per pixel, column 5 is in byte 1 at
        // shift 4.
        const LONG inShift = 8 - bpp - (x % perByte) * bpp;
        const BYTE pixel = (row[x / perByte] >> inShift) & mask;
        work->apbPlanes[plane][static_cast<ptrdiff_t>(k) * work->lStride + i / perByte] |=
            static_cast<BYTE>(pixel << outShift);
      }
    }
  }
}

BOOL CDrvPlainBitmap::NeedsConversion() const {
  if (!m_pConverter) return FALSE;
  return m_bForceConversion || m_pConverter->bInput != _TDriverRasterFormat::k24BppRGB ||
         (m_pConverter->pColorMatcher && m_pConverter->pColorMatcher->GetColorMap() &&
          m_pConverter->pColorMatcher->IsGray());
}

// Each converted row is written one row ahead of its data (the first into the scratch row), so the
// band converts in place.
void CDrvPlainBitmap::ConvertBand(LONG count) {
  const LONG width = OutputWidth();
  for (LONG i = 0; i < count; ++i) {
    BYTE* planes[_TRasterRows::kMaxPlanes];
    for (LONG p = 0; p < m_work.lPlanes; ++p)
      planes[p] = m_work.apbPlanes[p] + static_cast<ptrdiff_t>(i) * m_work.lStride;
    m_pConverter->ConvertRow(planes, width, planes[0] - m_work.lStride);
  }
  m_output.lStride = m_work.lStride;
  m_output.lCount = count;
  m_output.lPlanes = 1;
  // The band begins at the scratch row, because row i was written where row i - 1 had been. The
  // result is a single plane however many went in.
  m_output.apbPlanes[0] = m_work.apbPlanes[0] - m_work.lStride;
  for (LONG p = 1; p < _TRasterRows::kMaxPlanes; ++p) m_output.apbPlanes[p] = nullptr;
}

void CDrvPlainBitmap::EraseReadRows(LONG end) {
  // The stride spans all planes, so starting at plane 0 whitens them together.
  const size_t rowBytes = static_cast<size_t>(std::abs(m_bits.lStride));
  for (LONG i = m_lRowsErased; i < end; ++i) {
    const LONG y = m_bFlip ? m_rclSource.bottom - 1 - i : m_rclSource.top + i;
    rasterwide::EraseBytes(SourceRow(y, 0), m_bWhite, rowBytes);
  }
  m_lRowsErased = std::max(m_lRowsErased, end);
}

_TRasterRows* CDrvPlainBitmap::GetNextRow() {
  // The rows handed out last are done with once the next are asked for.
  if (m_bErasing && !m_bWorkNeeded) EraseReadRows(m_lRowsDone);
  // Tested after the erase above, so on the direct path it is the call returning null that whitens
  // the last row.
  if (m_lRowsRemaining <= 0) return nullptr;
  const LONG count = std::min(m_lRowsRemaining, m_lBandHeight);
  // Must follow the erase above: SourceRow locates the previous rows within the strip still held,
  // and this may replace it.
  if (m_bInStrips && !DrawStripFor(m_rclSource.top + m_lRowsDone, count)) {
    m_lRowsRemaining = 0;
    return nullptr;
  }
  if (!m_bWorkNeeded) {
    const LONG y = m_bFlip ? m_rclSource.bottom - 1 - m_lRowsDone : m_rclSource.top + m_lRowsDone;
    const size_t offset = static_cast<size_t>(static_cast<LONGLONG>(m_lBitsPerPixel) * m_rclSource.left / 8);
    m_output = m_bits;
    // A flipped band starts at its bottom row and steps the other way, so no pixels are copied.
    m_output.lStride = m_bFlip ? -m_bits.lStride : m_bits.lStride;
    m_output.lCount = count;
    for (LONG p = 0; p < m_bits.lPlanes; ++p) m_output.apbPlanes[p] = SourceRow(y, p) + offset;
  } else {
    _TRasterRows work = m_work;
    work.lCount = count;
    for (LONG p = 0; p < m_bits.lPlanes; ++p) {
      if (m_bRotated) {
        TransposeRows(&work, &m_bits, p, 0);
        continue;
      }
      for (LONG i = 0; i < count; ++i) {
        const LONG y = m_bFlip ? m_rclSource.bottom - 1 - m_lRowsDone - i : m_rclSource.top + m_lRowsDone + i;
        BYTE* out = work.apbPlanes[p] + static_cast<ptrdiff_t>(i) * work.lStride;
        if (m_bMirror) {
          MirrorRowInto(out, SourceRow(y, p));
        } else {
          ShiftRowInto(out, SourceRow(y, p));
        }
      }
    }
    // The pixels are in the work buffer by now, and conversion reads only that.
    if (m_bErasing) EraseReadRows(m_lRowsDone + count);
    if (NeedsConversion()) {
      ConvertBand(count);
    } else {
      m_output = work;
    }
  }
  // Advanced last, since the steps above locate the band by the old value. The band returned is a
  // member that the next call overwrites.
  m_lRowsDone += count;
  m_lRowsRemaining -= count;
  return &m_output;
}
