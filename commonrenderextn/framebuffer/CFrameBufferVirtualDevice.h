// The drawing target of raster printing mode: the platform draws each band of the page into a band
// bitmap, and at the end of the band this device passes it on to the output device as one raster.
// It takes no drawing call itself: the base device refuses them all.
#pragma once

#include <windows.h>

#include <cstddef>
#include <memory>

#include "commonrenderextn/device/CVirtualDevice.h"

class CColorMatcher;
class CJobSettings;
struct _DEVOBJ;
struct _SURFOBJ;
namespace standin {
struct CoreBandStrips;
}

class CFrameBufferVirtualDevice : public CVirtualDevice {
 public:
  // The band format is a raster format code: 1 (1 bit per pixel) or 128 (24-bit RGB).
  CFrameBufferVirtualDevice(CJobSettings* settings, BYTE bandFormat);
  ~CFrameBufferVirtualDevice() override;

  // Starts a band: keeps (or grows) the band buffer and clears it. A buffer of its own is only
  // sized here; it is made, white, when the band's bits are first needed, so a band whose bits come
  // from the platform's band surface never costs one.
  void SetBandRect(const RECTL& rect) override;
  // Takes the finished band's bits from the platform's band surface. TRUE.
  BOOL SetBandSurface(_SURFOBJ* surface);
  // The caller has just set every byte of the surface's bits to value: the next SetBandRect, if
  // the band's bits are those and value is white, leaves them unread. That call forgets it either
  // way; a null surface forgets it at once.
  void SurfaceErased(const _SURFOBJ* surface, BYTE value);
  // The page's bands are drawn as their rows are read (strips, when not null) until the next call:
  // the band's bits are then the core driver's to erase and draw, and neither the band start nor
  // the read touches them; SendBand asks for the rows through strips.
  void DrawBandsOnDemand(_DEVOBJ* pdevobj, const standin::CoreBandStrips* strips);
  [[nodiscard]] bool DrawsBandsOnDemand() const { return m_pStrips != nullptr; }
  // Draws the band on the output device as one raster; TRUE also when there is nothing to draw,
  // FALSE when the band's source objects cannot be built or the output device refuses the raster.
  // With leaveWhite (the caller reads the band's bits no more and draws on them no more before the
  // next SetBandRect, and the output device reads each row once, in one pass) each row is made
  // white as soon as it is read, while it is cached, and the next SetBandRect leaves the bits
  // unread when every byte of them was.
  [[nodiscard]] BOOL SendBand(CVirtualDevice* output, CColorMatcher* matcher, BOOL leaveWhite = FALSE);

  // The band's bits to draw into; makes the device's own buffer when it is still to be made.
  BYTE* GetBandBits() { return EnsureBandBits(); }
  LONG GetBufferSize() const { return m_lBufferSize; }
  LONG GetStride() const { return m_lStride; }
  LONG GetAllocatedWidth() const { return m_lAllocatedWidth; }
  LONG GetAllocatedHeight() const { return m_lAllocatedHeight; }
  const RECTL& GetValidRect() const { return m_rclValid; }
  [[nodiscard]] BOOL OwnsBuffer() const {
    return m_bOwnBufferDue || (m_pbOwned != nullptr && m_pbOwned.get() == m_pbBits);
  }
  // Whether the device's own buffer has been made (it is only made when its bits are needed).
  [[nodiscard]] BOOL HasMadeOwnBuffer() const { return m_pbOwned != nullptr; }

 private:
  // Every path that reads or writes the band's bits goes through here: makes and whitens the own
  // buffer SetBandRect sized; a failure leaves a zero-sized band. The bits, or null.
  BYTE* EnsureBandBits();
  // No bits to draw into: an empty band at the band origin, which SendBand skips.
  void EmptyBand();
  BYTE WhiteByte() const { return m_lPlanes == 4 ? 0x00 : 0xFF; }

  [[maybe_unused]] CJobSettings* m_pSettings;  // not used by the band path; kept for the device's owner
  BYTE* m_pbBits = nullptr;
  const BYTE* m_pbErasedBits = nullptr;  // bits made white by the caller since the last band start
  size_t m_cbErasedBits = 0;
  std::unique_ptr<BYTE[]> m_pbOwned;
  bool m_bOwnBufferDue = false;  // an own buffer of m_lBufferSize bytes is sized but not yet made
  LONG m_lBufferSize = 0;
  LONG m_lStride = 0;
  LONG m_lAllocatedWidth = 0;
  LONG m_lAllocatedHeight = 0;
  LONG m_lOriginX = 0;
  LONG m_lOriginY = 0;
  BYTE m_bBandFormat;
  LONG m_lPlanes = 0;
  LONG m_lBitsPerPixel = 0;
  RECTL m_rclValid = {};
  _DEVOBJ* m_pStripsDevObj = nullptr;
  const standin::CoreBandStrips* m_pStrips = nullptr;
};
