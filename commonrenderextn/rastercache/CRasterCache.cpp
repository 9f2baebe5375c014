/*
 * Gathers raster blits that lie edge to edge into one pixel block and draws them with a single
 * call. Create() copies the first blit into a buffer of exactly its size. The first neighbour
 * accepted by AddRasterBlock() fixes the direction of growth and moves the pixels to a larger
 * buffer, and later blits must continue in that direction. An answer of 0 means the blit was not
 * taken, so the caller still has to draw it. Flush() draws the filled part and empties the cache,
 * which then takes no more blocks.
 */
#include "commonrenderextn/rastercache/CRasterCache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/bitmap/CDrvBitmap.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/device/CDrvClipping.h"
#include "commonrenderextn/device/CVirtualDevice.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/device/IntersectRectl.h"
#include "commonrenderextn/source/BitmapObjects.h"
#include "commonrenderextn/source/CGraphEngine.h"

namespace {

constexpr DWORD kRotated = 90;
constexpr LONG kMaxRotatedSourceRows = 4;

LONG Width(const RECTL& r) { return r.right - r.left; }
LONG Height(const RECTL& r) { return r.bottom - r.top; }
bool Same(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
RECTL Union(const RECTL& a, const RECTL& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
RECTL Ordered(const RECTL& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom)};
}

// Formats with a whole number of bytes per pixel, one or three, so blocks can be placed by plain
// byte offsets.
bool IsCachedFormat(BYTE format) {
  return format == _TDriverRasterFormat::k8Bpp || format == _TDriverRasterFormat::k24Bpp ||
         format == _TDriverRasterFormat::k24BppRGB || format == _TDriverRasterFormat::k8BppGray;
}
bool IsThreeBytes(BYTE format) {
  return format == _TDriverRasterFormat::k24Bpp || format == _TDriverRasterFormat::k24BppRGB;
}

// Whether b continues the filled area r in the given direction, edge to edge.
bool Continues(const RECTL& r, const RECTL& b, DWORD direction) {
  switch (direction) {
    case CRasterCache::kGrowLeft:
      return b.top == r.top && b.bottom == r.bottom && b.right == r.left;
    case CRasterCache::kGrowRight:
      return b.top == r.top && b.bottom == r.bottom && b.left == r.right;
    case CRasterCache::kGrowUp:
      return b.left == r.left && b.right == r.right && b.bottom == r.top;
    case CRasterCache::kGrowDown:
      return b.left == r.left && b.right == r.right && b.top == r.bottom;
    default:
      return false;
  }
}

}  // namespace

// Tells on which side of a the rectangle b lies when they share both edges across that direction.
// Overlap counts as well as touching: {0,0,10,5} and {8,0,20,5} give kGrowRight. That suits clip
// bounds, which may overlap; for pixels, Continues() later demands that the edges meet exactly.
DWORD CRasterCache::Adjacency(const RECTL& a, const RECTL& b) {
  if (a.top == b.top && a.bottom == b.bottom) {
    if (b.left <= a.left && a.left <= b.right) return kGrowLeft;
    if (a.right >= b.left) return kGrowRight;
    return kNotAdjacent;
  }
  if (a.left == b.left && a.right == b.right) {
    if (b.top <= a.top && a.top <= b.bottom) return kGrowUp;
    if (a.bottom >= b.top) return kGrowDown;
  }
  return kNotAdjacent;
}

// Answers null when the blit does not suit caching or memory runs out; otherwise the caller owns
// the returned cache.
CRasterCache* CRasterCache::Create(_TBitmapObjects* source, const _TRasterDescription* raster, CDrvClipping* clipping,
                                   const RECTL& bandRect) {
  if (!source || !raster || !clipping || !source->pBitmap) return nullptr;
  if (IsRectlEmpty(clipping->GetBounds()) || !IsCachedFormat(source->bSourceFormat) || clipping->HasClipObject())
    return nullptr;
  // Multiplied in 64 bits, since the product of two LONG sides can exceed 32.
  const LONGLONG area = static_cast<LONGLONG>(Width(raster->rclDest)) * Height(raster->rclDest);
  const LONGLONG sourceArea = static_cast<LONGLONG>(Width(source->rclSource)) * Height(source->rclSource);
  if (area <= 0) return nullptr;
  const bool rotatedStrip = Height(source->rclSource) <= kMaxRotatedSourceRows && raster->dwRotation == kRotated;
  // Enlarging blits are turned away, except strips of at most four source rows turned by 90. An
  // 800-pixel source for a 1600-pixel destination is therefore cached only as such a strip.
  if (sourceArea < area && !rotatedStrip) return nullptr;
  // Three-byte formats count three times against the limit, so they reach it at a third of the
  // area.
  if ((IsThreeBytes(source->bSourceFormat) ? area * 3 : area) > kMaxFirstBlockPixels) return nullptr;

  std::unique_ptr<CRasterCache> cache(new (std::nothrow) CRasterCache);
  if (!cache || !cache->Start(source, raster, clipping, bandRect)) return nullptr;
  return cache.release();
}

