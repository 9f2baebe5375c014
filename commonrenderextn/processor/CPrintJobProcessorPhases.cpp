// The command phases of the ordered list: job and document commands once per document, page
// commands at every page, end-of-job commands at the end of the document.
#include "common/data/FailedReadWatch.h"
#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/output/COrderedDriverCmds.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

COrderedDriverCmds* CommandsOf(CJobSettings* settings, LPCWSTR where, int line) {
  COrderedDriverCmds* commands = settings ? settings->OrderedDriverCmds() : nullptr;
  if (!commands) Refuse(where, line, ERROR_INVALID_DATA, u"pOrderedDriverCommands is NULL");
  return commands;
}

}  // namespace

BOOL CPrintJobProcessor::GeneratePhase(DWORD phase) {
  COrderedDriverCmds* commands = m_pJobConfig->OrderedDriverCmds();
  const LONG count = commands->GetCmdCount(phase);
  BOOL sent = TRUE;
  for (LONG i = 0; i < count; ++i) {
    if (!GenerateCommand(commands->GetCmdID(phase, static_cast<DWORD>(i)))) sent = FALSE;
  }
  return sent;
}

BOOL CPrintJobProcessor::ProcessStartJobCommands() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::ProcessStartJobCommands";
  COrderedDriverCmds* commands = CommandsOf(m_pJobConfig.get(), where, __LINE__);
  if (!commands) return FALSE;
  if (commands->CmdsAreProcessed(JobPhase_StartJob)) {
    ZLogMessage(LogLevel::General, where, __LINE__, u"Commands not set");
    return TRUE;
  }
  // The job's first commands read the printer's product data (the accounting lines' component
  // version among them): a read that failed left its command or line out, and the job would go
  // without it.
  const FailedReadWatch failedReads;
  if (!GeneratePhase(JobPhase_StartJob)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"The start of job could not be sent whole");
    return FALSE;
  }
  if (failedReads.Failed()) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"The printer's product data could not be read whole");
    return FALSE;
  }
  return TRUE;
}

BOOL CPrintJobProcessor::ProcessStartDocCommands() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::ProcessStartDocCommands";
  if (!Record()) return FALSE;
  COrderedDriverCmds* commands = CommandsOf(m_pJobConfig.get(), where, __LINE__);
  if (!commands) return FALSE;
  if (commands->CmdsAreProcessed(JobPhase_StartDoc)) return TRUE;
  const LONG count = commands->GetCmdCount(JobPhase_StartDoc);
  for (LONG i = 0; i < count; ++i) {
    m_oCommands.Clear();
    const DWORD id = commands->GetCmdID(JobPhase_StartDoc, static_cast<DWORD>(i));
    const CJobCommandWriter::Built built = m_oCommands.BuildDocument(id);
    if (built == CJobCommandWriter::Built::Refused) {
      // Refused for every page: a page after this one would otherwise go out as if the phase had.
      commands->ClearPhaseMarks(JobPhase_StartDoc);
      return FALSE;
    }
    if (built != CJobCommandWriter::Built::Send) continue;
    if (!m_oCommands.Write(where)) {
      // The phase counts as sent: left half-sent, every later page of the document would fail on it.
      for (LONG rest = i + 1; rest < count; ++rest) commands->GetCmdID(JobPhase_StartDoc, static_cast<DWORD>(rest));
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CPrintJobProcessor::BTakeCopyCommand(DWORD copies) {
  _TOemPdev* record = Record();
  if (!record || !m_pJobConfig || !m_pJobConfig->Mode().IsBanded() || copies < 1) return FALSE;
  if (record->m_eCopiesMode != kCopiesByJobLanguage || (record->m_bCollate && !record->m_bCollateScopeSupported)) {
    return FALSE;
  }
  record->m_dwCopies = copies;
  m_bPrinterMakesCopies = true;
  return TRUE;
}

BOOL CPrintJobProcessor::ProcessStartPageCommands() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::ProcessStartPageCommands";
  COrderedDriverCmds* commands = CommandsOf(m_pJobConfig.get(), where, __LINE__);
  if (!commands) return FALSE;
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General exception caught", FALSE, [&]() -> BOOL {
    const bool sent = commands->CmdsAreProcessed(JobPhase_StartPage) || GeneratePhase(JobPhase_StartPage);
    commands->ClearPhaseMarks(JobPhase_StartPage);
    commands->ClearPhaseMarks(JobPhase_PageReserved);
    return sent ? TRUE : FALSE;
  });
}

BOOL CPrintJobProcessor::ProcessEndJobCommands() {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::ProcessEndJobCommands";
  COrderedDriverCmds* commands = CommandsOf(m_pJobConfig.get(), where, __LINE__);
  if (!commands) return FALSE;
  const bool sent = commands->CmdsAreProcessed(JobPhase_EndJob) || GeneratePhase(JobPhase_EndJob);
  commands->ClearPhaseMarks(JobPhase_StartJob);
  commands->ClearPhaseMarks(JobPhase_StartDoc);
  commands->ClearPhaseMarks(JobPhase_EndJob);
  commands->ClearPhaseMarks(JobPhase_JobReserved);
  return sent ? TRUE : FALSE;
}
