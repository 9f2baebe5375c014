// Test support for the graphics engine: engine bitmaps a test owns, drawn and read as rows of
// characters (one character per pixel value), and written as PNG for a person to look at.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "standin/GdiEngine.h"
#include "winddi.h"

namespace gditest {

class TestSurface {
 public:
  TestSurface(ULONG iFormat, LONG width, LONG height, bool topDown = true);
  ~TestSurface();
  TestSurface(const TestSurface&) = delete;
  TestSurface& operator=(const TestSurface&) = delete;

  SURFOBJ* Get() const { return m_so; }
  HSURF Handle() const { return reinterpret_cast<HSURF>(m_hbm); }
  void Fill(ULONG value);
  // Rows of characters: each pixel value through the legend, '?' for a value not in it.
  std::vector<std::string> Rows(const std::map<ULONG, char>& legend) const;
  // Sets pixels from rows of characters (the inverse legend).
  void SetRows(const std::vector<std::string>& rows, const std::map<char, ULONG>& legend);

 private:
  HBITMAP m_hbm;
  SURFOBJ* m_so;
};

// An engine brush the test owns.
struct BrushDeleter {
  void operator()(BRUSHOBJ* pbo) const { standin::DeleteBrushObj(pbo); }
};
using OwnedBrush = std::unique_ptr<BRUSHOBJ, BrushDeleter>;

// The mix that copies the pen over the destination, foreground and background alike.
constexpr MIX kCopyPen = (R2_COPYPEN << 8) | R2_COPYPEN;

// Writes a surface as an RGB PNG (colours through the palette, or the format's default one).
bool WriteSurfacePng(SURFOBJ* pso, const std::string& path, HPALETTE hpal = nullptr);
// Writes it beside the test's temporary files under a name, and answers the path (for a failure
// message).
std::string SaveSurfaceForInspection(SURFOBJ* pso, const std::string& name);

}  // namespace gditest