CRasterCache::~CRasterCache() { m_matcher.Reset(); }

LONG CRasterCache::BytesPerPixel() const {
  if (IsThreeBytes(m_bFormat)) return 3;
  if (!IsCachedFormat(m_bFormat))
    ZLogMessage(LogLevel::Error, u"CRasterCache::CRasterCache", __LINE__,
                u"Invalid Bitmap format in sourceObjects.sourceFormat");
  return 1;
}

BOOL CRasterCache::Start(_TBitmapObjects* source, const _TRasterDescription* raster, CDrvClipping* clipping,
                         const RECTL& bandRect) {
  m_bSourceFormat = source->bSourceFormat;
  // A device that wants 8-bit or grey pixels has them converted while they are copied in;
  // otherwise the source format is kept and conversion waits until Flush(). A 24-bit source for a
  // grey device thus takes one byte per pixel here.
  m_bFormat = (raster->bFormat == _TDriverRasterFormat::k8Bpp || raster->bFormat == _TDriverRasterFormat::k8BppGray)
                  ? raster->bFormat
                  : source->bSourceFormat;
  // A copy of the entries, needed to compare later blits and to rebuild the palette in Flush().
  if (m_bFormat == _TDriverRasterFormat::k8Bpp && source->pPalette)
    m_palette.assign(source->pPalette, source->pPalette + source->cPalette);
  m_description = *raster;
  if (CColorMatcher* blit = raster->pColorMatcher) {
    m_matcher.AttachColorMap(blit->GetColorMap(), blit->IsGray(), blit->IsMean());
    m_matcher.AttachDither(blit->GetDither());
    m_matcher.SetMode(blit->GetMode());
  }
  // The copied description still points at the blit's own matcher, so it is redirected to the
  // cache's, which received that matcher's settings.
  m_description.pColorMatcher = &m_matcher;
  m_rclBound = {0, 0, Width(bandRect), Height(bandRect)};
  m_rclClip = clipping->GetBounds();
  m_rclDest = raster->rclDest;
  // Extent and filled area are measured from the block's own corner, whereas m_rclDest stays in
  // destination coordinates; m_ptBlockOrigin converts between the two. At this point the block is
  // completely filled.
  m_rclExtent = {0, 0, Width(m_rclDest), Height(m_rclDest)};
  m_rclFilled = m_rclExtent;
  m_ptBlockOrigin = {m_rclDest.left, m_rclDest.top};

  const LONG b = BytesPerPixel();
  m_cbFirst = static_cast<size_t>(Width(m_rclExtent)) * Height(m_rclExtent) * b;
  m_pFirst.reset(new (std::nothrow) BYTE[m_cbFirst]);
  if (!m_pFirst || !CopySource(source, m_rclExtent, m_pFirst.get(), Width(m_rclExtent) * b)) return FALSE;
  m_pPixels = m_pFirst.get();
  return TRUE;
}

// Scales, turns and if needed converts the source into the area r of a block; pixels points at the
// first byte of that area. A block 10 wide and 200 high turned by 90 is scaled to 200 x 10 first.
BOOL CRasterCache::CopySource(_TBitmapObjects* source, const RECTL& r, BYTE* pixels, LONG stride) {
  const LONG width = Width(r);
  const LONG height = Height(r);
  // A turned raster is scaled before it is turned: to the destination's size with its sides swapped.
  const SIZEL target = m_description.dwRotation == kRotated ? SIZEL{height, width} : SIZEL{width, height};
  if (!source->PrepareScaling(target, m_description.lStepX)) return FALSE;
  // The source's own pixels are kept unless the device asked for 8-bit or grey ones.
  _TPixelConverter* converter = m_bFormat != source->bSourceFormat ? source->pConverter.get() : nullptr;
  _TRasterParameters parameters;
  parameters.dwRotation = m_description.dwRotation;
  parameters.pConverter = converter;
  source->pBitmap->SetRasterParameters(&parameters);
  if (!source->pBitmap->SetSourceRect(&source->rclSource)) return FALSE;
  const LONG rowBytes = width * BytesPerPixel();
  // The bitmap must deliver exactly the size of r, or its rows would run into neighbouring pixels
  // or past the buffer.
  if (source->pBitmap->OutputWidth() != width || source->pBitmap->OutputHeight() != height ||
      source->pBitmap->RowBytes(converter) != rowBytes)
    return FALSE;
  // Each row writes rowBytes but advances by stride, so pixels beside r in a wider block stay
  // untouched. A short count of rows is a failure.
  return source->pBitmap->CopyAllRows(pixels, rowBytes, stride) == height;
}

