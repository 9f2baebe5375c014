// A colour translation from a source palette to a destination palette: trivial when they are the
// same, a table for an indexed source, otherwise through the colour.
#pragma once

#include <vector>

#include "EnginePalette.h"
#include "winddi.h"

class EngineXlate {
 public:
  EngineXlate(const EnginePalette& source, const EnginePalette& destination);

  static EngineXlate* FromObject(XLATEOBJ* pxlo);
  static XLATEOBJ* Create(const EnginePalette& source, const EnginePalette& destination);
  // A translation of an indexed source given by its table of destination values.
  static XLATEOBJ* CreateTable(const EnginePalette& source, std::vector<ULONG> table);
  static bool Delete(XLATEOBJ* pxlo);

  XLATEOBJ* Object() { return &m_xo; }
  ULONG Translate(ULONG value) const;
  // Whether the translation only swaps the red and blue bytes of a 24-bit value (between the
  // red-first and the blue-first orders).
  bool SwapsRedAndBlue() const;
  const EnginePalette& Source() const { return m_source; }
  const EnginePalette& Destination() const { return m_destination; }

 private:
  XLATEOBJ m_xo{};
  EnginePalette m_source;
  EnginePalette m_destination;
  std::vector<ULONG> m_table;
};

// The translation of a value through an XLATEOBJ; null translates nothing.
ULONG TranslateColor(XLATEOBJ* pxlo, ULONG value);

// TranslateColor for the many pixels of one drawing call: the object's record is looked up once.
class ColorTranslation {
 public:
  explicit ColorTranslation(XLATEOBJ* pxlo);
  ULONG operator()(ULONG value) const {
    if (m_engine != nullptr) {
      // Neighbouring pixels are mostly alike: the last answer is kept.
      if (value != m_lastValue || !m_hasLast) m_lastAnswer = m_engine->Translate(value);
      m_lastValue = value;
      m_hasLast = true;
      return m_lastAnswer;
    }
    return m_table != nullptr ? (value < m_entries ? m_table[value] : 0) : value;
  }
  // What the translation does to the three bytes of a 24-bit pixel, for copies that move whole
  // rows: keeps them, swaps red and blue, or anything else (value by value then).
  enum class Bytes24 { kKept, kRedBlueSwapped, kOther };
  Bytes24 BytesOf24() const;

 private:
  const EngineXlate* m_engine = nullptr;
  const ULONG* m_table = nullptr;
  ULONG m_entries = 0;
  mutable bool m_hasLast = false;
  mutable ULONG m_lastValue = 0;
  mutable ULONG m_lastAnswer = 0;
};
