// One user-defined pattern the printer has received: its identity, the id the commands use, its
// masking mode, its depth and the colours its pixels were mapped to.
#pragma once

#include <windows.h>

#include <memory>

class CLanguagePattern {
 public:
  CLanguagePattern() = default;
  CLanguagePattern(const CLanguagePattern&) = delete;
  CLanguagePattern& operator=(const CLanguagePattern&) = delete;

  // Back to the empty state of a new page: key 31, id 0, mode 0, 24 bits, no palette.
  void Reset();
  [[nodiscard]] BOOL RedefinePattern(LONG key, LONG id, LONG mode, LONG bitsPerPixel);
  // The palette index of a colour, collecting new colours while there is room; -1 without palette.
  LONG FindColor(DWORD color);
  // An empty slot holds no pattern the printer knows, whatever its key says.
  bool Holds(LONG key, LONG mode, LONG bitsPerPixel) const {
    return m_bFilled && m_lKey == key && m_lMode == mode && m_lBitsPerPixel == bitsPerPixel;
  }
  void MarkFilled() { m_bFilled = true; }

  LONG Key() const { return m_lKey; }
  LONG Id() const { return m_lId; }
  LONG Mode() const { return m_lMode; }
  LONG BitsPerPixel() const { return m_lBitsPerPixel; }
  LONG PaletteBase() const { return m_lPaletteBase; }
  LONG PaletteCapacity() const { return m_lPaletteCapacity; }
  LONG PaletteCount() const { return m_lPaletteCount; }
  const DWORD* Palette() const { return m_pPalette.get(); }

 private:
  LONG m_lKey = 31;
  LONG m_lId = 1;
  LONG m_lMode = 0;
  LONG m_lBitsPerPixel = 24;
  LONG m_lPaletteBase = 0;
  LONG m_lPaletteCapacity = 0;
  LONG m_lPaletteCount = 0;
  std::unique_ptr<DWORD[]> m_pPalette;
  LONG m_lAllocated = 0;
  bool m_bFilled = false;
};
