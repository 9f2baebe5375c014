// The paper table of the paper size, its positions and arrays, the device capabilities and the
// escapes (the PrintTicket side is CZoruPaperSizeFeatureTicket.cpp).
#include "uiplugin/features/CZoruPaperSizeFeature.h"

#include <printoem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr LONG kTableMicrometresPerTenth = 100;
constexpr int kTableMinWidthKey = 13;
constexpr int kTableMaxWidthKey = 14;
constexpr int kTableMinLengthKey = 15;
constexpr int kTableMaxLengthKey = 16;
// An inch is 25.4 millimetres, hence 254 tenths.
constexpr double kTableTenthsPerInch = 254;
constexpr double kTableLargestExtent = 32767;
constexpr WCHAR kTableDefaultReadyName[] = u"Letter";
constexpr WCHAR kTableNoWorker[] = u"m_pConfigWorker is NULL";
constexpr WCHAR kTableNoInput[] = u"Current Selected PaperSize Option Index need to be mentioned in InputData";
constexpr WCHAR kTableNoOutput[] = u"Need to pass valid output buffer to return the paper dimension";
// The printer's inputs that hold rolls.
constexpr DWORD kRollInput = 3;

// Copies a text into a slot of the given characters, cut so that the terminator fits.
void TableCopyCut(WCHAR* slot, size_t slotChars, const std::u16string& text) {
  // The slot must have at least one character, because slotChars - 1 would wrap around at 0. A
  // slot of 64 takes at most 63 characters of text and the terminator.
  const size_t count = std::min(text.size(), slotChars - 1);
  std::copy_n(text.begin(), count, slot);
  slot[count] = u'\0';
}

// An extent of product data in inches as tenths of a millimetre, capped at the largest a WORD
// of the packed answer holds.
DWORD TableExtentTenths(double inches) {
  // 8.5 inches give 2159, while 200 inches would give 50800 and are capped at 32767. Fractions are
  // cut off, and zero or negative input gives 0.
  const double tenths = std::min(inches * kTableTenthsPerInch, kTableLargestExtent);
  return tenths > 0 ? static_cast<DWORD>(tenths) : 0;
}

// The width of the widest roll the printer reports loaded, micrometres; 0 when it reports none.
LONG WidestLoadedRoll(CZoruConfigWorker& worker) {
  CHstIOWrapper& hostIO = worker.HostIOWrapper();
  hostIO.InitBidi();
  // Without fresh data from the printer the answer is 0, the same as with no roll loaded; callers
  // then fall back to the default paper.
  if (!hostIO.IsUpdated()) return 0;
  LONG widest = 0;
  for (const _TMediaInfo& input : hostIO.Medias()) {
    if (input.dwInputKind == kRollInput && input.dwLoaded != 0) widest = std::max(widest, input.lWidth);
  }
  return widest;
}

}  // namespace

// The position counters start at -1 because cacheIndexSequence increments before use, so the first
// paper gets position 0. The zero counts make GetTotalPaperCount do its first count.
CZoruPaperSizeFeature::CZoruPaperSizeFeature()
    : m_iNextPosition{-1, -1, -1, -1},
      m_cbIndices(0),
      m_cbNames(0),
      m_cbDimensions(0),
      m_bOversizeEnabled(0),
      m_bCountedWithOversize(0),
      m_wchOversizeLabel{},
      muiPapersizeCount(0),
      m_uiPredefinedPaperCount(0),
      m_uiCustomPaperCount(0),
      m_fTopMargin(0),
      m_fBottomMargin(0),
      m_fLeftMargin(0),
      m_fRightMargin(0),
      m_dMinWidth(0),
      m_dMaxWidth(0),
      m_dMinLength(0),
      m_dMaxLength(0) {}

CZoruPaperSizeFeature::~CZoruPaperSizeFeature() = default;

DWORD CZoruPaperSizeFeature::FeatureInit(CZoruConfigWorker* worker, int classId, IZoruConfigFeatureDataReader* reader) {
  // The base keeps the worker and the class id, and cannot fail.
  static_cast<void>(CZoruFeatureWithMRU::FeatureInit(worker, classId, reader));
  m_mapOptionPosition.clear();
  m_vecPendingOptions.clear();
  return ZORU_SUCCESS;
}

// A null pointer is skipped, so a caller can ask for a single margin.
void CZoruPaperSizeFeature::Margins(float* top, float* bottom, float* left, float* right) const {
  if (top != nullptr) *top = m_fTopMargin;
  if (bottom != nullptr) *bottom = m_fBottomMargin;
  if (left != nullptr) *left = m_fLeftMargin;
  if (right != nullptr) *right = m_fRightMargin;
}

// Loads the paper table on first use and keeps it. An empty result is not remembered as such, so
// the next call tries again. The map is ordered by option id, which makes every walk over it hand
// out positions in the same order.
const std::map<DWORD, _PAPERDETAILS>& CZoruPaperSizeFeature::Papers() {
  if (m_mapPaperDetails.empty()) {
    HANDLE printer = nullptr;
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    if (m_pConfigWorker != nullptr) static_cast<void>(m_pConfigWorker->GetPrinterHandle(&printer));
    m_mapPaperDetails = CZoruPaperSizeTicketMgr(printer).GetPaperDetailsList();
  }
  return m_mapPaperDetails;
}

