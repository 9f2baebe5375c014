// A drawing target: the drawing translation hands it fills, paths, rasters and text, and the device
// decides how each becomes output, or refuses it. Path points are 28.4 fixed point (16 units per
// device pixel); rectangles are device pixels of the band.
//
// The calling contract:
// - rectangle fills: StartFillRects with the first batch (VD_TAKEN when taken), FillRects for every
//   further batch, EndFillRects; VD_REPLAY from it plays all rectangles again with the next pass;
// - paths: one Start*Path with the first path record, then MoveTo / PolyLineTo / PolyBezierTo /
//   CloseFigure per further record, then the matching End*Path (VD_REPLAY replays the path);
// - rasters: StartRaster (the device settles the format), SetRasterSource, and while that answers
//   nonzero SendRasterRect per clip rectangle and EndRaster (nonzero: another pass);
// - text: QueryTextMethod chooses glyph bitmaps (sent as rasters through DrawGlyphBitmap) or
//   glyph outlines (sent as paths).
#pragma once

#include <windows.h>

#include <memory>

#include "commonrenderextn/device/CDrvClipping.h"
#include "commonrenderextn/device/DrawingDescriptions.h"

class CDataDump;
class CRasterCache;
struct _TBitmapObjects;
struct _TRasterPart;

// SetRasterSource answer bits: the device reads the part's rows, and its mask rows.
constexpr LONG RASTER_SOURCE_ROWS = 2;
constexpr LONG RASTER_SOURCE_MASK_ROWS = 4;

class CVirtualDevice {
 public:
  static constexpr LONG kPointBufferCapacity = 30;

  CVirtualDevice();
  virtual ~CVirtualDevice();
  CVirtualDevice(const CVirtualDevice&) = delete;
  CVirtualDevice& operator=(const CVirtualDevice&) = delete;

  virtual void SetDataDump(CDataDump* dump);
  virtual void SetBandRect(const RECTL& rect);
  // What the sink's Write answers; 0 without a sink or bytes.
  [[nodiscard]] virtual DWORD WriteBytes(const void* bytes, DWORD count);

  // The drawing operations. A device overrides only what it handles; the others refuse here, as a
  // device without pixels of its own does: no raster format of its own (format 0), the Start
  // operations do not take the primitive (the engine draws it), the End operations ask for no
  // replay, rasters are refused at their source, a glyph is never already downloaded, and the
  // further calls of a refused primitive are ignored.
  virtual void QueryRasterFormat(_TRasterFormatQuery* query);
  [[nodiscard]] virtual LONG StartFillRects(_TFillDescription* fill, ULONG count, const RECTL* rects);
  virtual void FillRects(ULONG count, const RECTL* rects);
  [[nodiscard]] virtual LONG EndFillRects();
  [[nodiscard]] virtual LONG StartStrokePath(_TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count,
                                             const POINTL* points);
  [[nodiscard]] virtual LONG EndStrokePath();
  virtual void MoveTo(const POINTL& point);
  virtual void CloseFigure();
  virtual void PolyLineTo(ULONG count, const POINTL* points);
  virtual void PolyBezierTo(ULONG count, const POINTL* points);
  [[nodiscard]] virtual LONG StartFillPath(_TFillDescription* fill, const RECTL* clipBounds, ULONG count,
                                           const POINTL* points);
  [[nodiscard]] virtual LONG EndFillPath();
  [[nodiscard]] virtual LONG StartStrokeAndFillPath(_TStrokeDescription* stroke, _TFillDescription* fill,
                                                    const RECTL* clipBounds, ULONG count, const POINTL* points);
  [[nodiscard]] virtual LONG EndStrokeAndFillPath();
  // Settles the description the source objects are built in; callers do not look at its answer.
  virtual LONG StartRaster(_TRasterDescription* raster);
  // VD_TAKEN-style bits RASTER_SOURCE_*; 0 refuses the raster.
  [[nodiscard]] virtual LONG SetRasterSource(_TBitmapObjects* source, _TBitmapObjects* mask,
                                             _TRasterDescription* raster);
  [[nodiscard]] virtual LONG EndRaster();
  virtual void SendRasterRect(_TRasterPart* part);
  virtual void QueryTextMethod(_TTextQuery* query);
  virtual void StartText(_TTextDescription* text, _TTextFont* font, const RECTL* clip);
  // 0 printed, 1 the glyph must be downloaded first.
  [[nodiscard]] virtual LONG DrawDownloadedChar(DWORD code, const POINTL& position);
  virtual void DownloadCharBitmap(_TGlyphRecord* glyph);
  virtual void DrawGlyphBitmap(_TRasterPart* glyph);
  virtual LONG Reserved(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c);

  const RECTL& GetBandRect() const { return m_rclBand; }
  CDataDump* GetDataDump() const { return m_pDataDump; }
  CDrvClipping& GetClipping() { return m_clipping; }
  // The default buffer for path points: capacity + 1 points.
  POINTL* GetPointBuffer() const { return m_pPoints.get(); }
  LONG GetPointBufferCapacity() const { return m_lPointCapacity; }
  CRasterCache* GetRasterCache() const { return m_pRasterCache; }
  void SetRasterCache(CRasterCache* cache) { m_pRasterCache = cache; }
  DWORD GetCaps() const { return m_dwCaps; }

 protected:
  RECTL m_rclBand;
  CDataDump* m_pDataDump;
  CDrvClipping m_clipping;
  std::unique_ptr<POINTL[]> m_pPoints;
  CRasterCache* m_pRasterCache;  // owned by the drawing translation
  DWORD m_dwCaps;
  LONG m_lPointCapacity;
};
