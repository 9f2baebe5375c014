#include "DcText.h"

#include <algorithm>

#include "DcCall.h"
#include "standin/GdiEngine.h"

namespace {

constexpr MIX kCopy = (R2_COPYPEN << 8) | R2_COPYPEN;

// The glyphs of a text from a baseline origin (surface), one string or one glyph at a time when
// the caller gives the advances.
bool DrawGlyphs(DeviceContext& dc, FONTOBJ* font, POINTL origin, const std::u16string& text, const INT* dx,
                CLIPOBJ* clip) {
  const BrushOwner fore = dc.SolidBrush(dc.state().textColor);
  POINTL brushOrigin = dc.BrushOrigin();
  const auto draw = [&](const char16_t* chars, ULONG count, POINTL at) {
    const StrOwner string(standin::CreateStrObj(font, reinterpret_cast<LPCWSTR>(chars), count, at, TRUE));
    if (string == nullptr) throw std::bad_alloc();
    return standin::DispatchTextOut(dc.Target(), string.get(), font, clip, nullptr, nullptr, fore.get(), nullptr,
                                    &brushOrigin, kCopy) != FALSE;
  };
  if (dx == nullptr) return text.empty() || draw(text.data(), static_cast<ULONG>(text.size()), origin);
  bool drawn = true;
  for (size_t i = 0; i < text.size(); ++i) {
    drawn = draw(&text[i], 1, origin) && drawn;
    origin.x += dx[i];
  }
  return drawn;
}

}  // namespace

LONG TextWidth(DeviceContext& dc, const std::u16string& text) {
  LONG width = 0;
  for (char16_t c : text) width += dc.state().font->Advance(c);
  return width;
}

bool PaintColor(DeviceContext& dc, const RECTL& surfaceRect, COLORREF color) {
  const GdiBrush brush(BS_SOLID, color);
  return dc.PaintRegion(GdiRegion(surfaceRect), &brush, 0xF0);
}

bool TextOnto(DeviceContext& dc, LONG x, LONG y, UINT options, const RECT* rect, const std::u16string& text,
              const INT* dx, bool topLeft) {
  if (dc.Target() == nullptr) return false;
  GdiFont& font = *dc.state().font;
  FONTOBJ* engineFont = font.Realize();
  if (engineFont == nullptr) return false;
  const LONG ascent = font.Ascent(), descent = font.Descent();
  LONG width = 0;
  for (size_t i = 0; i < text.size(); ++i) width += dx != nullptr ? dx[i] : font.Advance(text[i]);
  const UINT align = topLeft ? (TA_LEFT | TA_TOP) : dc.state().textAlign;
  const bool updateCurrent = (align & TA_UPDATECP) != 0;
  POINT at = dc.ToSurfacePoint(updateCurrent ? dc.state().current.x : x, updateCurrent ? dc.state().current.y : y);
  if ((align & TA_CENTER) == TA_CENTER) {
    at.x -= width / 2;
  } else if ((align & TA_RIGHT) != 0) {
    at.x -= width;
  }
  LONG baseline = at.y + ascent;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    baseline = at.y;
  } else if ((align & TA_BOTTOM) != 0) {
    baseline = at.y - descent;
  }
  if (updateCurrent) dc.state().current.x += width;
  const RECTL surfaceRect =
      rect != nullptr ? dc.ToSurfaceRect(rect->left, rect->top, rect->right, rect->bottom) : RECTL{0, 0, 0, 0};
  bool drawn = true;
  if ((options & ETO_OPAQUE) != 0 && rect != nullptr) {
    drawn = PaintColor(dc, surfaceRect, dc.state().bkColor);
  } else if (dc.state().bkMode == OPAQUE) {
    const RECTL box{at.x, baseline - ascent, at.x + width, baseline + descent};
    GdiRegion background(box);
    if ((options & ETO_CLIPPED) != 0 && rect != nullptr) {
      background = GdiRegion::Combine(background, GdiRegion(surfaceRect), RGN_AND);
    }
    const GdiBrush paper(BS_SOLID, dc.state().bkColor);
    drawn = dc.PaintRegion(background, &paper, 0xF0);
  }
  GdiRegion area = dc.DrawableRegion();
  if ((options & ETO_CLIPPED) != 0 && rect != nullptr) {
    area = GdiRegion::Combine(area, GdiRegion(surfaceRect), RGN_AND);
  }
  const ClipOwner clip = dc.ClipOf(area);
  if (clip == nullptr) return drawn;
  drawn = DrawGlyphs(dc, engineFont, POINTL{at.x, baseline}, text, dx, clip.get()) && drawn;
  // Underline and strike-out: a line of about a fourteenth of the em below the baseline or
  // through the middle of the small letters.
  const LOGFONTW& lf = font.LogFont();
  const LONG thickness = std::max<LONG>(1, font.EmHeight() / 14);
  const auto line = [&](LONG top) {
    const GdiBrush ink(BS_SOLID, dc.state().textColor);
    GdiRegion stroke = GdiRegion::Combine(GdiRegion(RECTL{at.x, top, at.x + width, top + thickness}), area, RGN_AND);
    return dc.PaintRegion(stroke, &ink, 0xF0);
  };
  if (lf.lfUnderline != 0) drawn = line(baseline + std::max<LONG>(1, descent / 2)) && drawn;
  if (lf.lfStrikeOut != 0) drawn = line(baseline - ascent / 3) && drawn;
  return drawn;
}

extern "C" {

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (c < 0 || (lpString == nullptr && c > 0)) return RefusedCall();
  const std::u16string text(reinterpret_cast<const char16_t*>(lpString), static_cast<size_t>(c));
  return TextOnto(*dc, x, y, 0, nullptr, text, nullptr, false) ? TRUE : FALSE;
}

BOOL WINAPI ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                        const INT* lpDx) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (lpString == nullptr && c > 0) return RefusedCall();
  const std::u16string text(reinterpret_cast<const char16_t*>(lpString), c);
  return TextOnto(*dc, x, y, options, lprect, text, lpDx, false) ? TRUE : FALSE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (c < 0 || psizl == nullptr || (lpString == nullptr && c > 0)) return RefusedCall();
  const std::u16string text(reinterpret_cast<const char16_t*>(lpString), static_cast<size_t>(c));
  GdiFont& font = *dc->state().font;
  *psizl = SIZE{TextWidth(*dc, text), font.Ascent() + font.Descent()};
  return TRUE;
}

BOOL WINAPI GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  if (lptm == nullptr) return RefusedCall();
  dc->state().font->Metrics(lptm);
  return TRUE;
}

}  // extern "C"
