// The output device of every vector-language job: fills, strokes and polygon paths become pens,
// fill types, patterns and encoded polylines of QX-GL/2; rasters and glyph bitmaps become RTL
// raster blocks clipped by the vector input window. Its language writer sends both languages into
// the one output stream and switches between them as the commands come.
//
// ROPs whose background and foreground parts differ are drawn in two passes: pass 1 with the
// background ROP3 and pass 2 with the foreground one; the End operations ask for the replay.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "commonrenderextn/device/CDocumentVirtualDevice.h"
#include "commonrenderextn/metalang/CMetaLang.h"

class CFontCache;
class CJobSettings;
class IObjDeviceJob;
struct _TRowReader;

class CObjVirtualDevice : public CDocumentVirtualDevice {
 public:
  // All capabilities of a virtual device.
  static constexpr DWORD kCaps = 0x1FF;

  // The job settings are borrowed (null: no page can be started).
  explicit CObjVirtualDevice(CJobSettings* jobSettings);
  // A device reading its job through the given view (null: no page can be started).
  explicit CObjVirtualDevice(std::unique_ptr<IObjDeviceJob> job);
  ~CObjVirtualDevice() override;

  void SetDataDump(CDataDump* dump) override;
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

  void SendNullData2Device() override;
  void ReleaseDataDump() override;
  [[nodiscard]] BOOL StartPage(DWORD pageNumber) override;
  [[nodiscard]] BOOL EndPage(DWORD copies, BOOL removeMarginBetweenPages, BOOL printArea) override;

  CMetaLang& Language() { return m_language; }
  [[nodiscard]] BOOL IsPageStarted() const { return m_bPageStarted; }

 private:
  static BYTE BackgroundRopOf(const _TFillDescription& d) { return static_cast<BYTE>(d.dwRop4 >> 8); }
  static BYTE ForegroundRopOf(const _TFillDescription& d) { return static_cast<BYTE>(d.dwRop4); }
  static bool RopsDifferOf(const _TFillDescription& d) { return BackgroundRopOf(d) != ForegroundRopOf(d); }

  // Pass ROP, render algorithm, and the end of a run of relative coordinates.
  void ApplyPassRop(const _TFillDescription& description);
  // Downloads the description's pattern brush and sets its reference point; null without one.
  CLanguagePattern* LoadBrushPattern(const _TFillDescription& description);
  void SetLineAttributes(const _TStrokeDescription* stroke);
  void SelectPixelPlacement(const _TFillDescription& description);
  // Pixel placement 1, on the grid's intersections.
  void PlaceOnGridIntersections();
  void FillPolygon(const _TFillDescription& fill);
  LONG NeedsSecondPass() const;
  void SelectPen(DWORD color, LONG width);
  // The stroke's pen, its pattern and the transparency mode.
  void SelectStrokePen(const _TStrokeDescription& stroke);
  void ScreenedVectorsOff();
  // Wide styled strokes with Bezier segments are left to the platform.
  bool RefusesStroke(const _TStrokeDescription& stroke) const;
  // The first point, polygon mode when filling, the other points.
  void OpenPath(ULONG count, const POINTL* points, bool polygon);
  // A wide stroke's figure is held until it ends: closed, it is edged as a polygon.
  bool HoldsFigure() const;
  void SendHeldFigure(bool closed);
  // Pen-down points of the open polyline.
  void SendLine(ULONG count, const POINTL* points);
  // 28.4 fixed point to device pixels, with the odd-width shift of turned pages.
  POINTL Converted(const POINTL& point) const;
  // The band moved to the origin.
  RECTL WholeBand() const;
  LONG DeviceResolution();
  void FreeFontCache();
  // A filled path, outlined when a stroke is given.
  LONG StartPolygon(_TFillDescription* fill, _TStrokeDescription* stroke, const RECTL* clipBounds, ULONG count,
                    const POINTL* points);

  void SetSourceTransparency(DWORD transparentColor);
  void ConfigureRasterColors(const _TBitmapObjects* source, BYTE format);
  // The vector input window clips the raster block that follows.
  void ClipRasterBy(const RECTL& clip);
  DWORD CompressionFor(BYTE format, LONG rows);
  void SendRows(_TRowReader& reader, BYTE format);
  void PrintCharacter(DWORD code);

  CMetaLang m_language;
  CJobSettings* m_pJobSettings = nullptr;
  std::unique_ptr<IObjDeviceJob> m_pJob;
  _TFillDescription* m_pCurrentFill = nullptr;
  _TStrokeDescription* m_pCurrentStroke = nullptr;
  _TRasterDescription* m_pCurrentRaster = nullptr;
  BOOL m_bPolygon = FALSE;
  BOOL m_bPageStarted = FALSE;
  std::unique_ptr<CFontCache> m_pFontCache;
  DWORD m_dwTextFontId = 0;
  // The page's rotation code, read at every page start.
  DWORD m_dwPageRotation = 0;
  // The raster language's source transparency is on (the page starts with it off).
  BOOL m_bSourceTransparent = FALSE;
  // The figure being stroked, in 28.4 fixed point: where it began, its last point and, for a wide
  // stroke, the points after its start, held until the figure ends open or closed.
  struct Figure {
    POINTL start;
    POINTL last;
    std::vector<POINTL> held;
  };
  Figure m_figure{};
  // The 24-bit rows of the raster in hand come red first (else blue first, and are reordered).
  BOOL m_bRowsRedFirst = FALSE;
  // A row reordered or padded for the raster language.
  std::vector<BYTE> m_rowBuffer;
};
