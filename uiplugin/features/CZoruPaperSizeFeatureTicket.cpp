// The paper size's PrintTicket side: the oversize twins in the snapshot and the tree view, the
// paper in PrintTickets (PageMediaSize both ways, PageImageableSize from the margins), the papers
// of PrintCapabilities and the imageable area the document interface asks to adjust.
#include <algorithm>
#include <cstring>
#include <string>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/ExtraFeatureIds.h"
#include "common/ownership/OwnedBstr.h"
#include "common/ownership/OwnedInterface.h"
#include "common/settings/SettingsKeyCatalogue.h"
#include "common/settings/SettingsValueCodes.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/importers/UiMarginsFromProductData.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/OversizeLayout.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/TreeViewFeatureInfo.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/printschema/CGenericPCHandler.h"
#include "uiplugin/printschema/CPageImageablePTHandler.h"
#include "uiplugin/printschema/CPageSizePTHandler.h"
#include "uiplugin/printschema/PrintSchemaCalls.h"
#include "uiplugin/settings/CZoruSettingsManager.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kTicketGeneralException[] = u"General exception caught";
constexpr WCHAR kTicketNoWorker[] = u"m_pConfigWorker is NULL";
constexpr WCHAR kTicketWorkerInvalid[] = u"m_pConfigWorker is invalid";
constexpr WCHAR kTicketTicketInvalid[] = u"pPrintTicket is invalid";
constexpr WCHAR kTicketNoOption[] = u"pZoruOption is NULL";
// US Letter in microns (8.5 in x 25400 = 215900, 11 in x 25400 = 279400).
// OnDevmodeToPrintTicketConversion starts from this size and keeps it when the selected paper has
// no position in the size table.
constexpr LONG kTicketLetterWidth = 215900;
constexpr LONG kTicketLetterLength = 279400;
constexpr DWORD kTicketTreeViewLeafLevel = 2;
// The state word of a tree row that is not shown.
constexpr DWORD kTicketTreeViewHiddenRow = 3;
// Compared with the private devmode's lPublicOrientation. Any other value there counts as
// landscape and makes OnAdjustImageableArea turn the margins.
constexpr LONG kTicketPortraitMirror = 1;
constexpr short kTicketUserPaperSize = 256;  // the public devmode's paper size of a size given by the user
// These two scaling modes are the ones that change the margins in OnAdjustImageableArea; under any
// other mode the margins are used as they were read.
constexpr DWORD kTicketScaleToTarget = 2;
constexpr DWORD kTicketScaleByPercentage = 3;
constexpr DWORD kTicketTurnedRotations[] = {3, 6};
// Factors handed to GetMarginsFromProductData: option 1 of MarginFactorFeature gives 3, option 2
// gives 5, and another option gives 0.
constexpr DWORD kTicketMarginFactorNormal = 3;
constexpr DWORD kTicketMarginFactorExtended = 5;

// The local part of a PrintSchema name: what follows its prefix, when it has one.
std::u16string TicketLocalName(const std::u16string& name) {
  // Cuts at the first colon, so "psk:ISOA4" becomes "ISOA4" and a name without a colon comes back
  // whole. A name that ends in its only colon gives an empty string, which PaperOfSchemaName
  // matches to no paper.
  const size_t colon = name.find(u':');
  return colon == std::u16string::npos ? name : name.substr(colon + 1);
}

// A display name for the PrintSchema documents; none for the data file's absent name.
OwnedBstr TicketSchemaDisplayName(LPCWSTR name) {
  // An empty name gives null as well, so the callers hand a null display name on instead of an
  // empty string.
  return CZoruFeature::IsSchemaName(name) && name[0] != u'\0' ? MakeBstr(name) : OwnedBstr(nullptr);
}

// The slot must hold ZORU_TEXT_CHARS characters. Longer text is cut to one less than that so that
// the terminator fits, which matters for the twins, whose names grow by a prefix.
void TicketCopyText(WCHAR* slot, const std::u16string& text) {
  const size_t count = std::min<size_t>(text.size(), ZORU_TEXT_CHARS - 1);
  std::copy_n(text.begin(), count, slot);
  slot[count] = u'\0';
}

}  // namespace

// Presence is judged by whether the selection can be read at all; the option read is dropped. A
// true result also proves that m_pConfigWorker is set, which AddOptionsByFeature relies on.
bool CZoruPaperSizeFeature::OversizeFeaturePresent() {
  DWORD option = 0;
  return m_pConfigWorker != nullptr &&
         m_pConfigWorker->GetCurrentSelectedOption(OversizeFeature, &option, nullptr) == ZORU_SUCCESS;
}

// Reads the label afresh into m_wchOversizeLabel and returns the prefix made from it.
// CurrentOversizePrefix only looks at that cached text, so this has to run before twins are built;
// callers here often drop the result and want just the refresh.
std::u16string CZoruPaperSizeFeature::OversizeLabelPrefix() {
  DWORD chars = MAX_PATH;
  m_wchOversizeLabel[0] = u'\0';
  if (ReadString(OversizeLabelString, m_wchOversizeLabel, &chars) != ZORU_SUCCESS) m_wchOversizeLabel[0] = u'\0';
  // Ends the text even if the read filled the whole buffer, since it is later turned into a string
  // by its terminator.
  m_wchOversizeLabel[MAX_PATH - 1] = u'\0';
  return CurrentOversizePrefix();
}

