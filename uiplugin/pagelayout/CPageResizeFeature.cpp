/*
 * Keeps the page resize settings (mode, target paper and scale) consistent with the paper size and
 * carries them to and from PrintTickets and into PrintCapabilities. While options are added, the
 * target papers may get oversize twins; m_bOversizeEnabled remembers that, and
 * m_nTargetMarkingMode decides which kind of target MarkTargets shows. Notifications and
 * constraint callbacks then correct selections that no longer fit together. The selections
 * themselves live in the worker, and sizes and schema names of papers are asked of the paper size
 * feature by escapes. SchemaInit has to fill m_schema before the capabilities are written.
 */
#include "uiplugin/pagelayout/CPageResizeFeature.h"

#include <winuser.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/OwnedBstr.h"
#include "common/strings/WholeCharacters.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/features/SubstitutedText.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/PaperCategories.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"
#include "uiplugin/pagelayout/LocalizedText.h"
#include "uiplugin/printschema/CPageScalingPCHandler.h"
#include "uiplugin/printschema/CPageScalingPTHandler.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kResizeNoWorker[] = u"m_pConfigWorker is NULL";
constexpr WCHAR kResizeNoTicket[] = u"pPrintTicket is NULL";
constexpr WCHAR kResizeGeneralCaught[] = u"General exception caught";
constexpr WCHAR kResizeOversizeLabelFallback[] = u"Oversize: ";
constexpr WCHAR kResizeDefaultTicketPaper[] = u"NorthAmericaLetter";
constexpr LONG kResizeFullScale = 100;
// The product data's width of the widest paper, in inches.
constexpr int kWidestPaperInchesKey = 14;
// Paper sizes are compared in this unit, so the widest paper, which is given in inches, has to be
// converted first.
constexpr double kMicrometresPerInch = 25400;
// The PageScaling kinds of a PrintTicket.
constexpr DWORD kResizeScalingNone = 0;
constexpr DWORD kResizeScalingToTarget = 1;
constexpr DWORD kResizeScalingCustom = 2;

}  // namespace

CPageResizeFeature::CPageResizeFeature()
    : m_nSchemaOptionCount(0), m_bOversizeEnabled(0), m_wszOversizeLabel{}, m_nTargetMarkingMode(0) {}

// Dereferences the worker unchecked, so the test for null belongs to the caller.
DWORD CPageResizeFeature::Current(DWORD featureId, DWORD* optionId) {
  return m_pConfigWorker->GetCurrentSelectedOption(featureId, optionId, nullptr);
}

DWORD CPageResizeFeature::Select(DWORD featureId, DWORD optionId, DWORD kind, DWORD allowReentry) {
  return m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &featureId, &optionId, kind, 0, 0,
                                                   allowReentry);
}

// The answer is signed so that -1 can say that the category is unknown. Callers have to test for
// it before the cast to DWORD, where -1 would turn into 4294967295 and be judged as a category.
LONG CPageResizeFeature::PaperCategory(DWORD optionId) {
  DWORD category = 0;
  if (m_pConfigWorker == nullptr ||
      m_pConfigWorker->GetOptionCategoryForOptionID(layout::FeaturePaperSize, optionId, &category) != ZORU_SUCCESS) {
    return -1;
  }
  return static_cast<LONG>(category);
}

// The paper size feature is asked, not the target feature: a target that is missing from the paper
// list does not count as a paper.
bool CPageResizeFeature::IsPaperOption(DWORD optionId) {
  DWORD present = 0;
  return m_pConfigWorker->IsOptionPresentInFeature(layout::FeaturePaperSize, optionId, &present) == ZORU_SUCCESS &&
         present != 0;
}

// Oversize twins.

DWORD CPageResizeFeature::PDOPaperSizeOptionInfoDetailsCB(DWORD optionId, _ZORU_OPTION* record, void* context) {
  constexpr WCHAR kMethod[] = u"CPageResizeFeature::PDOPaperSizeOptionInfoDetailsCB";
  if (record == nullptr || context == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, record == nullptr ? u"pZoruOption is NULL" : u"pThis is NULL");
    return ZORU_FAILURE;
  }
  // The copy shares the stored option's custom data, which stays the stored option's.
  record->pCustomData = nullptr;
  // The records are just collected here and turned into twins after the enumeration, so the
  // feature gets no new options while the worker is still walking through them.
  AdoptIntoList(static_cast<CPageResizeFeature*>(context)->m_pendingTargets, optionId, record);
  return ZORU_SUCCESS;
}

