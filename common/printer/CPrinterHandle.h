// A printer handle, closed when the holder goes if the holder owns it.
#pragma once

#include <windows.h>

class CPrinterHandle {
 public:
  CPrinterHandle(HANDLE hPrinter, BOOL owns) : m_hPrinter(hPrinter), m_bOwns(owns) {}
  ~CPrinterHandle() { Close(); }
  CPrinterHandle(const CPrinterHandle&) = delete;
  CPrinterHandle& operator=(const CPrinterHandle&) = delete;

  // The printer of the handle opened anew, by its name, with full access; null when that fails.
  // The caller closes it.
  static HANDLE OpenWithFullAccess(HANDLE hPrinter);

  // Closes the handle when owned, and forgets it.
  void Close();
  HANDLE Handle() const { return m_hPrinter; }
  [[nodiscard]] BOOL Owns() const { return m_bOwns; }

 private:
  HANDLE m_hPrinter;
  BOOL m_bOwns;
};