// A label gets a colon and a space, so "Large" gives "Large: ". With an empty label,
// OversizePrefix is used exactly as it stands.
std::u16string CZoruPaperSizeFeature::CurrentOversizePrefix() const {
  return m_wchOversizeLabel[0] == u'\0' ? std::u16string(OversizePrefix) : std::u16string(m_wchOversizeLabel) + u": ";
}

// Called once for each option the worker enumerates, with the feature object as context. It takes
// ownership of the record and only collects it, so AddOptionsByFeature adds twins to the snapshot
// after the enumeration has ended and not while it runs. On a null argument nothing is adopted.
DWORD CZoruPaperSizeFeature::PendingOptionCallback(DWORD optionId, _ZORU_OPTION* record, void* context) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::PaperSizeOptionInfoDetailsCB";
  if (record == nullptr || context == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, record == nullptr ? kTicketNoOption : u"pThis is NULL");
    return ZORU_FAILURE;
  }
  auto& pending = static_cast<CZoruPaperSizeFeature*>(context)->m_vecPendingOptions;
  // The copy shares the stored option's custom data, which stays the stored option's.
  record->pCustomData = nullptr;
  // An id reported twice keeps one entry: the later record replaces the earlier one, which is
  // freed by the reset. Each paper therefore gets at most one twin per run.
  const auto found =
      std::find_if(pending.begin(), pending.end(), [&](const auto& entry) { return entry.first == optionId; });
  if (found != pending.end()) {
    found->second.reset(record);
  } else {
    AdoptIntoList(pending, optionId, record);
  }
  return ZORU_SUCCESS;
}

// Works in a fixed order: collect the standard papers, refresh the label, build a twin from each,
// then free the collected records. Failure here means that the oversize feature is absent and that
// nothing was added; a paper that gets no twin does not change the result.
DWORD CZoruPaperSizeFeature::AddOptionsByFeature(_TPrivateDm*) {
  // The flag outlives this call: GetTreeViewOptionDetails goes by it too.
  m_bOversizeEnabled = OversizeFeaturePresent() ? 1 : 0;
  if (m_bOversizeEnabled == 0) return ZORU_FAILURE;
  // Each option's callback answers for itself; a feature without options has none.
  static_cast<void>(m_pConfigWorker->EnumOptionInfoOfFeature(TARNU_FEATURE_PAPERSIZE, PendingOptionCallback, this));
  // Must come before the loop, because each twin's display name is built from the label cached
  // here.
  OversizeLabelPrefix();
  for (auto& [optionId, record] : m_vecPendingOptions) {
    // A paper that is not a standard one has no oversize twin and answers failure.
    if (record)
      static_cast<void>(AddOversizePaperSizeOptionToSnapshot(optionId, record.get(), TARNU_FEATURE_PAPERSIZE));
  }
  // The twins are separate records, so freeing the collected ones does not touch what the worker
  // received.
  m_vecPendingOptions.clear();
  return ZORU_SUCCESS;
}

// The twin's id is the standard paper's id with OversizeBit set, the same rule the tree view row
// follows, so option and row belong together. Success says that a twin was built and offered, not
// that the worker kept it.
DWORD CZoruPaperSizeFeature::AddOversizePaperSizeOptionToSnapshot(DWORD optionId, const _ZORU_OPTION* standard,
                                                                  DWORD featureId) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::AddOversizePaperSizeOptionToSnapshot";
  if (m_pConfigWorker == nullptr || standard == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, m_pConfigWorker == nullptr ? kTicketNoWorker : kTicketNoOption);
    return ZORU_FAILURE;
  }
  // Held locally until the worker takes it, so a paper refused by the conversion frees the
  // allocation on return.
  LocalRecord<_ZORU_OPTION> twin = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
  if (CreateOversizePaperSizeFromStandardPaperSize(standard, twin.get()) != ZORU_SUCCESS) return ZORU_FAILURE;
  // The worker takes the record, and frees one it refuses.
  // The worker logs a refusal (and frees a refused record).
  static_cast<void>(m_pConfigWorker->AddOption(ClassID(), featureId, optionId | OversizeBit, twin.release(), 1));
  return ZORU_SUCCESS;
}

// Uses the label already cached and does not read it itself, so the caller has to have refreshed
// it. On failure the output record is not usable as an option.
DWORD CZoruPaperSizeFeature::CreateOversizePaperSizeFromStandardPaperSize(const _ZORU_OPTION* standard,
                                                                          _ZORU_OPTION* oversize) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::CreateOversizePaperSizeFromStandardPaperSize";
  if (standard == nullptr || oversize == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, standard == nullptr ? kTicketNoOption : u"pOversizeOption is NULL");
    return ZORU_FAILURE;
  }
  if (!FillOversizeTwin(*standard, CurrentOversizePrefix(), oversize)) return ZORU_FAILURE;
  // Set after the fill, because the copy made there brings along the state of the standard paper.
  oversize->dwOptionState = OptionState::Hidden;
  return ZORU_SUCCESS;
}

