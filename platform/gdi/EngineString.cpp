/*
 * Lays a text out as glyph handles with surface positions and gives it to drivers as a STROBJ.
 * Create does the whole layout at once and puts the finished string into a registry; the STROBJ_
 * entry points find it there by its STROBJ and call Next, which gives out the whole array in one
 * batch. A flag marks that batch as given until STROBJ_vEnumStart clears it.
 */
#include "EngineString.h"

#include <algorithm>
#include <memory>
#include <new>

#include "HandleRegistry.h"
#include "standin/GdiEngine.h"

namespace {

HandleRegistry<EngineString>& Strings() {
  static HandleRegistry<EngineString> strings;
  return strings;
}

}  // namespace

EngineString* EngineString::FromObject(STROBJ* pstro) { return Strings().Find(pstro); }

STROBJ* EngineString::Create(FONTOBJ* pfo, LPCWSTR pwsz, ULONG cch, POINTL ptlOrigin, BOOL bEnumerate) {
  EngineFont* font = EngineFont::FromObject(pfo);
  // A null text is accepted only with a length of zero, which makes an empty string.
  if (font == nullptr || (pwsz == nullptr && cch != 0)) return nullptr;
  std::unique_ptr<EngineString> string(new (std::nothrow) EngineString());
  if (!string) return nullptr;
  string->m_font = pfo;
  string->m_text.assign(pwsz, pwsz + cch);
  string->m_text.push_back(0);
  LONG along = 0;
  for (ULONG i = 0; i < cch; ++i) {
    const HGLYPH hg = font->GlyphOf(pwsz[i]);
    // The position comes from the whole distance so far, before this glyph's advance is added:
    // advances of 10, 12 and 8 give distances 0, 10 and 22, and leave 30 as the width of the
    // background box.
    const POINTL step = font->AlongBaseline(along);
    string->m_positions.push_back(GLYPHPOS{hg, nullptr, POINTL{ptlOrigin.x + step.x, ptlOrigin.y + step.y}});
    along += font->Advance(hg);
  }
  STROBJ& so = string->m_so;
  so.cGlyphs = cch;
  // Which way the glyphs follow one another on the surface.
  switch (font->Orientation()) {
    case 0:
      so.flAccel = SO_HORIZONTAL;
      break;
    case 900:
      so.flAccel = SO_VERTICAL | SO_REVERSED;
      break;
    case 1800:
      so.flAccel = SO_HORIZONTAL | SO_REVERSED;
      break;
    case 2700:
      so.flAccel = SO_VERTICAL;
      break;
    default:
      so.flAccel = 0;
  }
  so.flAccel |= SO_FLAG_DEFAULT_PLACEMENT;
  so.ulCharInc = 0;
  // The box lies around the baseline before it is turned, so its top is minus the ascent. An empty
  // string still gets a width of 1.
  const RECTL box = font->TurnedBox(RECTL{0, -font->Ascent(), std::max<LONG>(along, 1), font->Descent()});
  so.rclBkGround =
      RECTL{ptlOrigin.x + box.left, ptlOrigin.y + box.top, ptlOrigin.x + box.right, ptlOrigin.y + box.bottom};
  // A null pgp tells the driver to enumerate. Otherwise it points into m_positions, which must not
  // grow afterwards and whose pgdf stay null until Next fills them.
  so.pgp = bEnumerate ? nullptr : string->m_positions.data();
  so.pwszOrg = string->m_text.data();
  EngineString* adopted = Strings().Adopt(std::move(string));
  return adopted != nullptr ? adopted->Object() : nullptr;
}

bool EngineString::Delete(STROBJ* pstro) { return Strings().Destroy(pstro); }

BOOL EngineString::Next(ULONG* pc, GLYPHPOS** ppgp, bool withGlyphs) {
  if (m_enumerated) {
    *pc = 0;
    *ppgp = nullptr;
    return FALSE;
  }
  m_enumerated = true;
  if (withGlyphs) {
    EngineFont* font = EngineFont::FromObject(m_font);
    for (GLYPHPOS& gp : m_positions) {
      GLYPHDATA* data = font != nullptr ? font->Glyph(gp.hg, m_glyphMode) : nullptr;
      gp.pgdf = data != nullptr ? &data->gdf : nullptr;
    }
  }
  *pc = static_cast<ULONG>(m_positions.size());
  *ppgp = m_positions.data();
  return FALSE;
}

extern "C" {

void APIENTRY STROBJ_vEnumStart(STROBJ* pstro) {
  EngineString* string = EngineString::FromObject(pstro);
  if (string != nullptr) string->StartEnumeration();
}

BOOL APIENTRY STROBJ_bEnum(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos) {
  EngineString* string = EngineString::FromObject(pstro);
  if (string == nullptr || pc == nullptr || ppgpos == nullptr) return DDI_ERROR;
  return string->Next(pc, ppgpos, true);
}

BOOL APIENTRY STROBJ_bEnumPositionsOnly(STROBJ* pstro, ULONG* pc, PGLYPHPOS* ppgpos) {
  EngineString* string = EngineString::FromObject(pstro);
  if (string == nullptr || pc == nullptr || ppgpos == nullptr) return DDI_ERROR;
  // Leaves each pgdf as it was: null, or set by an earlier STROBJ_bEnum.
  return string->Next(pc, ppgpos, false);
}

}  // extern "C"

namespace standin {

STROBJ* CreateStrObj(FONTOBJ* pfo, LPCWSTR pwsz, ULONG cch, POINTL ptlOrigin, BOOL bEnumerate) {
  return EngineString::Create(pfo, pwsz, cch, ptlOrigin, bEnumerate);
}

void DeleteStrObj(STROBJ* pstro) { EngineString::Delete(pstro); }

}  // namespace standin
