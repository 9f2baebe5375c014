// The records of one of the engine's path objects.
#pragma once

#include "commonrenderextn/translation/IPathRecords.h"

class CPathObjRecords : public IPathRecords {
 public:
  explicit CPathObjRecords(PATHOBJ* ppo) : m_ppo(ppo) {}

  FLONG Flags() const override { return m_ppo->fl; }
  void Restart() override { PATHOBJ_vEnumStart(m_ppo); }
  [[nodiscard]] BOOL Next(PATHDATA* record) override { return PATHOBJ_bEnum(m_ppo, record); }

 private:
  PATHOBJ* m_ppo;
};