// Builds the twin as a full copy with the identifying fields replaced, so sizes and other settings
// carry over unchanged. A paper that is not a standard one is refused before anything is written
// to the twin.
bool CZoruPaperSizeFeature::FillOversizeTwin(const _ZORU_OPTION& standard, const std::u16string& displayPrefix,
                                             _ZORU_OPTION* twin) {
  if (!IsStandardPaper(standard.dwCategory)) return false;
  std::memcpy(twin, &standard, sizeof(*twin));
  // The copied pointer still refers to the standard option's custom data; clearing it keeps the
  // twin from sharing that data.
  twin->pCustomData = nullptr;
  twin->dwStringID = 0;
  // Each standard category has its oversize counterpart four higher. SelectTicketPaper recognises
  // a twin through papercategory::IsOversize, so the offset has to stay in step with the category
  // numbers.
  twin->dwCategory = standard.dwCategory + 4;
  TicketCopyText(twin->wchVocabNameSpace, TwinNameSpace);
  // The schema name gets its own prefix and namespace, so a PrintTicket can tell the twin from its
  // standard paper.
  TicketCopyText(twin->wchVocabMap, std::u16string(TwinVocabPrefix) + standard.wchVocabMap);
  TicketCopyText(twin->wchDisplayName, displayPrefix + standard.wchDisplayName);
  TicketCopyText(twin->wchPTDisplayName, displayPrefix + standard.wchPTDisplayName);
  // Takes the constant prefix and not the label, so the option name stays the same whatever label
  // is configured; only the two display names follow the label.
  TicketCopyText(twin->wchOptionName, std::u16string(OversizePrefix) + standard.wchOptionName);
  return true;
}

// Offers a hidden twin row for one tree entry. It answers success even when no row is made or the
// worker refuses it, so a missing twin does not stop the tree from being built.
DWORD CZoruPaperSizeFeature::GetTreeViewOptionDetails(_TREEVIEW_FEATURE_INFO* treeViewInfo) {
  // The flag is only raised here, never lowered: a failed read now does not undo what
  // AddOptionsByFeature found earlier.
  if (OversizeFeaturePresent()) m_bOversizeEnabled = 1;
  if (m_bOversizeEnabled == 0) return ZORU_SUCCESS;
  OversizeLabelPrefix();
  _TREEVIEW_FEATURE_INFO* twin = nullptr;
  const DWORD made = CreateOverSizeTreeViewOption(treeViewInfo, &twin);
  // No twin is the normal outcome for group entries and for papers that are not standard ones.
  if (twin == nullptr) return ZORU_SUCCESS;
  LocalRecord<_TREEVIEW_FEATURE_INFO> owned(twin);
  // The worker is used without a null check because a twin only comes back after
  // CreateOverSizeTreeViewOption has checked it. Unlike AddOption, a refused row stays with this
  // method, so it is released only once the worker has accepted it and is otherwise freed by the
  // local owner.
  if (made == ZORU_SUCCESS &&
      m_pConfigWorker->AddInfoToFeature(ClassID(), TARNU_FEATURE_PAPERSIZE, twin->dwOptionID, twin) != ZORU_FAILURE) {
    owned.release();
  }
  return ZORU_SUCCESS;
}

// Success does not mean that a row was made: when the entry has no twin, the output pointer is
// left untouched. The caller has to set it to null first and test it afterwards. A row that is
// returned belongs to the caller.
DWORD CZoruPaperSizeFeature::CreateOverSizeTreeViewOption(const _TREEVIEW_FEATURE_INFO* standard,
                                                          _TREEVIEW_FEATURE_INFO** oversize) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::CreateOverSizeTreeViewOption";
  if (standard == nullptr || oversize == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pTVFeatureInfo is NULL");
    return ZORU_FAILURE;
  }
  DWORD valid = 0;
  // Twins need the support option to be valid as well as the oversize feature to be present; if
  // either is missing, the tree simply gets no extra row.
  if (m_pConfigWorker == nullptr ||
      m_pConfigWorker->IsOptionValidForFeature(TARNU_FEATURE_PAPERSIZE, TARNU_PAPERSIZE_SUPPORT_OPTION, &valid) !=
          ZORU_SUCCESS ||
      valid == 0 || !OversizeFeaturePresent()) {
    return ZORU_SUCCESS;
  }
  // Only a leaf entry is a paper: the tree's group entries carry no option whose category could be read.
  if (standard->dwLevelID != kTicketTreeViewLeafLevel) return ZORU_SUCCESS;
  DWORD category = 0;
  if (m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, standard->dwOptionID, &category) !=
          ZORU_SUCCESS ||
      !IsStandardPaper(category)) {
    return ZORU_SUCCESS;
  }
  LocalRecord<_TREEVIEW_FEATURE_INFO> twin = AllocateLocalRecord<_TREEVIEW_FEATURE_INFO>(kMethod, __LINE__);
  // Whatever is not replaced below, such as the level, stays that of the standard row.
  std::memcpy(twin.get(), standard, sizeof(*standard));
  const std::u16string name = CurrentOversizePrefix() + standard->wchDisplayName;
  // The same id rule as in AddOversizePaperSizeOptionToSnapshot; a different one would leave the
  // row pointing at no option.
  twin->dwOptionID = standard->dwOptionID | OversizeBit;
  twin->dwStringID = 0;
  // An oversize paper is for applications, which ask for it by name or size: the paper tree a
  // person picks from does not show it (as no list of the pages offers it).
  twin->dwLevelCode = kTicketTreeViewHiddenRow;
  TicketCopyText(twin->wchDisplayName, name);
  TicketCopyText(twin->wchOptionDefaultName, name);
  *oversize = twin.release();
  return ZORU_SUCCESS;
}

// Selects the paper and, for an oversize one, the matching paper kind as well. The result is that
// of the paper selection alone. Callers must have checked m_pConfigWorker.
DWORD CZoruPaperSizeFeature::SelectTicketPaper(DWORD optionId) {
  DWORD feature = TARNU_FEATURE_PAPERSIZE;
  const DWORD status =
      m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &feature, &optionId, OptionState::SelectedKind6, 0, 0, 1);
  DWORD category = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &category));
  // Runs after the paper is selected. Choosing a standard paper leaves the paper kind alone; it is
  // not set back here.
  if (papercategory::IsOversize(category)) {
    DWORD kindFeature = PaperKindFeature;
    DWORD kind = PaperKindOversize;
    // A refused selection is logged by the worker and leaves the one before.
    static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(ClassID(), &kindFeature, &kind, 2, 0, 0, 0));
  }
  return status;
}

