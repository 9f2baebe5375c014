// A job being spooled on a printer handle, from StartDocPrinterW to EndDocPrinterW or
// AbortPrinter. Its bytes go to the job's spool file; a job whose document or port names an output
// file opens it as it starts and is delivered there at the end (a job that fails leaves what was at
// that path as it was). A port with a device behind it has its jobs delivered to the file that
// stands in for the device (PortStore::DeviceFile). The spool file and the job's record go when the
// job is over, printed, failed or aborted, unless the printer keeps printed jobs and the job printed.
// On the discarding port the bytes are only counted.
#pragma once

#include <optional>
#include <string>

#include "JobOutputFile.h"
#include "PrinterStore.h"
#include "standin/Spooler.h"
#include "winspool.h"

namespace spooler {

class ActiveJob {
 public:
  // Starts a job for the printer; answers a platform error code.
  [[nodiscard]] static DWORD Start(const PrinterLocation& location, const PrinterRecord& printer,
                                   const DOC_INFO_1W& document, std::optional<ActiveJob>& job);

  ActiveJob(ActiveJob&& other) noexcept;
  ActiveJob& operator=(ActiveJob&&) = delete;
  ActiveJob(const ActiveJob&) = delete;
  ~ActiveJob();

  DWORD Id() const { return m_record.id; }
  [[nodiscard]] DWORD StartPage();
  [[nodiscard]] DWORD EndPage();
  // Takes at most the write limit's bytes of the call (SetSpoolerWriteLimit). A write that fails
  // fails the job: Finish answers its error and delivers nothing.
  [[nodiscard]] DWORD Write(const void* data, DWORD size, DWORD* written);
  static void SetWriteLimit(DWORD bytes);
  // Closes the spool file and delivers the job; the job is over either way.
  [[nodiscard]] DWORD Finish();
  // Drops the job and its bytes, the output file it opened among them.
  void Abort();

 private:
  ActiveJob(standin::SpoolerJob record, HANDLE file, std::optional<JobOutputFile> output, std::u16string target,
            bool keep);
  // Copies the spool file into the output file; a failure drops what was written.
  [[nodiscard]] DWORD Deliver();
  void DropOutput();
  void DropSpoolFile();
  void CloseFile();

  standin::SpoolerJob m_record;
  HANDLE m_file;                          // the spool file; INVALID_HANDLE_VALUE: the bytes are discarded
  std::optional<JobOutputFile> m_output;  // the output file, open from the start
  std::u16string m_target;                // output file to deliver to; empty: the port keeps nothing
  bool m_keep;                            // the printer keeps the spool files of printed jobs
  bool m_inPage = false;
  bool m_over = false;
  DWORD m_lostBytes = ERROR_SUCCESS;  // the error of the first write that failed
};

}  // namespace spooler
