/*
 * Draws and measures text for device contexts. The exported calls check their arguments, copy the
 * characters and hand over to one routine, which finds the baseline origin from the alignment,
 * paints the background, then draws the glyphs and any underline or strike-out. Layout is worked
 * out in an upright text space with the baseline as zero, and a small rotation helper carries
 * points and boxes from there to the surface. Background, glyphs and lines share the same origin,
 * width and rotation, so they stay lined up when the text is turned.
 */
#include "DcText.h"

#include <algorithm>
#include <cmath>

#include "DcCall.h"
#include "standin/GdiEngine.h"

namespace {

// A MIX carries the foreground mix in its low byte and the background mix in the next; both are a
// plain copy.
constexpr MIX kCopy = (R2_COPYPEN << 8) | R2_COPYPEN;

// Text space (x along the baseline, y down across it) onto the surface, about the text's origin:
// turned counter-clockwise as the surface shows it, as the context's transform turns its x axis.
class TextTurn {
 public:
  explicit TextTurn(const Affine& toSurface) {
    // The surface's y runs downwards, hence the minus sign. With m11 = 0 and m12 = 1 the angle is
    // -90 degrees, which becomes 2700 tenths of a degree below.
    const double degrees = std::atan2(-toSurface.m12, toSurface.m11) * 180 / M_PI;
    // In C++ the remainder keeps the sign of the dividend, so 3600 is added and the remainder
    // taken again to land in 0-3599.
    m_orientation = (std::lround(degrees * 10) % 3600 + 3600) % 3600;
    // Quarter turns exactly.
    const LONG quarter = m_orientation % 900 == 0 ? m_orientation / 900 : -1;
    // std::cos of a quarter turn is a tiny non-zero number, so the four quarter turns take exact
    // 0, 1 or -1 values; other angles have quarter = -1 and fall through to the library functions.
    const double radians = m_orientation * M_PI / 1800;
    m_cos = quarter == 0 ? 1 : quarter == 1 || quarter == 3 ? 0 : quarter == 2 ? -1 : std::cos(radians);
    m_sin = quarter == 0 || quarter == 2 ? 0 : quarter == 1 ? 1 : quarter == 3 ? -1 : std::sin(radians);
  }
  LONG Orientation() const { return m_orientation; }
  // At 900 tenths the cosine is 0 and the sine 1, so u = 10 lands ten pixels above the origin and
  // v = 10 ten pixels to its right.
  POINTL Point(POINT origin, LONG u, LONG v) const {
    return POINTL{origin.x + static_cast<LONG>(std::lround(u * m_cos + v * m_sin)),
                  origin.y + static_cast<LONG>(std::lround(-u * m_sin + v * m_cos))};
  }
  // The bounds of a text-space rectangle on the surface.
  RECTL Box(POINT origin, LONG left, LONG top, LONG right, LONG bottom) const {
    // Once turned, any corner can be the extreme one, so all four are compared.
    const POINTL a = Point(origin, left, top), b = Point(origin, right, bottom);
    const POINTL c = Point(origin, left, bottom), d = Point(origin, right, top);
    return RECTL{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}), std::max({a.x, b.x, c.x, d.x}),
                 std::max({a.y, b.y, c.y, d.y})};
  }

 private:
  LONG m_orientation = 0;
  double m_cos = 1;
  double m_sin = 0;
};

