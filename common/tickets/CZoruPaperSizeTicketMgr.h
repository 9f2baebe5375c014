// The physical papers behind the options of the paper-size feature (4114): the paper id that goes
// into the devmode, the size in micrometres and the localized name. The standard papers and their
// sizes are fixed here; the data file decides which of them the printer offers, and the printer's
// forms decide the paper id of papers that are not built-in forms of the platform. Built on the
// stack around one question; the calling thread's data-file connection must already be open.
#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <string>

struct _PAPERDETAILS {
  DWORD dwPaperId;  // devmode paper size value
  DWORD dwWidth;    // micrometres, portrait
  DWORD dwLength;   // micrometres, portrait
  WCHAR wszName[MAX_PATH];
};
static_assert(sizeof(_PAPERDETAILS) == 532, "paper record handed between the features");
static_assert(offsetof(_PAPERDETAILS, wszName) == 12);

class CZoruPaperSizeTicketMgr {
 public:
  static constexpr DWORD RollWidthCount = 19;

  // The handle is kept for the forms query (not owned); 0 means no printer.
  explicit CZoruPaperSizeTicketMgr(HANDLE hPrinter);
  virtual ~CZoruPaperSizeTicketMgr();
  CZoruPaperSizeTicketMgr(const CZoruPaperSizeTicketMgr&) = delete;
  CZoruPaperSizeTicketMgr& operator=(const CZoruPaperSizeTicketMgr&) = delete;

  void LoadPaperDetails();
  void initQXStandardFormList();
  std::map<DWORD, _PAPERDETAILS> GetPaperDetailsList();
  // Copies the entry of that option; an option not offered leaves the output untouched.
  void GetPaperDetails(DWORD optionId, _PAPERDETAILS* details);
  // The first offered paper within 1000 micrometres of the size, upright or turned; 0 or
  // ZORU_FAILURE. The name of a turned match carries the localized "rotated" text.
  [[nodiscard]] DWORD GetPaperNameForDimensions(DWORD width, DWORD length, LPWSTR paperLocalizedName,
                                                _PAPERDETAILS* details);
  // Minimum width and length, then the product's maximum width and length, in micrometres.
  void GetCustomPaperLimits(DWORD* minWidth, DWORD* minLength, DWORD* maxWidth, DWORD* maxLength);
  // Roll width in micrometres of options 1 to 18 of the roll-width feature (4314).
  void getRollWidthFromOptionID(DWORD* width, DWORD optionId);
  // Appends the roll widths that fit the printer's widest roll; the array holds RollWidthCount.
  void GetRollWidthsForMaxWidth(DWORD* widths, DWORD* count);

 private:
  std::map<DWORD, _PAPERDETAILS> m_paperDetails;
  std::map<std::string, DWORD> m_standardForms;
  HANDLE m_hPrinter;
};