// Indexed pixels can share a block only if equal indices mean equal colours. The entries are
// compared, not the pointers, so a separate but identical palette passes.
BOOL CRasterCache::SamePalette(const _TBitmapObjects* source) const {
  if (m_bSourceFormat != _TDriverRasterFormat::k8Bpp) return TRUE;
  return source->pPalette && source->cPalette == m_palette.size() &&
         std::equal(m_palette.begin(), m_palette.end(), source->pPalette);
}

LONG CRasterCache::AddRasterBlock(_TBitmapObjects* source, const _TRasterDescription* raster, CDrvClipping* clipping) {
  if (!source || !raster || !clipping || IsRectlEmpty(clipping->GetBounds())) return 0;
  if (!m_pPixels) {
    ZLogMessage(LogLevel::Error, u"CRasterCache::AddRasterBlock", __LINE__, u"m_pRasterBuff is NULL.");
    return 0;
  }
  if (clipping->HasClipObject()) return 0;
  if (source->bSourceFormat != m_bSourceFormat || !SamePalette(source)) return 0;
  if (raster->dwRotation != m_description.dwRotation || raster->dwMirrorX || raster->dwMirrorY ||
      raster->bFormat != m_description.bFormat)
    return 0;
  const DWORD destination = Adjacency(m_rclDest, raster->rclDest);
  if (destination == kNotAdjacent) return 0;
  // The same clip bounds as before clip the merged block as they clipped each blit.
  const RECTL& clip = clipping->GetBounds();
  // Equal bounds have to be recognised first, because Adjacency() would report two identical
  // rectangles as kGrowLeft.
  const DWORD clipDirection = Same(clip, m_rclClip) ? destination : Adjacency(m_rclClip, clip);
  if (clipDirection == kNotAdjacent) return 0;
  // With an unchanged clip this tests the destination's direction. With a moving clip it tests the
  // clip's, and AddBlock() checks the destination through Continues().
  if (m_bDirectionFixed) {
    if (clipDirection != m_dwDirection) return 0;
  } else if (!Enlarge(destination)) {
    return 0;
  }
  return AddBlock(source, raster, clipping) ? 1 : 0;
}

// Runs successfully at most once per cache. It reserves the full room for growth at once, so later
// blocks are written in place without another allocation. On failure the first buffer stays in use
// and can still be flushed.
BOOL CRasterCache::Enlarge(DWORD direction) {
  const LONGLONG b = BytesPerPixel();
  const RECTL& a = m_rclDest;
  RECTL extent;
  if (direction == kGrowLeft || direction == kGrowRight) {
    if (Height(a) <= 0) return FALSE;
    // The widest block that stays within the byte limit: 100 rows of three bytes cost 300 bytes a
    // column. The side opposite the growth stays fixed, and the growing side is cut at the edge of
    // the band.
    const LONG span = static_cast<LONG>(kMaxBlockBytes / (Height(a) * b));
    extent = direction == kGrowLeft ? RECTL{std::max(a.right - span, m_rclBound.left), a.top, a.right, a.bottom}
                                    : RECTL{a.left, a.top, std::min(a.left + span, m_rclBound.right), a.bottom};
  } else {
    if (Width(a) <= 0) return FALSE;
    const LONG rows = static_cast<LONG>(kMaxBlockBytes / (b * Width(a)));
    extent = direction == kGrowUp ? RECTL{a.left, std::max(a.bottom - rows, m_rclBound.top), a.right, a.bottom}
                                  : RECTL{a.left, a.top, a.right, std::min(a.top + rows, m_rclBound.bottom)};
  }
  extent = Ordered(extent);
  const LONG width = Width(extent);
  const LONG height = Height(extent);
  const LONG oldWidth = Width(m_rclFilled);
  const LONG oldHeight = Height(m_rclFilled);
  // The limit or the band edge may leave less room than the pixels already held, which would make
  // the copy below overrun.
  if (width <= 0 || height <= 0 || oldWidth > width || oldHeight > height) return FALSE;
  const size_t bytes = static_cast<size_t>(width) * height * b;
  m_pMerge.reset(new (std::nothrow) BYTE[bytes]);
  m_cbMerge = m_pMerge ? bytes : 0;
  if (!m_pMerge) return FALSE;

  // Growing left or up puts the old pixels at the far end. An extent 100 wide holding 10 columns
  // gives left = 90, and the block origin moves 90 to the left of the old destination.
  const LONG left = direction == kGrowLeft ? width - oldWidth : 0;
  const LONG top = direction == kGrowUp ? height - oldHeight : 0;
  const size_t oldRow = static_cast<size_t>(oldWidth * b);
  const size_t newRow = static_cast<size_t>(width * b);
  // Copied row by row because the rows have become longer or have moved; the first buffer must
  // live until this is done.
  for (LONG y = 0; y < oldHeight; ++y)
    std::memcpy(m_pMerge.get() + (top + y) * newRow + left * b, m_pPixels + y * oldRow, oldRow);
  m_rclFilled = {left, top, left + oldWidth, top + oldHeight};
  m_rclExtent = {0, 0, width, height};
  m_ptBlockOrigin = {a.left - left, a.top - top};
  m_pPixels = m_pMerge.get();
  m_pFirst.reset();
  m_cbFirst = 0;
  m_dwDirection = direction;
  m_bDirectionFixed = TRUE;
  return TRUE;
}