// Returns the option id of the first predefined paper with the same local name, or 0 for none. The
// comparison is exact, including case.
DWORD CZoruPaperSizeFeature::PaperOfSchemaName(const std::u16string& ticketName) const {
  // The ticket's prefix is the document's own, so the local names are compared.
  const std::u16string wanted = TicketLocalName(ticketName);
  // The smaller count keeps the search to the predefined papers and inside the list of names.
  const size_t names = std::min<size_t>(m_vecPaperSchemaNames.size(), m_uiPredefinedPaperCount);
  for (size_t index = 0; index < names && !wanted.empty(); ++index) {
    if (m_vecPaperSchemaNames[index] == wanted) return m_vecPaperOptionIds[index];
  }
  return 0;
}

// Tries the name first and the size second, so a known name wins even if the ticket's size
// differs. When neither matches, it still answers success and the current selection stays.
DWORD CZoruPaperSizeFeature::SelectPaperFromTicketSize(const TicketPaper& paper) {
  const DWORD named = PaperOfSchemaName(paper.optionName);
  if (named != 0) return SelectTicketPaper(named);
  // By size: the paper at each position, standard papers before their twins.
  if (!m_pptPaperSizeDimensions || paper.width <= 0 || paper.length <= 0) return ZORU_SUCCESS;
  // Bounded by both counts, so a position is valid for the size table and for the predefined
  // papers alike.
  const DWORD end = std::min(m_uiPredefinedPaperCount, muiPapersizeCount);
  for (DWORD position = 0; position < end; ++position) {
    const POINT size = BlockAs<POINT>(m_pptPaperSizeDimensions)[position];
    // Both sides must match to the micron and in this order: a ticket of 297000 x 210000 does not
    // find a paper stored as 210000 x 297000.
    if (size.x != paper.width || size.y != paper.length) continue;
    const DWORD optionId = OptionAtPosition(position);
    // A position without an option does not end the search; a later paper of the same size can
    // still be taken.
    if (optionId != 0) return SelectTicketPaper(optionId);
  }
  return ZORU_SUCCESS;
}

// Loads the paper tables, reads the ticket's page size, selects the paper and drops the tables
// again. The lookups by name and size depend on those tables, so selecting has to stay between
// FillPaperSizeInfo and CleanPaperSizeInfo.
DWORD CZoruPaperSizeFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::OnPrintTicketToDevmodeConversion";
  if (printTicket == nullptr || m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, printTicket == nullptr ? kTicketTicketInvalid : kTicketWorkerInvalid);
    return static_cast<DWORD>(E_FAIL);
  }
  return CaughtAs(
      kMethod, __LINE__, LogLevel::Exception, kTicketGeneralException, static_cast<DWORD>(E_FAIL), [&]() -> DWORD {
        if (FillPaperSizeInfo() != ZORU_SUCCESS) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"FillPaperSizeInfo() failed");
          return static_cast<DWORD>(E_FAIL);
        }
        if (!m_pwchPaperSizeNames || !m_pwPaperSizeIndices || !m_pptPaperSizeDimensions) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                      u"m_pwchPaperSizeNames or m_pwPaperSizeIndices or m_pptPaperSizeDimensions is "
                      u"invalid");
          return ZORU_SUCCESS;
        }
        PageMediaSizeData read;
        // Zero marks a side the ticket does not give. SelectPaperFromTicketSize searches by size
        // only when both sides are above zero, so the fields must not start out unset.
        read.pageWidth = 0;
        read.pageHeight = 0;
        // The name comes first; a ticket without sizes still names its paper, and a
        // ticket without a paper keeps the paper the devmode gave. A size missing from
        // the ticket is no size: an unknown paper without both keeps the paper too.
        // Only a ticket that could not be read (out of memory) fails here.
        const HRESULT got = PrintSchemaCalls::Presence(CPageSizePTHandler(printTicket).GetData(&read));
        if (FAILED(got)) {
          CleanPaperSizeInfo();
          return static_cast<DWORD>(got);
        }
        // The size is only a fallback for an unknown name: without an option name, the ticket is
        // not matched by size either.
        if (read.optionName && SelectPaperFromTicketSize({read.pageWidth, read.pageHeight,
                                                          BstrText(read.optionName.get())}) != ZORU_SUCCESS) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"The ticket's paper could not be selected");
          CleanPaperSizeInfo();
          return static_cast<DWORD>(E_FAIL);
        }
        if (CleanPaperSizeInfo() != ZORU_SUCCESS) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"CleanPaperSizeInfo() failed");
          return static_cast<DWORD>(E_FAIL);
        }
        return ZORU_SUCCESS;
      });
}

