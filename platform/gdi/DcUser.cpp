// The window library's drawing calls on the device contexts: FillRect, FrameRect, InvertRect,
// DrawTextW, and the system colours with their brushes.
#include <array>
#include <mutex>
#include <string>

#include "DcCall.h"
#include "DcText.h"
#include "TextLayout.h"
#include "winuser_draw.h"

namespace {

// One past the highest index, so indexes run from 0 to 30; the colour table and the brush cache
// both take their size from it.
constexpr int kSystemColors = COLOR_MENUBAR + 1;

// The stand-in's colour scheme: light grey faces, white windows, black text, blue selection.
constexpr std::array<COLORREF, kSystemColors> kSchemeColors = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000, 0xB4B4B4,
    0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969,
    0xE3E3E3, 0x000000, 0xE1FFFF, 0xB5B5B5, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xFF9933, 0xF0F0F0};

// Makes each system brush on first request and hands out the same one afterwards, so its handle
// stays stable. Registering it as stock is what lets it survive DeleteObject. An index outside the
// table gives null.
std::shared_ptr<GdiBrush> SystemBrush(int index) {
  static std::mutex lock;
  static auto* brushes = new std::array<std::shared_ptr<GdiBrush>, kSystemColors>();
  if (index < 0 || index >= kSystemColors) return nullptr;
  // Held across the test and the creation, so two threads asking for the same colour cannot make
  // two brushes.
  std::lock_guard<std::mutex> guard(lock);
  std::shared_ptr<GdiBrush>& brush = (*brushes)[static_cast<size_t>(index)];
  if (brush == nullptr) {
    brush = std::make_shared<GdiBrush>(BS_SOLID, kSchemeColors[static_cast<size_t>(index)]);
    GdiObject::RegisterStock(brush);
  }
  return brush;
}

// A brush handle, or a system colour index + 1 standing for that colour's brush.
std::shared_ptr<GdiBrush> BrushOf(HBRUSH hbr) {
  // Small integers are tested before the handle lookup: COLOR_WINDOW + 1 is 6 and gives the brush
  // of index 5. Zero is not a colour and goes to the lookup.
  const auto value = reinterpret_cast<uintptr_t>(hbr);
  if (value >= 1 && value <= kSystemColors) return SystemBrush(static_cast<int>(value) - 1);
  return GdiObject::FindAs<GdiBrush>(hbr, OBJ_BRUSH);
}

// A logical rectangle painted with a brush and a raster operation of pattern and destination.
int PaintRect(HDC hDC, const RECT* lprc, const GdiBrush* brush, ULONG rop3, bool frameOnly) {
  DeviceContext* dc = ContextOf(hDC);
  if (dc == nullptr) return 0;
  if (lprc == nullptr) return RefusedCall(0);
  // The corners come back sorted, so a rectangle given with its sides swapped still paints.
  const RECTL outer = dc->ToSurfaceRect(lprc->left, lprc->top, lprc->right, lprc->bottom);
  GdiRegion area(outer);
  if (frameOnly) {
    // A frame one logical unit wide inside the rectangle.
    const RECTL inner = dc->ToSurfaceRect(lprc->left + 1, lprc->top + 1, lprc->right - 1, lprc->bottom - 1);
    // Without an interior the whole rectangle is painted. The logical size needs its own test
    // because the conversion sorts corners: for a width of 1, from 0 to 1, the inset sides 1 and 0
    // would come back as 0 to 1 and cut everything out.
    if (inner.left < inner.right && inner.top < inner.bottom && lprc->right - lprc->left > 2 &&
        lprc->bottom - lprc->top > 2) {
      area = GdiRegion::Combine(area, GdiRegion(inner), RGN_DIFF);
    }
  }
  return dc->PaintRegion(area, brush, rop3) ? 1 : 0;
}

}  // namespace

extern "C" {

int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  const std::shared_ptr<GdiBrush> brush = BrushOf(hbr);
  if (brush == nullptr) return RefusedCall(0);
  // 0xF0 takes the pattern alone, whatever the surface held. The local shared pointer keeps the
  // brush alive while it paints.
  return PaintRect(hDC, lprc, brush.get(), 0xF0, false);
}

int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  const std::shared_ptr<GdiBrush> brush = BrushOf(hbr);
  if (brush == nullptr) return RefusedCall(0);
  return PaintRect(hDC, lprc, brush.get(), 0xF0, true);
}

