/*
 * Draws a resource bitmap through a temporary memory DC, and draws nothing if a step before the
 * copy fails.
 */
#include "uiplugin/colouradjust/ResourceBitmapCopy.h"

#include <winuser.h>

#include "common/ownership/GdiObjects.h"

void CopyResourceBitmap(HMODULE module, HDC dc, WORD bitmapId, POINT at) {
  if (module == nullptr || dc == nullptr) return;
  GdiObject<HBITMAP> bitmap(LoadBitmapW(module, MAKEINTRESOURCEW(bitmapId)));
  BITMAP size{};
  if (!bitmap || GetObjectW(bitmap.get(), sizeof(size), &size) == 0) return;
  MemoryDC source(CreateCompatibleDC(dc));
  if (!source) return;
  // Declared last so that it is destroyed first, before the DC and the bitmap it refers to.
  SelectedObject selected(source.get(), bitmap.get());
  BitBlt(dc, at.x, at.y, size.bmWidth, size.bmHeight, source.get(), 0, 0, SRCCOPY);
}