// Turns the current paper source and layout choices into the four margin members that
// OnDevmodeToPrintTicketConversion calculates with. The three reads in the table are required and
// end the method if one fails; the margin factor is optional.
DWORD CZoruPaperSizeFeature::GetMarginsFromDatabase() {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::GetMarginsFromDatabase";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kTicketWorkerInvalid);
    return ZORU_FAILURE;
  }
  // The row order matters: the results are passed to GetMarginsFromProductData by index as source,
  // layout mode and layout option, and the layout option at index 2 is adjusted before that.
  const struct {
    DWORD feature;
    DWORD preset;
    LPCWSTR failure;
  } reads[] = {
      {TARNU_FEATURE_PAPER_SOURCE, kSourceAutomatic, u"GetCurrentSelectedOption[TARNU_FEATURE_PAPER_SOURCE] Failed"},
      {kFeatureMarginsLayoutMode, 1, u"GetCurrentSelectedOption[TARNU_FEATURE_MARGINSLAYOUT_LAYOUT_MODE] Failed"},
      {kFeatureMarginsLayoutOptions, 1, u"GetCurrentSelectedOption[TARNU_FEATURE_MARGINSLAYOUT_LAYOUT_OPTIONS] Failed"},
  };
  DWORD values[3] = {};
  for (size_t index = 0; index < 3; ++index) {
    values[index] = reads[index].preset;
    if (m_pConfigWorker->GetCurrentSelectedOption(reads[index].feature, &values[index], nullptr) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, reads[index].failure);
      return ZORU_FAILURE;
    }
  }
  // The area is the job's: an oversize paper's margins lie outside the page.
  if (IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot()) {
    values[2] = oversizelayout::LayoutOption(*snapshot, values[2]);
  }
  DWORD enlargement = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(ImageEnlargementFeature, &enlargement, nullptr) != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"GetCurrentSelectedOption[TARNU_FEATURE_MARGINSLAYOUT_IMAGE_ENLARGEMENT] Failed");
  }
  DWORD factorOption = 0;
  // The extended factor stands when the option cannot be read. An option that is read but is
  // neither 1 nor 2 gives 0 instead.
  DWORD factor = kTicketMarginFactorExtended;
  if (m_pConfigWorker->GetCurrentSelectedOption(MarginFactorFeature, &factorOption, nullptr) == ZORU_SUCCESS) {
    factor = factorOption == 1 ? kTicketMarginFactorNormal : factorOption == 2 ? kTicketMarginFactorExtended : 0;
  }
  float top = 0;
  float bottom = 0;
  float left = 0;
  float right = 0;
  // The margins go into locals first, so if the product data has none for this combination, the
  // members keep their earlier values and the method still answers success.
  if (GetMarginsFromProductData(values[0], values[1], values[2], factor, &top, &bottom, &left, &right) ==
      ZORU_SUCCESS) {
    m_fTopMargin = top;
    m_fBottomMargin = bottom;
    m_fLeftMargin = left;
    m_fRightMargin = right;
  }
  return ZORU_SUCCESS;
}

