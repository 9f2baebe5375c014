/*
 * Answers questions about paper sizes and roll widths by joining fixed tables with the open data
 * file and the printer's forms. The first paper question fills m_paperDetails: form positions are
 * collected first, then all standard papers are built, and those listed under feature 4114 are
 * kept. Later questions read that map and do not follow a change of data file once it has entries.
 * Custom limits and the widest roll are read through a product-data object made for each call.
 */
#include "common/tickets/CZoruPaperSizeTicketMgr.h"

#include <strsafe.h>
#include <winspool.h>

#include <cstdlib>
#include <vector>

#include "common/data/Database.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/LocalBlock.h"
#include "common/strings/CStringLocalize.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"

namespace {

// One standard paper: a fixed devmode paper size, or the keyword of the printer's own form of that
// paper with the paper id to use when the printer has no such form.
struct StandardPaper {
  // Id of the localized name, looked up when the papers are loaded.
  DWORD stringId;
  DWORD paperId;
  // Null for a paper whose id is fixed; otherwise the key searched in m_standardForms.
  const char* formKeyword;
  // Micrometres, upright: the first entry, 215900 by 279400, is 8.5 by 11 inches at 25400 each.
  DWORD width;
  DWORD length;
};

// Indexed by option id - 1 of the paper-size feature.
constexpr StandardPaper kStandardPapers[] = {
    {3470, 1, nullptr, 215900, 279400},
    {3472, 5, nullptr, 215900, 355600},
    {3477, 9, nullptr, 210000, 297000},
    {5057, 3, nullptr, 279400, 431800},
    {5663, 24, nullptr, 431800, 558800},
    {5664, 25, nullptr, 558800, 863600},
    {5665, 26, nullptr, 863600, 1117600},
    {5666, 2049, "ANSIF:QX", 711200, 1016000},
    {4527, 2050, "ARCHA:QX", 228600, 304800},
    {4528, 2051, "ARCHB:QX", 304800, 457200},
    {4529, 2052, "ARCHC:QX", 457200, 609600},
    {4530, 2053, "ARCHD:QX", 609600, 914400},
    {4531, 2054, "ARCHE:QX", 914400, 1219200},
    {4866, 2055, "ARCHE1:QX", 762000, 1066800},
    {4867, 2056, "ARCHE2:QX", 660400, 965200},
    {4868, 2057, "ARCHE3:QX", 685800, 990600},
    {3475, 8, nullptr, 297000, 420000},
    {3663, 66, nullptr, 420000, 594000},
    {5670, 2058, "ISOA1_VOZ:QX", 594000, 841000},
    {5671, 2059, "ISOA0_VOZ:QX", 841000, 1189000},
    {5673, 42, nullptr, 250000, 353000},
    {5674, 2060, "ISOB3_VOZ:QX", 353000, 500000},
    {5675, 2061, "ISOB2_VOZ:QX", 500000, 707000},
    {6047, 2062, "ISOB1_VOZ:QX", 707000, 1000000},
    {5676, 2063, "ISOB0_VOZ:QX", 1000000, 1414000},
    {3479, 12, nullptr, 257000, 364000},
    {5683, 2064, "B3_VOZ:QX", 364000, 515000},
    {5684, 2065, "B2_VOZ:QX", 515000, 728000},
    {5685, 2066, "B1_VOZ:QX", 728000, 1030000},
    {5686, 2067, "B0_VOZ:QX", 1030000, 1456000},
    {6722, 2068, "10_X_12_IN:QX", 254000, 304800},
    {6723, 2069, "10_X_15_IN:QX", 254000, 381000},
    {6724, 2070, "11_X_14_IN:QX", 279400, 355600},
    {6725, 2071, "12_X_16_IN:QX", 304800, 406400},
    {6726, 2072, "14_X_17_IN:QX", 355600, 431800},
    {6727, 2073, "14_X_18_IN:QX", 355600, 457200},
    {6728, 2074, "16_X_20_IN:QX", 406400, 508000},
    {6729, 2075, "18_X_22_IN:QX", 457200, 558800},
    {6730, 2076, "20_X_24_IN:QX", 508000, 609600},
    {6731, 2077, "22_X_28_IN:QX", 558800, 711200},
    {6732, 2078, "24_X_30_IN:QX", 609600, 762000},
    // The metric sizes of these five are what the printer prints, whatever their keywords spell.
    {6733, 2079, "30_X_40_IN:QX", 300000, 400000},
    {6734, 2080, "30_X_45_IN:QX", 300000, 450000},
    {6735, 2081, "40_X_60_IN:QX", 400000, 600000},
    {6736, 2082, "60_X_90_IN:QX", 600000, 900000},
    {6737, 2083, "50_X_76_IN:QX", 500000, 760000},
    {4889, 2084, "SUPERB_A3:QX", 330200, 482600},
    {5688, 2085, "SUPERC_A2:QX", 457200, 609600},
    {5689, 2086, "SUPERD_A1:QX", 609600, 914400},
};
constexpr DWORD kStandardPaperCount = sizeof(kStandardPapers) / sizeof(kStandardPapers[0]);
// Options find their paper by position, so an entry inserted in the middle shifts every option
// after it. This check catches a changed number of entries, not a changed order.
static_assert(kStandardPaperCount == 49);

// Index n is the width of option n of the roll-width feature; index 0 belongs to no option.
constexpr DWORD kRollWidths[CZoruPaperSizeTicketMgr::RollWidthCount] = {
    0,       0,       431800,  457200, 609600, 762000, 914400, 1066800, 1117600, 1270000,
    1371600, 1524000, 1625600, 841000, 594000, 420000, 728000, 1030000, 1016000};

// In micrometres: 76200 is 3 inches and 140000 is 140 mm.
constexpr DWORD kCustomMinWidth = 76200;
constexpr DWORD kCustomMinLength = 140000;
// This and the next two constants are key numbers of the product data, not sizes.
constexpr int kKeyCustomMaxWidth = 7;
constexpr int kKeyCustomMaxLength = 8;
constexpr int kKeyWidestRollInches = 14;
constexpr DWORD kMicronsPerInch = 25400;
constexpr DWORD kRotatedStringId = 3073;
constexpr LONGLONG kMatchWindow = 1000;

// Strictly within the window around the size.
bool Matches(DWORD value, DWORD size) {
  // The arithmetic is signed and 64 bits wide so that a size below 1000 gives a negative lower
  // bound instead of wrapping. For 210000 the values 209001 to 210999 match, while 209000 and
  // 211000 do not.
  return static_cast<LONGLONG>(size) - kMatchWindow < value && value < static_cast<LONGLONG>(size) + kMatchWindow;
}

}  // namespace

