// The font the owner-drawn lists write their items in: 8 points at the context's resolution, normal
// weight, in the face of the dialog's font when it can be read. Selected into the item's context
// while the object lives; the previous font goes back and the font is deleted after.
#pragma once

#include <windows.h>

#include "common/ownership/GdiObjects.h"

class ItemFont {
 public:
  ItemFont(HDC dc, HWND dialog);
  ~ItemFont();
  ItemFont(const ItemFont&) = delete;
  ItemFont& operator=(const ItemFont&) = delete;

 private:
  HDC m_dc;
  GdiObject<HFONT> m_font;
  HGDIOBJ m_previous = nullptr;
};
