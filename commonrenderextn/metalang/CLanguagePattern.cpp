/*
 * Holds the state of one pattern slot and collects its palette while pixels are converted.
 * RedefinePattern starts the slot over with the palette range of its depth, FindColor then gives
 * each pixel colour an index, and the slot stands for its pattern only once MarkFilled has been
 * called.
 */
#include "commonrenderextn/metalang/CLanguagePattern.h"

#include <algorithm>
#include <new>

#include "common/diagnostics/ZLog.h"

void CLanguagePattern::Reset() {
  m_lKey = 31;
  m_lId = 0;
  m_lMode = 0;
  m_lBitsPerPixel = 24;
  m_lPaletteBase = 0;
  m_lPaletteCapacity = 0;
  m_lPaletteCount = 0;
  m_pPalette.reset();
  m_lAllocated = 0;
  m_bFilled = false;
}

BOOL CLanguagePattern::RedefinePattern(LONG key, LONG id, LONG mode, LONG bitsPerPixel) {
  m_lKey = key;
  m_lId = id;
  m_lMode = mode;
  m_lBitsPerPixel = bitsPerPixel;
  // Cleared before the depth is checked, so a refused redefinition leaves a slot that Holds no
  // longer matches.
  m_bFilled = false;
  switch (bitsPerPixel) {
    case 0:
    case 8:
      m_lPaletteBase = 2;
      m_lPaletteCapacity = 253;
      break;
    case 1:
      m_lPaletteBase = 0;
      m_lPaletteCapacity = 2;
      break;
    case 24:
      m_lPaletteBase = 0;
      m_lPaletteCapacity = 0;
      m_pPalette.reset();
      m_lAllocated = 0;
      break;
    default:
      ZLogMessage(LogLevel::Error, u"CLanguagePattern::RedefinePattern", __LINE__, u"Invalid number of pixel.");
      return FALSE;
  }
  // A buffer that is large enough is kept: a slot going from 8 bits to 1 keeps its 253 entries and
  // uses 2.
  if (m_lPaletteCapacity > m_lAllocated) {
    m_pPalette.reset(new (std::nothrow) DWORD[m_lPaletteCapacity]);
    m_lAllocated = m_pPalette ? m_lPaletteCapacity : 0;
  }
  m_lPaletteCount = 0;
  return m_pPalette || m_lPaletteCapacity == 0;
}

LONG CLanguagePattern::FindColor(DWORD color) {
  if (!m_pPalette) return -1;
  const DWORD* end = m_pPalette.get() + m_lPaletteCount;
  const DWORD* found = std::find(static_cast<const DWORD*>(m_pPalette.get()), end, color);
  if (found != end) return static_cast<LONG>(found - m_pPalette.get()) + m_lPaletteBase;
  // At 8 bits the first colour gets 0 + 2 = 2 and the 253rd gets 252 + 2 = 254, so an index fits a
  // byte.
  if (m_lPaletteCount < m_lPaletteCapacity) {
    m_pPalette[m_lPaletteCount] = color;
    return m_lPaletteCount++ + m_lPaletteBase;
  }
  ZLogMessage(LogLevel::Warning, u"CLanguagePattern::FindColor", __LINE__, u"Palette is too small.");
  return m_lPaletteBase;
}