// The glyphs of a text from a baseline origin (surface), one string or one glyph at a time when
// the caller gives the advances (along the turned baseline).
bool DrawGlyphs(DeviceContext& dc, FONTOBJ* font, POINT origin, const TextTurn& turn, const std::u16string& text,
                const INT* dx, CLIPOBJ* clip) {
  const BrushOwner fore = dc.SolidBrush(dc.state().textColor);
  POINTL brushOrigin = dc.BrushOrigin();
  const auto draw = [&](const char16_t* chars, ULONG count, POINTL at) {
    const StrOwner string(standin::CreateStrObj(font, reinterpret_cast<LPCWSTR>(chars), count, at, TRUE));
    if (string == nullptr) throw std::bad_alloc();
    return standin::DispatchTextOut(dc.Target(), string.get(), font, clip, nullptr, nullptr, fore.get(), nullptr,
                                    &brushOrigin, kCopy) != FALSE;
  };
  // Without advances the engine spaces the whole string itself; an empty text counts as drawn.
  if (dx == nullptr)
    return text.empty() || draw(text.data(), static_cast<ULONG>(text.size()), turn.Point(origin, 0, 0));
  bool drawn = true;
  LONG along = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // The draw call stands before the &&, so one failed glyph doesn't stop the rest. Each position
    // is computed from the origin and the running sum, so rounding errors do not build up along a
    // turned baseline.
    drawn = draw(&text[i], 1, turn.Point(origin, along, 0)) && drawn;
    along += dx[i];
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

// The result is true only if every painting step succeeded, yet a failed step does not stop later
// ones. With topLeft the context's own alignment, including its use of the current position, is
// ignored.
bool TextOnto(DeviceContext& dc, LONG x, LONG y, UINT options, const RECT* rect, const std::u16string& text,
              const INT* dx, bool topLeft) {
  if (dc.Target() == nullptr) return false;
  GdiFont& font = *dc.state().font;
  // In the advanced graphics mode text turns as the context's transform turns its x axis; it is
  // placed, not sized, by it. The compatible mode keeps it upright.
  const TextTurn turn(dc.state().graphicsMode == GM_ADVANCED ? dc.LogicalToSurface() : Affine());
  FONTOBJ* engineFont = font.Realize(turn.Orientation());
  if (engineFont == nullptr) return false;
  const LONG ascent = font.Ascent(), descent = font.Descent();
  LONG width = 0;
  // This width drives the alignment, background, lines and the move of the current position, so
  // caller-given advances affect them all.
  for (size_t i = 0; i < text.size(); ++i) width += dx != nullptr ? dx[i] : font.Advance(text[i]);
  const UINT align = topLeft ? (TA_LEFT | TA_TOP) : dc.state().textAlign;
  const bool updateCurrent = (align & TA_UPDATECP) != 0;
  const POINT at =
      dc.ToSurfacePoint(updateCurrent ? dc.state().current.x : x, updateCurrent ? dc.state().current.y : y);
  // The baseline's origin from the reference point, in text space.
  LONG start = 0;
  // TA_CENTER contains the TA_RIGHT bit, so it must be compared whole and tested first. A width of
  // 30 starts at -15 when centred and at -30 when right-aligned.
  if ((align & TA_CENTER) == TA_CENTER) {
    start = -width / 2;
  } else if ((align & TA_RIGHT) != 0) {
    start = -width;
  }
  // Distance from the reference point down to the baseline: with ascent 12 and descent 4 it is 12
  // for top, 0 for baseline and -4 for bottom. TA_BASELINE contains the TA_BOTTOM bit, so it too
  // is tested first.
  LONG down = ascent;
  if ((align & TA_BASELINE) == TA_BASELINE) {
    down = 0;
  } else if ((align & TA_BOTTOM) != 0) {
    down = -descent;
  }
  const POINTL baseline = turn.Point(at, start, down);
  const POINT origin{baseline.x, baseline.y};
  // Moved only after `at` has been read, and whatever the painting below returns.
  if (updateCurrent) dc.state().current.x += width;
  const RECTL surfaceRect =
      rect != nullptr ? dc.ToSurfaceRect(rect->left, rect->top, rect->right, rect->bottom) : RECTL{0, 0, 0, 0};
  bool drawn = true;
  // An opaque rectangle takes the place of the text's own background box, even when the background
  // mode is OPAQUE.
  if ((options & ETO_OPAQUE) != 0 && rect != nullptr) {
    drawn = PaintColor(dc, surfaceRect, dc.state().bkColor);
  } else if (dc.state().bkMode == OPAQUE) {
    GdiRegion background(turn.Box(origin, 0, -ascent, width, descent));
    if ((options & ETO_CLIPPED) != 0 && rect != nullptr) {
      background = GdiRegion::Combine(background, GdiRegion(surfaceRect), RGN_AND);
    }
    const GdiBrush paper(BS_SOLID, dc.state().bkColor);
    drawn = dc.PaintRegion(background, &paper, 0xF0);
  }
  // The glyphs and the lines are both limited to this area, so ETO_CLIPPED cuts them alike.
  GdiRegion area = dc.DrawableRegion();
  if ((options & ETO_CLIPPED) != 0 && rect != nullptr) {
    area = GdiRegion::Combine(area, GdiRegion(surfaceRect), RGN_AND);
  }
  const ClipOwner clip = dc.ClipOf(area);
  if (clip == nullptr) return drawn;
  drawn = DrawGlyphs(dc, engineFont, origin, turn, text, dx, clip.get()) && drawn;
  // Underline and strike-out: a line of about a fourteenth of the em below the baseline or
  // through the middle of the small letters.
  const LOGFONTW& lf = font.LogFont();
  // An em height of 28 gives 2 pixels; below 14 the division yields 0 and is raised to 1.
  const LONG thickness = std::max<LONG>(1, font.EmHeight() / 14);
  const auto line = [&](LONG top) {
    const GdiBrush ink(BS_SOLID, dc.state().textColor);
    GdiRegion stroke = GdiRegion::Combine(GdiRegion(turn.Box(origin, 0, top, width, top + thickness)), area, RGN_AND);
    return dc.PaintRegion(stroke, &ink, 0xF0);
  };
  // Offsets count down from the baseline: descent 4 puts the underline 2 below it, ascent 12 puts
  // the strike-out 4 above.
  if (lf.lfUnderline != 0) drawn = line(std::max<LONG>(1, descent / 2)) && drawn;
  if (lf.lfStrikeOut != 0) drawn = line(-ascent / 3) && drawn;
  return drawn;
}

extern "C" {

BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  DeviceContext* dc = ContextOf(hdc);
  if (dc == nullptr) return FALSE;
  // A negative count must be refused before the cast to size_t turns it into a huge length.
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
  // The height comes from the font alone, so an empty text measures zero wide but a full line
  // high.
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