// Writes two things to the ticket: the selected paper as the page size, and the printable area as
// it falls on the target paper. The area is the paper less its margins, scaled to fit the target,
// with the remaining space shared out in proportion to the margins.
DWORD CZoruPaperSizeFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::OnDevmodeToPrintTicketConversion";
  if (printTicket == nullptr || m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, printTicket == nullptr ? kTicketTicketInvalid : kTicketWorkerInvalid);
    return static_cast<DWORD>(E_FAIL);
  }
  return CaughtAs(
      kMethod, __LINE__, LogLevel::Exception, kTicketGeneralException, static_cast<DWORD>(E_FAIL), [&]() -> DWORD {
        DWORD current = 0;
        DWORD category = 0;
        if (m_pConfigWorker->GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE, &current, nullptr) != ZORU_SUCCESS ||
            m_pConfigWorker->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, current, &category) !=
                ZORU_SUCCESS) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"GetCurrentSelectedOption(TARNU_FEATURE_PAPERSIZE) failed");
          return static_cast<DWORD>(E_FAIL);
        }
        // The paper the page ends up on. It differs from the selected one when the job is resized,
        // and only the imageable area uses it; the page size written is that of the selected
        // paper.
        DWORD target = 0;
        const bool targetAnswered =
            escape::Send<escape::ESCAPE_GET_TARGET_PAPER_OPTIONID>(m_pConfigWorker, TARNU_FEATURE_PAPERSIZE,
                                                                   PageResizeFeature, nullptr, &target) == ZORU_SUCCESS;
        if (!targetAnswered) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                      u"FeatureEscape(TARNU_FEATURE_PAPERSIZE,TARNU_FEATURE_PRINT_AT_ACTUAL_SIZE, "
                      u"ESCAPE_GET_TARGET_PAPER_OPTIONID) failed");
          // Nothing resizes the page: it prints on the paper chosen.
          target = current;
        }
        // A custom form leaves the ticket unchanged and counts as success. This comes before the
        // tables are loaded, so there is nothing to free.
        if (IsCustomForm(category)) return static_cast<DWORD>(S_OK);
        _ZORU_OPTION option{};
        if (m_pConfigWorker->GetOptionInfo(TARNU_FEATURE_PAPERSIZE, current, &option) != ZORU_SUCCESS) {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                      u"GetOptionInfo(TARNU_FEATURE_PAPERSIZE,uiSelectedSourceOptionID) failed");
          return static_cast<DWORD>(E_FAIL);
        }
        // Used for each failure from here on, because the paper tables may be loaded by then and
        // have to be dropped. The logged line is the one inside this lambda, so the text is what
        // tells the failures apart.
        const auto failed = [&](LPCWSTR text) -> DWORD {
          ZLogMessage(LogLevel::Error, kMethod, __LINE__, text);
          CleanPaperSizeInfo();
          return static_cast<DWORD>(E_FAIL);
        };
        if (FillPaperSizeInfo() != ZORU_SUCCESS) return failed(u"FillPaperSizeInfo() failed");
        if (!m_pwchPaperSizeNames || !m_pwPaperSizeIndices || !m_pptPaperSizeDimensions) {
          return failed(u"Either m_pwchPaperSizeNames or m_pwPaperSizeIndices or m_pptPaperSizeDimensions is NULL.");
        }
        if (m_uiPredefinedPaperCount == 0) return failed(u"m_uiPredefinedPaperCount is invalid.");

        // Points into the table that CleanPaperSizeInfo drops, so it may only be used before that
        // call.
        const POINT* sizes = BlockAs<POINT>(m_pptPaperSizeDimensions);
        DWORD position = 0;
        PageMediaSizeData media;
        media.pageWidth = kTicketLetterWidth;
        media.pageHeight = kTicketLetterLength;
        if (GetPaperPosition(current, &position) == ZORU_SUCCESS) {
          media.pageWidth = sizes[position].x;
          media.pageHeight = sizes[position].y;
        }
        media.optionName = MakeBstr(QualifiedName(option.wchVocabNameSpace, option.wchVocabMap));
        if (FAILED(CPageSizePTHandler(printTicket).SetData(&media))) return failed(u"Writing the page size failed.");

        // Has to run before the arithmetic below, which reads the margins from the members it
        // fills.
        if (GetMarginsFromDatabase() == ZORU_FAILURE) return failed(u"GetMarginsFromDatabase() Failed.");
        const LONG width = media.pageWidth;
        const LONG height = media.pageHeight;
        LONG targetWidth = 0;
        LONG targetHeight = 0;
        if (GetPaperPosition(target, &position) == ZORU_SUCCESS) {
          targetWidth = sizes[position].x;
          targetHeight = sizes[position].y;
        }
        // Paper 200000 x 300000 with margins of 5000 leaves 190000 x 290000 inside. On a target of
        // 100000 x 200000 the ratios are 0.5 and about 0.67; the smaller one is used so that both
        // sides fit, giving an extent of 95000 x 145000.
        const LONG innerWidth = width - static_cast<LONG>(m_fLeftMargin + m_fRightMargin);
        const LONG innerHeight = height - static_cast<LONG>(m_fTopMargin + m_fBottomMargin);
        const float scaleX = width != 0 ? static_cast<float>(targetWidth) / static_cast<float>(width) : 1.0f;
        const float scaleY = height != 0 ? static_cast<float>(targetHeight) / static_cast<float>(height) : 1.0f;
        const float scale = std::min(scaleX, scaleY);
        PageImageableData imageable;
        imageable.extentWidth = static_cast<LONG>(static_cast<float>(innerWidth) * scale);
        imageable.extentHeight = static_cast<LONG>(static_cast<float>(innerHeight) * scale);
        // Stretches the margins over the space left on the target. In the example above, the width
        // gives 5000 / 10000 = 0.5 and a left origin of 2500, while the height gives 55000 / 10000
        // = 5.5 and a top origin of 27500, which centres the area. Without margins the divisor
        // would be zero, so the factor is 1.
        const float originX = width != innerWidth ? static_cast<float>(targetWidth - imageable.extentWidth) /
                                                        static_cast<float>(width - innerWidth)
                                                  : 1.0f;
        const float originY = height != innerHeight ? static_cast<float>(targetHeight - imageable.extentHeight) /
                                                          static_cast<float>(height - innerHeight)
                                                    : 1.0f;
        imageable.originWidth = static_cast<LONG>(m_fLeftMargin * originX);
        imageable.originHeight = static_cast<LONG>(m_fTopMargin * originY);
        // The full size of the target paper, not the printable part, which the extents give.
        imageable.imageableSizeWidth = targetWidth;
        imageable.imageableSizeHeight = targetHeight;
        if (FAILED(CPageImageablePTHandler(printTicket).SetData(&imageable))) {
          return failed(u"Writing the imageable area failed.");
        }
        CleanPaperSizeInfo();
        return static_cast<DWORD>(S_OK);
      });
}