// The total is the predefined papers, with their oversize twins when those are enabled, plus the
// custom ones. With 20 papers in the table and oversize on, the predefined count is 40. This has
// to run before an array is made, because muiPapersizeCount sets the size of all of them.
DWORD CZoruPaperSizeFeature::GetTotalPaperCount(DWORD* count) {
  // Counted anew when the oversize feature came or went since (a model of another mode): the
  // positions of the old count go with it.
  if (m_uiPredefinedPaperCount == 0 || m_bCountedWithOversize != m_bOversizeEnabled) {
    // Counting reads the papers already loaded: it always succeeds.
    static_cast<void>(FetchValuesForPaperSize(KindCount));
    m_mapOptionPosition.clear();
    // The reported arrays were sized for the old count and are made again on the next lookup.
    m_puiReportedValues.reset();
    m_puiReportedOptionIds.reset();
  }
  muiPapersizeCount = m_uiPredefinedPaperCount + m_uiCustomPaperCount;
  if (count != nullptr) *count = muiPapersizeCount;
  return ZORU_SUCCESS;
}

// Gives an option its position in the paper arrays. The first walk to meet an option assigns the
// position; later walks find it in the map, so the same index means the same paper in the indices,
// names, dimensions and reported arrays.
DWORD CZoruPaperSizeFeature::cacheIndexSequence(DWORD kind, DWORD optionId, DWORD* position) {
  const DWORD count = muiPapersizeCount;
  if (count == 0 || kind > 3 || position == nullptr) return ZORU_FAILURE;
  // Advanced even for an option that already has a position, so the counter keeps step with the
  // walk and a new option later in it does not take a place in use.
  const DWORD next = static_cast<DWORD>(++m_iNextPosition[kind]);
  if (m_mapOptionPosition.count(optionId) != 0) return GetPaperPosition(optionId, position);
  // More options than counted: the position is set to the count, which is no valid index, and the
  // caller must not write an entry.
  if (next >= count) {
    *position = count;
    return ZORU_FAILURE;
  }
  m_mapOptionPosition[optionId] = next;
  *position = next;
  // The twins fill the second half in the same order. With a count of 40, the third paper has
  // position 2 and its twin 22, stored under the option id with OversizeBit set.
  if (m_bOversizeEnabled != 0 && count / 2 + next < count)
    m_mapOptionPosition[optionId | OversizeBit] = count / 2 + next;
  return ZORU_SUCCESS;
}

// Only finds options that an earlier walk gave a position. An unknown option leaves the output
// alone, while a position at or beyond the count is written but still reported as a failure.
DWORD CZoruPaperSizeFeature::GetPaperPosition(DWORD optionId, DWORD* position) {
  const auto found = m_mapOptionPosition.find(optionId);
  if (muiPapersizeCount == 0 || found == m_mapOptionPosition.end() || position == nullptr) return ZORU_FAILURE;
  *position = found->second;
  return found->second < muiPapersizeCount ? ZORU_SUCCESS : ZORU_FAILURE;
}

// Searches the map backwards by value, twins included. 0 means that no option has the position.
DWORD CZoruPaperSizeFeature::OptionAtPosition(DWORD position) const {
  for (const auto& [optionId, at] : m_mapOptionPosition) {
    if (at == position) return optionId;
  }
  return 0;
}