// 0x55 inverts the destination and reads no pattern, so no brush is needed.
BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc) { return PaintRect(hDC, lprc, nullptr, 0x55, false); }

DWORD WINAPI GetSysColor(int nIndex) {
  // An index outside the table gives 0, the same value as black, so callers cannot tell the two
  // apart.
  return nIndex >= 0 && nIndex < kSystemColors ? kSchemeColors[static_cast<size_t>(nIndex)] : 0;
}

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
  const std::shared_ptr<GdiBrush> brush = SystemBrush(nIndex);
  return brush != nullptr ? reinterpret_cast<HBRUSH>(brush->Handle()) : nullptr;
}

// Splits the text into lines, then either measures them into the rectangle or draws them one below
// another. The result is a height, or 0 when the call is refused or some drawing failed.
int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return 0;
  if (lprc == nullptr || (lpchText == nullptr && cchText != 0)) return RefusedCall(0);
  std::u16string text;
  // A negative count means the text ends at its zero; a null text with such a count was refused
  // above.
  if (cchText < 0) {
    for (const WCHAR* p = lpchText; *p != 0; ++p) text.push_back(*p);
  } else {
    text.assign(reinterpret_cast<const char16_t*>(lpchText), static_cast<size_t>(cchText));
  }
  GdiFont& font = *dc->state().font;
  const LONG lineHeight = font.Ascent() + font.Descent();
  const LONG width = lprc->right - lprc->left;
  const std::vector<TextLine> lines =
      TextLayout::Lay(text, format, width, [&](const std::u16string& piece) { return TextWidth(*dc, piece); });
  const LONG height = lineHeight * static_cast<LONG>(lines.size());
  // Measuring keeps left and top, moves right and bottom, and returns before anything is drawn.
  if ((format & DT_CALCRECT) != 0) {
    LONG widest = 0;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    lprc->right = lprc->left + widest;
    lprc->bottom = lprc->top + height;
    return height;
  }
  LONG top = lprc->top;
  // Vertical placement applies to single-line text only. A 14 high line centred in a height of 60
  // starts (60 - 14) / 2 = 23 below the top.
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0) {
      top = lprc->top + (lprc->bottom - lprc->top - lineHeight) / 2;
    } else if ((format & DT_BOTTOM) != 0) {
      top = lprc->bottom - lineHeight;
    }
  }
  const UINT options = (format & DT_NOCLIP) != 0 ? 0 : ETO_CLIPPED;
  bool drawn = true;
  LONG y = top;
  for (const TextLine& line : lines) {
    LONG x = lprc->left;
    if ((format & DT_CENTER) != 0) {
      x = lprc->left + (width - line.width) / 2;
    } else if ((format & DT_RIGHT) != 0) {
      x = lprc->right - line.width;
    }
    // The call stands before the && so that one failed line does not stop the later ones from
    // being drawn.
    drawn = TextOnto(*dc, x, y, options, lprc, line.text, nullptr, true) && drawn;
    if (line.underlined >= 0 && (format & DT_HIDEPREFIX) == 0) {
      // The prefixed character's underline, just below the baseline.
      const LONG from = x + TextWidth(*dc, line.text.substr(0, static_cast<size_t>(line.underlined)));
      const LONG to = from + font.Advance(line.text[static_cast<size_t>(line.underlined)]);
      const RECTL underline = dc->ToSurfaceRect(from, y + font.Ascent() + 1, to, y + font.Ascent() + 2);
      GdiRegion mark(underline);
      // The underline is painted as a region and not as text, so ETO_CLIPPED does not reach it and
      // the rectangle must be applied here.
      if (options != 0)
        mark = GdiRegion::Combine(mark, GdiRegion(dc->ToSurfaceRect(lprc->left, lprc->top, lprc->right, lprc->bottom)),
                                  RGN_AND);
      const GdiBrush ink(BS_SOLID, dc->state().textColor);
      drawn = dc->PaintRegion(mark, &ink, 0xF0) && drawn;
    }
    y += lineHeight;
  }
  if (!drawn) return 0;
  // Counted from the rectangle's top and not from the first line, so the space above centred or
  // bottom-aligned text is included.
  return y - lprc->top;
}

}  // extern "C"
