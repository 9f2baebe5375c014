/*
 * Holds one band of the page as a bitmap and passes it to an output device as a single source-copy
 * raster. SetBandRect sizes and whitens the bits, SetBandSurface can replace them with borrowed
 * ones, and SendBand wraps whichever are current in a source bitmap and draws it. A buffer of its
 * own is only marked as due until EnsureBandBits makes it. Bits known to be white, from
 * SurfaceErased or from SendBand's own erasing, are remembered until the next SetBandRect, which
 * then skips its erase.
 */
#include "commonrenderextn/framebuffer/CFrameBufferVirtualDevice.h"

#include <winddi.h>
#include <printoem.h>

#include <cstring>
#include <new>

#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/bitmap/CDrvPlainBitmap.h"
#include "commonrenderextn/device/DriverRasterFormat.h"
#include "commonrenderextn/device/IntersectRectl.h"
#include "commonrenderextn/source/BitmapObjects.h"
#include "commonrenderextn/source/CGraphEngine.h"
#include "engine/color/CColorMatcher.h"
#include "engine/raster/RasterWide.h"
#include "standin/CoreBandStrips.h"

namespace {

constexpr DWORD kSourceCopy = 0xCCCC;

}  // namespace

CFrameBufferVirtualDevice::CFrameBufferVirtualDevice(CJobSettings* settings, BYTE bandFormat)
    : m_pSettings(settings), m_bBandFormat(bandFormat) {
  m_lBitsPerPixel = _TDriverRasterFormat::GetRasterBitsPixel(bandFormat);
  m_lPlanes = _TDriverRasterFormat::GetRasterNumPlanes(bandFormat);
  if (m_lBitsPerPixel == 0 || m_lPlanes == 0) {
    ZLogMessage(LogLevel::Warning, u"CFrameBufferVirtualDevice::CFrameBufferVirtualDevice", __LINE__,
                u"Invalid band format.");
    // An unknown format still gets a non-zero stride from these values; SendBand tests the format
    // itself and sends nothing.
    m_lPlanes = 3;
    m_lBitsPerPixel = 1;
  }
}

CFrameBufferVirtualDevice::~CFrameBufferVirtualDevice() = default;

void CFrameBufferVirtualDevice::SetBandRect(const RECTL& rect) {
  // The record of white bits is copied and dropped before any return, so it serves this band start
  // only.
  const BYTE* const erasedBits = m_pbErasedBits;
  const size_t erasedBytes = m_cbErasedBits;
  SurfaceErased(nullptr, 0);
  m_lOriginX = rect.left;
  m_lOriginY = rect.top;
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  // Both sizes are replaced when either grows, so the width can shrink. At 24 bits, 100x64
  // followed by 50x128 takes the stride from 304 to 152, and the same 19456 bytes suffice.
  if (width > m_lAllocatedWidth || height > m_lAllocatedHeight) {
    m_lAllocatedWidth = width;
    m_lAllocatedHeight = height;
    // One spare 32-bit word per row, always.
    m_lStride = (m_lBitsPerPixel * width / 32 + 1) * m_lPlanes * 4;
    // The 64-bit product keeps a huge band from wrapping: 100000x100000 at 24 bits needs
    // 30000400000 bytes, over the limit below, so no buffer becomes due and the band is emptied.
    const LONGLONG needed = LONGLONG{m_lStride} * height;
    if (m_lBufferSize < needed || (!m_pbBits && !m_bOwnBufferDue)) {
      m_pbOwned.reset();
      m_pbBits = nullptr;
      m_lBufferSize = 0;
      m_bOwnBufferDue = needed > 0 && needed <= 0x7FFFFFFF;
      if (m_bOwnBufferDue) m_lBufferSize = static_cast<LONG>(needed);
    }
  }
  if (!m_pbBits && !m_bOwnBufferDue) {
    EmptyBand();
    return;
  }
  // CMYK planes print nothing at 0; every other band is white at 0xFF. An own buffer still to be
  // made starts so when it is made. The empty rectangle after a page's last band is drawn on by
  // nothing: its bits are left as they are.
  // Only what the last band drew on is written: the rest is white already. Bits the caller has
  // just made white are not read again.
  const bool white =
      (m_pbBits != nullptr && m_pbBits == erasedBits && static_cast<size_t>(m_lBufferSize) <= erasedBytes) ||
      DrawsBandsOnDemand();
  if (m_pbBits && width > 0 && height > 0 && !white)
    rasterwide::EraseBytes(m_pbBits, WhiteByte(), static_cast<size_t>(m_lBufferSize));
  CVirtualDevice::SetBandRect(rect);
  // Relative to the buffer, while the base device keeps the band in page coordinates; SendBand
  // adds the origin back.
  m_rclValid = RECTL{0, 0, width, height};
}