// The block comes zeroed and with one spare slot, so a position no walk filled reads as 0 or as an
// empty name. Running out of memory throws instead of returning an empty block, so callers need no
// check but must be prepared for the exception.
LocalBlock CZoruPaperSizeFeature::NewArray(size_t bytes, size_t slotBytes, LPCWSTR method) {
  LocalBlock block(LocalAlloc(LPTR, bytes + slotBytes));
  if (!block) ThrowVOZException(method, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  return block;
}

// Rounds up to the next tenth of a millimetre: 215900 gives 2159 exactly, and 279401 gives 2795.
POINT CZoruPaperSizeFeature::TenthsOfMillimetre(const POINT& micrometres) {
  return {(micrometres.x + kTableMicrometresPerTenth - 1) / kTableMicrometresPerTenth,
          (micrometres.y + kTableMicrometresPerTenth - 1) / kTableMicrometresPerTenth};
}

// Writes one paper into the array of the given kind, and its oversize twin into the second half
// when there is one. The array must already exist and the position must be below the count;
// neither is tested here. Callers get both by allocating first and taking positions from
// cacheIndexSequence.
void CZoruPaperSizeFeature::WriteEntries(DWORD kind, DWORD optionId, const _PAPERDETAILS& paper, DWORD position) {
  const DWORD count = muiPapersizeCount;
  const bool twin = m_bOversizeEnabled != 0 && count / 2 + position < count;
  const DWORD twinPosition = count / 2 + position;
  // The twin's reported value is made from the option id, not from the paper id its paper reports:
  // OversizeBit is set and TwinReportedClearBit is removed.
  const DWORD twinReported = (optionId | OversizeBit) & ~TwinReportedClearBit;
  switch (kind) {
    case KindIndices: {
      WORD* indices = BlockAs<WORD>(m_pwPaperSizeIndices);
      indices[position] = static_cast<WORD>(paper.dwPaperId);
      if (twin) indices[twinPosition] = static_cast<WORD>(twinReported);
      break;
    }
    case KindNames: {
      WCHAR* names = BlockAs<WCHAR>(m_pwchPaperSizeNames);
      TableCopyCut(names + position * PaperNameChars, PaperNameChars, paper.wszName);
      if (twin) {
        // The prefix counts towards the slot, so a long name loses more of its end in the twin's
        // entry than in its own.
        TableCopyCut(names + twinPosition * PaperNameChars, PaperNameChars,
                     std::u16string(OversizePrefix) + std::u16string(paper.wszName));
      }
      break;
    }
    case KindDimensions: {
      POINT* sizes = BlockAs<POINT>(m_pptPaperSizeDimensions);
      // Kept in the unit of the paper table, micrometres. The device capabilities convert on the
      // way out, while the paper dimension escape passes the values on as they are.
      sizes[position] = {static_cast<LONG>(paper.dwWidth), static_cast<LONG>(paper.dwLength)};
      if (twin) sizes[twinPosition] = sizes[position];
      break;
    }
    case KindReported: {
      DWORD* values = BlockAs<DWORD>(m_puiReportedValues);
      DWORD* options = BlockAs<DWORD>(m_puiReportedOptionIds);
      // Values and option ids are parallel arrays: a hit in one at some position gives the answer
      // from the other at the same position.
      values[position] = paper.dwPaperId;
      options[position] = optionId;
      if (twin) {
        values[twinPosition] = twinReported;
        options[twinPosition] = optionId | OversizeBit;
      }
      break;
    }
    default:
      break;
  }
}

// Makes one of the paper arrays anew, or just the count, from the paper table. The three
// capability arrays need a count made earlier and fail when it is 0; the reported pair makes the
// count itself if it has to. Each array is filled by a walk over the whole table.
DWORD CZoruPaperSizeFeature::FetchValuesForPaperSize(DWORD kind) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::FetchValuesForPaperSize";
  const std::map<DWORD, _PAPERDETAILS>& papers = Papers();
  // The two kinds differ on purpose: the first picks the position counter, 0 to 3, the second the
  // array to write to.
  const auto walk = [&](DWORD positionKind, DWORD arrayKind) {
    for (const auto& [optionId, paper] : papers) {
      DWORD position = 0;
      if (cacheIndexSequence(positionKind, optionId, &position) == ZORU_SUCCESS) {
        WriteEntries(arrayKind, optionId, paper, position);
      }
    }
  };
  switch (kind) {
    case KindCount:
      m_bCountedWithOversize = m_bOversizeEnabled;
      // Predefined papers only. GetTotalPaperCount adds the custom ones, so it is the call to use
      // for a total.
      m_uiPredefinedPaperCount = static_cast<DWORD>(papers.size()) * (m_bOversizeEnabled != 0 ? 2 : 1);
      return ZORU_SUCCESS;
    case KindIndices:
    case KindNames:
    case KindDimensions: {
      const DWORD count = muiPapersizeCount;
      if (count == 0) return ZORU_FAILURE;
      // Maps the kind to 0, 1 or 2, which indexes the counters and the three small tables below.
      // Their order must follow that of the Kind constants.
      const DWORD positionKind = kind - 1;
      // Starts the walk at position 0 again; without it a second fetch would continue counting
      // where the first one ended.
      m_iNextPosition[positionKind] = -1;
      static constexpr size_t kSlotBytes[] = {sizeof(WORD), PaperNameChars * sizeof(WCHAR), sizeof(POINT)};
      const size_t slot = kSlotBytes[positionKind];
      DWORD* byteSizes[] = {&m_cbIndices, &m_cbNames, &m_cbDimensions};
      LocalBlock* arrays[] = {&m_pwPaperSizeIndices, &m_pwchPaperSizeNames, &m_pptPaperSizeDimensions};
      *byteSizes[positionKind] = static_cast<DWORD>(count * slot);
      // The old array goes before the new one is allocated, so both never exist at once and a
      // failed allocation leaves an empty block instead of an outdated one.
      arrays[positionKind]->reset();
      *arrays[positionKind] = NewArray(count * slot, slot, kMethod);
      walk(positionKind, kind);
      return ZORU_SUCCESS;
    }
    case KindReported: {
      m_puiReportedValues.reset();
      m_puiReportedOptionIds.reset();
      if (muiPapersizeCount == 0) {
        // Comes before the allocations because GetTotalPaperCount may itself drop the reported
        // arrays.
        const DWORD counted = GetTotalPaperCount(nullptr);
        if (counted != ZORU_SUCCESS) return counted;
      }
      if (muiPapersizeCount == 0) return ZORU_FAILURE;
      m_iNextPosition[3] = -1;
      m_puiReportedValues = NewArray(muiPapersizeCount * sizeof(DWORD), sizeof(DWORD), kMethod);
      m_puiReportedOptionIds = NewArray(muiPapersizeCount * sizeof(DWORD), sizeof(DWORD), kMethod);
      walk(3, KindReported);
      return ZORU_SUCCESS;
    }
    default:
      return ZORU_SUCCESS;
  }
}

