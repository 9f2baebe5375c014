// The replies of the two private document-property modes: a summary of the document settings
// (0x100A) and the oversize state of every paper of the printer (0x180A), each written behind a copy
// of the input's public devmode and tagged 0x51585158. A reply is written whole or not at all: one
// that does not fit the caller's output buffer (cbOut) is refused with ERROR_INSUFFICIENT_BUFFER.
#pragma once

#include <winddiui.h>
#include <windows.h>

#include "common/settings/ITarnuSettingsManager.h"

constexpr DWORD FILTER_MODE_DOCUMENT_SUMMARY = 0x100A;
constexpr DWORD FILTER_MODE_PAPER_OVERSIZE = 0x180A;
constexpr DWORD FILTER_REPLY_TAG = 0x51585158;
constexpr DWORD FILTER_SUMMARY_REPLY_SIZE = 376;
constexpr DWORD FILTER_SUMMARY_BLOCK_SIZE = 156;
constexpr DWORD FILTER_OVERSIZE_REPLY_HEADER_SIZE = 228;
constexpr WORD FILTER_PAPER_COUNT_UNKNOWN = 0xFFFF;
// The widest paper, in tenths of a millimetre, when neither the printer nor the settings say.
constexpr DWORD FILTER_DEFAULT_MAX_PAPER_WIDTH = 10668;

// Where the replies learn the printer's papers: DeviceCapabilitiesW's answer for DC_PAPERS or
// DC_PAPERSIZE (the count with a null output; -1 on failure).
class IFilterPaperQuery {
 public:
  virtual ~IFilterPaperQuery() = default;
  virtual int Query(WORD capability, void* output) = 0;
};

// The spooler's answer for the printer of a header, with the header's input devmode.
class CSpoolerPaperQuery : public IFilterPaperQuery {
 public:
  CSpoolerPaperQuery(LPCWSTR printerName, const DEVMODEW* devmode) : m_printerName(printerName), m_devmode(devmode) {}
  // The query for the printer and input devmode of a header (none for a null header).
  static CSpoolerPaperQuery Of(const DOCUMENTPROPERTYHEADER* pDPHdr);
  int Query(WORD capability, void* output) override;

 private:
  LPCWSTR m_printerName;
  const DEVMODEW* m_devmode;
};

// 1 when the call is answered (also when a missing header or devmode left nothing to write), -1
// with the thread's last error when the request was refused.
LONG VFillXMODE(PDOCUMENTPROPERTYHEADER pDPHdr, ITarnuSettingsManager* pSettings);
LONG VFillXMODE(PDOCUMENTPROPERTYHEADER pDPHdr, ITarnuSettingsManager* pSettings, IFilterPaperQuery& papers);
LONG VFillXPAPERMODE(PDOCUMENTPROPERTYHEADER pDPHdr, ITarnuSettingsManager* pSettings);
LONG VFillXPAPERMODE(PDOCUMENTPROPERTYHEADER pDPHdr, ITarnuSettingsManager* pSettings, IFilterPaperQuery& papers);
