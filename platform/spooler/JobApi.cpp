// Print jobs: a document's bytes from StartDocPrinterW to EndDocPrinter.
#include "ApiResult.h"
#include "JobRecovery.h"
#include "PrinterHandles.h"
#include "PrinterStore.h"
#include "winspool.h"

using namespace spooler;

namespace {

// Runs work on the job of the handle, under the handle's lock; no open job is
// ERROR_SPL_NO_STARTDOC.
template <typename Work>
BOOL OnJob(HANDLE hPrinter, Work&& work) {
  return GuardedBool([&]() -> BOOL {
    // The shared pointer keeps the handle object, and the mutex inside it, alive until this call
    // is over.
    std::shared_ptr<PrinterHandle> handle = PrinterHandles::Instance().FindPrinter(hPrinter);
    if (!handle) return FALSE;
    std::lock_guard<std::mutex> lock(handle->mutex);
    // The test is made under the lock, so no other call through here can end the job between the
    // test and the work.
    if (!handle->job) return FailWith(ERROR_SPL_NO_STARTDOC);
    return FromStatus(work(*handle));
  });
}

}  // namespace

extern "C" {

DWORD WINAPI StartDocPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pDocInfo) {
  DWORD jobId = 0;
  // The answer is the job's id: 0 and the last error tell a failure.
  static_cast<void>(GuardedBool([&]() -> BOOL {
    std::shared_ptr<PrinterHandle> handle = PrinterHandles::Instance().FindPrinter(hPrinter);
    if (!handle) return FALSE;
    if (Level != 1) return FailWith(ERROR_INVALID_LEVEL);
    if (!pDocInfo) return FailWith(ERROR_INVALID_PARAMETER);
    if (!handle->Holds(PRINTER_ACCESS_USE)) return FailWith(ERROR_ACCESS_DENIED);
    std::lock_guard<std::mutex> lock(handle->mutex);
    // A handle carries one job at a time. A second start is refused until EndDocPrinter or
    // AbortPrinter has cleared the first.
    if (handle->job) return FailWith(ERROR_INVALID_PRINTER_STATE);
    JobRecovery::OnStart();
    std::optional<PrinterRecord> printer = PrinterStore::Load(handle->location);
    if (!printer) return FailWith(ERROR_INVALID_PRINTER_NAME);
    const auto& document = *reinterpret_cast<const DOC_INFO_1W*>(pDocInfo);
    // A nonzero status is the error to report. On success Start has put the new job into the
    // handle, where the page and write calls find it.
    if (DWORD status = ActiveJob::Start(handle->location, *printer, document, handle->job)) return FailWith(status);
    jobId = handle->job->Id();
    return TRUE;
  }));
  return jobId;
}

BOOL WINAPI StartPagePrinter(HANDLE hPrinter) {
  return OnJob(hPrinter, [](PrinterHandle& handle) { return handle.job->StartPage(); });
}

BOOL WINAPI EndPagePrinter(HANDLE hPrinter) {
  return OnJob(hPrinter, [](PrinterHandle& handle) { return handle.job->EndPage(); });
}

BOOL WINAPI WritePrinter(HANDLE hPrinter, LPVOID pBuf, DWORD cbBuf, LPDWORD pcWritten) {
  // A null buffer is accepted when the length is 0. The count pointer is required, since it is set
  // to 0 before the job is even looked up.
  if (!pcWritten || (!pBuf && cbBuf > 0)) return FailWith(ERROR_INVALID_PARAMETER);
  *pcWritten = 0;
  return OnJob(hPrinter, [&](PrinterHandle& handle) { return handle.job->Write(pBuf, cbBuf, pcWritten); });
}

BOOL WINAPI EndDocPrinter(HANDLE hPrinter) {
  return OnJob(hPrinter, [](PrinterHandle& handle) {
    // The job leaves the handle even if finishing fails, so a new document can start and a second
    // EndDocPrinter gets ERROR_SPL_NO_STARTDOC. The status is taken first because reset drops the
    // handle's hold on the job.
    DWORD status = handle.job->Finish();
    handle.job.reset();
    return status;
  });
}

BOOL WINAPI AbortPrinter(HANDLE hPrinter) {
  // Once a job is open, aborting it reports success.
  return OnJob(hPrinter, [](PrinterHandle& handle) {
    handle.job->Abort();
    handle.job.reset();
    return static_cast<DWORD>(ERROR_SUCCESS);
  });
}

}  // extern "C"