DWORD CPageResizeFeature::AddOptionsByFeature(_TPrivateDm*) {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  DWORD option = 0;
  // Being able to read the switch is what counts, not its value. This method sets the flag and
  // does not clear it, so a later call goes on adding twins.
  if (Current(layout::FeatureOversizeSwitch, &option) == ZORU_SUCCESS) m_bOversizeEnabled = 1;
  if (m_bOversizeEnabled == 0) return ZORU_SUCCESS;
  // Each option's callback answers for itself; a feature without options has none.
  static_cast<void>(
      m_pConfigWorker->EnumOptionInfoOfFeature(layout::FeatureTargetPaper, PDOPaperSizeOptionInfoDetailsCB, this));
  DWORD chars = MAX_PATH;
  if (ReadString(OversizeLabelString, m_wszOversizeLabel, &chars) != ZORU_SUCCESS) m_wszOversizeLabel[0] = u'\0';
  m_wszOversizeLabel[MAX_PATH - 1] = u'\0';
  for (auto& [optionId, record] : m_pendingTargets) {
    // A paper that is not a standard one has no oversize twin and answers failure.
    if (record) static_cast<void>(AddOversizePaperSizeOptionToSnapshot(optionId, record.get()));
  }
  m_pendingTargets.clear();
  return ZORU_SUCCESS;
}

// The twin's id is the standard paper's id with OversizeBit set, so the pair can be matched by id
// alone. Until release() the record belongs to the local owner, so nothing has to be freed by hand
// when no twin can be made.
DWORD CPageResizeFeature::AddOversizePaperSizeOptionToSnapshot(DWORD optionId, const _ZORU_OPTION* standard) {
  constexpr WCHAR kMethod[] = u"CPageResizeFeature::AddOversizePaperSizeOptionToSnapshot";
  LocalRecord<_ZORU_OPTION> twin = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
  if (CreateOversizePaperSizeFromStandardPaperSize(standard, twin.get()) != ZORU_SUCCESS) return ZORU_FAILURE;
  // The worker takes the record, and frees one it refuses.
  return m_pConfigWorker->AddOption(static_cast<DWORD>(m_nClassID), layout::FeatureTargetPaper, optionId | OversizeBit,
                                    twin.release(), 0);
}

DWORD CPageResizeFeature::CreateOversizePaperSizeFromStandardPaperSize(const _ZORU_OPTION* standard,
                                                                       _ZORU_OPTION* oversize) {
  constexpr WCHAR kMethod[] = u"CPageResizeFeature::CreateOversizePaperSizeFromStandardPaperSize";
  if (standard == nullptr || oversize == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA,
           standard == nullptr ? u"pZoruOption is NULL" : u"pOversizeOption is NULL");
    return ZORU_FAILURE;
  }
  // A label such as "Large" gives the prefix "Large: ", while the fallback already ends in its own
  // separator.
  const std::u16string prefix = m_wszOversizeLabel[0] == u'\0' ? std::u16string(kResizeOversizeLabelFallback)
                                                               : m_wszOversizeLabel + std::u16string(u": ");
  return CZoruPaperSizeFeature::FillOversizeTwin(*standard, prefix, oversize) ? ZORU_SUCCESS : ZORU_FAILURE;
}

// Marking the targets.

DWORD CPageResizeFeature::ProcessPaperSizeOptionDetails(DWORD, DWORD optionId, LPCWSTR, void* context) {
  return static_cast<CPageResizeFeature*>(context)->MarkTarget(optionId);
}

// Shows or hides one target paper according to the marking mode. MarkOversizeTargets enables the
// oversize papers and hides the others; MarkStandardTargets does the reverse. An unknown category
// (-1) counts as standard, a LeftAlone paper keeps its state in both modes, and any other mode
// touches nothing.
DWORD CPageResizeFeature::MarkTarget(DWORD optionId) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CPageResizeFeature::ProcessPaperSizeOptionDetails", __LINE__, ERROR_INVALID_DATA, kResizeNoWorker);
    return ZORU_FAILURE;
  }
  const LONG category = PaperCategory(optionId);
  if (category == static_cast<LONG>(papercategory::LeftAlone)) return ZORU_SUCCESS;
  const bool oversize = category >= 0 && papercategory::IsOversize(static_cast<DWORD>(category));
  bool shown = false;
  if (m_nTargetMarkingMode == MarkOversizeTargets) {
    shown = oversize;
  } else if (m_nTargetMarkingMode == MarkStandardTargets) {
    shown = !oversize;
  } else {
    return ZORU_SUCCESS;
  }
  // A control's look only: the worker logs a refusal.
  static_cast<void>(m_pConfigWorker->SetOptionState(static_cast<DWORD>(m_nClassID), layout::FeatureTargetPaper,
                                                    optionId, shown ? OptionState::Enabled : OptionState::Hidden));
  return ZORU_SUCCESS;
}

// Uses the marking mode as it stands, so m_nTargetMarkingMode has to be set before the call.
void CPageResizeFeature::MarkTargets() {
  // Each option's callback answers for itself; a feature without options has none.
  static_cast<void>(
      m_pConfigWorker->EnumOptionsofFeature(layout::FeatureTargetPaper, ProcessPaperSizeOptionDetails, this));
}

DWORD CPageResizeFeature::OnUserOpen(DEVMODEW*) {
  if (m_pConfigWorker != nullptr) MarkTargetsForPaper();
  return ZORU_SUCCESS;
}

