/*
 * Draws into a bitmap held by a memory context and reads the result back pixel by pixel. A picture
 * starts white at a given size, or is filled from part of a window's context right after that. Its
 * pixels can then be counted, written out as a PNG, or turned into a PngPicture for the comparison
 * with a golden. The window helpers measure the client area and hand a temporary picture to the
 * same paths.
 */
#include "PreviewPicture.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <cstdint>
#include <filesystem>

#include "ReferencePictures.h"
#include "standin/GdiDrawing.h"

namespace previewtest {

namespace {

std::string PicturePath(const std::string& name) {
  std::filesystem::create_directories(OCEL_PICTURES_FOLDER);
  return std::string(OCEL_PICTURES_FOLDER) + "/" + name;
}

}  // namespace

Picture::Picture(int width, int height) : m_width(width), m_height(height) {
  const HDC screen = GetDC(nullptr);
  // Made from the screen context because a new memory context holds a monochrome bitmap: one
  // compatible with that would lose the colours.
  m_bitmap.reset(CreateCompatibleBitmap(screen, width, height));
  m_dc.reset(CreateCompatibleDC(screen));
  ReleaseDC(nullptr, screen);
  m_previous = SelectObject(m_dc.get(), m_bitmap.get());
  PatBlt(m_dc.get(), 0, 0, width, height, WHITENESS);
}

Picture::Picture(HWND window, const RECT& area) : Picture(area.right - area.left, area.bottom - area.top) {
  const HDC dc = GetDC(window);
  BitBlt(m_dc.get(), 0, 0, m_width, m_height, dc, area.left, area.top, SRCCOPY);
  ReleaseDC(window, dc);
}

// Puts the first bitmap back before the members are destroyed, since GDI does not delete a bitmap
// still selected into a context.
Picture::~Picture() { SelectObject(m_dc.get(), m_previous); }

PngPicture Picture::Png() const {
  PngPicture png(m_width, m_height);
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      const COLORREF colour = At(x, y);
      // A COLORREF has red in its low byte, the PNG value has it on top: pure red 0x0000FF becomes
      // 0xFF0000.
      png.SetPixel(x, y,
                   static_cast<std::uint32_t>(GetRValue(colour)) << 16 | GetGValue(colour) << 8 | GetBValue(colour));
    }
  }
  return png;
}

int Picture::CountOf(COLORREF colour, int left, int top, int right, int bottom) const {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += At(x, y) == colour ? 1 : 0;
  }
  return count;
}

int Picture::CountNotWhite(int left, int top, int right, int bottom) const {
  // A 10 by 4 box with 35 white pixels gives 5; a point outside the bitmap reads as CLR_INVALID
  // and so counts as not white.
  return (right - left) * (bottom - top) - CountOf(White, left, top, right, bottom);
}

void Picture::Write(const std::string& name) const {
  EXPECT_TRUE(standin::WriteBitmapPng(m_bitmap.get(), PicturePath(name).c_str()));
}

void WriteShown(HWND window, const std::string& name) {
  RECT client{};
  GetClientRect(window, &client);
  Picture(window, client).Write(name);
}

void ExpectGolden(const std::string& goldenFolder, const std::string& name, const Picture& picture) {
  const ReferencePictures goldens(goldenFolder, OCEL_PICTURES_FOLDER);
  const std::string difference = goldens.Check(name, picture.Png(), PictureTolerance::Exact());
  if (!difference.empty()) ADD_FAILURE() << name << ": " << difference;
}

void ExpectShownGolden(const std::string& goldenFolder, const std::string& name, HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  ExpectGolden(goldenFolder, name, Picture(window, client));
}

}  // namespace previewtest
