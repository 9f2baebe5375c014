#include "GdiTestSupport.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace gditest {

TestSurface::TestSurface(ULONG iFormat, LONG width, LONG height, bool topDown)
    : m_hbm(EngCreateBitmap(SIZEL{width, height}, 0, iFormat, topDown ? BMF_TOPDOWN : 0, nullptr)),
      m_so(EngLockSurface(reinterpret_cast<HSURF>(m_hbm))) {}

TestSurface::~TestSurface() {
  if (m_so != nullptr) EngUnlockSurface(m_so);
  if (m_hbm != nullptr) EngDeleteSurface(reinterpret_cast<HSURF>(m_hbm));
}

void TestSurface::Fill(ULONG value) {
  for (LONG y = 0; y < m_so->sizlBitmap.cy; ++y) {
    for (LONG x = 0; x < m_so->sizlBitmap.cx; ++x) standin::WritePixel(m_so, x, y, value);
  }
}

std::vector<std::string> TestSurface::Rows(const std::map<ULONG, char>& legend) const {
  std::vector<std::string> rows;
  for (LONG y = 0; y < m_so->sizlBitmap.cy; ++y) {
    std::string row;
    for (LONG x = 0; x < m_so->sizlBitmap.cx; ++x) {
      const auto it = legend.find(standin::ReadPixel(m_so, x, y));
      row += it != legend.end() ? it->second : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

void TestSurface::SetRows(const std::vector<std::string>& rows, const std::map<char, ULONG>& legend) {
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const auto it = legend.find(rows[y][x]);
      if (it != legend.end()) standin::WritePixel(m_so, static_cast<LONG>(x), static_cast<LONG>(y), it->second);
    }
  }
}

bool WriteSurfacePng(SURFOBJ* pso, const std::string& path, HPALETTE hpal) {
  if (pso == nullptr || pso->sizlBitmap.cx <= 0 || pso->sizlBitmap.cy <= 0) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(pso->sizlBitmap.cx) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(pso->sizlBitmap.cx), static_cast<png_uint_32>(pso->sizlBitmap.cy), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (LONG y = 0; y < pso->sizlBitmap.cy; ++y) {
    for (LONG x = 0; x < pso->sizlBitmap.cx; ++x) {
      const ULONG rgb = standin::PixelColor(pso, standin::ReadPixel(pso, x, y), hpal);
      row[3 * x] = static_cast<png_byte>(rgb);
      row[3 * x + 1] = static_cast<png_byte>(rgb >> 8);
      row[3 * x + 2] = static_cast<png_byte>(rgb >> 16);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::string SaveSurfaceForInspection(SURFOBJ* pso, const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/" + name + ".png";
  return WriteSurfacePng(pso, path) ? path : std::string();
}

}  // namespace gditest