// Derives the mode from the selected paper, so that an oversize paper is offered oversize targets
// and a standard one standard targets. A paper with an unknown or LeftAlone category says nothing
// about the kind, and the earlier marking stays.
void CPageResizeFeature::MarkTargetsForPaper() {
  DWORD paper = 0;
  if (Current(layout::FeaturePaperSize, &paper) != ZORU_SUCCESS) return;
  const LONG category = PaperCategory(paper);
  if (category < 0 || category == static_cast<LONG>(papercategory::LeftAlone)) return;
  m_nTargetMarkingMode =
      papercategory::IsOversize(static_cast<DWORD>(category)) ? MarkOversizeTargets : MarkStandardTargets;
  MarkTargets();
}

// The target in step with the paper.

DWORD CPageResizeFeature::CreateOptionPost() {
  if (m_pConfigWorker == nullptr) return ZORU_SUCCESS;
  DWORD target = 0;
  // A target that can't be read, or that is not among the papers, is replaced with the current
  // paper. This has to come before the dimensions are written, since those are taken from the
  // selected target.
  if (Current(layout::FeatureTargetPaper, &target) != ZORU_SUCCESS || !IsPaperOption(target)) {
    DWORD paper = 0;
    if (Current(layout::FeaturePaperSize, &paper) == ZORU_SUCCESS) {
      // An option the snapshot refuses stays as it was; the resize follows what is selected.
      static_cast<void>(Select(layout::FeatureTargetPaper, paper, OptionState::SelectedKind6));
    }
  }
  return SetPDODimensionDummyFeature();
}

// Writes the size of a custom-form target as text into option 1 of two data-only features. A width
// of 210000 and a length of 297000 become the display names "210000" and "297000". For a target
// that is no custom form the two features are left as they are, and the call still succeeds.
DWORD CPageResizeFeature::SetPDODimensionDummyFeature() {
  constexpr WCHAR kMethod[] = u"CPageResizeFeature::SetPDODimensionDummyFeature";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kResizeNoWorker);
    return static_cast<DWORD>(E_FAIL);
  }
  DWORD target = 0;
  if (Current(layout::FeatureTargetPaper, &target) != ZORU_SUCCESS) return ZORU_SUCCESS;
  const LONG category = PaperCategory(target);
  if (category < 0 || !papercategory::IsCustomForm(static_cast<DWORD>(category))) return ZORU_SUCCESS;
  escape::PaperDimension size;
  if (ZoruFailed(escape::Send<escape::ESCAPE_REPORT_PAPERDIMENSION>(m_pConfigWorker, layout::FeatureResizeMode,
                                                                    layout::FeaturePaperSize, &target, &size))) {
    return ZORU_FAILURE;
  }
  const std::pair<DWORD, LONG> values[] = {{layout::FeatureTargetWidth, size.width},
                                           {layout::FeatureTargetLength, size.length}};
  for (const auto& [feature, value] : values) {
    LocalRecord<_ZORU_OPTION> record = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
    record->dwFeatureID = feature;
    const std::string text = std::to_string(value);
    // The digits are copied without a terminator, so the record has to come zero-filled from
    // AllocateLocalRecord.
    std::copy(text.begin(), text.end(), record->wchDisplayName);
    // The data-only features belong to the class of document features without a class of their own.
    const DWORD status = m_pConfigWorker->AddOption(layout::PlainDocumentClass, feature, 1, record.release(), 0);
    if (ZoruFailed(status)) return status;
  }
  return ZORU_SUCCESS;
}

DWORD CPageResizeFeature::OnNotify(DWORD featureId) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CPageResizeFeature::OnNotify", __LINE__, ERROR_INVALID_DATA, kResizeNoWorker);
    return static_cast<DWORD>(E_FAIL);
  }
  DWORD mode = 0;
  Current(layout::FeatureResizeMode, &mode);
  if (featureId == layout::FeatureScale && mode == layout::ResizeByPercentage) RefuseScaleBeyondWidestPaper();
  // A new target is measured in every mode, while a change of another feature leads to a fresh
  // measurement just when the document is resized to a target.
  if (featureId == layout::FeatureTargetPaper || mode == layout::ResizeDocumentOn) return SetPDODimensionDummyFeature();
  return ZORU_SUCCESS;
}

