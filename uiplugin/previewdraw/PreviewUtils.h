// The drawing routines the preview pictures share: a quarter-turn rotation of a context's world
// transform, the background of a memory picture in the colour its window shows, the roll-media
// symbol and the cutter mark with its cut line. None of them keeps state.
#pragma once

#include <windows.h>
#include <wingdi_dc.h>

#include "common/ownership/GdiObjects.h"

namespace PreviewUtils {

// Bitmaps of the resource library the cutter mark draws (white is transparent).
constexpr WORD CutterIconBitmap = 215;
constexpr WORD CutLineBitmap = 214;

// Sets a rotation about the origin (90, 180 or 270 degrees, the angle taken modulo 360) followed by
// the given transform as the context's world transform, writing the combination to `transform`.
// Any other angle is logged and changes nothing but the graphics mode (advanced). The result of
// the last drawing call.
[[nodiscard]] BOOL VDrawRotate(int angle, HDC dc, XFORM* transform);

// Paints (0, 0) to the size of `rect` of the memory context with the colour the window shows at
// its pixel (1, 1), or at the rectangle's last pixel when that one cannot be read.
void FillBackground(HWND window, HDC memoryDC, const RECT& rect);

// The roll-media symbol around the rectangle, its paper filled with `fill`.
void VDrawRoll(HDC dc, const RECT& rect, COLORREF fill);

// Washes the area of the target towards the background colour of the window (FillBackground over
// the window's rectangle): a 32-bit picture of that colour blended over it with constant alpha 160.
void FadeRect(HWND window, const RECT& windowRect, HDC target, const RECT& area);

// A bitmap of the resource library with its size; no bitmap (and size 0) when the module has none.
struct ResourceBitmap {
  GdiObject<HBITMAP> bitmap;
  int width = 0;
  int height = 0;
};
ResourceBitmap LoadResourceBitmap(HMODULE module, WORD id);
// The whole bitmap stretched into the box, white left out.
void DrawTransparent(HDC dc, const ResourceBitmap& picture, int x, int y, int width, int height);

// The cutter icon left of the medium at the page top (50 pixels below the medium's top when the
// page does not start below it), and the dashed cut line across the medium only when it does.
// Nothing without a resource module.
void VDrawCutter(HMODULE resources, HDC dc, const RECT& medium, int pageTop);

}  // namespace PreviewUtils
