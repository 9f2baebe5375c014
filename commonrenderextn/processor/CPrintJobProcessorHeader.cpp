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

// A job charged to an account: its accounting lines must reach the printer.
bool Accounted(const _TOemPdev& record) { return record.m_bJobAccountIdPresent && record.m_wszJobAccountId[0] != 0; }

// A header line that cannot be made is left out of the job, which prints without it; a job charged
// to an account is refused instead, since the printer could not account it. The answer is whether
// the job goes on.
bool GoesOnWithout(const _TOemPdev& record, LPCWSTR missing) {
  if (Accounted(record)) {
    ZLogMessage(LogLevel::Error, kHeader, __LINE__, u"%s: the job is charged to an account and is not sent", missing);
    return false;
  }
  ZLogMessage(LogLevel::Warning, kHeader, __LINE__, u"%s: the job goes without its line", missing);
  return true;
}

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
    BOOL written = TRUE;
    const auto send = [&](LPCSTR text) { written = WriteText(text) && written; };
    if (record->m_eEncoding == kEncodingUtf8) send("@PJL SET STRINGCODESET = UTF8\r\n");
    JOB_INFO_2W* jobInfo = nullptr;
    if (!CQXCommon::BGetJobInfo(pdevobj->hPrinter, record->m_dwJobState, &jobInfo)) {
      // The comment, the accounting and the names all come from the spooler's record of the job.
      return GoesOnWithout(*record, u"The job's record could not be read") ? written : FALSE;
    }
    const LocalBlock ownedJob(jobInfo);

    // The comment names the core driver's version, which a driver may not have: a header goes without it.
    char lines[CQXCommon::JobLanguageBytes] = {};
    if (CQXCommon::GetCommentInformation(record, pdevobj->hPrinter, jobInfo, lines)) send(lines);
    char attributes[CQXCommon::JobLanguageBytes] = {};
    if (CQXCommon::BGetJobAttributes(record, pdevobj, jobInfo, record->m_ePdlType, attributes)) {
      send(attributes);
    } else if (!GoesOnWithout(*record, u"The job's attributes could not be made")) {
      return FALSE;
    }

    LPSTR user = nullptr;
    LPSTR document = nullptr;
    const BOOL named = CQXCommon::GetUserDocumentInfo(record, pdevobj->hPrinter, jobInfo, &user, &document);
    const LocalBlock ownedUser(user);
    const LocalBlock ownedDocument(document);
    if (!named || !user || !document) {
      return GoesOnWithout(*record, u"The job's user and document names could not be read") ? written : FALSE;
    }
    char line[CommandBytes] = {};
    HRESULT result = StringCchPrintfA(line, CommandBytes, "@PJL SET JOBNAME = \"%s\"\r\n", document);
    if (SUCCEEDED(result)) {
      send(line);
    } else {
      ZLogHRESULT(LogLevel::Error, kHeader, __LINE__, u"StringCchPrintf failed for formating JOBNAME PJL", result);
    }
    result = StringCchPrintfA(line, CommandBytes, "@PJL SET USERNAME = \"%s\"\r\n", user);
    if (SUCCEEDED(result)) {
      send(line);
    } else {
      ZLogHRESULT(LogLevel::Error, kHeader, __LINE__, u"StringCchPrintf failed for formating USERNAME PJL", result);
    }
    return written;
  });
}