// Checks whether the page, scaled by the chosen percentage, still fits the widest paper across its
// narrower side. With product data of 17 inches the limit is 17 * 25400 = 431800; a paper 210000
// wide at 250 percent needs 525000 and is refused. The highest scale that fits is then 431800 *
// 100 / 210000 = 205, rounded down so that the result stays within the limit. When a needed value
// can't be read, the scale is let through.
void CPageResizeFeature::RefuseScaleBeyondWidestPaper() {
  DWORD scale = 0;
  DWORD paper = 0;
  escape::PaperDimension size{};
  if (Current(layout::FeatureScale, &scale) != ZORU_SUCCESS ||
      Current(layout::FeaturePaperSize, &paper) != ZORU_SUCCESS ||
      escape::Send<escape::ESCAPE_REPORT_PAPERDIMENSION>(m_pConfigWorker, layout::FeatureTargetPaper,
                                                         layout::FeaturePaperSize, &paper, &size) != ZORU_SUCCESS) {
    return;
  }
  const double narrower = std::min(size.width, size.length);
  const double widest = WidestPaperInches() * kMicrometresPerInch;
  if (narrower <= 0 || widest <= 0 || narrower * scale / 100 <= widest) return;
  // The printer takes the page scaled at most this far across its narrower side, as the tool refuses a
  // wider one.
  const auto fits = static_cast<LONG>(widest * 100 / narrower);
  LONG lowest = 0;
  IZoruSnapShot* snapshot = m_pConfigWorker->GetSnapShot();
  if (snapshot == nullptr || snapshot->GetFeatureRangeMin(layout::FeatureScale, &lowest) != ZORU_SUCCESS) lowest = 1;
  const auto number = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return std::u16string(text, text + std::strlen(text));
  };
  const std::u16string text = Substituted(LocalizedText(*this, ScaleTooWideString),
                                          {number(scale), number(widest / kMicrometresPerInch), number(lowest),
                                           number(static_cast<double>(std::max(fits, lowest)))});
  const std::u16string caption = LocalizedText(*this, ScaleCaptionString);
  MessageBoxW(GetForegroundWindow(), text.c_str(), caption.c_str(), MB_ICONERROR);
  DWORD previous = 0;
  // The previous scale is taken back if it fits the present paper, which may have changed since
  // that scale was chosen. Restoring one that is itself too wide would replace one refused value
  // with another, so fits is used then, raised to the range minimum if need be.
  if (m_pConfigWorker->GetPreviousSelectedOption(layout::FeatureScale, &previous, nullptr) == ZORU_FAILURE ||
      previous == 0 || narrower * previous / 100 > widest) {
    previous = static_cast<DWORD>(std::max(fits, lowest));
  }
  const DWORD feature = layout::FeatureScale;
  // Re-entering: this runs inside the scale's own notification, where a selection without the flag is
  // dropped and the refused scale would stay. A refused selection is logged by the worker.
  static_cast<void>(m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &feature, &previous,
                                                              OptionState::Enabled, 0, 0, 1));
}

// Answers 0 when the product data is missing or does not give exactly one value, which
// RefuseScaleBeyondWidestPaper takes as having no limit. strtod likewise gives 0 for text that
// does not start with a number.
double CPageResizeFeature::WidestPaperInches() {
  CZoruProductDataTicketMgr* productData = m_pConfigWorker->ProductDataManager();
  std::vector<std::string> values;
  const int keys[] = {kWidestPaperInchesKey};
  if (productData == nullptr || productData->GetAttributesFromProductData(values, keys, 1) != ZORU_SUCCESS ||
      values.size() != 1) {
    return 0;
  }
  return std::strtod(values[0].c_str(), nullptr);
}

DWORD CPageResizeFeature::OnSnapshotUpdateFromDevmode(DWORD*) {
  if (m_pConfigWorker != nullptr && m_bOversizeEnabled != 0) MarkTargetsForPaper();
  return SetPDODimensionDummyFeature();
}

