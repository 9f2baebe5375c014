// Test support for the device contexts: a memory context with a DIB section selected, whose
// pixels the test reads and writes directly (not through the calls under test), as COLORREFs or as
// rows of characters.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "wingdi_dc.h"

namespace gditest {

class DcCanvas {
 public:
  // A 32- or 24-bit DIB section, every pixel `fill`.
  DcCanvas(LONG width, LONG height, COLORREF fill = 0xFFFFFF, WORD bitsPerPixel = 32, bool topDown = true);
  ~DcCanvas();
  DcCanvas(const DcCanvas&) = delete;
  DcCanvas& operator=(const DcCanvas&) = delete;

  HDC Dc() const { return m_dc; }
  HBITMAP Bitmap() const { return m_bitmap; }
  LONG Width() const { return m_width; }
  LONG Height() const { return m_height; }
  COLORREF At(LONG x, LONG y) const;
  void Set(LONG x, LONG y, COLORREF color);
  void Fill(COLORREF color);
  std::vector<std::string> Rows(const std::map<COLORREF, char>& legend) const;
  void SetRows(const std::vector<std::string>& rows, const std::map<char, COLORREF>& legend);

 private:
  BYTE* Pixel(LONG x, LONG y) const;

  LONG m_width;
  LONG m_height;
  WORD m_bpp;
  bool m_topDown;
  LONG m_stride;
  HDC m_dc = nullptr;
  HBITMAP m_bitmap = nullptr;
  HGDIOBJ m_previous = nullptr;
  BYTE* m_bits = nullptr;
};

// The colours the device-context tests paint with, and the character each stands for in rows.
constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000,
                   kGrey = 0x808080;
inline const std::map<COLORREF, char> kLegend{{kWhite, '.'}, {kBlack, '#'}, {kRed, 'r'},
                                              {kGreen, 'g'}, {kBlue, 'b'},  {kGrey, 'o'}};
inline const std::map<char, COLORREF> kColors{{'.', kWhite}, {'#', kBlack}, {'r', kRed},
                                              {'g', kGreen}, {'b', kBlue},  {'o', kGrey}};

}  // namespace gditest