BOOL CRasterCache::AddBlock(_TBitmapObjects* source, const _TRasterDescription* raster, CDrvClipping* clipping) {
  // Translated into block coordinates: a destination starting at 60 with the block origin at 40
  // begins at column 20.
  const RECTL r{raster->rclDest.left - m_ptBlockOrigin.x, raster->rclDest.top - m_ptBlockOrigin.y,
                raster->rclDest.right - m_ptBlockOrigin.x, raster->rclDest.bottom - m_ptBlockOrigin.y};
  // Checked before a byte is written: the block must fit the reserved extent and meet the filled
  // area exactly, leaving neither gap nor overlap.
  if (r.left < m_rclExtent.left || r.top < m_rclExtent.top || r.right > m_rclExtent.right ||
      r.bottom > m_rclExtent.bottom || IsRectlEmpty(r) || !Continues(m_rclFilled, r, m_dwDirection))
    return FALSE;
  const LONG b = BytesPerPixel();
  const LONG stride = Width(m_rclExtent) * b;
  if (!CopySource(source, r, m_pPixels + static_cast<size_t>(r.left) * b + static_cast<size_t>(r.top) * stride, stride))
    return FALSE;
  // Recorded only after the copy succeeded. Rows left by a failed copy lie outside m_rclFilled and
  // are therefore not drawn. As the rectangles meet along a full edge, their union covers no
  // unfilled pixels.
  m_rclDest = Union(m_rclDest, raster->rclDest);
  m_rclClip = Union(m_rclClip, clipping->GetBounds());
  m_rclFilled = Union(m_rclFilled, r);
  return TRUE;
}

void CRasterCache::Flush(CVirtualDevice* device) {
  if (!device || !m_pPixels) return;
  const LONG b = BytesPerPixel();
  const LONG width = Width(m_rclExtent);
  std::unique_ptr<CDrvClipping> clipping(new (std::nothrow) CDrvClipping(m_rclClip));
  _TBitmapObjects objects;
  // The bitmap spans the whole extent, because its rows have that stride; rclSource then limits
  // drawing to the part that was filled.
  objects.pBitmap.reset(new (std::nothrow)
                            CDrvPlainBitmap(SIZEL{width, Height(m_rclExtent)}, b * 8, 1, width * b, m_pPixels));
  objects.rclSource = m_rclFilled;
  objects.bSourceFormat = m_bFormat;
  if (clipping && objects.pBitmap) {
    // The description still holds the first blit's rectangle and source size, so both are replaced
    // by those of the merged block.
    m_description.rclDest = m_rclDest;
    m_description.lSourceWidth = Width(m_rclFilled);
    m_description.lSourceHeight = Height(m_rclFilled);
    m_description.pColorMatcher = &m_matcher;
    device->StartRaster(&m_description);
    bool ready = true;
    if (m_bFormat == _TDriverRasterFormat::k8Bpp) {
      ready = objects.CreatePalette(static_cast<ULONG>(m_palette.size()), 2);
      if (ready) std::copy(m_palette.begin(), m_palette.end(), objects.pOwnedPalette.get());
    }
    if (ready && objects.CreatePixelConverter(m_bFormat, m_description.bFormat, &m_matcher, nullptr) &&
        !CGraphEngine::DrawRasterObjects(device, &objects, nullptr, clipping.get(), &m_description)) {
      ZLogMessage(LogLevel::Error, u"CRasterCache::Flush", __LINE__, u"The cached raster could not be drawn.");
    }
  }
  // The bitmap was built on m_pPixels, so it is released before the buffers are freed.
  CNTEngine::ReleaseBitmapObjects(&objects);
  // The null pointer marks the cache as empty, whether or not drawing succeeded: another Flush()
  // returns at once and AddRasterBlock() answers 0.
  m_pPixels = nullptr;
  m_pMerge.reset();
  m_cbMerge = 0;
  m_pFirst.reset();
  m_cbFirst = 0;
}
