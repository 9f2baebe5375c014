// The feature class of the paper size (4114): the value an option reports as the public devmode's
// dmPaperSize is the paper id of the paper table (a built-in form's number, or the position of the
// printer's own form), and an option's data is its paper's portrait size in tenths of a
// millimetre. Everything else is the data-driven base feature's.
#pragma once

#include <windows.h>

#include <map>

#include "common/tickets/CZoruPaperSizeTicketMgr.h"
#include "uiplugin/features/CZoruFeature.h"

class CZoruPaperSizeFeature : public CZoruFeature {
 public:
  DWORD GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) override;
  // An id no paper has writes the default option and answers ZORU_FAILURE, so that callers can
  // fall back to a paper they stored.
  DWORD GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) override;
  // Eight bytes, width and length (tenths of a millimetre, rounded up); null for an option that is
  // not in the paper table.
  DWORD GetDataFromOptionID(DWORD featureId, DWORD optionId, void** buffer) override;

 private:
  // The paper table of the printer, read once on the calling thread's data-file connection.
  const std::map<DWORD, _PAPERDETAILS>& Papers();

  std::map<DWORD, _PAPERDETAILS> m_papers;
};
