/*
 * Carries job-level printer commands to the spooler. GenerateCommand takes a command id and has
 * the command writer build and send its bytes, except for the start of the job, which StartJob
 * writes as text through WriteText. Text written that way passes through the job output, and
 * WritePrinter makes the actual spooler call. A command that does not apply counts as success,
 * while a failed build or write comes back as FALSE.
 */
#include "commonrenderextn/processor/CPrintJobProcessor.h"

#include <strsafe.h>
#include <winspool.h>

#include <cstring>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"
#include "commonrenderextn/jobinfo/ConfigReader.h"
#include "commonrenderextn/processor/CommandMethodNames.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

using jobcommands::kGenerateCommand;
using jobcommands::kProcessCommand;

}  // namespace

BOOL CPrintJobProcessor::WritePrinter(const void* bytes, DWORD length) {
  static constexpr LPCWSTR where = u"CPrintJobProcessor::WritePrinter";
  if (!m_pJobConfig) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"m_pJobConfig is NULL");
    return FALSE;
  }
  if (!m_pDevObj) {
    Refuse(where, __LINE__, ERROR_INVALID_DATA, u"pdevobj is NULL");
    return FALSE;
  }
  if (!bytes || length == 0) return TRUE;
  return CaughtAs(where, __LINE__, LogLevel::Exception, u"General Exception caught", FALSE, [&]() -> BOOL {
    // The forced-port copy is an extra: when it fails, only a warning is logged and the bytes
    // still go to the spooler.
    if (ConfigReader::GetForcePortValueFromVOZConfigFile() == 1 &&
        CQXCommon::WritetoPrnFile(bytes, length) == ZORU_FAILURE) {
      ZLogMessage(LogLevel::Warning, where, __LINE__, u"WritetoPrnFile failed to write in the forced prn file");
    }
    DWORD written = 0;
    if (!::WritePrinter(m_pDevObj->hPrinter, const_cast<void*>(bytes), length, &written)) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"::WritePrinter API failed");
      return FALSE;
    }
    // The spooler call can succeed and still take fewer bytes: 60 written of 100 is a failure
    // here, and the rest is not retried.
    if (written < length) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"::WritePrinter written data mismatch");
      return FALSE;
    }
    return TRUE;
  });
}

BOOL CPrintJobProcessor::WriteText(LPCSTR text) {
  // The terminating zero is not counted, so it is not sent; a text longer than CommandBytes would
  // be cut at that length.
  return m_oOutput.WriteCommand(text, static_cast<DWORD>(strnlen(text, CommandBytes)));
}

BOOL CPrintJobProcessor::GenerateCommand(DWORD commandId) {
  m_oCommands.Clear();
  if (!Record() || !m_pDevObj) {
    Refuse(kGenerateCommand, __LINE__, ERROR_INVALID_DATA, u"m_pJobConfig or pdevobj is NULL");
    return FALSE;
  }
  if (commandId == EHbDriverCmdID_StartJob) return StartJob();
  switch (m_oCommands.Build(commandId)) {
    case CJobCommandWriter::Built::Send:
      return m_oCommands.Write(kProcessCommand);
    case CJobCommandWriter::Built::Failed:
    case CJobCommandWriter::Built::Refused:
      return FALSE;
    case CJobCommandWriter::Built::Nothing:
      return TRUE;
  }
  return FALSE;
}

BOOL CPrintJobProcessor::StartJob() {
  // Dereferenced without a check because GenerateCommand has already refused a missing record.
  const _TOemPdev& record = *Record();
  ZLogMessage(LogCategory::Performance, kProcessCommand, __LINE__, u"Start job");
  // The literal is split after \x1B because a hex escape takes every hex digit that follows, so an
  // E directly behind it would become part of the number.
  const LPCSTR text = record.m_ePdlType == kPdlPcl3 ? "\x1B"
                                                      "E\x1B%-12345X@PJL JOB\r\n"
                                                    : "\x1B%-12345X@PJL JOB\r\n";
  if (!WriteText(text)) {
    ZLogMessage(LogLevel::Error, kProcessCommand, __LINE__, u"WritePrinter failed for command EHbDriverCmdID_StartJob");
    return FALSE;
  }
  return record.m_eJobHeaderInfo == 0 || VSendCommonHeaderInfo(m_pDevObj);
}
