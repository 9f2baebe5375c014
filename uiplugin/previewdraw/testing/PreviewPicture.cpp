#include "PreviewPicture.h"

#include <gtest/gtest.h>
#include <winuser.h>

#include <filesystem>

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
  m_bitmap.reset(CreateCompatibleBitmap(screen, width, height));
  m_dc.reset(CreateCompatibleDC(screen));
  ReleaseDC(nullptr, screen);
  m_previous = SelectObject(m_dc.get(), m_bitmap.get());
  PatBlt(m_dc.get(), 0, 0, width, height, WHITENESS);
}

Picture::~Picture() { SelectObject(m_dc.get(), m_previous); }

int Picture::CountOf(COLORREF colour, int left, int top, int right, int bottom) const {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) count += At(x, y) == colour ? 1 : 0;
  }
  return count;
}

int Picture::CountNotWhite(int left, int top, int right, int bottom) const {
  return (right - left) * (bottom - top) - CountOf(White, left, top, right, bottom);
}

void Picture::Write(const std::string& name) const {
  EXPECT_TRUE(standin::WriteBitmapPng(m_bitmap.get(), PicturePath(name).c_str()));
}

void WriteShown(HWND window, const std::string& name) {
  RECT client{};
  GetClientRect(window, &client);
  Picture copy(client.right, client.bottom);
  const HDC dc = GetDC(window);
  BitBlt(copy.Dc(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(window, dc);
  copy.Write(name);
}

}  // namespace previewtest
