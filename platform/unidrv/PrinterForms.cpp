/*
 * Translates between papers and form ids over a snapshot of the spooler's forms list, and adds the
 * forms the printer's own papers lack. Ids are positions in that list, so a snapshot can go stale
 * once forms are added or deleted.
 */
#include "PrinterForms.h"

#include <winspool.h>

namespace unidrv {

PrinterForms PrinterForms::Of(HANDLE printer) {
  PrinterForms forms;
  DWORD needed = 0;
  DWORD count = 0;
  // The call without a buffer is meant to fail and report the size needed; success means an empty
  // list.
  if (printer == nullptr || EnumFormsW(printer, 2, nullptr, 0, &needed, &count) || needed == 0) return forms;
  std::vector<BYTE> block(needed);
  if (!EnumFormsW(printer, 2, block.data(), needed, &needed, &count)) return forms;
  const auto* records = reinterpret_cast<const FORM_INFO_2W*>(block.data());
  for (DWORD index = 0; index < count; ++index) {
    if ((records[index].Flags & FORM_PRINTER) != 0 && records[index].pKeyword != nullptr) {
      // The position counts all the server's forms, not just the printer forms kept here: a record
      // at index 118 gets 119.
      forms.m_forms.emplace_back(index + 1, records[index].pKeyword);
    }
  }
  return forms;
}

DWORD PrinterForms::Install(HANDLE printer, const CorePaperList& papers) {
  const PrinterForms existing = Of(printer);
  for (const CorePaper& paper : papers.Papers()) {
    if (paper.standardId != 0 || existing.IdOf(paper) != 0) continue;
    FORM_INFO_2W form{};
    form.Flags = FORM_PRINTER;
    form.pName = paper.name.c_str();
    form.pKeyword = paper.keyword.c_str();
    form.StringType = STRING_NONE;
    form.Size = paper.size;
    form.ImageableArea = RECTL{0, 0, paper.size.cx, paper.size.cy};
    form.pDisplayName = paper.name.c_str();
    // A form of that name from elsewhere keeps its place; the paper then has no id.
    if (!AddFormW(printer, 2, reinterpret_cast<LPBYTE>(&form)) && GetLastError() != ERROR_FILE_EXISTS) {
      return GetLastError();
    }
  }
  return ERROR_SUCCESS;
}

DWORD PrinterForms::IdOf(const CorePaper& paper) const {
  if (paper.standardId != 0) return paper.standardId;
  for (const auto& [position, keyword] : m_forms) {
    if (keyword == paper.keyword) return position;
  }
  return 0;
}

const CorePaper* PrinterForms::PaperOf(const CorePaperList& papers, DWORD id) const {
  if (const CorePaper* standard = papers.Standard(id)) return standard;
  for (const auto& [position, keyword] : m_forms) {
    if (position != id) continue;
    // With one keyword at positions 120 and 125, IdOf answers 120, so id 125 gives null.
    const CorePaper* own = papers.OwnPaper(keyword);
    // The paper is the one the first form of its keyword stands for.
    return own != nullptr && IdOf(*own) == id ? own : nullptr;
  }
  return nullptr;
}

}  // namespace unidrv
