// The clip lines of one of the engine's path objects under a clip region.
#pragma once

#include "commonrenderextn/translation/IClipLines.h"

class CPathObjClipLines : public IClipLines {
 public:
  CPathObjClipLines(PATHOBJ* ppo, CLIPOBJ* pco, SURFOBJ* pso, LINEATTRS* pla)
      : m_ppo(ppo), m_pco(pco), m_pso(pso), m_pla(pla) {}

  FLONG Flags() const override { return m_ppo->fl; }
  void Restart() override { PATHOBJ_vEnumStartClipLines(m_ppo, m_pco, m_pso, m_pla); }
  [[nodiscard]] BOOL Next(ULONG bytes, CLIPLINE* line) override { return PATHOBJ_bEnumClipLines(m_ppo, bytes, line); }

 private:
  PATHOBJ* m_ppo;
  CLIPOBJ* m_pco;
  SURFOBJ* m_pso;
  LINEATTRS* m_pla;
};