// Nothing is queried here; papers and forms are loaded by the first question that needs them.
CZoruPaperSizeTicketMgr::CZoruPaperSizeTicketMgr(HANDLE hPrinter) : m_hPrinter(hPrinter) {}

// The handle is forgotten, not closed, because it belongs to the caller.
CZoruPaperSizeTicketMgr::~CZoruPaperSizeTicketMgr() {
  m_paperDetails.clear();
  m_standardForms.clear();
  m_hPrinter = nullptr;
}

// Maps the keyword of each printer form to its position in the forms list. Without a printer, or
// when the query fails, the map stays empty and LoadPaperDetails uses the fallback ids.
void CZoruPaperSizeTicketMgr::initQXStandardFormList() {
  if (m_hPrinter == nullptr || !m_standardForms.empty()) return;
  DWORD needed = 0;
  DWORD returned = 0;
  // The call without a buffer is expected to fail and report the size needed. Success means there
  // is nothing to list, and another error means the forms cannot be read; both end here.
  if (EnumFormsW(m_hPrinter, 2, nullptr, 0, &needed, &returned) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) {
    return;
  }
  const LocalBlock ownedForms(LocalAlloc(LPTR, needed));
  auto* forms = BlockAs<BYTE>(ownedForms);
  if (forms == nullptr) {
    ThrowVOZException(u"CZoruPaperSizeTicketMgr::initQXStandardFormList", __LINE__, E_OUTOFMEMORY,
                      u"Allocation failed");
  }
  // The list may have grown since the size was asked; the call then fails and no form is recorded.
  if (EnumFormsW(m_hPrinter, 2, forms, needed, &needed, &returned)) {
    // The keyword pointers lead into this block, which lasts only for this call. The map keeps its
    // own std::string copies.
    const auto* records = reinterpret_cast<const FORM_INFO_2W*>(forms);
    // Skipped forms still count towards the position, since i runs over the whole list. When a
    // keyword occurs twice, emplace keeps the first position.
    for (DWORD i = 0; i < returned; ++i) {
      const FORM_INFO_2W& form = records[i];
      // The 1-based position is the paper id under which the printer knows its own form.
      if (form.pKeyword != nullptr && (form.Flags & FORM_PRINTER) != 0) m_standardForms.emplace(form.pKeyword, i + 1);
    }
  }
}

