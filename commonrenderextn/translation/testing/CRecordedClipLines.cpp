/*
 * Records the engine's clip lines once and replays them through the clip-line interface. Recording
 * joins the pieces of a line that arrived in several buffers; replaying splits it again to suit
 * the caller's buffer. The line and run positions carry the progress between calls until a
 * restart.
 */
#include "CRecordedClipLines.h"

#include <algorithm>
#include <cstddef>

CRecordedClipLines::CRecordedClipLines(std::vector<Line> lines, FLONG flags)
    : m_lines(std::move(lines)), m_flags(flags) {}

CRecordedClipLines CRecordedClipLines::Record(PATHOBJ* ppo, CLIPOBJ* pco, SURFOBJ* pso, LINEATTRS* pla) {
  std::vector<Line> lines;
  // CLIPLINE declares a single run at its end; the byte array gives the engine room for more
  // behind it.
  union {
    CLIPLINE line;
    BYTE bytes[256];
  } buffer{};
  PATHOBJ_vEnumStartClipLines(ppo, pco, pso, pla);
  BOOL more;
  do {
    more = PATHOBJ_bEnumClipLines(ppo, sizeof(buffer), &buffer.line);
    // In a do-while loop, continue still evaluates the condition, so an empty answer with more to
    // come does not end the recording.
    if (buffer.line.c == 0) continue;
    // A line whose runs did not fit comes again with the rest of them.
    if (!lines.empty() && lines.back().a.x == buffer.line.ptfxA.x && lines.back().a.y == buffer.line.ptfxA.y &&
        lines.back().b.x == buffer.line.ptfxB.x && lines.back().b.y == buffer.line.ptfxB.y &&
        lines.back().runs.back().iStop < buffer.line.arun[0].iStart) {
      lines.back().runs.insert(lines.back().runs.end(), buffer.line.arun, buffer.line.arun + buffer.line.c);
    } else {
      lines.push_back({buffer.line.ptfxA, buffer.line.ptfxB, {buffer.line.arun, buffer.line.arun + buffer.line.c}});
    }
  } while (more);
  return CRecordedClipLines(std::move(lines), ppo->fl);
}

void CRecordedClipLines::Restart() {
  m_nextLine = 0;
  m_nextRun = 0;
}

BOOL CRecordedClipLines::Next(ULONG bytes, CLIPLINE* line) {
  if (m_nextLine >= m_lines.size()) {
    line->c = 0;
    return FALSE;
  }
  const Line& from = m_lines[m_nextLine];
  line->ptfxA = from.a;
  line->ptfxB = from.b;
  line->lStyleState = 0;
  // Runs that fit behind the fixed part: with 256 bytes and a 24-byte header, 232 / 8 = 29. The
  // buffer must hold at least one run, or the position would not advance.
  const size_t room = (bytes - offsetof(CLIPLINE, arun)) / sizeof(RUN);
  const size_t count = std::min(room, from.runs.size() - m_nextRun);
  std::copy_n(from.runs.begin() + static_cast<std::ptrdiff_t>(m_nextRun), count, line->arun);
  line->c = static_cast<ULONG>(count);
  m_nextRun += count;
  if (m_nextRun >= from.runs.size()) {
    ++m_nextLine;
    m_nextRun = 0;
  }
  // FALSE can arrive together with the last runs, so a caller must use the line before testing the
  // result.
  return m_nextLine < m_lines.size();
}