// Rebuilds everything known about the papers: count, positions, the three arrays, and the lists of
// option ids and PrintSchema names. Dimensions go first and assign the positions, which indices
// and names then reuse. An exception, such as a failed allocation, becomes ZORU_FAILURE here.
DWORD CZoruPaperSizeFeature::FillPaperSizeInfo() {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::FillPaperSizeInfo";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, u"General Exception caught", ZORU_FAILURE, [&]() -> DWORD {
    m_mapOptionPosition.clear();
    std::fill(std::begin(m_iNextPosition), std::end(m_iNextPosition), -1);
    m_cbIndices = m_cbNames = m_cbDimensions = 0;
    // The option callback appends to these two lists, so without clearing them a second call would
    // double the entries.
    m_vecPaperOptionIds.clear();
    m_vecPaperSchemaNames.clear();
    GetTotalPaperCount(nullptr);
    for (const DWORD kind : {KindDimensions, KindIndices, KindNames}) {
      if (FetchValuesForPaperSize(kind) != ZORU_SUCCESS) return ZORU_FAILURE;
    }
    if (m_pwPaperSizeIndices && m_pwchPaperSizeNames && m_pptPaperSizeDimensions && m_pConfigWorker != nullptr) {
      // Each option's callback answers for itself; a feature without options has none.
      static_cast<void>(
          m_pConfigWorker->EnumOptionsofFeature(TARNU_FEATURE_PAPERSIZE, PaperSizeOptionDetailsCallback, this));
    }
    return ZORU_SUCCESS;
  });
}

// Releases the three capability arrays. Counts, positions and the reported arrays stay, so option
// ids can still be mapped; the code that needs a released array makes it again.
DWORD CZoruPaperSizeFeature::CleanPaperSizeInfo() {
  m_pwPaperSizeIndices.reset();
  m_pwchPaperSizeNames.reset();
  m_pptPaperSizeDimensions.reset();
  return ZORU_SUCCESS;
}

DWORD CZoruPaperSizeFeature::PaperSizeOptionDetailsCallback(DWORD position, DWORD optionId, LPCWSTR optionName,
                                                            void* context) {
  // The context is the object that started the enumeration, handed over in FillPaperSizeInfo.
  if (context == nullptr) return ZORU_FAILURE;
  return static_cast<CZoruPaperSizeFeature*>(context)->PaperSizeOptionDetails(position, optionId, optionName);
}

// Called for one option at a time while the worker enumerates the paper sizes. It records a listed
// paper's PrintSchema name and id, then puts the option id into the indices array at the
// enumeration position. Once that slot is written the answer is success, even for an option that
// is not a listed paper.
DWORD CZoruPaperSizeFeature::PaperSizeOptionDetails(DWORD position, DWORD optionId, LPCWSTR) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::PaperSizeOptionDetails";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kTableNoWorker);
    return ZORU_FAILURE;
  }
  DWORD result = ZORU_FAILURE;
  _ZORU_OPTION option{};
  if (m_pConfigWorker->GetOptionInfo(TARNU_FEATURE_PAPERSIZE, optionId, &option) != ZORU_SUCCESS ||
      !IsListedPaper(option.dwCategory)) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetOptionInfo Failed for optionID(%d) or option selected is More",
                optionId);
  } else {
    // Both lists grow together, so one index serves both. OptionFromSchemaNameEscape finds the
    // name in the first and takes the id from the second.
    m_vecPaperSchemaNames.emplace_back(option.wchVocabMap);
    m_vecPaperOptionIds.push_back(optionId);
    result = ZORU_SUCCESS;
  }
  if (m_pwPaperSizeIndices && position < muiPapersizeCount) {
    BlockAs<WORD>(m_pwPaperSizeIndices)[position] = static_cast<WORD>(optionId);
    return ZORU_SUCCESS;
  }
  ZLogMessage(LogLevel::Error, kMethod, __LINE__,
              u"Buffer For Papersize Indices UnAllocated or uiCount(%d) > muiPapersizeCount(%d)", position,
              muiPapersizeCount);
  return result;
}

// Reads the smallest and largest width and length, in inches. When the values cannot be read, or
// are not exactly four, the extents keep what they held before, 0 at the start.
void CZoruPaperSizeFeature::LoadPaperExtents() {
  if (m_pConfigWorker == nullptr || m_pConfigWorker->ProductDataManager() == nullptr) return;
  const int keys[] = {kTableMinWidthKey, kTableMaxWidthKey, kTableMinLengthKey, kTableMaxLengthKey};
  std::vector<std::string> values;
  if (m_pConfigWorker->ProductDataManager()->GetAttributesFromProductData(values, keys, 4) != ZORU_SUCCESS ||
      values.size() != 4) {
    return;
  }
  // The values are used in the order of the keys above. A text that is no number gives 0.
  m_dMinWidth = std::strtod(values[0].c_str(), nullptr);
  m_dMaxWidth = std::strtod(values[1].c_str(), nullptr);
  m_dMinLength = std::strtod(values[2].c_str(), nullptr);
  m_dMaxLength = std::strtod(values[3].c_str(), nullptr);
}

