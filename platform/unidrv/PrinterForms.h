// The printer forms of the core driver's papers: the printer's own papers (those that are not
// standard papers) become forms of the print server when the printer is added (FORM_PRINTER,
// keyed by the paper's form keyword), and a paper's id in a devmode is its standard paper size or
// the 1-based position of its printer form in the server's forms list.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "CorePaperList.h"

namespace unidrv {

class PrinterForms {
 public:
  // The printer forms of the server's list, read through the printer's handle.
  static PrinterForms Of(HANDLE printer);
  // Adds a printer form for each of the printer's own papers the server has no printer form of;
  // ERROR_SUCCESS, or the spooler's error for the first form it refused.
  [[nodiscard]] static DWORD Install(HANDLE printer, const CorePaperList& papers);

  // A paper's id: its standard paper size, else the position of the first printer form with its
  // keyword; 0 when there is no such form.
  DWORD IdOf(const CorePaper& paper) const;
  // The paper of an id: the standard paper of that size, else the printer's own paper of the
  // printer form at that position; null when the list has neither.
  const CorePaper* PaperOf(const CorePaperList& papers, DWORD id) const;

 private:
  std::vector<std::pair<DWORD, std::string>> m_forms;  // position and keyword of each printer form
};

}  // namespace unidrv
