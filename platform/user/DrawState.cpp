// DrawStateW for bitmaps: drawn as they are, or embossed in the 3-D colours for the disabled look.
#include <windows.h>
#include <winuser.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Every pixel of the picture that is not white, put in one colour at an offset.
void PutInk(HDC target, HDC picture, int width, int height, int x, int y, COLORREF colour) {
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      if (GetPixel(picture, column, row) != kWhite) SetPixel(target, x + column, y + row, colour);
    }
  }
}

}  // namespace

extern "C" {

BOOL WINAPI DrawStateW(HDC hdc, HBRUSH, DRAWSTATEPROC, LPARAM lData, WPARAM, int x, int y, int cx, int cy,
                       UINT uFlags) {
  if ((uFlags & 0x000F) != DST_BITMAP) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return FALSE;
  }
  auto bitmap = reinterpret_cast<HBITMAP>(lData);
  BITMAP size{};
  if (hdc == nullptr || GetObjectW(bitmap, sizeof(size), &size) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const int width = cx != 0 && cy != 0 ? cx : size.bmWidth;
  const int height = cx != 0 && cy != 0 ? cy : size.bmHeight;
  HDC picture = CreateCompatibleDC(hdc);
  if (picture == nullptr) return FALSE;
  HGDIOBJ previous = SelectObject(picture, bitmap);
  BOOL drawn = TRUE;
  if ((uFlags & DSS_DISABLED) != 0) {
    PutInk(hdc, picture, width, height, x + 1, y + 1, GetSysColor(COLOR_3DHILIGHT));
    PutInk(hdc, picture, width, height, x, y, GetSysColor(COLOR_3DSHADOW));
  } else {
    drawn = BitBlt(hdc, x, y, width, height, picture, 0, 0, SRCCOPY);
  }
  SelectObject(picture, previous);
  DeleteDC(picture);
  return drawn;
}

}  // extern "C"