// Selects the current paper again once the model has its options, so that the selection and its
// effects match the new model. The paper held before goes to the front of the previous-selection
// list, which keeps track of where to return to.
DWORD CZoruPaperSizeFeature::CreateOptionPost() {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::CreateOptionPost";
  GetTotalPaperCount(nullptr);
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kTableNoWorker);
    return ZORU_FAILURE;
  }
  DWORD feature = TARNU_FEATURE_PAPERSIZE;
  DWORD current = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(feature, &current, nullptr));
  // A model built for the device capabilities has no UI information, where no paper can be
  // selected: there is nothing to select again, and the model stands.
  DWORD selectable = 0;
  if (m_pConfigWorker->IsOptionValidForFeature(feature, current, &selectable) == ZORU_SUCCESS && selectable == 0) {
    return ZORU_SUCCESS;
  }
  _ZORU_OPTION option{};
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetOptionInfo(feature, current, &option));
  // A feature id still 0 means that the current option's record could not be read, so the default
  // paper takes its place. If that gives no option either, there is nothing to select.
  if (option.dwFeatureID == 0) static_cast<void>(m_pConfigWorker->GetDefaultOption(feature, &current));
  if (current == 0) return ZORU_FAILURE;
  DWORD previous = 0;
  if (m_pConfigWorker->GetPreviousSelectedOption(feature, &previous, nullptr) == ZORU_FAILURE) {
    // Unread, the value keeps the one it starts with, which the code below goes on with.
    static_cast<void>(m_pConfigWorker->GetDefaultOption(feature, &previous));
  }
  // Removing the old entry first keeps the paper from standing in the list twice: with 3, 1, 17
  // and a previous option of 17, the list becomes 17, 3, 1.
  const auto stale = std::find(m_PrevSelectionList.begin(), m_PrevSelectionList.end(), static_cast<LONG>(previous));
  if (stale != m_PrevSelectionList.end()) m_PrevSelectionList.erase(stale);
  m_PrevSelectionList.push_front(static_cast<LONG>(previous));
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetOptionState(ClassID(), feature, current, OptionState::Enabled));
  return m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &feature, &current, OptionState::SelectedKind6, 0, 0,
                                                   1) == ZORU_SUCCESS
             ? ZORU_SUCCESS
             : ZORU_FAILURE;
}

// Makes the reported arrays on first use and reads the value at the option's position. An option
// without a position is a failure here, whereas the base feature answers with the default option.
DWORD CZoruPaperSizeFeature::GetReportedIndexFromOptionId(DWORD, DWORD optionId, LONG* index) {
  if (index == nullptr) return ZORU_FAILURE;
  if (!m_puiReportedValues && FetchValuesForPaperSize(KindReported) != ZORU_SUCCESS) return ZORU_FAILURE;
  DWORD position = 0;
  if (!m_puiReportedValues || GetPaperPosition(optionId, &position) != ZORU_SUCCESS) return ZORU_FAILURE;
  *index = static_cast<LONG>(BlockAs<DWORD>(m_puiReportedValues)[position]);
  return ZORU_SUCCESS;
}

// Searches the reported values from the front, so the first of two equal values wins. On a miss
// the default paper is written to the output while the status is ZORU_FAILURE, so a caller may use
// the fallback but can tell that it is one.
DWORD CZoruPaperSizeFeature::GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) {
  if (m_pConfigWorker == nullptr || optionId == nullptr) {
    Refuse(u"CZoruPaperSizeFeature::GetOptionIdFromReportedIndex", __LINE__, ERROR_INVALID_DATA, kTableNoWorker);
    return ZORU_FAILURE;
  }
  if (!m_puiReportedValues || !m_puiReportedOptionIds) {
    // Not made, the arrays stay empty, which the lookup below answers with the default paper.
    static_cast<void>(FetchValuesForPaperSize(KindReported));
  }
  if (m_puiReportedValues && m_puiReportedOptionIds) {
    const DWORD* values = BlockAs<DWORD>(m_puiReportedValues);
    for (DWORD position = 0; position < muiPapersizeCount; ++position) {
      if (values[position] == static_cast<DWORD>(index)) {
        *optionId = BlockAs<DWORD>(m_puiReportedOptionIds)[position];
        return ZORU_SUCCESS;
      }
    }
  }
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetDefaultOption(featureId, optionId));
  return ZORU_FAILURE;
}

