#include "ActiveJob.h"

#include "JobStore.h"
#include "PortStore.h"
#include "SpoolerFiles.h"
#include "standin/CurrentUser.h"
#include "windows.h"

namespace spooler {
namespace {

// The document's output file wins; a port that is a file path is the output of all its jobs.
std::u16string OutputTarget(const PrinterRecord& printer, const DOC_INFO_1W& document) {
  if (document.pOutputFile && *document.pOutputFile) return document.pOutputFile;
  if (PortStore::IsFilePort(printer.portName)) return printer.portName;
  return {};
}

}  // namespace

DWORD ActiveJob::Start(const PrinterLocation& location, const PrinterRecord& printer, const DOC_INFO_1W& document,
                       std::optional<ActiveJob>& job) {
  if (!EnsureDirectory(SpoolDirectory())) return ERROR_PATH_NOT_FOUND;
  standin::SpoolerJob record;
  record.printerName = location.FullName();
  record.documentName = TextOf(document.pDocName);
  record.userName = standin::CurrentUserName();
  WCHAR computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD computerChars = MAX_COMPUTERNAME_LENGTH + 1;
  record.machineName = std::u16string(u"\\\\") + (GetComputerNameW(computer, &computerChars) ? computer : u"");
  GetSystemTime(&record.submitted);
  record.datatype = document.pDatatype && *document.pDatatype ? TextOf(document.pDatatype) : printer.datatype;
  std::optional<DWORD> id = JobStore::Create(record);
  if (!id) return ERROR_CANTWRITE;
  std::u16string target = OutputTarget(printer, document);
  // The discarding port keeps no bytes, so the job needs no spool file.
  if (target.empty() && PortStore::IsDiscardingPort(printer.portName)) {
    job.emplace(ActiveJob(record, INVALID_HANDLE_VALUE, {}));
    return ERROR_SUCCESS;
  }
  const std::u16string spoolPath = JobStore::SpoolFilePath(*id);
  HANDLE file = CreateFileW(spoolPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    record.state = standin::SpoolerJobState::Aborted;
    JobStore::Update(record);
    return error ? error : ERROR_CANTWRITE;
  }
  record.outputPath = spoolPath;
  JobStore::Update(record);
  job.emplace(ActiveJob(record, file, std::move(target)));
  return ERROR_SUCCESS;
}

ActiveJob::ActiveJob(standin::SpoolerJob record, HANDLE file, std::u16string target)
    : m_record(std::move(record)), m_file(file), m_target(std::move(target)) {}

ActiveJob::ActiveJob(ActiveJob&& other) noexcept
    : m_record(std::move(other.m_record)),
      m_file(other.m_file),
      m_target(std::move(other.m_target)),
      m_inPage(other.m_inPage),
      m_over(other.m_over) {
  other.m_file = INVALID_HANDLE_VALUE;
  other.m_over = true;
}

ActiveJob::~ActiveJob() {
  // A handle closed in the middle of a job loses the job.
  if (!m_over) Abort();
}

DWORD ActiveJob::StartPage() {
  if (m_inPage) return ERROR_INVALID_PRINTER_STATE;
  m_inPage = true;
  return ERROR_SUCCESS;
}

DWORD ActiveJob::EndPage() {
  if (!m_inPage) return ERROR_SPL_NO_STARTDOC;
  m_inPage = false;
  ++m_record.pages;
  return ERROR_SUCCESS;
}

DWORD ActiveJob::Write(const void* data, DWORD size, DWORD* written) {
  DWORD done = m_file == INVALID_HANDLE_VALUE ? size : 0;
  if (size > 0 && m_file != INVALID_HANDLE_VALUE && !WriteFile(m_file, data, size, &done, nullptr)) {
    *written = 0;
    return GetLastError();
  }
  *written = done;
  m_record.bytes += done;
  return ERROR_SUCCESS;
}

DWORD ActiveJob::Finish() {
  CloseFile();
  m_over = true;
  if (m_inPage) ++m_record.pages;
  DWORD status = ERROR_SUCCESS;
  if (!m_target.empty()) {
    if (CopyFileW(m_record.outputPath.c_str(), m_target.c_str(), FALSE)) {
      DeleteFileW(m_record.outputPath.c_str());
      m_record.outputPath = m_target;
    } else {
      status = GetLastError();
    }
  }
  m_record.state = status == ERROR_SUCCESS ? standin::SpoolerJobState::Printed : standin::SpoolerJobState::Aborted;
  JobStore::Update(m_record);
  return status;
}

void ActiveJob::Abort() {
  CloseFile();
  m_over = true;
  if (!m_record.outputPath.empty()) DeleteFileW(m_record.outputPath.c_str());
  m_record.state = standin::SpoolerJobState::Aborted;
  JobStore::Update(m_record);
}

void ActiveJob::CloseFile() {
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  m_file = INVALID_HANDLE_VALUE;
}

}  // namespace spooler
