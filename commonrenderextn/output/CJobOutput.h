// The printer stream's one way out of the rendering plug-in, in the order the job makes it: page
// data collects in the output buffer and goes to the core driver's spool write in blocks; a
// job-level command first hands over the page data held before it, then goes to the printer through
// the command path. Callers need not hand the buffer over to keep commands after the page data that
// came first.
#pragma once

#include <windows.h>

#include <functional>

class CDataDump;

class CJobOutput {
 public:
  // Writes one job-level command to the printer; FALSE when it did not go.
  using CommandPath = std::function<BOOL(const void* bytes, DWORD length)>;

  explicit CJobOutput(CommandPath commandPath);
  CJobOutput(const CJobOutput&) = delete;
  CJobOutput& operator=(const CJobOutput&) = delete;

  // The page data's buffer, borrowed; null while there is none.
  void SetPageData(CDataDump* pageData) { m_pPageData = pageData; }
  CDataDump* PageData() const { return m_pPageData; }

  // The page data held so far leaves first (bytes of a failed hand-over are dropped, as the buffer
  // does), then the command; the answer is the command's.
  [[nodiscard]] BOOL WriteCommand(const void* bytes, DWORD length);
  // At the end of a page its data leaves whole, before the platform ends the page or a reset
  // disables the PDEV; FALSE when the hand-over failed.
  [[nodiscard]] BOOL EndPage();

 private:
  [[nodiscard]] BOOL HandOverPageData();

  CommandPath m_commandPath;
  CDataDump* m_pPageData;
};