// Returns the paper's size as a newly allocated POINT in tenths of a millimetre, which the caller
// owns and gives back through FreeData. The paper is found by comparing its reported value with
// the indices array. When none matches, the answer is success with a null buffer, so callers must
// test the pointer.
DWORD CZoruPaperSizeFeature::GetDataFromOptionID(DWORD featureId, DWORD optionId, void** buffer) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CZoruPaperSizeFeature::GetDataFromOptionID", __LINE__, ERROR_INVALID_DATA, kTableNoWorker);
    return ZORU_FAILURE;
  }
  if (buffer == nullptr) return ZORU_FAILURE;
  // Asked before the model counted its papers, the count is made here.
  if (muiPapersizeCount == 0) GetTotalPaperCount(nullptr);
  if (!m_pptPaperSizeDimensions && FetchValuesForPaperSize(KindDimensions) != ZORU_SUCCESS) return ZORU_FAILURE;
  // Made anew on every call, because the enumeration in FillPaperSizeInfo replaces entries with
  // option ids, while the comparison below needs the reported ids.
  if (FetchValuesForPaperSize(KindIndices) != ZORU_SUCCESS) return ZORU_FAILURE;
  DWORD category = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetOptionCategoryForOptionID(featureId, optionId, &category));
  // A custom form has no entry in the table. The call succeeds and leaves the caller's pointer as
  // it was.
  if (IsCustomForm(category)) return ZORU_SUCCESS;
  LONG reported = 0;
  // Without its index the paper's size cannot be told from another's.
  if (GetReportedIndexFromOptionId(featureId, optionId, &reported) != ZORU_SUCCESS) return ZORU_FAILURE;
  DWORD count = 0;
  if (GetTotalPaperCount(&count) != ZORU_SUCCESS) return ZORU_FAILURE;
  // Limits the search to the half the option belongs to: with 40 entries a twin is looked for at
  // 20 to 39. Other papers are searched from 0 up to the predefined count.
  const bool twin = papercategory::IsOversize(category);
  const DWORD first = twin ? count / 2 : 0;
  const DWORD end = twin ? count : std::min(m_uiPredefinedPaperCount, count);
  *buffer = nullptr;
  const WORD* indices = BlockAs<WORD>(m_pwPaperSizeIndices);
  for (DWORD position = first; position < end; ++position) {
    if (indices[position] != static_cast<WORD>(reported) || !m_pptPaperSizeDimensions) continue;
    const POINT size = TenthsOfMillimetre(BlockAs<POINT>(m_pptPaperSizeDimensions)[position]);
    void* data = AllocateOptionCustomData(sizeof(size));
    std::memcpy(data, &size, sizeof(size));
    *buffer = data;
    break;
  }
  return ZORU_SUCCESS;
}

// Follows the DeviceCapabilities convention: a null output asks for the number of entries, and a
// second call with a buffer of that size gets the data. Both calls take their count from
// GetTotalPaperCount, so the number announced is the number written. Extents are the exception,
// since their answer is the result value itself and they are served only with a null output.
DWORD CZoruPaperSizeFeature::OnDeviceCapabilities(HANDLE, LPCWSTR, WORD capability, void* output, DEVMODEW*, void*,
                                                  DWORD, DWORD* result, int* handled) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::OnDeviceCapabilities";
  const auto answered = [&](DWORD value) -> DWORD {
    if (result != nullptr) *result = value;
    if (handled != nullptr) *handled = 1;
    return static_cast<DWORD>(S_DEVCAP_OUTPUT_FULL_REPLACEMENT);
  };
  const bool paperArray = capability == DC_PAPERS || capability == DC_PAPERSIZE || capability == DC_PAPERNAMES;
  if (output == nullptr) {
    if (paperArray) {
      DWORD count = 0;
      if (GetTotalPaperCount(&count) != ZORU_SUCCESS) return static_cast<DWORD>(E_FAIL);
      return answered(count);
    }
    if (capability == DC_MEDIAREADY) {
      if (m_pConfigWorker == nullptr) return answered(1);
      const std::vector<DWORD> ready = ReadyPaperPositions();
      // Never 0: when no loaded roll takes a paper, the second call still writes one name, that of
      // the default paper.
      return answered(ready.empty() ? 1 : static_cast<DWORD>(ready.size()));
    }
    if (capability == DC_MINEXTENT || capability == DC_MAXEXTENT) {
      LoadPaperExtents();
      const bool smallest = capability == DC_MINEXTENT;
      const DWORD width = TableExtentTenths(smallest ? m_dMinWidth : m_dMaxWidth);
      const DWORD length = TableExtentTenths(smallest ? m_dMinLength : m_dMaxLength);
      // Width in the low word, length in the high word. For 8.5 by 11 inches these are 2159 and
      // 2794. The cap in TableExtentTenths keeps each of them inside its half.
      if (result != nullptr) *result = (length << 16) | width;
      return static_cast<DWORD>(S_OK);
    }
    return static_cast<DWORD>(E_FAIL);
  }
  DWORD count = 0;
  switch (capability) {
    case DC_PAPERS:
      if (GetTotalPaperCount(&count) != ZORU_SUCCESS || FetchValuesForPaperSize(KindIndices) != ZORU_SUCCESS) {
        return static_cast<DWORD>(E_FAIL);
      }
      // Copies the whole array, count times the size of a WORD, without knowing the size of the
      // buffer. The caller must have sized it from the count query.
      std::memcpy(output, m_pwPaperSizeIndices.get(), m_cbIndices);
      return answered(count);
    case DC_PAPERSIZE: {
      if (GetTotalPaperCount(&count) != ZORU_SUCCESS || FetchValuesForPaperSize(KindDimensions) != ZORU_SUCCESS) {
        return static_cast<DWORD>(E_FAIL);
      }
      // Converted in a separate array, because the member keeps its micrometres for the paper
      // dimension escape and for the comparison with roll widths.
      std::vector<POINT> tenths(count);
      for (DWORD position = 0; position < count; ++position) {
        tenths[position] = TenthsOfMillimetre(BlockAs<POINT>(m_pptPaperSizeDimensions)[position]);
      }
      std::memcpy(output, tenths.data(), m_cbDimensions);
      return answered(count);
    }
    case DC_PAPERNAMES:
      if (GetTotalPaperCount(&count) != ZORU_SUCCESS || FetchValuesForPaperSize(KindNames) != ZORU_SUCCESS) {
        return static_cast<DWORD>(E_FAIL);
      }
      std::memcpy(output, m_pwchPaperSizeNames.get(), m_cbNames);
      return answered(count);
    case DC_MEDIAREADY: {
      if (m_pConfigWorker == nullptr) {
        Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kTableNoWorker);
        return static_cast<DWORD>(E_FAIL);
      }
      // The papers the loaded rolls take, named as the paper list names them; else the default paper.
      if (const std::vector<DWORD> ready = ReadyPaperPositions(); !ready.empty()) {
        // Still filled from the call to ReadyPaperPositions, which has just made the names array;
        // its positions index that same array.
        const WCHAR* names = BlockAs<WCHAR>(m_pwchPaperSizeNames);
        for (size_t index = 0; index < ready.size(); ++index) {
          TableCopyCut(static_cast<WCHAR*>(output) + index * PaperNameChars, PaperNameChars,
                       names + size_t{ready[index]} * PaperNameChars);
        }
        return answered(static_cast<DWORD>(ready.size()));
      }
      DWORD defaultPaper = 1;
      if (m_pConfigWorker->GetDefaultOption(TARNU_FEATURE_PAPERSIZE, &defaultPaper) != ZORU_SUCCESS) defaultPaper = 1;
      WCHAR name[MAX_PATH] = {};
      // An option without a readable name is announced as Letter, so the single entry is never
      // empty.
      if (m_pConfigWorker->GetOptionNameFromOptionID(TARNU_FEATURE_PAPERSIZE, defaultPaper, name) != ZORU_SUCCESS ||
          name[0] == u'\0') {
        TableCopyCut(name, MAX_PATH, kTableDefaultReadyName);
      }
      // One entry of the platform's paper-name size: the name is cut to fit it.
      TableCopyCut(static_cast<WCHAR*>(output), PaperNameChars, name);
      return answered(1);
    }
    default:
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The capability(%d) is not supported for the Papersize feature",
                  capability);
      return static_cast<DWORD>(E_FAIL);
  }
}

