/*
 * Turns a logical font into engine fonts on demand and answers measurements from them. The upright
 * font is made once and fixes the em size; turned copies are then made from that em, one for each
 * angle, and kept until the object is destroyed. Measuring methods go through Realize first and
 * fall back to 0 when no font could be loaded. One mutex guards the fonts and the em.
 */
#include "GdiFont.h"

#include <cstdlib>

#include "EngineFont.h"
#include "standin/GdiEngine.h"

namespace {

// The height a font of no height has (the platform's default of about 12 pixels at 96 dots an
// inch).
constexpr LONG kDefaultEm = 12;
constexpr LONG kDpi = 96;

FONTOBJ* Load(LONG em, LONG weight, LONG orientation = 0) {
  return standin::CreateFontObj(standin::DefaultFontFile(), em, weight >= FW_BOLD ? FO_SIM_BOLD : 0, kDpi, orientation);
}

}  // namespace

GdiFont::~GdiFont() {
  if (m_font != nullptr) standin::DeleteFontObj(m_font);
  for (auto& [orientation, font] : m_turned) standin::DeleteFontObj(font);
}

FONTOBJ* GdiFont::Realize() {
  std::lock_guard<std::mutex> guard(m_lock);
  if (m_font != nullptr) return m_font;
  const LONG height = m_logFont.lfHeight;
  // A negative height already is the em, so only its sign is dropped; a positive one is a first
  // guess, corrected below.
  LONG em = height < 0 ? -height : (height == 0 ? kDefaultEm : height);
  FONTOBJ* font = Load(em, m_logFont.lfWeight);
  if (font != nullptr && height > 0) {
    // A cell height: the em that makes ascent plus descent that height.
    EngineFont* engine = EngineFont::FromObject(font);
    const LONG cell = engine->Ascent() + engine->Descent();
    if (cell > 0 && cell != height) {
      // Scales the em in proportion, rounded to nearest: for height 20, a trial em of 20 measuring
      // 24 gives (400 + 12) / 24 = 17. The floor of 1 keeps tiny heights from reaching an em of 0.
      const LONG scaled = std::max<LONG>(1, (height * em + cell / 2) / cell);
      standin::DeleteFontObj(font);
      font = Load(scaled, m_logFont.lfWeight);
      em = scaled;
    }
  }
  m_font = font;
  m_em = em;
  return m_font;
}

FONTOBJ* GdiFont::Realize(LONG orientation) {
  // The remainder keeps the sign in C++, hence the second step: -900 becomes 2700, and 3600
  // becomes 0.
  orientation = (orientation % 3600 + 3600) % 3600;
  // Realize() must run before the lock below, since it takes the same non-recursive mutex. It also
  // sets m_em, which the turned font is loaded with.
  if (orientation == 0 || Realize() == nullptr) return Realize();
  std::lock_guard<std::mutex> guard(m_lock);
  const auto known = m_turned.find(orientation);
  if (known != m_turned.end()) return known->second;
  FONTOBJ* font = Load(m_em, m_logFont.lfWeight, orientation);
  if (font != nullptr) m_turned.emplace(orientation, font);
  return font;
}

LONG GdiFont::Ascent() {
  FONTOBJ* font = Realize();
  return font != nullptr ? EngineFont::FromObject(font)->Ascent() : 0;
}

LONG GdiFont::Descent() {
  FONTOBJ* font = Realize();
  return font != nullptr ? EngineFont::FromObject(font)->Descent() : 0;
}

LONG GdiFont::EmHeight() {
  // Called for its effect on m_em, which is 0 until the font is first realized.
  Realize();
  return m_em;
}

LONG GdiFont::Advance(WCHAR c) {
  FONTOBJ* font = Realize();
  if (font == nullptr) return 0;
  EngineFont* engine = EngineFont::FromObject(font);
  return engine->Advance(engine->GlyphOf(c));
}

void GdiFont::Metrics(TEXTMETRICW* tm) {
  *tm = {};
  tm->tmAscent = Ascent();
  tm->tmDescent = Descent();
  tm->tmHeight = tm->tmAscent + tm->tmDescent;
  tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - EmHeight());
  tm->tmAveCharWidth = Advance(u'x');
  tm->tmMaxCharWidth = Advance(u'W');
  tm->tmWeight = m_logFont.lfWeight != 0 ? m_logFont.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = kDpi;
  tm->tmDigitizedAspectY = kDpi;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFFFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = m_logFont.lfItalic;
  tm->tmUnderlined = m_logFont.lfUnderline;
  tm->tmStruckOut = m_logFont.lfStrikeOut;
  // The low bit is set for a variable-pitch font.
  tm->tmPitchAndFamily = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS;
  tm->tmCharSet = ANSI_CHARSET;
}
