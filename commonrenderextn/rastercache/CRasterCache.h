// Small source-copy blits that continue each other (the strips of one image) gathered into one
// block of pixels, sent to the device as a single raster when something else must be drawn. The
// first blit fixes the format; the second fixes the direction the block grows in (left, right, up
// or down); a block holds at most 2 MB.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "commonrenderextn/device/DrawingDescriptions.h"
#include "engine/color/CColorMatcher.h"

class CDrvClipping;
class CVirtualDevice;
struct _TBitmapObjects;

class CRasterCache {
 public:
  enum : DWORD { kGrowLeft = 0, kGrowRight = 1, kGrowUp = 2, kGrowDown = 3, kNotAdjacent = 0xFFFFFFFF };
  static constexpr LONGLONG kMaxFirstBlockPixels = 0x40000;
  static constexpr LONGLONG kMaxBlockBytes = 0x200000;

  // A cache holding the blit, or null when the blit is not one to cache (or memory is short).
  static CRasterCache* Create(_TBitmapObjects* source, const _TRasterDescription* raster, CDrvClipping* clipping,
                              const RECTL& bandRect);
  ~CRasterCache();
  CRasterCache(const CRasterCache&) = delete;
  CRasterCache& operator=(const CRasterCache&) = delete;

  // 1 when the blit joined the block; 0 when the caller must flush the cache and draw it itself.
  LONG AddRasterBlock(_TBitmapObjects* source, const _TRasterDescription* raster, CDrvClipping* clipping);
  // Sends the block as one raster and lets its pixels go.
  void Flush(CVirtualDevice* device);

  // Where b lies against a: kGrowLeft / kGrowRight (same rows), kGrowUp / kGrowDown (same columns).
  static DWORD Adjacency(const RECTL& a, const RECTL& b);

  [[nodiscard]] BOOL HasPixels() const { return m_pPixels != nullptr; }
  const RECTL& Destination() const { return m_rclDest; }
  const RECTL& Extent() const { return m_rclExtent; }
  const RECTL& Filled() const { return m_rclFilled; }
  [[nodiscard]] BOOL DirectionFixed() const { return m_bDirectionFixed; }
  DWORD Direction() const { return m_dwDirection; }

 private:
  CRasterCache() = default;
  [[nodiscard]] BOOL Start(_TBitmapObjects* source, const _TRasterDescription* raster, CDrvClipping* clipping,
                           const RECTL& bandRect);
  [[nodiscard]] BOOL Enlarge(DWORD direction);
  [[nodiscard]] BOOL AddBlock(_TBitmapObjects* source, const _TRasterDescription* raster, CDrvClipping* clipping);
  // Reads the source at the size of block rectangle r into the block.
  [[nodiscard]] BOOL CopySource(_TBitmapObjects* source, const RECTL& r, BYTE* pixels, LONG stride);
  [[nodiscard]] BOOL SamePalette(const _TBitmapObjects* source) const;
  LONG BytesPerPixel() const;

  RECTL m_rclBound{};
  DWORD m_dwDirection = kGrowRight;
  std::unique_ptr<BYTE[]> m_pFirst;
  size_t m_cbFirst = 0;
  std::unique_ptr<BYTE[]> m_pMerge;
  size_t m_cbMerge = 0;
  BOOL m_bDirectionFixed = FALSE;
  BYTE m_bFormat = 0;        // format of the pixels held
  BYTE m_bSourceFormat = 0;  // format of the first blit's source
  RECTL m_rclExtent{};       // block coordinates
  RECTL m_rclFilled{};
  BYTE* m_pPixels = nullptr;
  std::vector<DWORD> m_palette;
  CColorMatcher m_matcher;
  RECTL m_rclDest{};  // device pixels
  RECTL m_rclClip{};
  _TRasterDescription m_description;
  POINTL m_ptBlockOrigin{};  // device position of block (0, 0)
};