// Lists the positions of the papers narrow enough for the widest loaded roll; an empty list tells
// the caller to use the default paper. The worker is used without a test, so callers check it
// first. As a side effect the names and dimensions arrays are made anew, and the caller may read
// names from them.
std::vector<DWORD> CZoruPaperSizeFeature::ReadyPaperPositions() {
  std::vector<DWORD> ready;
  const LONG widest = WidestLoadedRoll(*m_pConfigWorker);
  DWORD count = 0;
  if (widest <= 0 || GetTotalPaperCount(&count) != ZORU_SUCCESS || FetchValuesForPaperSize(KindNames) != ZORU_SUCCESS ||
      FetchValuesForPaperSize(KindDimensions) != ZORU_SUCCESS || !m_pwchPaperSizeNames || !m_pptPaperSizeDimensions) {
    return ready;
  }
  // The twins are their papers again, only longer; custom forms are the user's, not the printer's.
  const DWORD end = std::min(m_uiPredefinedPaperCount, m_bOversizeEnabled != 0 ? count / 2 : count);
  const POINT* sizes = BlockAs<POINT>(m_pptPaperSizeDimensions);
  const WCHAR* names = BlockAs<WCHAR>(m_pwchPaperSizeNames);
  for (DWORD position = 0; position < end; ++position) {
    // Only the width counts, since a roll does not limit the length. With a widest roll of 610000
    // micrometres a paper 594000 wide is ready and one 841000 wide is not. Entries without a width
    // or a name, such as zeroed slots, are left out.
    if (sizes[position].x > 0 && sizes[position].x <= widest && names[size_t{position} * PaperNameChars] != u'\0') {
      ready.push_back(position);
    }
  }
  return ready;
}

// Sends each escape to its handler. Both dimension escapes share one, option selection is left to
// the base class, and any other escape fails without touching the output.
DWORD CZoruPaperSizeFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  switch (escapeId) {
    case escape::ESCAPE_REPORT_PAPERDIMENSION:
    case escape::ESCAPE_PAPER_DIMENSION:
      return PaperDimensionEscape(in, out);
    case escape::ESCAPE_OPTION_FROM_SCHEMA_NAME:
      return OptionFromSchemaNameEscape(in, out);
    case escape::ESCAPE_SCHEMA_NAME_FROM_OPTION:
      return SchemaNameFromOptionEscape(in, out);
    case escape::ESCAPE_SELECT_OPTION:
      return CZoruFeatureWithMRU::FeatureEscape(requestingFeatureId, escapeId, in, out);
    default:
      return ZORU_FAILURE;
  }
}

