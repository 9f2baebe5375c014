// A job being spooled on a printer handle, from StartDocPrinterW to EndDocPrinterW or
// AbortPrinter. Its bytes go to the job's spool file; at the end a job whose document or port
// names an output file is delivered there. On the discarding port the bytes are only counted.
#pragma once

#include <optional>
#include <string>

#include "PrinterStore.h"
#include "standin/Spooler.h"
#include "winspool.h"

namespace spooler {

class ActiveJob {
 public:
  // Starts a job for the printer; answers a platform error code.
  static DWORD Start(const PrinterLocation& location, const PrinterRecord& printer, const DOC_INFO_1W& document,
                     std::optional<ActiveJob>& job);

  ActiveJob(ActiveJob&& other) noexcept;
  ActiveJob& operator=(ActiveJob&&) = delete;
  ActiveJob(const ActiveJob&) = delete;
  ~ActiveJob();

  DWORD Id() const { return m_record.id; }
  DWORD StartPage();
  DWORD EndPage();
  DWORD Write(const void* data, DWORD size, DWORD* written);
  // Closes the spool file and delivers the job; the job is over either way.
  DWORD Finish();
  // Drops the job and its bytes.
  void Abort();

 private:
  ActiveJob(standin::SpoolerJob record, HANDLE file, std::u16string target);
  void CloseFile();

  standin::SpoolerJob m_record;
  HANDLE m_file;            // INVALID_HANDLE_VALUE: the bytes are discarded
  std::u16string m_target;  // output file to deliver to; empty: the spool file is the output
  bool m_inPage = false;
  bool m_over = false;
};

}  // namespace spooler