// Builds every standard paper first and then picks those the data file lists. Entries already in
// m_paperDetails are kept, because emplace does not replace them.
void CZoruPaperSizeTicketMgr::LoadPaperDetails() {
  initQXStandardFormList();

  std::vector<_PAPERDETAILS> papers(kStandardPaperCount);
  for (DWORD i = 0; i < kStandardPaperCount; ++i) {
    const StandardPaper& standard = kStandardPapers[i];
    _PAPERDETAILS& paper = papers[i];
    paper = {};
    paper.dwPaperId = standard.paperId;
    if (standard.formKeyword != nullptr) {
      // Option 12, for example, gets the position of the printer form ARCHD:QX, or 2053 when there
      // is none.
      auto form = m_standardForms.find(standard.formKeyword);
      if (form != m_standardForms.end()) paper.dwPaperId = form->second;
    }
    paper.dwWidth = standard.width;
    paper.dwLength = standard.length;
    // A copy, because the loader takes a pointer and the table is constant.
    DWORD stringId = standard.stringId;
    // A missing text costs the paper its name only; it is still offered with its id and size.
    if (CStringLocalize::LoadLocalizedString(&stringId, paper.wszName) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, u"CZoruPaperSizeTicketMgr::LoadPaperDetails", __LINE__,
                  u"Localized paper name could not be retrieved for StringID %d", stringId);
      paper.wszName[0] = u'\0';
    }
  }

  Database* database = Database::GetInstance();
  // The map stays empty, so the next question tries to load again.
  if (database == nullptr) return;
  DatabaseStatement statement;
  database->prepareStatement("SELECT OptionID FROM CAP_OPTIONS_INFO WHERE FeatureID=@FeatureID", statement);
  database->zorudb_bind_text("@FeatureID", "4114", statement);
  while (statement.Step() == SQLITE_ROW) {
    const char* text = database->zorudb_column_text(statement, "OptionID");
    // A null or non-numeric option reads as 0, which the range test below rejects.
    const long optionId = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    // Custom and oversize options have no standard paper behind them.
    if (optionId >= 1 && optionId <= static_cast<long>(kStandardPaperCount)) {
      // Options count from 1 and the vector from 0: option 3 takes papers[2], which is 210000 by
      // 297000.
      m_paperDetails.emplace(static_cast<DWORD>(optionId), papers[optionId - 1]);
    }
  }
  database->zorudb_finalize_stmt(statement);
}

// Returns a copy, so changes made by the caller do not reach the stored papers.
std::map<DWORD, _PAPERDETAILS> CZoruPaperSizeTicketMgr::GetPaperDetailsList() {
  if (m_paperDetails.empty()) LoadPaperDetails();
  return m_paperDetails;
}

void CZoruPaperSizeTicketMgr::GetPaperDetails(DWORD optionId, _PAPERDETAILS* details) {
  if (m_paperDetails.empty()) LoadPaperDetails();
  auto found = m_paperDetails.find(optionId);
  if (found == m_paperDetails.end() || details == nullptr) return;
  details->dwPaperId = found->second.dwPaperId;
  details->dwWidth = found->second.dwWidth;
  details->dwLength = found->second.dwLength;
  StringCchCopyW(details->wszName, MAX_PATH, found->second.wszName);
}

