// The device of a scaled job: the platform draws at a reduced resolution and this device hands
// every operation on to the output device it wraps, with coordinates multiplied by the job's
// integer scale factor. Strokes run through the middle of the enlarged pixels while fills keep
// their edges; glyph bitmaps are enlarged, smoothed where the glyphs are large enough.
#pragma once

#include <windows.h>

#include <vector>

#include "commonrenderextn/device/CVirtualDevice.h"

class CJobSettings;

class CScalingVirtualDevice : public CVirtualDevice {
 public:
  // Factors outside 1..kLargestFactor are cut to it (logged).
  static constexpr LONG kLargestFactor = 256;

  // Takes the scale factor, the scale percentage and the surface resolution; null job settings
  // leave factor 1, 100 per cent and 300 dpi.
  explicit CScalingVirtualDevice(CJobSettings* jobSettings);
  // The same three values given directly.
  CScalingVirtualDevice(LONG factor, WORD percentage, WORD surfaceResolution);
  ~CScalingVirtualDevice() override;

  // The wrapped device (not owned); every operation answers fixed values while there is none.
  void SetInnerDevice(CVirtualDevice* inner) { m_pInnerDevice = inner; }
  CVirtualDevice* GetInnerDevice() const { return m_pInnerDevice; }
  // Takes over the wrapped device's capability flags (none without one).
  void CopyInnerDeviceCaps() { m_dwCaps = m_pInnerDevice ? m_pInnerDevice->GetCaps() : 0; }

  void SetBandRect(const RECTL& rect) override;
  void QueryRasterFormat(_TRasterFormatQuery* query) override;
  LONG StartFillRects(_TFillDescription* fill, ULONG count, const RECTL* rects) override;
  void FillRects(ULONG count, const RECTL* rects) override;
  LONG EndFillRects() override;
  LONG StartStrokePath(_TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count,
                       const POINTL* points) override;
  LONG EndStrokePath() override;
  void MoveTo(const POINTL& point) override;
  void CloseFigure() override;
  void PolyLineTo(ULONG count, const POINTL* points) override;
  void PolyBezierTo(ULONG count, const POINTL* points) override;
  LONG StartFillPath(_TFillDescription* fill, const RECTL* clipBounds, ULONG count, const POINTL* points) override;
  LONG EndFillPath() override;
  LONG StartStrokeAndFillPath(_TStrokeDescription* stroke, _TFillDescription* fill, const RECTL* clipBounds,
                              ULONG count, const POINTL* points) override;
  LONG EndStrokeAndFillPath() override;
  LONG StartRaster(_TRasterDescription* raster) override;
  LONG SetRasterSource(_TBitmapObjects* source, _TBitmapObjects* mask, _TRasterDescription* raster) override;
  LONG EndRaster() override;
  void SendRasterRect(_TRasterPart* part) override;
  void QueryTextMethod(_TTextQuery* query) override;
  void StartText(_TTextDescription* text, _TTextFont* font, const RECTL* clip) override;
  LONG DrawDownloadedChar(DWORD code, const POINTL& position) override;
  void DownloadCharBitmap(_TGlyphRecord* glyph) override;
  void DrawGlyphBitmap(_TRasterPart* glyph) override;
  LONG Reserved(ULONG_PTR a, ULONG_PTR b, ULONG_PTR c) override;

  LONG GetScaleFactor() const { return m_lScaleFactor; }
  WORD GetScalePercentage() const { return m_wScalePercentage; }
  WORD GetSurfaceResolution() const { return m_wSurfaceResolution; }

 private:
  // v x f, held at the ends of the 32-bit range rather than wrapped.
  LONG Scale(LONG v) const;
  RECTL Scale(const RECTL& r) const;
  RECTL Unscale(const RECTL& r) const;
  // The points scaled (and centred while a stroke is sent) into the device's own buffer.
  const POINTL* ScalePoints(ULONG count, const POINTL* points);
  void CopyStroke(const _TStrokeDescription& stroke, LONG width);
  void CopyFill(const _TFillDescription& fill);
  // Runs call with the kept raster description's brush origin and destination enlarged.
  template <class Call>
  auto WithScaledRaster(_TRasterDescription* raster, Call call);

  CVirtualDevice* m_pInnerDevice = nullptr;
  LONG m_lScaleFactor = 1;
  WORD m_wScalePercentage = 100;
  WORD m_wSurfaceResolution = 300;
  _TStrokeDescription m_StrokeCopy;
  _TTextDescription m_FillCopy;  // fills and text descriptions alike
  DWORD m_dwCentring = 0;
  _TRasterDescription* m_pRaster = nullptr;
  LONG m_alStyle[STROKE_MAX_STYLE] = {};
  DWORD m_dwSmoothing = 0;  // the last text query's glyph-smoothing answer
  std::vector<POINTL> m_Points;
  std::vector<RECTL> m_Rects;
};
