// Test and benchmark support: a device that takes every primitive, reads the rows of every raster
// part (as an output device would) and keeps only counts, so that the drawing translation can be
// timed without the cost of a printer language.
#pragma once

#include <windows.h>

#include <vector>

#include "commonrenderextn/device/CVirtualDevice.h"

class CDiscardingVirtualDevice : public CVirtualDevice {
 public:
  explicit CDiscardingVirtualDevice(DWORD caps, const RECTL& band);

  // Rasters started from now on may go into the raster cache (as the object device allows for
  // small source copies).
  BOOL allowCache = FALSE;

  ULONGLONG primitives = 0;  // Start operations and raster parts
  ULONGLONG rectangles = 0;
  ULONGLONG points = 0;
  ULONGLONG rasterBytes = 0;  // row bytes read from raster parts
  ULONGLONG checksum = 0;     // of the bytes read, so the reading is not optimised away

  void QueryRasterFormat(_TRasterFormatQuery* query) override;
  LONG StartFillRects(_TFillDescription* fill, ULONG count, const RECTL* rects) override;
  void FillRects(ULONG count, const RECTL* rects) override;
  LONG StartStrokePath(_TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count,
                       const POINTL* points) override;
  void MoveTo(const POINTL&) override { ++points; }
  void PolyLineTo(ULONG count, const POINTL*) override { points += count; }
  void PolyBezierTo(ULONG count, const POINTL*) override { points += count; }
  LONG StartFillPath(_TFillDescription* fill, const RECTL* clipBounds, ULONG count, const POINTL* points) override;
  LONG StartStrokeAndFillPath(_TStrokeDescription* stroke, _TFillDescription* fill, const RECTL* clipBounds,
                              ULONG count, const POINTL* points) override;
  LONG StartRaster(_TRasterDescription* raster) override;
  LONG SetRasterSource(_TBitmapObjects*, _TBitmapObjects*, _TRasterDescription*) override { return RASTER_SOURCE_ROWS; }
  void SendRasterRect(_TRasterPart* part) override;
  LONG DrawDownloadedChar(DWORD, const POINTL&) override { return 0; }
  void DrawGlyphBitmap(_TRasterPart* glyph) override { SendRasterRect(glyph); }

 private:
  std::vector<BYTE> m_scratch;  // one row of the last raster part
};