// Works in three steps: it marks the targets of the paper's kind, moves the target to the paper
// where the two may not differ, and switches the resize off once a paper change has left nothing
// to resize. Each step builds on what is selected after the one before, so their order matters. A
// custom paper size ends the call before the first step.
DWORD CPageResizeFeature::ConstraintCallBack(DWORD, LPCSTR actionData1, LPCSTR, LPCSTR) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  DWORD paper = 0;
  const DWORD paperRead = Current(layout::FeaturePaperSize, &paper);
  if (paperRead != ZORU_SUCCESS) return paperRead;
  if (paper == layout::PaperSizeCustom) return ZORU_SUCCESS;
  const LONG paperCategory = PaperCategory(paper);
  const bool paperOversize = paperCategory >= 0 && papercategory::IsOversize(static_cast<DWORD>(paperCategory));
  DWORD target = 0;
  bool mismatch = false;
  if (Current(layout::FeatureTargetPaper, &target) == ZORU_SUCCESS && m_bOversizeEnabled != 0) {
    const LONG targetCategory = PaperCategory(target);
    const bool targetOversize = targetCategory >= 0 && papercategory::IsOversize(static_cast<DWORD>(targetCategory));
    m_nTargetMarkingMode = paperOversize ? MarkOversizeTargets : MarkStandardTargets;
    mismatch = paperOversize != targetOversize;
    MarkTargets();
  }
  DWORD mode = 0;
  Current(layout::FeatureResizeMode, &mode);
  const bool targetIsPaper = IsPaperOption(target);
  // A target may differ from the paper under one condition: the document is resized to a target,
  // no mismatch of kind was found, and the target is a known paper. With twins enabled, a standard
  // target left over after a switch to an oversize paper is therefore replaced even in that mode.
  if (target != paper && (mode != layout::ResizeDocumentOn || mismatch || !targetIsPaper)) {
    DWORD present = 0;
    DWORD next = paper;
    if (m_pConfigWorker->IsOptionPresentInFeature(layout::FeatureTargetPaper, paper, &present) != ZORU_SUCCESS ||
        present == 0) {
      // Unread, the value keeps the one it starts with, which the code below goes on with.
      static_cast<void>(m_pConfigWorker->GetDefaultOption(layout::FeatureTargetPaper, &next));
    }
    // An option the snapshot refuses stays as it was; the resize follows what is selected.
    static_cast<void>(Select(layout::FeatureTargetPaper, next, OptionState::SelectedKind6));
    // Read again, because a refused selection leaves a target other than next in place, and the
    // comparison with the paper below needs the real one.
    Current(layout::FeatureTargetPaper, &target);
  }
  DWORD scale = 0;
  const DWORD scaleRead = Current(layout::FeatureScale, &scale);
  // A scale that is unread or 0 is treated as 100 percent for the decision below, while scaleRead
  // still carries the status of the read to the caller.
  if (scaleRead != ZORU_SUCCESS || scale == 0) scale = kResizeFullScale;
  // actionData1 holds a feature id as decimal text; null counts as not being the paper size.
  const bool byPaper = actionData1 != nullptr && std::strtoul(actionData1, nullptr, 10) == layout::FeaturePaperSize;
  // Goes on just when the paper size triggered the call, the target equals the paper, a resize
  // mode is on and the scale is 100. At a scale of 80, for example, the page is still being
  // resized, so the mode has to stay.
  if (!byPaper || target != paper || mode == layout::ResizeActualSize || scale != kResizeFullScale) return scaleRead;
  // The paper was changed to the target at full scale: nothing is resized any more.
  // An option the snapshot refuses stays as it was; the resize follows what is selected.
  static_cast<void>(Select(layout::FeatureResizeMode, layout::ResizeActualSize, OptionState::SelectedKind6, 1));
  DWORD defaultScale = 0;
  if (m_pConfigWorker->GetDefaultOption(layout::FeatureScale, &defaultScale) == ZORU_SUCCESS && defaultScale != 0) {
    static_cast<void>(Select(layout::FeatureScale, defaultScale, OptionState::SelectedKind6));
  }
  const DWORD classId = static_cast<DWORD>(m_nClassID);
  // A control's look only: the worker logs a refusal.
  static_cast<void>(
      m_pConfigWorker->SetAssociatedControlState(classId, layout::FeatureTargetPaper, ControlState::ShownDisabled));
  static_cast<void>(
      m_pConfigWorker->SetAssociatedControlState(classId, layout::FeatureScale, ControlState::ShownDisabled));
  return escape::Send<escape::ESCAPE_PAGE_RESIZE_CHANGED>(m_pConfigWorker, layout::FeatureTargetPaper,
                                                          layout::FeatureQuickSet, nullptr, nullptr);
}

// Adds one custom form as a target paper. The category is looked up by id in the paper size
// feature, so the form has to be known there for an oversize form to be recognised. An oversize
// form starts hidden and appears with the next marking for oversize targets.
DWORD CPageResizeFeature::AddCustomPaper(const TargetPaperRecord* record) {
  constexpr WCHAR kMethod[] = u"CPageResizeFeature::AddCustomPaper";
  if (record == nullptr || record->name == nullptr || m_pConfigWorker == nullptr) return ZORU_FAILURE;
  LocalRecord<_ZORU_OPTION> option = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
  option->dwFeatureID = layout::FeatureTargetPaper;
  const std::u16string name(record->name);
  WholeCharacters::CopyInto(name, option->wchDisplayName, ZORU_TEXT_CHARS);
  const LONG category = PaperCategory(record->optionId);
  if (category >= 0 && papercategory::IsOversize(static_cast<DWORD>(category))) {
    option->dwOptionState = OptionState::Hidden;
  }
  return m_pConfigWorker->AddOption(static_cast<DWORD>(m_nClassID), layout::FeatureTargetPaper, record->optionId,
                                    option.release(), 0);
}

// Escapes.

DWORD CPageResizeFeature::ScaleImageableArea(PageImageableData* imageable) {
  DWORD mode = 0;
  DWORD scale = 0;
  // Outside percentage mode the area stays as it was, and the failure tells the sender so.
  if (Current(layout::FeatureResizeMode, &mode) != ZORU_SUCCESS || mode != layout::ResizeByPercentage ||
      Current(layout::FeatureScale, &scale) != ZORU_SUCCESS) {
    return ZORU_FAILURE;
  }
  // The product is formed in 64 bits: 3000000 at 1000 percent gives 3000000000 midway, past the
  // range of a 32-bit LONG, although the result 30000000 fits. The division drops the fraction, so
  // 215901 at 33 percent becomes 71247.
  for (LONG* value : {&imageable->imageableSizeWidth, &imageable->imageableSizeHeight, &imageable->originWidth,
                      &imageable->originHeight, &imageable->extentWidth, &imageable->extentHeight}) {
    *value = static_cast<LONG>(static_cast<long long>(*value) * scale / kResizeFullScale);
  }
  return ZORU_SUCCESS;
}

DWORD CPageResizeFeature::AddCustomPaperList(const escape::CustomFormMap& forms) {
  // Stands when the list is empty or holds nothing but borderless forms; otherwise the last form
  // added decides the status.
  DWORD status = ZORU_FAILURE;
  for (const auto& [optionId, form] : forms) {
    // A form saved for borderless printing is no target.
    if (!form || form->dwBorderlessFlag != 0) continue;
    const RECTL& area = form->fiForm.ImageableArea;
    // The record borrows the form's name for the length of the call; AddCustomPaper makes its own
    // copy.
    const TargetPaperRecord target{form->fiForm.Flags,   form->fiForm.pName, form->fiForm.Size.cx,
                                   form->fiForm.Size.cy, area.left,          area.top,
                                   area.right,           area.bottom,        optionId};
    status = AddCustomPaper(&target);
  }
  return status;
}

