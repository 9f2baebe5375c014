// Test support of the preview pictures: a white picture drawn through a memory context (or copied
// from what a window shows), read back pixel by pixel, written as a PNG for a person to look at, and
// compared pixel for pixel with a golden PNG of the source tree (ReferencePictures.h: a difference
// keeps the picture and its difference under the pictures folder; OCEL_UPDATE_PICTURES=1 rewrites
// the goldens).
#pragma once

#include <windows.h>
#include <wingdi_dc.h>

#include <string>

#include "common/ownership/GdiObjects.h"
#include "standin/PngPicture.h"

namespace previewtest {

constexpr COLORREF White = 0xFFFFFF;

class Picture {
 public:
  Picture(int width, int height);
  // What the window shows over the area of its client area.
  Picture(HWND window, const RECT& area);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  HDC Dc() const { return m_dc.get(); }
  COLORREF At(int x, int y) const { return GetPixel(m_dc.get(), x, y); }
  // Pixels of the box (right and bottom excluded) other than white, and those of one colour.
  int CountNotWhite(int left, int top, int right, int bottom) const;
  int CountNotWhite() const { return CountNotWhite(0, 0, m_width, m_height); }
  int CountOf(COLORREF colour, int left, int top, int right, int bottom) const;
  // Written under the pictures folder the test program was built with.
  void Write(const std::string& name) const;
  PngPicture Png() const;

 private:
  int m_width;
  int m_height;
  GdiObject<HBITMAP> m_bitmap;
  MemoryDC m_dc;
  HGDIOBJ m_previous = nullptr;
};

// What a window's context shows over its client area, written as a PNG under the pictures folder.
void WriteShown(HWND window, const std::string& name);

// The picture against the golden `name`.png of the folder, pixel for pixel; a difference fails the
// test and names the pictures kept.
void ExpectGolden(const std::string& goldenFolder, const std::string& name, const Picture& picture);
// What a window shows over its client area against its golden.
void ExpectShownGolden(const std::string& goldenFolder, const std::string& name, HWND window);

}  // namespace previewtest
