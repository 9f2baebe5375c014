// A device context: where it draws (a bitmap selected into a memory context, the screen, or a
// surface a window system lends with an origin and a visible area), its drawing state with the
// saved copies SaveDC keeps, its open path, and the drawing it does through the engine's one
// raster core (fills and strokes of paths, blits with raster operations, text, pixels).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Affine.h"
#include "DcFigures.h"
#include "EngineOwners.h"
#include "GdiBitmap.h"
#include "GdiBrush.h"
#include "GdiFont.h"
#include "GdiPalette.h"
#include "GdiPen.h"
#include "GdiRegion.h"

class DeviceContext {
 public:
  enum class Kind { kMemory, kScreen, kPrinter, kSurface };

  struct State {
    std::shared_ptr<GdiBitmap> bitmap;
    std::shared_ptr<GdiPen> pen;
    std::shared_ptr<GdiBrush> brush;
    std::shared_ptr<GdiFont> font;
    std::shared_ptr<GdiPalette> palette;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF dcBrushColor = 0xFFFFFF;
    COLORREF dcPenColor = 0x000000;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int graphicsMode = GM_COMPATIBLE;
    int mapMode = MM_TEXT;
    UINT textAlign = TA_LEFT | TA_TOP;
    Affine world;
    POINT windowOrg{0, 0};
    SIZE windowExt{1, 1};
    POINT viewportOrg{0, 0};
    SIZE viewportExt{1, 1};
    POINT brushOrg{0, 0};
    POINT current{0, 0};  // logical
    bool hasClip = false;
    GdiRegion clip;  // device coordinates of the context
  };

  // A new context (its handle). A memory context starts with the stock one-pixel monochrome
  // bitmap; a surface context draws onto `surface` with its (0, 0) at `origin` of it, visible
  // where `visible` (context coordinates) says.
  static HDC Create(Kind kind, std::shared_ptr<GdiBitmap> surface, POINT origin, const GdiRegion* visible);
  static DeviceContext* Find(HDC hdc);
  static bool Delete(HDC hdc);
  ~DeviceContext();

  HDC Handle() const { return reinterpret_cast<HDC>(const_cast<DeviceContext*>(this)); }
  Kind GetKind() const { return m_kind; }
  State& state() { return m_state; }
  const State& state() const { return m_state; }
  LONG Dpi() const { return m_kind == Kind::kPrinter ? 600 : 96; }
  // The printer a printer's context was made for (its device name); empty for the others.
  const std::u16string& DeviceName() const { return m_deviceName; }
  void SetDeviceName(std::u16string name) { m_deviceName = std::move(name); }

  // Selection: the previous object's handle, null when refused.
  HGDIOBJ Select(const std::shared_ptr<GdiObject>& object);
  // SelectClipRgn / ExtSelectClipRgn: the new clip region's kind, ERROR when refused.
  int SelectClip(const GdiRegion* region, int mode);
  int SaveState();
  bool RestoreState(int level);

  // Logical coordinates to the context's device coordinates (world, then window to viewport), and
  // on to the surface's pixels (then the origin).
  Affine LogicalToDevice() const;
  Affine LogicalToSurface() const;
  POINTFIX ToFix(double x, double y) const;
  POINT ToSurfacePoint(LONG x, LONG y) const;
  // A logical rectangle on the surface (ordered); for a turned transform, its bounds.
  RECTL ToSurfaceRect(LONG left, LONG top, LONG right, LONG bottom) const;
  // Where drawing may change pixels, in surface coordinates: the surface, the visible area and the
  // clip region.
  GdiRegion DrawableRegion() const;
  // The clip (visible area and clip region) in the context's device coordinates.
  GdiRegion ClipInDevice() const;

  // The surface drawn on; null for a printer's context, which has none here (no document of an
  // application is printed through one), with the last error ERROR_NOT_SUPPORTED.
  SURFOBJ* Target() const;
  ULONG ValueOf(COLORREF color) const;
  COLORREF ColorOf(ULONG value) const;
  COLORREF PenColor() const;
  POINTL BrushOrigin() const;
  // The engine's brush for a brush of the contexts on this target; empty for a null brush.
  BrushOwner EngineBrushOf(const GdiBrush& brush) const;
  BrushOwner SolidBrush(COLORREF color) const;
  // How a source bitmap's values read on this target (monochrome ones through the text and
  // background colours). The source context's background colour decides a colour source's 1s
  // on a monochrome target; that case answers a converted copy of the source in `converted`.
  XlateOwner TranslationFrom(const GdiBitmap& source, COLORREF sourceBackground,
                             std::shared_ptr<GdiBitmap>* converted) const;

  // Drawing. Figures go into the open path while one is open.
  bool DrawFigures(const DcFigures& figures, bool fill, bool stroke);
  // Paints a region (surface coordinates) with a brush and a raster operation of pattern and
  // destination, under the clip.
  bool PaintRegion(const GdiRegion& region, const GdiBrush* brush, ULONG rop3);
  // A clip object of a region (cut to what may be drawn); null when nothing is left.
  ClipOwner ClipOf(const GdiRegion& within) const;

  // The open path.
  bool pathOpen = false;
  bool pathReady = false;
  DcFigures path;

 private:
  DeviceContext(Kind kind, POINT origin) : m_kind(kind), m_origin(origin) {}
  Affine PageTransform() const;
  LINEATTRS LineAttributes(std::vector<FLOAT_LONG>* style) const;

  Kind m_kind;
  std::u16string m_deviceName;
  POINT m_origin;
  bool m_hasVisible = false;
  GdiRegion m_visible;  // context coordinates
  State m_state;
  std::vector<State> m_saved;
};
