// The job-level command ids of a job, sorted into six phases from the raw command list of the
// settings (Data key 0): 0 start of job, 1 start of document, 2 start of page, 5 end of job (3 and 4
// are kept but not sent). Each phase remembers whether its commands have been fetched, so that the
// job and document commands go out once per document.
#pragma once

#include <windows.h>

class COrderedDriverCmds {
 public:
  static constexpr DWORD PhaseCount = 6;
  static constexpr DWORD MaxCommands = 85;
  // Raw list: u32 count, then per entry i32 command id and i32 scope (the phase), little-endian.
  static constexpr DWORD RawHeaderBytes = 4;
  static constexpr DWORD RawEntryBytes = 8;

  // Throws VOZException for a missing list, more than 85 entries or a block shorter than its entries;
  // an entry whose scope names no phase is left out.
  COrderedDriverCmds(const void* pRawList, DWORD cbRawList);
  // Keeps the job and end-of-job marks (phases 0, 1, 4, 5) across a PDEV reset, clears the page's.
  COrderedDriverCmds(const COrderedDriverCmds& other);
  COrderedDriverCmds& operator=(const COrderedDriverCmds&) = delete;
  virtual ~COrderedDriverCmds();

  // 0 for a phase outside 0 to 5.
  LONG GetCmdCount(DWORD phase) const;
  // The index-th id of the phase; marks the phase started, and finished at its last id.
  DWORD GetCmdID(DWORD phase, DWORD index);
  // Whether the phase was emitted whole; throws VOZException(13) for a phase left half-emitted.
  bool CmdsAreProcessed(DWORD phase) const;
  // The job processor re-arms a phase.
  void ClearPhaseMarks(DWORD phase);
  DWORD RawCommandCount() const { return m_nRawCmds; }

 private:
  struct Phase {
    LONG count;
    BYTE started;
    BYTE finished;
    DWORD ids[MaxCommands];
  };

  void ProcessRawList(const BYTE* pRawList);

  DWORD m_nRawCmds;
  Phase m_aPhases[PhaseCount];
};