// Replaces the paper size feature in the PrintCapabilities with one built from the snapshot's
// options. The new feature is put together on its own and joined to the root last, so a half-built
// one never gets into the document.
DWORD CZoruPaperSizeFeature::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CZoruPaperSizeFeature::OnCompletePrintCapabilities";
  HRESULT status = E_FAIL;
  const DWORD result =
      CaughtAs(kMethod, __LINE__, LogLevel::Exception, kTicketGeneralException, ZORU_FAILURE, [&]() -> DWORD {
        if (capabilities == nullptr) return ZORU_FAILURE;
        CGenericPCHandler handler(capabilities);
        OwnedInterface<IXMLDOMNode> root;
        if (handler.GetRoot(root.put()) != S_OK || !root) return ZORU_FAILURE;
        if (m_pConfigWorker == nullptr) {
          Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kTicketNoWorker);
          return ZORU_FAILURE;
        }
        DWORD featureId = TARNU_FEATURE_PAPERSIZE;
        _FEATURE_INFO* info = nullptr;
        // The feature needs a schema name to be written at all. The record belongs to the worker
        // and is not freed here.
        if (m_pConfigWorker->GetFeatureInfo(&featureId, &info) != ZORU_SUCCESS || info == nullptr ||
            info->pPrintTicketInfo == nullptr || !IsSchemaName(info->pPrintTicketInfo->wchVocabMap)) {
          return ZORU_FAILURE;
        }
        const _FEATURE_PTPC_INFO& schema = *info->pPrintTicketInfo;
        OwnedBstr featureName = MakeBstr(QualifiedName(schema.wchVocabNameSpace, schema.wchVocabMap));
        // The description the core driver wrote gives way to this one.
        if (FAILED(handler.RemoveFeatureIfPresent(featureName.get()))) return ZORU_FAILURE;
        OwnedBstr featureDisplay = TicketSchemaDisplayName(schema.wchDisplayName);
        OwnedInterface<IXMLDOMElement> feature;
        status = handler.CreateFeatureSelection(featureName.get(), featureDisplay.get(), feature.put());
        if (FAILED(status)) return ZORU_FAILURE;
        const DWORD count = m_pConfigWorker->GetOptionCount(TARNU_FEATURE_PAPERSIZE);
        // Any failing status ends the loop, and the check after it then keeps the feature out of
        // the document. A paper that is merely skipped leaves the status as it was.
        for (DWORD position = 0; position < count && SUCCEEDED(status); ++position) {
          DWORD optionId = 0;
          _ZORU_OPTION option{};
          // The position's name is read too: the snapshot warns of a position asked without one.
          WCHAR shownName[ZORU_TEXT_CHARS] = {};
          // Two lookups are needed: the first turns the position into an option id, the second
          // fetches the full record for that id.
          if (m_pConfigWorker->GetOptionInfo(position, TARNU_FEATURE_PAPERSIZE, &optionId, shownName, nullptr, nullptr,
                                             nullptr) != ZORU_SUCCESS ||
              m_pConfigWorker->GetOptionInfo(TARNU_FEATURE_PAPERSIZE, optionId, &option) != ZORU_SUCCESS) {
            status = E_FAIL;
            break;
          }
          if (!IsListedPaper(option.dwCategory)) continue;
          void* data = nullptr;
          // The data tells: a paper the model has no size of leaves it null.
          static_cast<void>(GetDataFromOptionID(TARNU_FEATURE_PAPERSIZE, optionId, &data));
          // A paper without a size is left out; the others still are described.
          if (data == nullptr) continue;
          // Copied out before the data is handed back on the next step, since the pointer is not
          // valid after that.
          POINT tenths{};
          std::memcpy(&tenths, data, sizeof(tenths));
          // Handing back the data the call above gave is not refused.
          static_cast<void>(FreeData(TARNU_FEATURE_PAPERSIZE, &data));
          OwnedBstr optionName = MakeBstr(QualifiedName(option.wchVocabNameSpace, option.wchVocabMap));
          OwnedBstr optionDisplay = TicketSchemaDisplayName(option.wchPTDisplayName);
          OwnedInterface<IXMLDOMElement> element;
          status =
              handler.CreateOption(optionName.get(), optionDisplay.get(), option.dwPTIdentityOption, element.put());
          // The stored size is in tenths of a millimetre and the schema wants microns, hence the
          // factor 100: A4 is stored as 2100 x 2970 and written as 210000 x 297000.
          const struct {
            const char16_t* name;
            LONG value;
          } sizes[] = {{u"MediaSizeWidth", tenths.x * 100}, {u"MediaSizeHeight", tenths.y * 100}};
          for (const auto& size : sizes) {
            // Also covers a failed CreateOption: the loop ends before the missing element would be
            // used.
            if (FAILED(status)) break;
            OwnedBstr name = MakeBstr(size.name);
            OwnedInterface<IXMLDOMElement> property;
            status = handler.CreateScoredProperty(name.get(), size.value, property.put());
            OwnedInterface<IXMLDOMNode> appended;
            if (SUCCEEDED(status)) status = element.get()->appendChild(property.get(), appended.put());
          }
          OwnedInterface<IXMLDOMNode> appended;
          if (SUCCEEDED(status)) status = feature.get()->appendChild(element.get(), appended.put());
        }
        if (FAILED(status)) return ZORU_FAILURE;
        OwnedInterface<IXMLDOMNode> appended;
        status = root.get()->appendChild(feature.get(), appended.put());
        return SUCCEEDED(status) ? ZORU_SUCCESS : ZORU_FAILURE;
      });
  // Placed after the guarded block so that its early returns come through here as well. The result
  // is then turned from the feature's own status codes into an HRESULT.
  CleanPaperSizeInfo();
  return result == ZORU_SUCCESS ? static_cast<DWORD>(S_OK) : static_cast<DWORD>(E_FAIL);
}

// A setting that cannot be read becomes 0, so no field is left unset. The code that uses the
// values treats 0 as "not given": no scaling for a zero percentage or paper size, and no inset for
// a zero margin.
void CZoruPaperSizeFeature::ReadLayoutSettings(CTarnuSettingsManager& settings, LayoutSettings* values) {
  if (values == nullptr) return;
  const struct {
    DWORD key;
    DWORD* value;
  } dwords[] = {{EKeyDword_PmPaperWidthMicrons, &values->paperWidth},
                {EKeyDword_PmPaperHeightMicrons, &values->paperHeight},
                {352, &values->targetWidth},
                {353, &values->targetHeight},
                {EKeyDword_PmPaperLeftMarginMicrons, &values->leftMargin},
                {EKeyDword_PmPaperRightMarginMicrons, &values->rightMargin},
                {EKeyDword_PmPaperTopMarginMicrons, &values->topMargin},
                {EKeyDword_PmPaperBottomMarginMicrons, &values->bottomMargin},
                {EKeyDword_UiScalingPercentage, &values->scalingPercentage},
                {EKeyDword_Feature4311Option, &values->rotationMode}};
  for (const auto& entry : dwords) {
    if (!settings.GetDword(entry.key, entry.value)) *entry.value = 0;
  }
  if (!settings.GetEnum(20, &values->scalingMode)) values->scalingMode = 0;
}