void CFrameBufferVirtualDevice::EmptyBand() {
  // With the allocated size at zero, the next non-empty band sizes a buffer afresh, so one failure
  // does not stop later bands.
  m_lBufferSize = m_lStride = m_lAllocatedWidth = m_lAllocatedHeight = 0;
  CVirtualDevice::SetBandRect(RECTL{m_lOriginX, m_lOriginY, m_lOriginX, m_lOriginY});
  m_rclValid = RECTL{};
}

BYTE* CFrameBufferVirtualDevice::EnsureBandBits() {
  if (!m_bOwnBufferDue) return m_pbBits;
  // Cleared before the attempt, so a failed allocation is not retried until a later band start
  // sizes a buffer again.
  m_bOwnBufferDue = false;
  m_pbOwned.reset(new (std::nothrow) BYTE[static_cast<size_t>(m_lBufferSize)]);
  if (!m_pbOwned) {
    EmptyBand();
    return nullptr;
  }
  m_pbBits = m_pbOwned.get();
  std::memset(m_pbBits, WhiteByte(), static_cast<size_t>(m_lBufferSize));
  return m_pbBits;
}

void CFrameBufferVirtualDevice::SurfaceErased(const _SURFOBJ* surface, BYTE value) {
  const bool white = surface != nullptr && surface->pvBits != nullptr && value == WhiteByte();
  m_pbErasedBits = white ? static_cast<const BYTE*>(surface->pvBits) : nullptr;
  m_cbErasedBits = white ? surface->cjBits : 0;
}

void CFrameBufferVirtualDevice::DrawBandsOnDemand(_DEVOBJ* pdevobj, const standin::CoreBandStrips* strips) {
  // Both pointers are set or both are null, so DrawsBandsOnDemand needs to test only one. The
  // strips are not copied and must outlive their use here.
  m_pStripsDevObj = strips ? pdevobj : nullptr;
  m_pStrips = pdevobj ? strips : nullptr;
}

BOOL CFrameBufferVirtualDevice::SetBandSurface(_SURFOBJ* surface) {
  if (!surface) return TRUE;
  // The surface's bits are borrowed: they must stay valid for as long as this device uses them.
  m_pbOwned.reset();
  m_bOwnBufferDue = false;
  m_lBufferSize = static_cast<LONG>(surface->cjBits);
  m_lStride = surface->lDelta;
  m_pbBits = static_cast<BYTE*>(surface->pvBits);
  return TRUE;
}