// Answers the size of a paper option in micrometres. When the option is the more-options entry,
// which has no size of its own, the previously selected paper answers for it, or the default paper
// if there is no previous one.
DWORD CZoruPaperSizeFeature::PaperDimensionEscape(void* in, void* out) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::FeatureEscape";
  if (in == nullptr || out == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, in == nullptr ? kTableNoInput : kTableNoOutput);
    return ZORU_FAILURE;
  }
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kTableNoWorker);
    return ZORU_FAILURE;
  }
  // 10 and 29 carry the same payload; the sender's option id is read, never written.
  DWORD optionId = *escape::InOf<escape::ESCAPE_REPORT_PAPERDIMENSION>(in);
  DWORD category = 0;
  const DWORD read = m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &category);
  // Tested before the status of the read, since a failed read leaves the category at the 0 it
  // started with and so ends in the refusal below.
  if (category == MoreEntryCategory) {
    if (ZoruFailed(m_pConfigWorker->GetPreviousSelectedOption(TARNU_FEATURE_PAPERSIZE, &optionId, nullptr))) {
      // Unread, the value keeps the one it starts with, which the code below goes on with.
      static_cast<void>(m_pConfigWorker->GetDefaultOption(TARNU_FEATURE_PAPERSIZE, &optionId));
    }
  } else if (read != ZORU_SUCCESS || !IsListedPaper(category)) {
    // Nothing is written for a paper this class has no size of: the caller must not read it.
    return ZORU_FAILURE;
  }
  // The two device capability calls serve to build the dimensions array and the positions. Their
  // converted output goes to a scratch buffer and is dropped, because the answer is taken from the
  // member array.
  if (!m_pptPaperSizeDimensions) {
    DWORD count = 0;
    // The answers fill the dimensions as they go; a paper left without them is refused below.
    static_cast<void>(
        OnDeviceCapabilities(nullptr, nullptr, DC_PAPERSIZE, nullptr, nullptr, nullptr, 0, &count, nullptr));
    if (count > 0) {
      std::vector<POINT> scratch(count);
      static_cast<void>(
          OnDeviceCapabilities(nullptr, nullptr, DC_PAPERSIZE, scratch.data(), nullptr, nullptr, 0, &count, nullptr));
    }
  }
  DWORD position = 0;
  const DWORD found = GetPaperPosition(optionId, &position);
  if (found != ZORU_SUCCESS || !m_pptPaperSizeDimensions) return ZORU_FAILURE;
  const POINT size = BlockAs<POINT>(m_pptPaperSizeDimensions)[position];
  *escape::OutOf<escape::ESCAPE_REPORT_PAPERDIMENSION>(out) = {size.x, size.y};
  return ZORU_SUCCESS;
}

// Finds the option for a PrintSchema name by rebuilding the paper information and comparing names
// from the front. The first match wins, and without a match the output stays unwritten.
DWORD CZoruPaperSizeFeature::OptionFromSchemaNameEscape(void* in, void* out) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::FeatureEscape";
  if (in == nullptr || out == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, in == nullptr ? kTableNoInput : kTableNoOutput);
    return ZORU_FAILURE;
  }
  std::u16string name = escape::InOf<escape::ESCAPE_OPTION_FROM_SCHEMA_NAME>(in);
  if (name.empty()) return ZORU_FAILURE;
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kTableNoWorker);
    return ZORU_FAILURE;
  }
  if (FillPaperSizeInfo() != ZORU_SUCCESS || !m_pwPaperSizeIndices || !m_pwchPaperSizeNames ||
      !m_pptPaperSizeDimensions) {
    return ZORU_FAILURE;
  }
  // The stored names have no namespace, so everything up to the first colon is removed: psk:ISOA4
  // is looked up as ISOA4. A name without a colon is used whole.
  const size_t colon = name.find(u':');
  if (colon != std::u16string::npos) name.erase(0, colon + 1);
  const size_t names = std::min<size_t>(m_vecPaperSchemaNames.size(), m_uiPredefinedPaperCount);
  for (size_t index = 0; index < names; ++index) {
    if (m_vecPaperSchemaNames[index] == name) {
      *escape::OutOf<escape::ESCAPE_OPTION_FROM_SCHEMA_NAME>(out) = m_vecPaperOptionIds[index];
      return ZORU_SUCCESS;
    }
  }
  return ZORU_FAILURE;
}

// The reverse of OptionFromSchemaNameEscape, read straight from the option record without building
// the paper arrays. The name goes out with its namespace, as in psk:ISOA4, which the other escape
// accepts again. An option that is not a listed paper fails with the output untouched.
DWORD CZoruPaperSizeFeature::SchemaNameFromOptionEscape(void* in, void* out) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::FeatureEscape";
  if (in == nullptr || out == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, in == nullptr ? kTableNoInput : kTableNoOutput);
    return ZORU_FAILURE;
  }
  _ZORU_OPTION option{};
  if (m_pConfigWorker == nullptr ||
      m_pConfigWorker->GetOptionInfo(TARNU_FEATURE_PAPERSIZE, *escape::InOf<escape::ESCAPE_SCHEMA_NAME_FROM_OPTION>(in),
                                     &option) != ZORU_SUCCESS ||
      !IsListedPaper(option.dwCategory)) {
    return ZORU_FAILURE;
  }
  // The receiver's buffer holds 64 characters, its terminator included.
  TableCopyCut(escape::OutOf<escape::ESCAPE_SCHEMA_NAME_FROM_OPTION>(out)->text, PaperNameChars,
               QualifiedName(option.wchVocabNameSpace, option.wchVocabMap));
  return ZORU_SUCCESS;
}
