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