DWORD CPageResizeFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  // The data and worker checks for these escapes are made once here, so that their cases below can
  // use in, out and m_pConfigWorker directly. ESCAPE_SELECT_OPTION and the marking escapes are in
  // neither group and make their own checks.
  const bool needsIn = escapeId == escape::ESCAPE_ADD_PDO_CUSTOM_PAPER ||
                       escapeId == escape::ESCAPE_REMOVE_PDO_OPTION ||
                       escapeId == escape::ESCAPE_ADD_PDO_CUSTOM_PAPER_LIST;
  const bool needsOut =
      escapeId == escape::ESCAPE_SCALE_IMAGEABLE_AREA || escapeId == escape::ESCAPE_GET_TARGET_PAPER_OPTIONID;
  if ((needsIn && in == nullptr) || (needsOut && out == nullptr) ||
      ((needsIn || needsOut) && m_pConfigWorker == nullptr)) {
    Refuse(u"CPageResizeFeature::FeatureEscape", __LINE__, ERROR_INVALID_DATA, u"Escape ID=%d lacks its data",
           escapeId);
    return ZORU_FAILURE;
  }
  using escape::To;
  switch (escapeId) {
    case escape::ESCAPE_ADD_PDO_CUSTOM_PAPER:
      return AddCustomPaper(escape::InOf<escape::ESCAPE_ADD_PDO_CUSTOM_PAPER, To::PageResize>(in));
    case escape::ESCAPE_REMOVE_PDO_OPTION: {
      const DWORD feature = layout::FeatureTargetPaper;
      return m_pConfigWorker->RemoveOption(static_cast<DWORD>(m_nClassID), &feature,
                                           escape::InOf<escape::ESCAPE_REMOVE_PDO_OPTION>(in));
    }
    case escape::ESCAPE_ADD_PDO_CUSTOM_PAPER_LIST:
      return AddCustomPaperList(*escape::InOf<escape::ESCAPE_ADD_PDO_CUSTOM_PAPER_LIST>(in));
    case escape::ESCAPE_SCALE_IMAGEABLE_AREA:
      return ScaleImageableArea(escape::OutOf<escape::ESCAPE_SCALE_IMAGEABLE_AREA>(out));
    case escape::ESCAPE_GET_TARGET_PAPER_OPTIONID: {
      DWORD mode = 0;
      if (Current(layout::FeatureResizeMode, &mode) != ZORU_SUCCESS) return ZORU_FAILURE;
      // The target counts while the document is resized to it; in the other modes the paper size
      // itself is the answer.
      const DWORD source = mode == layout::ResizeDocumentOn ? layout::FeatureTargetPaper : layout::FeaturePaperSize;
      return Current(source, escape::OutOf<escape::ESCAPE_GET_TARGET_PAPER_OPTIONID>(out)) == ZORU_SUCCESS
                 ? ZORU_SUCCESS
                 : ZORU_FAILURE;
    }
    case escape::ESCAPE_MARK_OVERSIZE_TARGETS:
    case escape::ESCAPE_MARK_STANDARD_TARGETS:
      m_nTargetMarkingMode =
          escapeId == escape::ESCAPE_MARK_OVERSIZE_TARGETS ? MarkOversizeTargets : MarkStandardTargets;
      if (m_pConfigWorker != nullptr) MarkTargets();
      return ZORU_SUCCESS;
    case escape::ESCAPE_SELECT_OPTION:
      if (m_pConfigWorker == nullptr || in == nullptr || out == nullptr) return ZORU_FAILURE;
      // in holds the option and out the feature it is selected in, so out is an input here as
      // well.
      return m_pConfigWorker->SetCurrentSelectedOptionWithoutConstraints(
          static_cast<DWORD>(m_nClassID), escape::OutOf<escape::ESCAPE_SELECT_OPTION>(out),
          escape::InOf<escape::ESCAPE_SELECT_OPTION>(in));
    default:
      return RefuseEscape(u"CPageResizeFeature::FeatureEscape", requestingFeatureId, escapeId);
  }
}

// PrintTickets and PrintCapabilities.

DWORD CPageResizeFeature::OnPrintTicketToDevmodeConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CPageResizeFeature::OnPrintTicketToDevmodeConversion";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, kResizeGeneralCaught, static_cast<DWORD>(E_FAIL),
                  [&]() -> DWORD {
                    // Comes first, so the target's dimensions are brought up to date even when the
                    // ticket turns out to be missing.
                    if (ZoruFailed(SetPDODimensionDummyFeature())) return static_cast<DWORD>(E_FAIL);
                    if (printTicket == nullptr) {
                      Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kResizeNoTicket);
                      return static_cast<DWORD>(E_FAIL);
                    }
                    if (m_pConfigWorker == nullptr) return static_cast<DWORD>(E_FAIL);
                    return TicketToDevmode(printTicket);
                  });
}