// The map is walked in ascending option order and the first match wins: 457200 by 609600 fits
// options 11 and 48 and is answered with 11. Without a match both outputs keep their content.
DWORD CZoruPaperSizeTicketMgr::GetPaperNameForDimensions(DWORD width, DWORD length, LPWSTR paperLocalizedName,
                                                         _PAPERDETAILS* details) {
  if (paperLocalizedName == nullptr) {
    SetLastError(ERROR_INVALID_DATA);
    ZLogMessage(LogLevel::Error, u"CZoruPaperSizeTicketMgr::GetPaperNameForDimensions", __LINE__,
                u"paperLocalizedName is NULL");
    return ZORU_FAILURE;
  }
  if (m_paperDetails.empty()) LoadPaperDetails();
  for (const auto& entry : m_paperDetails) {
    const _PAPERDETAILS& paper = entry.second;
    if (Matches(width, paper.dwWidth)) {
      // A matching width decides: the turned test is not made for this paper.
      if (!Matches(length, paper.dwLength)) continue;
      StringCchCopyW(paperLocalizedName, MAX_PATH, paper.wszName);
    } else if (Matches(width, paper.dwLength) && Matches(length, paper.dwWidth)) {
      WCHAR rotated[MAX_PATH] = {};
      DWORD stringId = kRotatedStringId;
      // Without its localized word the rotated paper is named as the paper itself.
      static_cast<void>(CStringLocalize::LoadLocalizedString(&stringId, rotated));
      StringCchPrintfW(paperLocalizedName, MAX_PATH, u"%s %s", paper.wszName, rotated);
    } else {
      continue;
    }
    // The record describes the paper upright even for a turned match: a request of 297000 by
    // 210000 gets width 210000 and length 297000. Only the separate name tells that it was turned.
    if (details != nullptr) {
      details->dwPaperId = paper.dwPaperId;
      details->dwWidth = paper.dwWidth;
      details->dwLength = paper.dwLength;
      StringCchCopyW(details->wszName, MAX_PATH, paper.wszName);
    }
    return ZORU_SUCCESS;
  }
  return ZORU_FAILURE;
}

// The minimums are constants and are written first, so they are set even when the product data
// cannot be read. Each output may be null.
void CZoruPaperSizeTicketMgr::GetCustomPaperLimits(DWORD* minWidth, DWORD* minLength, DWORD* maxWidth,
                                                   DWORD* maxLength) {
  if (minWidth != nullptr) *minWidth = kCustomMinWidth;
  if (minLength != nullptr) *minLength = kCustomMinLength;
  CZoruProductDataTicketMgr productData;
  std::vector<std::string> values;
  // The order here decides the meaning of the results: values[0] is the width and values[1] the
  // length.
  const int keys[] = {kKeyCustomMaxWidth, kKeyCustomMaxLength};
  if (productData.GetAttributesFromProductData(values, keys, 2) != ZORU_SUCCESS) return;
  // A product without these keys keeps the caller's limits rather than a maximum of 0.
  if (maxWidth != nullptr && !values[0].empty())
    *maxWidth = static_cast<DWORD>(std::strtoul(values[0].c_str(), nullptr, 10));
  if (maxLength != nullptr && !values[1].empty()) {
    *maxLength = static_cast<DWORD>(std::strtoul(values[1].c_str(), nullptr, 10));
  }
}

void CZoruPaperSizeTicketMgr::getRollWidthFromOptionID(DWORD* width, DWORD optionId) {
  // The table has 19 entries, so 18 is the last valid option. On a refused option the output keeps
  // its earlier value, which the caller must have set.
  if (optionId < 1 || optionId >= RollWidthCount) {
    ZLogMessage(LogLevel::Error, u"CZoruPaperSizeTicketMgr::getRollWidthFromOptionID", __LINE__, u"Invalid OptionID %d",
                optionId);
    return;
  }
  if (width != nullptr) *width = kRollWidths[optionId];
}

// Writing starts at the caller's *count, which must therefore be set beforehand, with room left in
// the array for up to RollWidthCount more entries.
void CZoruPaperSizeTicketMgr::GetRollWidthsForMaxWidth(DWORD* widths, DWORD* count) {
  if (widths == nullptr || count == nullptr) return;
  CZoruProductDataTicketMgr productData;
  std::vector<std::string> values;
  const int keys[] = {kKeyWidestRollInches};
  // Stays 0 when the product data cannot be read, and then only the entries of width 0 pass the
  // test below.
  DWORD widestInches = 0;
  if (productData.GetAttributesFromProductData(values, keys, 1) == ZORU_SUCCESS) {
    widestInches = static_cast<DWORD>(std::strtoul(values[0].c_str(), nullptr, 10));
  }
  const DWORD widest = widestInches * kMicronsPerInch;
  for (DWORD width : kRollWidths) {
    // The limit itself fits: 44 inches give 1117600, which admits the 1117600 roll and leaves out
    // 1270000. Widths come out in table order, not sorted, and include the zero entries.
    if (width <= widest) widths[(*count)++] = width;
  }
}
