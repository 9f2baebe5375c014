// Host control of the stand-in's device contexts: the context a window system draws a window with,
// over a bitmap it owns, and a bitmap written as a PNG file for a person to look at. Not a platform
// API.
#pragma once

#include "wingdi_dc.h"

namespace standin {

// A context drawing onto `surface` (a bitmap from CreateCompatibleBitmap or CreateDIBSection that
// the caller keeps owning), with the context's (0, 0) at `origin` of the bitmap and drawing visible
// only within the `count` rectangles of `visible` (context coordinates; none: all of the bitmap).
// ReleaseDC or DeleteDC ends it. Null for a handle that is no bitmap.
HDC CreateSurfaceDC(HBITMAP surface, POINT origin, const RECT* visible, UINT count);

// A context of the screen, the process's one 1024 x 768 true-colour surface (what GetDC(NULL)
// answers with (0, 0) and no rectangles; a window's context has its client area's place on the
// screen and its visible parts).
HDC CreateScreenDC(POINT origin, const RECT* visible, UINT count);

// Writes a bitmap as an 8-bit RGB PNG file (a UTF-8 path); FALSE when it cannot.
BOOL WriteBitmapPng(HBITMAP bitmap, const char* path);

}  // namespace standin
