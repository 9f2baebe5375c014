// Test support of the preview pictures: a white picture drawn through a memory context, read back
// pixel by pixel and written as a PNG for a person to look at (never compared with a stored file).
#pragma once

#include <windows.h>
#include <wingdi_dc.h>

#include <string>

#include "common/ownership/GdiObjects.h"

namespace previewtest {

constexpr COLORREF White = 0xFFFFFF;

class Picture {
 public:
  Picture(int width, int height);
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

 private:
  int m_width;
  int m_height;
  GdiObject<HBITMAP> m_bitmap;
  MemoryDC m_dc;
  HGDIOBJ m_previous = nullptr;
};

// What a window's context shows over its client area, written as a PNG under the pictures folder.
void WriteShown(HWND window, const std::string& name);

}  // namespace previewtest
