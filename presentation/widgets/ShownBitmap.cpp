/*
 * Loads a bitmap, gives it to a control and keeps it.
 */
#include "presentation/widgets/ShownBitmap.h"

#include <utility>

void ShownBitmap::Show(HWND control, UINT setImageMessage, HMODULE resources, int id) {
  GdiObject<HBITMAP> bitmap(static_cast<HBITMAP>(LoadImageW(
      reinterpret_cast<HINSTANCE>(resources), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS)));
  SendMessageW(control, setImageMessage, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap.get()));
  // Kept after the message, once the control has been given the new bitmap.
  m_bitmap = std::move(bitmap);
}