BOOL CFrameBufferVirtualDevice::SendBand(CVirtualDevice* output, CColorMatcher* matcher, BOOL leaveWhite) {
  // EnsureBandBits is tested last, so an empty band or an invalid format never causes an
  // allocation.
  if (!output || IsRectlEmpty(m_rclValid) || m_lAllocatedWidth <= 0 || m_lAllocatedHeight <= 0 ||
      !_TDriverRasterFormat::IsValid(m_bBandFormat) || !EnsureBandBits())
    return TRUE;
  std::unique_ptr<CColorMatcher> ownMatcher;
  if (!matcher) {
    ownMatcher.reset(new (std::nothrow) CColorMatcher());
    if (!ownMatcher) return FALSE;
    matcher = ownMatcher.get();
  }
  _TRasterDescription raster;
  raster.rclDest = RECTL{m_rclValid.left + m_lOriginX, m_rclValid.top + m_lOriginY, m_rclValid.right + m_lOriginX,
                         m_rclValid.bottom + m_lOriginY};
  raster.lSourceWidth = m_rclValid.right - m_rclValid.left;
  raster.lSourceHeight = m_rclValid.bottom - m_rclValid.top;
  raster.dwRop4 = kSourceCopy;
  raster.dwTransparent = RASTER_NO_TRANSPARENT;
  raster.bFormat = m_bBandFormat;
  raster.dwMappingKind = m_bBandFormat == _TDriverRasterFormat::k1Bpp ? MAPPING_BLACK_ON_ZERO : MAPPING_PALETTE;
  raster.pColorMatcher = matcher;
  // The output device may change the description here, for example by asking for another bFormat,
  // so the pixel converter is built only afterwards.
  output->StartRaster(&raster);

  _TBitmapObjects objects;
  CDrvPlainBitmap* const bitmap = new (std::nothrow)
      CDrvPlainBitmap(SIZEL{m_lAllocatedWidth, m_lAllocatedHeight}, m_lBitsPerPixel, m_lPlanes, m_lStride, m_pbBits);
  // The objects own the bitmap; the raw pointer is kept for the row settings and the checks after
  // drawing.
  objects.pBitmap.reset(bitmap);
  objects.rclSource = m_rclValid;
  objects.bSourceFormat = m_bBandFormat;
  const BOOL built =
      objects.pBitmap &&
      (m_bBandFormat != _TDriverRasterFormat::k1Bpp || objects.CreatePalette(2, _TBitmapObjects::kBlackOnZero)) &&
      objects.CreatePixelConverter(m_bBandFormat, raster.bFormat, matcher, nullptr);
  if (!built) {
    ZLogMessage(LogLevel::Error, u"CFrameBufferVirtualDevice::SendBand", __LINE__,
                u"Can't build the band's bitmap objects for format %d.", m_bBandFormat);
    return FALSE;
  }
  // Erased rows cover the buffer only when the band is every row of it, top to bottom.
  const bool wholeBuffer = m_lStride > 0 && LONGLONG{m_lStride} * m_lAllocatedHeight == m_lBufferSize &&
                           m_rclValid.left == 0 && m_rclValid.top == 0 && m_rclValid.right == m_lAllocatedWidth &&
                           m_rclValid.bottom == m_lAllocatedHeight;
  if (DrawsBandsOnDemand()) {
    bitmap->DrawRowsOnDemand(
        [this](LONG top, LONG bottom) { return m_pStrips->DrawRows(m_pStripsDevObj, top, bottom); },
        m_pStrips->stripRows);
  } else if (leaveWhite && wholeBuffer) {
    bitmap->EraseRowsOnceRead(WhiteByte());
  }
  CDrvClipping clipping(raster.rclDest);
  BOOL drawn = CGraphEngine::DrawRasterObjects(output, &objects, nullptr, &clipping, &raster);
  // Missing rows fail the band even when the output device accepted the raster.
  if (bitmap->RowsMissing()) {
    ZLogMessage(LogLevel::Error, u"CFrameBufferVirtualDevice::SendBand", __LINE__,
                u"The band's rows could not be drawn.");
    drawn = FALSE;
  }
  // Asking for the erase is not enough: unless every row was erased, nothing is recorded and the
  // next SetBandRect whitens the buffer.
  if (leaveWhite && wholeBuffer && bitmap->ErasedWhole()) {
    m_pbErasedBits = m_pbBits;
    m_cbErasedBits = static_cast<size_t>(m_lBufferSize);
  }
  if (ownMatcher) ownMatcher->Reset();
  return drawn;
}