DWORD CPageResizeFeature::TicketToDevmode(IXMLDOMDocument2* printTicket) {
  PageScalingData data;
  // Set before GetData so that a name is there if the ticket gives none.
  data.paperName = MakeBstr(kResizeDefaultTicketPaper);
  CPageScalingPTHandler handler(printTicket);
  if (FAILED(handler.GetData(&data))) return static_cast<DWORD>(E_FAIL);
  DWORD mode = layout::ResizeActualSize;
  LONG scale = kResizeFullScale;
  // A ticket that asks for neither kind keeps the values above: no resizing at 100 percent, with
  // the target left as selected. A custom kind with iScaling 75 gives ResizeByPercentage and 75,
  // while scaling to a target keeps the scale at 100.
  if (data.scalingMode == kResizeScalingToTarget) {
    mode = layout::ResizeDocumentOn;
    DWORD target = 0;
    const std::u16string name = data.paperName.get() != nullptr ? data.paperName.get() : u"";
    // The target is resolved and selected before the mode, so a paper name that can't be resolved
    // ends the call without the resize having been switched on.
    if (ZoruFailed(escape::Send<escape::ESCAPE_OPTION_FROM_SCHEMA_NAME>(
            m_pConfigWorker, layout::FeatureResizeMode, layout::FeaturePaperSize, name.c_str(), &target)) ||
        ZoruFailed(Select(layout::FeatureTargetPaper, target, OptionState::Enabled))) {
      return static_cast<DWORD>(E_FAIL);
    }
  } else if (data.scalingMode == kResizeScalingCustom) {
    mode = layout::ResizeByPercentage;
    scale = data.iScaling;
  }
  if (ZoruFailed(Select(layout::FeatureResizeMode, mode, OptionState::Enabled)) ||
      ZoruFailed(Select(layout::FeatureScale, static_cast<DWORD>(scale), OptionState::Enabled))) {
    return static_cast<DWORD>(E_FAIL);
  }
  return ZORU_SUCCESS;
}

DWORD CPageResizeFeature::OnDevmodeToPrintTicketConversion(IXMLDOMDocument2* printTicket) {
  constexpr WCHAR kMethod[] = u"CPageResizeFeature::OnDevmodeToPrintTicketConversion";
  if (printTicket == nullptr || m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, printTicket == nullptr ? kResizeNoTicket : kResizeNoWorker);
    return static_cast<DWORD>(E_FAIL);
  }
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, kResizeGeneralCaught, static_cast<DWORD>(E_FAIL),
                  [&]() -> DWORD { return DevmodeToTicket(printTicket); });
}

DWORD CPageResizeFeature::DevmodeToTicket(IXMLDOMDocument2* printTicket) {
  DWORD mode = 0;
  DWORD target = 0;
  DWORD scale = 0;
  if (ZoruFailed(Current(layout::FeatureResizeMode, &mode)) ||
      ZoruFailed(Current(layout::FeatureTargetPaper, &target)) || ZoruFailed(Current(layout::FeatureScale, &scale))) {
    return static_cast<DWORD>(E_FAIL);
  }
  escape::SchemaPaperName paperName;
  if (ZoruFailed(escape::Send<escape::ESCAPE_SCHEMA_NAME_FROM_OPTION>(m_pConfigWorker, layout::FeatureResizeMode,
                                                                      layout::FeaturePaperSize, &target, &paperName))) {
    return static_cast<DWORD>(E_FAIL);
  }
  // Ends the text whatever the answering feature wrote, since MakeBstr gets no length and has to
  // find a terminator.
  paperName.text[MAX_PATH - 1] = u'\0';
  PageScalingData data;
  // The reverse of the mapping in TicketToDevmode; a mode other than the two resizing ones is
  // written as no scaling.
  switch (mode) {
    case layout::ResizeDocumentOn:
      data.scalingMode = kResizeScalingToTarget;
      break;
    case layout::ResizeByPercentage:
      data.scalingMode = kResizeScalingCustom;
      break;
    default:
      data.scalingMode = kResizeScalingNone;
      break;
  }
  data.iScaling = static_cast<LONG>(scale);
  data.paperName = MakeBstr(paperName.text);
  CPageScalingPTHandler handler(printTicket);
  return FAILED(handler.SetData(&data)) ? static_cast<DWORD>(E_FAIL) : ZORU_SUCCESS;
}

DWORD CPageResizeFeature::CollectScalingOption(DWORD, DWORD optionId, LPCWSTR, void* context) {
  auto* self = static_cast<CPageResizeFeature*>(context);
  _ZORU_OPTION record{};
  // Options without a schema name are skipped, yet the callback still answers success, as a
  // skipped option is no error.
  if (self->m_pConfigWorker->GetOptionInfo(layout::FeatureResizeMode, optionId, &record) == ZORU_SUCCESS &&
      IsSchemaName(record.wchVocabMap)) {
    self->m_scalingOptions.push_back(
        {optionId, record.wchVocabMap, record.wchPTDisplayName, record.dwPTIdentityOption});
  }
  return ZORU_SUCCESS;
}

