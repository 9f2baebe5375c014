#include "ActiveJob.h"

#include <atomic>
#include <new>

#include "EndedJobs.h"
#include "JobFileRights.h"
#include "JobOutputFile.h"
#include "JobStore.h"
#include "PortStore.h"
#include "SpoolerFiles.h"
#include "standin/CurrentUser.h"
#include "standin/Faults.h"
#include "standin/OwnOutputName.h"
#include "standin/Paths.h"
#include "windows.h"

namespace spooler {
namespace {

bool NamesOutputFile(const DOC_INFO_1W& document) { return document.pOutputFile && *document.pOutputFile; }

// The job goes to the file that stands in for its port's device, which this machine lacks.
bool GoesToDeviceFile(const PrinterRecord& printer, const DOC_INFO_1W& document) {
  return !NamesOutputFile(document) && PortStore::IsDevicePort(printer.portName);
}

// The document's output file wins; a port that is a file path is the output of all its jobs, and
// so is the file that stands in for a port's device, under a name of this account's own when the
// last job to the port was another account's.
std::u16string OutputTarget(const PrinterRecord& printer, const DOC_INFO_1W& document) {
  if (NamesOutputFile(document)) return document.pOutputFile;
  if (PortStore::IsFilePort(printer.portName)) return printer.portName;
  if (GoesToDeviceFile(printer, document)) return standin::OwnOutputName::For(PortStore::DeviceFile(printer.portName));
  return {};
}

// The job is over: the spooler lets go of its record unless it keeps it, and this process
// remembers how it ended.
void Over(const standin::SpoolerJob& record, bool keepRecord) {
  JobStore::End(record, keepRecord);
  EndedJobs::Note(record);
}

}  // namespace

DWORD ActiveJob::Start(const PrinterLocation& location, const PrinterRecord& printer, const DOC_INFO_1W& document,
                       std::optional<ActiveJob>& job) {
  if (!EnsureDirectory(SpoolDirectory())) return ERROR_PATH_NOT_FOUND;
  JobFileRights::KeepEntriesToOwners(standin::HostPath(SpoolDirectory()));
  const std::u16string target = OutputTarget(printer, document);
  if (GoesToDeviceFile(printer, document) && !EnsureDirectory(DirectoryPart(target))) {
    return ERROR_PATH_NOT_FOUND;
  }
  // The port is opened as the document starts, before the job takes a byte, so that an output
  // path that cannot be written fails the job at once rather than after it was rendered.
  std::optional<JobOutputFile> output;
  if (!target.empty()) {
    if (const DWORD error = JobOutputFile::Open(target, output); error != ERROR_SUCCESS) return error;
  }
  standin::SpoolerJob record;
  record.printerName = location.FullName();
  record.documentName = TextOf(document.pDocName);
  record.userName = standin::CurrentUserName();
  WCHAR computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD computerChars = MAX_COMPUTERNAME_LENGTH + 1;
  record.machineName = std::u16string(u"\\\\") + (GetComputerNameW(computer, &computerChars) ? computer : u"");
  GetSystemTime(&record.submitted);
  record.datatype = document.pDatatype && *document.pDatatype ? TextOf(document.pDatatype) : printer.datatype;
  LONG recordError = ERROR_SUCCESS;
  std::optional<DWORD> id = JobStore::Create(record, &recordError);
  if (!id) return static_cast<DWORD>(recordError);
  const bool keep = (printer.attributes & PRINTER_ATTRIBUTE_KEEPPRINTEDJOBS) != 0;
  // The discarding port keeps no bytes, so the job needs no spool file.
  if (target.empty() && PortStore::IsDiscardingPort(printer.portName)) {
    job.emplace(ActiveJob(record, INVALID_HANDLE_VALUE, std::nullopt, {}, keep));
    return ERROR_SUCCESS;
  }
  const std::u16string spoolPath = JobStore::SpoolFilePath(*id);
  HANDLE file = CreateFileW(spoolPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = LastErrorOr(ERROR_WRITE_FAULT);
    record.state = standin::SpoolerJobState::Aborted;
    Over(record, false);
    return error;
  }
  // The spool file holds the job's bytes as the account chose them: its alone before the first.
  JobFileRights::KeepToOwner(standin::HostPath(spoolPath));
  record.outputPath = spoolPath;
  JobStore::Update(record);
  job.emplace(ActiveJob(record, file, std::move(output), target, keep));
  return ERROR_SUCCESS;
}

ActiveJob::ActiveJob(standin::SpoolerJob record, HANDLE file, std::optional<JobOutputFile> output,
                     std::u16string target, bool keep)
    : m_record(std::move(record)),
      m_file(file),
      m_output(std::move(output)),
      m_target(std::move(target)),
      m_keep(keep) {}

ActiveJob::ActiveJob(ActiveJob&& other) noexcept
    : m_record(std::move(other.m_record)),
      m_file(other.m_file),
      m_output(std::move(other.m_output)),
      m_target(std::move(other.m_target)),
      m_keep(other.m_keep),
      m_inPage(other.m_inPage),
      m_over(other.m_over),
      m_lostBytes(other.m_lostBytes) {
  other.m_file = INVALID_HANDLE_VALUE;
  other.m_output.reset();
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

namespace {

std::atomic<DWORD> writeLimit{0};

}  // namespace

void ActiveJob::SetWriteLimit(DWORD bytes) { writeLimit = bytes; }

DWORD ActiveJob::Write(const void* data, DWORD size, DWORD* written) {
  *written = 0;
  if (standin::FailsNow(standin::FaultKind::kWritePrinter)) return m_lostBytes = standin::kDiskFullError;
  const DWORD limit = writeLimit;
  if (limit != 0 && size > limit) size = limit;
  DWORD done = m_file == INVALID_HANDLE_VALUE ? size : 0;
  if (size > 0 && m_file != INVALID_HANDLE_VALUE && !WriteFile(m_file, data, size, &done, nullptr)) {
    return m_lostBytes = LastErrorOr(ERROR_WRITE_FAULT);
  }
  *written = done;
  m_record.bytes += done;
  return ERROR_SUCCESS;
}

DWORD ActiveJob::Finish() {
  CloseFile();
  m_over = true;
  if (m_inPage) ++m_record.pages;
  // A job that lost bytes on the way in is never delivered short, as if printed.
  const DWORD status = m_lostBytes != ERROR_SUCCESS ? m_lostBytes : Deliver();
  if (status != ERROR_SUCCESS) DropOutput();
  const bool printed = status == ERROR_SUCCESS;
  m_record.state = printed ? standin::SpoolerJobState::Printed : standin::SpoolerJobState::Aborted;
  // The spool file and the record go once the job is over, unless the printer keeps what it printed.
  if (!(printed && m_keep)) DropSpoolFile();
  if (!m_target.empty()) m_record.outputPath = printed ? m_target : std::u16string();
  Over(m_record, printed && m_keep);
  return status;
}

void ActiveJob::Abort() {
  CloseFile();
  m_over = true;
  DropOutput();
  DropSpoolFile();
  m_record.state = standin::SpoolerJobState::Aborted;
  Over(m_record, false);
}

DWORD ActiveJob::Deliver() {
  if (!m_output) return ERROR_SUCCESS;
  // Running out of memory on the way is a delivery that failed: the job is dropped with its spool
  // file, as when the port cannot be written.
  // A spool file gone under the job is the job's loss, not the output's fault.
  if (!FileExists(m_record.outputPath)) return ERROR_SPOOL_FILE_NOT_FOUND;
  DWORD status = ERROR_SUCCESS;
  try {
    status = CopyFileInto(m_record.outputPath, m_output->Handle());
  } catch (const std::bad_alloc&) {
    status = ERROR_NOT_ENOUGH_MEMORY;
  }
  if (status == ERROR_SUCCESS) status = m_output->Commit();
  m_output.reset();
  return status;
}

void ActiveJob::DropOutput() { m_output.reset(); }

void ActiveJob::DropSpoolFile() {
  // While the job is open its output path is the spool file.
  if (m_record.outputPath.empty()) return;
  DeleteFileW(m_record.outputPath.c_str());
  m_record.outputPath.clear();
}

void ActiveJob::CloseFile() {
  if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
  m_file = INVALID_HANDLE_VALUE;
}

}  // namespace spooler
