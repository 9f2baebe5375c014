/*
 * Sorts a raw list of command id and scope pairs into fixed arrays, one per phase, and tracks how
 * far each phase has been fetched. The constructor checks the block's size and count before any
 * entry is read, then ProcessRawList appends each id to the phase its scope names. Fetching ids
 * sets the marks that CmdsAreProcessed later reads, so a phase must be fetched up to its last
 * index before it is asked about. A copy takes over the lists but starts phases 2 and 3 unmarked.
 */
#include "commonrenderextn/output/COrderedDriverCmds.h"

#include <cstring>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/ScopeExit.h"

namespace {

constexpr LONG kUnknownStateCode = 13;

[[noreturn]] void ThrowMessage(LPCWSTR where, ULONG line, LPCWSTR message) {
  ZLogMessage(LogLevel::Exception, where, line, u"Throwing message = %s", message);
  throw VOZException(ERROR_INVALID_DATA);
}

// Copies the bytes out because the raw block carries no promise of alignment for a LONG.
LONG LongAt(const BYTE* bytes) {
  LONG value;
  std::memcpy(&value, bytes, sizeof(value));
  return value;
}

}  // namespace

COrderedDriverCmds::COrderedDriverCmds(const void* pRawList, DWORD cbRawList) : m_nRawCmds(0) {
  static constexpr LPCWSTR where = u"COrderedDriverCmds::COrderedDriverCmds";
  // The counts must start at zero, since ProcessRawList uses them as the next free index.
  std::memset(m_aPhases, 0, sizeof(m_aPhases));
  if (!pRawList || cbRawList < RawHeaderBytes) ThrowMessage(where, __LINE__, u"pRawList invalid");
  const auto* bytes = static_cast<const BYTE*>(pRawList);
  DWORD count = 0;
  std::memcpy(&count, bytes, sizeof(count));
  // This limit also bounds the phase arrays: even if all 85 entries name one phase, they fit. It
  // keeps the size sum below small as well, at most 4 + 85 * 8 = 684.
  if (count > MaxCommands) ThrowMessage(where, __LINE__, u"pRawList invalid cmd count");
  // The block comes from a devmode: its entries must lie within it.
  if (cbRawList < RawHeaderBytes + count * RawEntryBytes) ThrowMessage(where, __LINE__, u"pRawList invalid size");
  m_nRawCmds = count;
  ProcessRawList(bytes);
}

COrderedDriverCmds::COrderedDriverCmds(const COrderedDriverCmds& other) : m_nRawCmds(other.m_nRawCmds) {
  std::memcpy(m_aPhases, other.m_aPhases, sizeof(m_aPhases));
  for (DWORD phase : {2u, 3u}) ClearPhaseMarks(phase);
}

COrderedDriverCmds::~COrderedDriverCmds() = default;

void COrderedDriverCmds::ProcessRawList(const BYTE* pRawList) {
  static constexpr LPCWSTR where = u"COrderedDriverCmds::ProcessRawList";
  // Appending to the fixed phase arrays cannot throw.
  for (DWORD entry = 0; entry < m_nRawCmds; ++entry) {
    // Entry 1, for example, has its id at offset 4 + 8 = 12 and its scope at 16.
    const BYTE* pair = pRawList + RawHeaderBytes + entry * RawEntryBytes;
    const LONG id = LongAt(pair);
    const LONG scope = LongAt(pair + 4);
    // The scope becomes an array index, so negative values are refused too. A skipped entry still
    // counts in m_nRawCmds.
    if (scope < 0 || scope >= static_cast<LONG>(PhaseCount)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"Command %d has the invalid scope %d", id, scope);
      continue;
    }
    Phase& phase = m_aPhases[scope];
    phase.ids[phase.count++] = static_cast<DWORD>(id);
  }
}

LONG COrderedDriverCmds::GetCmdCount(DWORD phase) const {
  if (phase >= PhaseCount) {
    Refuse(u"COrderedDriverCmds::GetCmdCount", __LINE__, ERROR_INVALID_DATA, u"Phase %d is invalid", phase);
    return 0;
  }
  return m_aPhases[phase].count;
}

DWORD COrderedDriverCmds::GetCmdID(DWORD phase, DWORD index) {
  if (phase >= PhaseCount || index >= static_cast<DWORD>(m_aPhases[phase].count)) {
    Refuse(u"COrderedDriverCmds::GetCmdID", __LINE__, ERROR_INVALID_DATA, u"Phase %d index %d is invalid", phase,
           index);
    return 0;
  }
  Phase& entry = m_aPhases[phase];
  entry.started = 1;
  // Only the last index sets this mark, so callers fetch in ascending order; in a phase with one
  // id, a single call sets both marks.
  if (index + 1 == static_cast<DWORD>(entry.count)) entry.finished = 1;
  return entry.ids[index];
}

bool COrderedDriverCmds::CmdsAreProcessed(DWORD phase) const {
  static constexpr LPCWSTR where = u"COrderedDriverCmds::CmdsAreProcessed";
  if (phase >= PhaseCount) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"Phase %d is invalid", phase);
    return false;
  }
  const Phase& entry = m_aPhases[phase];
  // An empty phase stays here for good: GetCmdID refuses every index of it and so never marks it
  // started.
  if (!entry.started) return false;
  if (entry.finished) return true;
  // The exception is logged as it is raised and again as it leaves the list.
  ScopeFail leaving([&] {
    ZLogMessage(LogLevel::Exception, where, __LINE__, u"Throwing message = %s",
                u"General Exception caught. Rethrowing the Exception");
  });
  ThrowVOZException(where, __LINE__, kUnknownStateCode, u"list in unknown state");
}

// Ids and counts stay, so the phase can be fetched again; a phase out of range is ignored without
// a log entry.
void COrderedDriverCmds::ClearPhaseMarks(DWORD phase) {
  if (phase >= PhaseCount) return;
  m_aPhases[phase].started = 0;
  m_aPhases[phase].finished = 0;
}
