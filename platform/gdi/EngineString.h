// A string of the engine: glyph handles of a font with their positions on the surface, handed out
// at once (pgp) or in one enumerated batch, with the glyphs' bits when the caller asks for them.
#pragma once

#include <vector>

#include "EngineFont.h"
#include "winddi.h"

class EngineString {
 public:
  static EngineString* FromObject(STROBJ* pstro);
  static STROBJ* Create(FONTOBJ* pfo, LPCWSTR pwsz, ULONG cch, POINTL ptlOrigin, BOOL bEnumerate);
  static bool Delete(STROBJ* pstro);

  STROBJ* Object() { return &m_so; }
  FONTOBJ* Font() const { return m_font; }
  void StartEnumeration() { m_enumerated = false; }
  // How enumerated glyphs come: FO_GLYPHBITS or FO_PATHOBJ (the driver's DrvGetGlyphMode).
  void SetGlyphMode(ULONG iMode) { m_glyphMode = iMode == FO_PATHOBJ ? FO_PATHOBJ : FO_GLYPHBITS; }
  // The one batch of positions, with glyph bits when withGlyphs; FALSE: no more follow.
  BOOL Next(ULONG* pc, GLYPHPOS** ppgp, bool withGlyphs);

 private:
  EngineString() = default;

  STROBJ m_so{};
  FONTOBJ* m_font = nullptr;
  std::vector<GLYPHPOS> m_positions;
  std::vector<WCHAR> m_text;
  bool m_enumerated = false;
  ULONG m_glyphMode = FO_GLYPHBITS;
};