// Enlarges or shrinks the margins so that they come out at their intended size once the page is
// scaled to the target. Paper 200000 x 300000 on a target of 100000 x 150000 has scale 0.5, so a
// margin of 5000 becomes 10000 on the unscaled page. A paper side of zero is refused, as it would
// be a divisor.
void CZoruPaperSizeFeature::ScaleMarginsToPaper(LayoutSettings* values) {
  if (values == nullptr || values->paperWidth == 0 || values->paperHeight == 0) return;
  if (values->targetWidth == values->paperWidth && values->targetHeight == values->paperHeight) return;
  // The smaller ratio is the scale at which the whole page fits the target, as in
  // OnDevmodeToPrintTicketConversion.
  const float scale = std::min(static_cast<float>(values->targetWidth) / static_cast<float>(values->paperWidth),
                               static_cast<float>(values->targetHeight) / static_cast<float>(values->paperHeight));
  // A target without a size leaves the margins as they are.
  if (scale <= 0) return;
  for (DWORD* margin : {&values->leftMargin, &values->rightMargin, &values->topMargin, &values->bottomMargin}) {
    *margin = static_cast<DWORD>(static_cast<float>(*margin) / scale);
  }
}

// Shrinks the page rectangle by the margins, after adjusting them for scaling, rotation and
// orientation. It answers success even when it does nothing; the handled flag is what tells the
// caller that the area was changed.
DWORD CZoruPaperSizeFeature::OnAdjustImageableArea(HANDLE hPrinter, DEVMODEW* devmode, RECTL* imageableArea,
                                                   _TPrivateDm* privateDevmode, int* handled) {
  if (devmode == nullptr || privateDevmode == nullptr || imageableArea == nullptr) return ZORU_SUCCESS;
  CZoruSettingsManager settings;
  // Without the block's geometry the area would be the default paper's: it is left as it is.
  if (!settings.Init(hPrinter) || !settings.ImportFromDevmode(privateDevmode, 3)) return ZORU_SUCCESS;
  LayoutSettings values;
  ReadLayoutSettings(settings, &values);
  RECTL& area = *imageableArea;
  // A paper size of 0 is treated like a size given by the user. With such a size and no merged
  // paper size on record, the incoming rectangle stays the starting point; otherwise it is
  // replaced by the full page from the settings.
  const bool userPaper = devmode->dmPaperSize == kTicketUserPaperSize || devmode->dmPaperSize == 0;
  if (!(userPaper && privateDevmode->lLastMergedPaperSize == 0)) {
    area = {0, 0, static_cast<LONG>(values.paperWidth), static_cast<LONG>(values.paperHeight)};
  }
  if (values.scalingMode == static_cast<LONG>(kTicketScaleToTarget)) {
    ScaleMarginsToPaper(&values);
  } else if (values.scalingMode == static_cast<LONG>(kTicketScaleByPercentage) && values.scalingPercentage != 100 &&
             values.scalingPercentage != 0) {
    // The area is measured on the unscaled page, so the margins are divided by the scale: at 50
    // percent 5000 becomes 10000, at 200 percent it becomes 2500. Zero percent is kept out above
    // because it would divide by zero.
    const float scale = static_cast<float>(values.scalingPercentage) / 100.0f;
    for (DWORD* margin : {&values.leftMargin, &values.rightMargin, &values.topMargin, &values.bottomMargin}) {
      *margin = static_cast<DWORD>(static_cast<float>(*margin) / scale);
    }
  }
  // Signed from here on, because the rectangle's fields are signed and the subtraction below may
  // pass zero.
  LONG left = static_cast<LONG>(values.leftMargin);
  LONG top = static_cast<LONG>(values.topMargin);
  LONG right = static_cast<LONG>(values.rightMargin);
  LONG bottom = static_cast<LONG>(values.bottomMargin);
  const DWORD source = static_cast<DWORD>(devmode->dmDefaultSource);
  // Only these two sources have their margins turned; for others they stay on the sides they were
  // read for.
  if (source == kSourceSheet || source == kSourceTray) {
    const bool allEqual = left == top && top == right && right == bottom;
    const bool turned = std::find(std::begin(kTicketTurnedRotations), std::end(kTicketTurnedRotations),
                                  values.rotationMode) != std::end(kTicketTurnedRotations);
    // This swap comes before the landscape turn, and the order matters. Left 1, top 2, right 3,
    // bottom 4 becomes 4, 2, 3, 1 here, and in landscape then 2, 3, 1, 4; without the swap,
    // landscape gives 2, 3, 4, 1.
    if (!allEqual && turned) std::swap(left, bottom);
    if (privateDevmode->lPublicOrientation != kTicketPortraitMirror) {
      // Landscape on a sheet: the margins go round with the page.
      const LONG oldLeft = left;
      // Each side takes its neighbour's value before that neighbour is overwritten, and the last
      // one needs the saved left margin.
      left = top;
      top = right;
      right = bottom;
      bottom = oldLeft;
    }
  }
  area.left += left;
  area.top += top;
  area.right -= right;
  area.bottom -= bottom;
  // Margins larger than the page leave an empty area, never a turned one.
  area.right = std::max(area.right, area.left);
  // With a top edge at 6000 and a bottom edge pulled up to 4000, the bottom is set to 6000, which
  // gives a height of zero.
  area.bottom = std::max(area.bottom, area.top);
  // Reached only once the area has been adjusted; the early returns above leave the flag as the
  // caller set it.
  if (handled != nullptr) *handled = 1;
  return ZORU_SUCCESS;
}
