// The bitmap of the resource library a button or static shows (BM_SETIMAGE, STM_SETIMAGE): loaded
// with the system's 3-D colours and kept until the next one, since a control never frees the image
// it is given.
#pragma once

#include <windows.h>
#include <winuser.h>

#include "common/ownership/GdiObjects.h"

class ShownBitmap {
 public:
  // Loads bitmap `id` of the module and gives it to the control with the message.
  void Show(HWND control, UINT setImageMessage, HMODULE resources, int id);

 private:
  GdiObject<HBITMAP> m_bitmap;
};
