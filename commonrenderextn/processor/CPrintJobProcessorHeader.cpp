// The job's common header after the start of job: the text encoding, the comment and accounting
// lines and the job and user names.
#include <strsafe.h>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/LocalBlock.h"
#include "commonrenderextn/job/CJobSettings.h"
#include "commonrenderextn/processor/CPrintJobProcessor.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"
#include "commonrenderextn/settings/PdevCodes.h"

namespace {

constexpr LPCWSTR kHeader = u"CPrintJobProcessor::VSendCommonHeaderInfo";

}  // namespace

BOOL CPrintJobProcessor::VSendCommonHeaderInfo(PDEVOBJ pdevobj) {
  if (!pdevobj) {
    Refuse(kHeader, __LINE__, ERROR_INVALID_DATA, u"pdevobj is NULL");
    return FALSE;
  }
  if (!pdevobj->hPrinter) {
    ZLogMessage(LogLevel::Error, kHeader, __LINE__, u"pdevobj->hPrinter is invalid");
    return FALSE;
  }
  _TOemPdev* record = Record();
  if (!record) return FALSE;
  return CaughtAs(kHeader, __LINE__, LogLevel::Exception, u"General Exception caught", FALSE, [&]() -> BOOL {
    if (record->m_eEncoding == kEncodingUtf8 && !WriteText("@PJL SET STRINGCODESET = UTF8\r\n")) return FALSE;
    JOB_INFO_2W* jobInfo = nullptr;
    // Without the spooler's record of the job the lines take their stand-ins (an untitled document).
    static_cast<void>(CQXCommon::BGetJobInfo(pdevobj->hPrinter, record->m_dwJobState, &jobInfo));
    const LocalBlock ownedJob(jobInfo);

    char lines[CQXCommon::JobLanguageBytes] = {};
    if (CQXCommon::GetCommentInformation(record, pdevobj->hPrinter, jobInfo, lines) && !WriteText(lines)) return FALSE;
    char attributes[CQXCommon::JobLanguageBytes] = {};
    if (CQXCommon::BGetJobAttributes(record, pdevobj, jobInfo, record->m_ePdlType, attributes) &&
        !WriteText(attributes)) {
      return FALSE;
    }

    LPSTR user = nullptr;
    LPSTR document = nullptr;
    const BOOL named = CQXCommon::GetUserDocumentInfo(record, pdevobj->hPrinter, jobInfo, &user, &document);
    const LocalBlock ownedUser(user);
    const LocalBlock ownedDocument(document);
    if (!named || !user || !document) return TRUE;
    char line[CommandBytes] = {};
    HRESULT result = StringCchPrintfA(line, CommandBytes, "@PJL SET JOBNAME = \"%s\"\r\n", document);
    if (SUCCEEDED(result)) {
      if (!WriteText(line)) return FALSE;
    } else {
      ZLogHRESULT(LogLevel::Error, kHeader, __LINE__, u"StringCchPrintf failed for formating JOBNAME PJL", result);
    }
    result = StringCchPrintfA(line, CommandBytes, "@PJL SET USERNAME = \"%s\"\r\n", user);
    if (SUCCEEDED(result)) {
      if (!WriteText(line)) return FALSE;
    } else {
      ZLogHRESULT(LogLevel::Error, kHeader, __LINE__, u"StringCchPrintf failed for formating USERNAME PJL", result);
    }
    return TRUE;
  });
}
