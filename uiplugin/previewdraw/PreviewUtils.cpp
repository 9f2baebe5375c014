/*
 * Draws the shared parts of the preview pictures with GDI calls on a context the caller supplies.
 * The pens, brushes, regions and bitmaps made on the way belong to scoped owners, so an object has
 * to leave its context before its owner goes out of scope. FadeRect builds on FillBackground, and
 * VDrawCutter on LoadResourceBitmap and DrawTransparent, so a change to one of these helpers also
 * shows in its caller.
 */
#include "uiplugin/previewdraw/PreviewUtils.h"

#include <winuser.h>

#include <array>

#include "common/diagnostics/ZLog.h"
#include "common/ownership/GdiObjects.h"

namespace {

// Also the colour at which the flood fills of VDrawRoll stop, so both of its pens must use it.
constexpr COLORREF RollOutline = 0x808080;
constexpr COLORREF RollCore = 0xC0C0C0;
constexpr COLORREF RollShade = 0x5A5A5A;
constexpr COLORREF TransparentWhite = 0xFFFFFF;
constexpr BYTE WashAlpha = 160;

// Quarter turns as exact matrices: eM11 = cos a, eM12 = -sin a, eM21 = sin a, eM22 = cos a.
struct QuarterTurn {
  int angle;
  XFORM matrix;
};
constexpr std::array<QuarterTurn, 3> QuarterTurns = {{{90, {0.0f, -1.0f, 1.0f, 0.0f, 0.0f, 0.0f}},
                                                      {180, {-1.0f, -0.0f, 0.0f, -1.0f, 0.0f, 0.0f}},
                                                      {270, {0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f}}}};

// LineTo leaves out the end pixel but moves the current position there, and a following ArcTo
// starts from it.
void Line(HDC dc, int fromX, int fromY, int toX, int toY) {
  MoveToEx(dc, fromX, fromY, nullptr);
  LineTo(dc, toX, toY);
}

}  // namespace

