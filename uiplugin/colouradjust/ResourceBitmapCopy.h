// A bitmap of a resource module copied unchanged into a device context at a point, at its own
// size: the background the preview controls show under their adjusted picture.
#pragma once

#include <windows.h>
#include <wingdi_dc.h>

void CopyResourceBitmap(HMODULE module, HDC dc, WORD bitmapId, POINT at);
