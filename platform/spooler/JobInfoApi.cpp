// What the spooler tells about one of a printer's jobs: who printed which document from which
// machine, when, and how far it got.
#include <algorithm>

#include "ApiResult.h"
#include "JobStore.h"
#include "PrinterHandles.h"
#include "PrinterStore.h"
#include "RecordPacker.h"
#include "winspool.h"

using namespace spooler;

namespace {

DWORD StatusBits(standin::SpoolerJobState state) {
  switch (state) {
    case standin::SpoolerJobState::Printed:
      return JOB_STATUS_PRINTED;
    case standin::SpoolerJobState::Aborted:
      return JOB_STATUS_ERROR;
    case standin::SpoolerJobState::Spooling:
      break;
  }
  return JOB_STATUS_SPOOLING;
}

void FillJobInfo2(const standin::SpoolerJob& job, const PrinterRecord& printer, JOB_INFO_2W& info, RecordPacker& pack) {
  info.JobId = job.id;
  info.pPrinterName = pack.String(job.printerName);
  info.pMachineName = pack.String(job.machineName);
  info.pUserName = pack.String(job.userName);
  info.pDocument = pack.String(job.documentName);
  info.pNotifyName = pack.String(job.userName);
  info.pDatatype = pack.String(job.datatype);
  info.pPrintProcessor = pack.String(printer.printProcessor);
  info.pParameters = pack.String(printer.parameters);
  info.pDriverName = pack.String(printer.driverName);
  info.Status = StatusBits(job.state);
  info.Priority = DEF_PRIORITY;
  info.TotalPages = job.pages;
  // The record's size field is 32 bits: a larger job shows the largest size it can hold.
  info.Size = static_cast<DWORD>(std::min<ULONGLONG>(job.bytes, 0xFFFFFFFFu));
  info.Submitted = job.submitted;
  info.PagesPrinted = job.state == standin::SpoolerJobState::Printed ? job.pages : 0;
}

}  // namespace

extern "C" {

BOOL WINAPI GetJobW(HANDLE hPrinter, DWORD JobId, DWORD Level, LPBYTE pJob, DWORD cbBuf, LPDWORD pcbNeeded) {
  return GuardedQuery([&]() -> BOOL {
    std::shared_ptr<PrinterHandle> handle = PrinterHandles::Instance().FindPrinter(hPrinter);
    if (!handle) return FALSE;
    if (!pcbNeeded) return FailWith(ERROR_INVALID_PARAMETER);
    if (Level != 2) return FailWith(ERROR_INVALID_LEVEL);
    // A job of another printer is not this printer's to describe.
    std::optional<standin::SpoolerJob> job = JobStore::Find(JobId);
    if (!job || !EqualsIgnoreCase(job->printerName, handle->location.FullName())) {
      return FailWith(ERROR_INVALID_PARAMETER);
    }
    std::optional<PrinterRecord> printer = PrinterStore::Load(handle->location);
    if (!printer) return FailWith(ERROR_INVALID_PRINTER_NAME);
    return FromStatus(PackRecords<JOB_INFO_2W>(pJob, cbBuf, pcbNeeded, 1, [&](size_t, auto& info, RecordPacker& pack) {
      FillJobInfo2(*job, *printer, info, pack);
    }));
  });
}

}  // extern "C"
