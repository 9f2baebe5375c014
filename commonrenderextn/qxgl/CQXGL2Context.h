// The writer of the vector language QX-GL/2: converts device pixels to plotter units, keeps the
// last value of every stateful command so that a repeated value is not sent again, writes points,
// moves and rectangles as base-64 encoded polylines ("PE"), defines line types, line attributes,
// fill and screening types, and keeps the pen palette. It never writes to the output itself: every
// command goes through WriteCommand as a vector write, which puts the printer into this language.
#pragma once

#include <windows.h>

#include <cstdint>

#include "commonrenderextn/qxgl/CQXGL2Palette.h"

class ILanguageJob;

// A line's attributes as the object device passes them: kind 0 solid, 4 starting with a dash, 5
// starting with a gap; dash lengths in device pixels.
struct _TLineAttributes {
  LONG lJoin;
  LONG lCap;
  LONG lWidth;
  LONG lMiterLimit;  // thousandths
  LONG lKind;
  LONG lCount;
  const LONG* plDashes;
};

class CQXGL2Context {
 public:
  static constexpr LONG kPlotterUnitsPerInch = 1016;
  static constexpr DWORD kRotated90 = 3;
  static constexpr LONG kUserLineTypeValues = 20;

  CQXGL2Context();
  CQXGL2Context(const CQXGL2Context&) = delete;
  CQXGL2Context& operator=(const CQXGL2Context&) = delete;

  // Pen-down point in the encoded polyline.
  virtual void PolyLineTo(const POINTL& point);
  virtual ~CQXGL2Context();
  // language: 0 without switching, 1 raster, 2 vector.
  virtual void WriteCommand(const void* bytes, DWORD length, DWORD language) = 0;
  virtual void SetCurrentPosition(const POINTL& point) = 0;
  virtual POINTL* GetCurrentPosition() = 0;
  virtual DWORD GetTransparencyMode() = 0;

  // Set-up.
  [[nodiscard]] BOOL Init(ILanguageJob* job);
  void DeviceToPlotterSize(const SIZEL& size, SIZEL* plotterSize, SHORT* rotation);
  void BeginPlot();
  void SetPageSize();
  void ContinuePlot();
  void RecordFrameSize(const SIZEL& frameSize);

  // Commands.
  void SetNumberOfPens(LONG count);
  void SetRotation(LONG angle);
  void SetScalingPoints(const POINTL& p1, const POINTL& p2);
  void SetRelativeScalingPoints(LONG x, LONG y);
  void SetScale(LONG xmax, LONG ymax);
  void SetInputWindow(const RECTL& window);
  void SetAnchorCorner(const POINTL& point);
  void SetScreenedVectors(LONG type, LONG option);
  void SetFillType(LONG type, LONG option);
  void SetPolygonMode(LONG mode);
  void SetPixelPlacement(LONG mode);
  void SetTransparency(LONG mode);
  void SetLineJoin(LONG join);
  void SetLineCap(LONG cap);
  void SetMiterLimit(LONG thousandths);
  void SetLineStyle(const _TLineAttributes& attributes);
  void DefineRasterFill(LONG id, LONG width, LONG height);
  void FillRect(const RECTL& rect);
  void FillRects(const RECTL* rects, LONG count);
  void MoveTo(const POINTL& point);
  void EnterLanguage();
  void EndPolyline();
  void EndPage(LONG copies, BOOL fullEject, BOOL suppressEject, ILanguageJob* job);
  void SetPenColor(LONG pen, DWORD color);
  void SetPenWidth(LONG pen, LONG width);
  // "PE" (when no polyline is open) and ":" with the encoded pen: a pen selection inside a polyline.
  void SelectPenInPolyline(LONG pen);
  void SelectPenCommand(LONG pen);

  // Device pixels to plotter units, relative to the current position or absolute.
  POINTL ToPlotterUnits(const POINTL& point, BOOL relative);

  CQXGL2Palette& Palette() { return m_Palette; }
  void SetRelative(BOOL relative) { m_bRelative = relative; }
  [[nodiscard]] BOOL IsRelative() const { return m_bRelative; }
  [[nodiscard]] BOOL IsPolylineOpen() const { return m_bPolylineOpen; }
  void SetOrigin(const POINTL& origin) { m_ptOrigin = origin; }
  void ForgetInputWindow();
  // The window last sent, in device pixels.
  const RECTL& LastInputWindow() const { return m_rcLastWindow; }
  LONG PolygonMode() const { return m_lPolygonMode; }
  LONG PixelPlacement() const { return m_lPixelPlacement; }
  LONG CurrentPen() const { return m_lCurrentPen; }
  void SetCurrentPen(LONG pen) { m_lCurrentPen = pen; }
  LONG TransparencyState() const { return m_lTransparency; }
  const SIZEL& PlotterSize() const { return m_szPlotter; }
  SHORT PlotRotation() const { return m_sPlotRotation; }
  LONG Resolution() const { return m_lResolution; }
  LONG RasterFillWidth() const { return m_lRasterFillWidth; }

 protected:
  // printf-style vector write; the text must fit 128 bytes.
  void Vector(const char* format, ...);
  // Closes an open polyline: every command but the plot headers begins with this.
  void ClosePolyline();
  void OpenPolyline();
  void WriteEncodedPoint(const char* prefix, const POINTL& plotterPoint);

 private:
  struct UserLineType {
    LONG lId;  // -1 empty, else 5 or 6
    LONG lLength;
    LONG lKind;
    LONG lWidth;
    LONG lCount;
    LONG alValues[kUserLineTypeValues];
  };

  bool Rotated() const { return m_dwRotation == kRotated90; }
  RECTL AdjustedCorners(const RECTL& rect) const;
  bool SameLineType(const UserLineType& slot, const _TLineAttributes& attributes, LONG count) const;

  SIZEL m_szPlotter{};
  SIZEL m_szFrame{};
  BOOL m_bFrameSizeSet = FALSE;
  SHORT m_sPlotRotation = 90;
  CQXGL2Palette m_Palette;
  RECTL m_rcLastWindow{};
  POINTL m_ptLastP1{}, m_ptLastP2{};
  RECTL m_rcLastScale{};
  DWORD m_dwRotation = 0;
  BOOL m_bRelative = FALSE;
  LONG m_lResolution = 300;
  LONG m_lPrintableWidth = 0;
  POINTL m_ptOrigin{};
  LONG m_lPixelPlacement = 0;
  LONG m_lCurrentPen = -1;
  LONG m_lLineJoin = -1;
  LONG m_lLineCap = -1;
  LONG m_lMiterLimit = 5000;
  BOOL m_bEndPointAdjustment = TRUE;
  LONG m_lTransparency = 1;
  BOOL m_bPolylineOpen = FALSE;
  BOOL m_bRectangleRun = FALSE;
  LONG m_lPolygonMode = 2;
  POINTL m_ptPolygon{};
  LONG m_lLineType = 0;
  UserLineType m_aLineTypes[2]{};
  const WORD* m_pwPenWidths = nullptr;
  LONG m_lRasterFillWidth = 0;
  LONG m_lScreenType = 0, m_lScreenOption = 0;
  LONG m_lFillType = 1, m_lFillOption = 0;
};