void CPageResizeFeature::FillSchemaOptions() {
  // The description lists the options by id, whatever order the worker visits them in: the
  // custom scale (which takes the scale parameter) third.
  std::sort(m_scalingOptions.begin(), m_scalingOptions.end(),
            [](const ScalingOption& a, const ScalingOption& b) { return a.optionId < b.optionId; });
  for (const ScalingOption& option : m_scalingOptions) {
    // The description has room for three options: a further one is left out, and said so.
    if (m_nSchemaOptionCount >= std::size(m_schema.m_options)) {
      ZLogMessage(LogLevel::Warning, u"CPageResizeFeature::SchemaInit", __LINE__,
                  u"PageScaling takes three options; option %d is left out", option.optionId);
      continue;
    }
    // m_nSchemaOptionCount is the index of the next free slot, so SchemaInit has to reset it
    // before this runs.
    SchemaNamePair& entry = m_schema.m_options[m_nSchemaOptionCount++];
    entry.Name = MakeBstr(option.name);
    entry.Present = 1;
    entry.StringId = 0;
    entry.DisplayName = MakeBstr(option.displayName);
    entry.Filled = 1;
    entry.IdentityOption = option.identity;
  }
  m_scalingOptions.clear();
}

// Builds the description that the capabilities handler writes: the feature's name, its options and
// the scale parameter. A missing feature, ticket description or schema name ends with E_FAIL,
// which OnCompletePrintCapabilities takes as having nothing to advertise.
DWORD CPageResizeFeature::SchemaInit() {
  constexpr WCHAR kMethod[] = u"CPageResizeFeature::SchemaInit";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kResizeNoWorker);
    return static_cast<DWORD>(E_FAIL);
  }
  const DWORD featureId = layout::FeatureResizeMode;
  _FEATURE_INFO* info = nullptr;
  if (m_pConfigWorker->GetFeatureInfo(&featureId, &info) != ZORU_SUCCESS || info == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pScaleFeatureInfo is NULL");
    return static_cast<DWORD>(E_FAIL);
  }
  if (info->pPrintTicketInfo == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"pScaleFeatureInfo->pPrintTicketInfo is NULL");
    return static_cast<DWORD>(E_FAIL);
  }
  if (!IsSchemaName(info->pPrintTicketInfo->wchVocabMap)) return static_cast<DWORD>(E_FAIL);
  m_schema.m_feature.Name = MakeBstr(info->pPrintTicketInfo->wchVocabMap);
  m_schema.m_feature.Present = 1;
  m_schema.m_feature.DisplayName = MakeBstr(info->pPrintTicketInfo->wchDisplayName);
  m_schema.m_feature.Filled = 1;
  // An earlier run may have filled these entries. They are released and emptied, so a shorter
  // option list leaves no old names behind.
  for (SchemaNamePair& entry : m_schema.m_options) {
    FreeSchemaNamePair(entry);
    entry = SchemaNamePair{};
  }
  // Both have to be empty before the enumeration, since CollectScalingOption appends and
  // FillSchemaOptions counts on from the current number.
  m_nSchemaOptionCount = 0;
  m_scalingOptions.clear();
  // Each option's callback answers for itself; a feature without options has none.
  static_cast<void>(m_pConfigWorker->EnumOptionsofFeature(layout::FeatureResizeMode, CollectScalingOption, this));
  FillSchemaOptions();
  // The range of 25 to 1000 percent and the default of 100 are fixed here and not read from the
  // scale feature's own range.
  PRIVATE_PARAM_DEF_INFO& scale = m_schema.m_scale;
  scale.bstrName = MakeBstr(u"PageScalingScale");
  scale.dwFlag = 1;
  scale.dwDisplayNameId = 0;
  scale.dwAux = 1;
  scale.iDataKind = 1;
  scale.bstrDefaultValue = MakeBstr(u"100");
  scale.dMin = 25.0;
  scale.dMax = 1000.0;
  scale.dMultiple = 1.0;
  scale.bstrUnitType = MakeBstr(u"percent");
  return ZORU_SUCCESS;
}

DWORD CPageResizeFeature::OnCompletePrintCapabilities(IXMLDOMDocument2*, IXMLDOMDocument2* capabilities) {
  constexpr WCHAR kMethod[] = u"CPageResizeFeature::OnCompletePrintCapabilities";
  return CaughtAs(kMethod, __LINE__, LogLevel::Exception, kResizeGeneralCaught, ZORU_FAILURE, [&]() -> DWORD {
    // A description that can't be built is no error for the document as a whole: the page scaling
    // is left out and success is answered.
    if (SchemaInit() != ZORU_SUCCESS || capabilities == nullptr) return ZORU_SUCCESS;
    CPageScalingPCHandler handler(capabilities);
    // The handler borrows the description; m_schema belongs to this object and outlives the
    // handler.
    handler.m_pSchemaData = &m_schema;
    return FAILED(handler.SetCapabilities()) ? ZORU_FAILURE : ZORU_SUCCESS;
  });
}
