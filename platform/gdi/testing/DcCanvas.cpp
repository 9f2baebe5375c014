/*
 * Creates a DIB section, selects it into a memory context and keeps the pointer to its pixel
 * memory. Reads and writes share one address calculation, so coordinates count from the top left
 * whichever way the rows are stored. Filling and the character rows go pixel by pixel through that
 * path, and callers must keep coordinates inside the canvas.
 */
#include "DcCanvas.h"

namespace gditest {

// DIB rows are padded to whole 32-bit words: 3 pixels of 24 bits are 72 bits, which round up to 3
// words, a stride of 12 bytes.
DcCanvas::DcCanvas(LONG width, LONG height, COLORREF fill, WORD bitsPerPixel, bool topDown)
    : m_width(width),
      m_height(height),
      m_bpp(bitsPerPixel),
      m_topDown(topDown),
      m_stride(((width * bitsPerPixel + 31) / 32) * 4) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height makes a DIB top-down; Pixel relies on m_topDown matching this sign.
  info.bmiHeader.biHeight = topDown ? -height : height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bitsPerPixel;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  m_dc = CreateCompatibleDC(nullptr);
  m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  m_bits = static_cast<BYTE*>(bits);
  m_previous = SelectObject(m_dc, m_bitmap);
  Fill(fill);
}

DcCanvas::~DcCanvas() {
  // GDI does not delete a bitmap while it is selected into a context, so the earlier one goes back
  // first.
  SelectObject(m_dc, m_previous);
  DeleteObject(m_bitmap);
  DeleteDC(m_dc);
}

BYTE* DcCanvas::Pixel(LONG x, LONG y) const {
  // A bottom-up DIB stores its last row first: with a height of 4, y = 0 is stored row 3.
  const LONG row = m_topDown ? y : m_height - 1 - y;
  return m_bits + static_cast<size_t>(row) * m_stride + static_cast<size_t>(x) * (m_bpp / 8);
}

COLORREF DcCanvas::At(LONG x, LONG y) const {
  const BYTE* p = Pixel(x, y);
  return RGB(p[2], p[1], p[0]);
}

void DcCanvas::Set(LONG x, LONG y, COLORREF color) {
  BYTE* p = Pixel(x, y);
  // DIB pixels are stored blue, green, red; in a 32-bit pixel the fourth byte keeps its value.
  p[0] = GetBValue(color);
  p[1] = GetGValue(color);
  p[2] = GetRValue(color);
}

void DcCanvas::Fill(COLORREF color) {
  for (LONG y = 0; y < m_height; ++y) {
    for (LONG x = 0; x < m_width; ++x) Set(x, y, color);
  }
}

std::vector<std::string> DcCanvas::Rows(const std::map<COLORREF, char>& legend) const {
  std::vector<std::string> rows;
  for (LONG y = 0; y < m_height; ++y) {
    std::string row;
    for (LONG x = 0; x < m_width; ++x) {
      const auto it = legend.find(At(x, y));
      row += it != legend.end() ? it->second : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

void DcCanvas::SetRows(const std::vector<std::string>& rows, const std::map<char, COLORREF>& legend) {
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const auto it = legend.find(rows[y][x]);
      // A character outside the legend leaves its pixel as it was, so rows can paint over an
      // existing picture.
      if (it != legend.end()) Set(static_cast<LONG>(x), static_cast<LONG>(y), it->second);
    }
  }
}

}  // namespace gditest
