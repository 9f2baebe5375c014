// Test and benchmark support: clip lines held in memory, given as a list or recorded once from the
// engine's clip-line enumeration of a path, and handed out again and again.
#pragma once

#include <windows.h>
#include <winddi.h>

#include <vector>

#include "commonrenderextn/translation/IClipLines.h"

class CRecordedClipLines : public IClipLines {
 public:
  struct Line {
    POINTFIX a;
    POINTFIX b;
    std::vector<RUN> runs;
  };

  explicit CRecordedClipLines(std::vector<Line> lines, FLONG flags = 0);
  // The clip lines of a path under a clip region, as the engine enumerates them.
  static CRecordedClipLines Record(PATHOBJ* ppo, CLIPOBJ* pco, SURFOBJ* pso, LINEATTRS* pla);

  FLONG Flags() const override { return m_flags; }
  void Restart() override;
  BOOL Next(ULONG bytes, CLIPLINE* line) override;

 private:
  std::vector<Line> m_lines;
  FLONG m_flags;
  size_t m_nextLine = 0;
  size_t m_nextRun = 0;
};