namespace PreviewUtils {

BOOL VDrawRotate(int angle, HDC dc, XFORM* transform) {
  // SetWorldTransform works only in advanced mode, so the mode comes first, even for an angle that
  // is then turned down.
  BOOL result = SetGraphicsMode(dc, GM_ADVANCED) != 0 ? TRUE : FALSE;
  // 450 gives 90, while -90 stays -90 and matches no entry; 0 and 360 both give 0 and are logged
  // too.
  const int turn = angle % 360;
  for (const QuarterTurn& quarter : QuarterTurns) {
    if (quarter.angle != turn) continue;
    if (transform == nullptr) return FALSE;
    // The quarter turn is applied first and the caller's transform second, so a shift by (10, 20)
    // stays (10, 20) and is not turned itself.
    result = CombineTransform(transform, &quarter.matrix, transform);
    if (result) result = SetWorldTransform(dc, transform);
    return result;
  }
  ZLogMessage(LogLevel::Warning, u"PreviewUtils::VDrawRotate", __LINE__, u"Angle not supported %d", angle);
  return result;
}

void FillBackground(HWND window, HDC memoryDC, const RECT& rect) {
  const HDC windowDC = GetDC(window);
  COLORREF colour = GetPixel(windowDC, 1, 1);
  // GetPixel fails for a point outside the clipping region, such as a window corner off the
  // screen. The right and bottom edges are exclusive, hence the minus 1.
  if (colour == CLR_INVALID) colour = GetPixel(windowDC, rect.right - 1, rect.bottom - 1);
  {
    GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
    // Declared after the brush, so the selection ends before the brush is freed.
    SelectedObject selected(memoryDC, brush.get());
    PatBlt(memoryDC, 0, 0, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
  }
  ReleaseDC(window, windowDC);
}

// Outlines come first and the flood fills last, because the fills need closed borders. The symbol
// reaches beyond the rectangle, from l - 20 to about r + 6: for (40, 20, 110, 70) that is x 20 to
// 116.
void VDrawRoll(HDC dc, const RECT& rect, COLORREF fill) {
  const int l = rect.left;
  const int t = rect.top;
  const int r = rect.right;
  const int b = rect.bottom;
  GdiObject<HPEN> thinPen(CreatePen(PS_SOLID, 1, RollOutline));
  GdiObject<HPEN> widePen(CreatePen(PS_SOLID, 2, RollOutline));
  GdiObject<HBRUSH> coreBrush(CreateSolidBrush(RollCore));
  GdiObject<HBRUSH> shadeBrush(CreateSolidBrush(RollShade));
  GdiObject<HBRUSH> fillBrush(CreateSolidBrush(fill));
  const HGDIOBJ previousPen = SelectObject(dc, thinPen.get());
  // The brush is only read here, since the first ellipse is still drawn with the caller's brush.
  const HGDIOBJ previousBrush = GetCurrentObject(dc, OBJ_BRUSH);

  // The roll's end and the paper leaving it at the bottom.
  Ellipse(dc, l - 15, t, l, t + 25);
  Line(dc, l - 7, t + 25, l, t + 25);
  // The core.
  SelectObject(dc, coreBrush.get());
  Ellipse(dc, l - 20, t + 6, l - 10, t + 18);
  SelectObject(dc, previousBrush);
  // The core's outline.
  SelectObject(dc, widePen.get());
  Line(dc, l - 18, t + 6, l - 8, t + 6);
  // Clockwise from the top point to the bottom one makes the arc bulge to the right; the later
  // arcs rely on this direction too.
  SetArcDirection(dc, AD_CLOCKWISE);
  ArcTo(dc, l - 10, t + 6, l - 3, t + 18, l - 8, t + 6, l - 8, t + 18);
  Line(dc, l - 10, t + 18, l - 8, t + 18);
  SelectObject(dc, thinPen.get());
  // The shaded hole of the core and the far end of the roll.
  const POINT hole[] = {{l - 13, t + 6}, {l - 8, t + 6}, {l - 13, t + 18}, {l - 8, t + 18}};
  const GdiObject<HRGN> shades[] = {GdiObject<HRGN>(CreatePolygonRgn(hole, 4, WINDING)),
                                    GdiObject<HRGN>(CreateEllipticRgn(l - 11, t + 6, l - 2, t + 20)),
                                    GdiObject<HRGN>(CreateEllipticRgn(r, t + 6, r + 6, t + 20))};
  for (const GdiObject<HRGN>& shade : shades) FillRgn(dc, shade.get(), shadeBrush.get());
  // The paper's outline and the far end.
  Line(dc, l - 8, t, r - 8, t);
  // ArcTo first draws a line from the current position, here the (r - 8, t) left by the call
  // before, so the two must stay together.
  ArcTo(dc, r - 12, t, r + 1, t + 18, r + 3, t, r + 5, t + 18);
  Line(dc, r, b - 1, r, t + 9);
  Line(dc, l, t + 12, l, b);
  Line(dc, r, b - 1, l, b - 1);
  Line(dc, r, t + 6, r + 3, t + 6);
  ArcTo(dc, r + 3, t + 6, r + 5, t + 18, r + 3, t + 6, r + 3, t + 18);
  Line(dc, r, t + 18, r + 3, t + 18);
  // The paper and the roll's end in the fill colour.
  SelectObject(dc, fillBrush.get());
  // The seeds lie just inside the two outlines: (41, 21) and (39, 44) for the rectangle (40, 20,
  // 110, 70).
  ExtFloodFill(dc, l + 1, t + 1, RollOutline, FLOODFILLBORDER);
  ExtFloodFill(dc, l - 1, t + 24, RollOutline, FLOODFILLBORDER);

  // GDI does not delete an object that is still selected, so the caller's pen and brush go back
  // before the owners above are destroyed.
  SelectObject(dc, previousPen);
  SelectObject(dc, previousBrush);
}

void FadeRect(HWND window, const RECT& windowRect, HDC target, const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // This also keeps out a negative height, which would make the bitmap top-down.
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  GdiObject<HBITMAP> wash(CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  MemoryDC washDC(CreateCompatibleDC(target));
  if (!wash || !washDC) return;
  SelectedObject selected(washDC.get(), wash.get());
  // The fill takes its size from windowRect, which must therefore be at least as large as the
  // area; pixels it misses stay zero and blend as black.
  FillBackground(window, washDC.get(), windowRect);
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, WashAlpha, 0};
  AlphaBlend(target, area.left, area.top, width, height, washDC.get(), 0, 0, width, height, blend);
}

ResourceBitmap LoadResourceBitmap(HMODULE module, WORD id) {
  ResourceBitmap loaded;
  if (module == nullptr) return loaded;
  loaded.bitmap.reset(LoadBitmapW(module, MAKEINTRESOURCEW(id)));
  BITMAP size{};
  if (loaded.bitmap && GetObjectW(loaded.bitmap.get(), sizeof(size), &size) != 0) {
    loaded.width = size.bmWidth;
    loaded.height = size.bmHeight;
  }
  return loaded;
}

void DrawTransparent(HDC dc, const ResourceBitmap& picture, int x, int y, int width, int height) {
  if (!picture.bitmap) return;
  MemoryDC source(CreateCompatibleDC(dc));
  if (!source) return;
  SelectedObject selected(source.get(), picture.bitmap.get());
  // Only pure white is left out; a nearly white pixel is drawn.
  TransparentBlt(dc, x, y, width, height, source.get(), 0, 0, picture.width, picture.height, TransparentWhite);
}

void VDrawCutter(HMODULE resources, HDC dc, const RECT& medium, int pageTop) {
  if (resources == nullptr) return;
  const bool pageBelowTop = pageTop > medium.top;
  // A page top equal to the medium's top counts as not below it: with both at 10, y becomes 60 and
  // no cut line follows.
  const int y = pageBelowTop ? pageTop : medium.top + 50;
  const ResourceBitmap icon = LoadResourceBitmap(resources, CutterIconBitmap);
  DrawTransparent(dc, icon, medium.left - icon.width, y - icon.height / 2, icon.width, icon.height);
  if (!pageBelowTop) return;
  const ResourceBitmap cutLine = LoadResourceBitmap(resources, CutLineBitmap);
  // For a medium from x 40 to 140 and an icon 20 wide, the line starts at 40 - 6 = 34 and is 106
  // wide, ending at the medium's right edge.
  DrawTransparent(dc, cutLine, medium.left - icon.width / 3, y - cutLine.height,
                  (medium.right - medium.left) + icon.width / 3, cutLine.height);
}

}  // namespace PreviewUtils
