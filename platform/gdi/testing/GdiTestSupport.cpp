/*
 * Owns an engine bitmap that stays locked for the lifetime of its test object, and turns surfaces
 * into text rows or PNG files. Filling and the row functions work on raw pixel values in the
 * surface's own format, without colour conversion. Only the PNG path translates values to colours,
 * through a palette. Saving for inspection picks a path and leaves the writing to the PNG
 * function.
 */
#include "GdiTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "standin/PngPicture.h"

namespace gditest {

// The lock uses m_hbm, so m_hbm must stay declared before m_so: members are initialised in
// declaration order.
TestSurface::TestSurface(ULONG iFormat, LONG width, LONG height, bool topDown)
    : m_hbm(EngCreateBitmap(SIZEL{width, height}, 0, iFormat, topDown ? BMF_TOPDOWN : 0, nullptr)),
      m_so(EngLockSurface(reinterpret_cast<HSURF>(m_hbm))) {}

TestSurface::~TestSurface() {
  // The lock is released before the bitmap behind it is deleted; either step is skipped when its
  // creation gave null.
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
      // Characters missing from the legend leave their pixels unchanged. The rows must fit within
      // the surface.
      if (it != legend.end()) standin::WritePixel(m_so, static_cast<LONG>(x), static_cast<LONG>(y), it->second);
    }
  }
}

bool WriteSurfacePng(SURFOBJ* pso, const std::string& path, HPALETTE hpal) {
  if (pso == nullptr || pso->sizlBitmap.cx <= 0 || pso->sizlBitmap.cy <= 0) return false;
  PngPicture picture(pso->sizlBitmap.cx, pso->sizlBitmap.cy);
  for (LONG y = 0; y < pso->sizlBitmap.cy; ++y) {
    for (LONG x = 0; x < pso->sizlBitmap.cx; ++x) {
      const ULONG bgr = standin::PixelColor(pso, standin::ReadPixel(pso, x, y), hpal);
      // Swaps the outer channels, because the engine colour has red in the low byte and the
      // picture has it in the high one: 0x0000FF becomes 0xFF0000.
      picture.SetPixel(x, y, ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF));
    }
  }
  std::string error;
  return picture.Write(path, error);
}

std::string SaveSurfaceForInspection(SURFOBJ* pso, const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  const std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/" + name + ".png";
  // An empty result means that no file was written, so a caller can tell failure from a path.
  return WriteSurfacePng(pso, path) ? path : std::string();
}

}  // namespace gditest
