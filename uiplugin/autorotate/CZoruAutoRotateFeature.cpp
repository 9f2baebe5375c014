/*
 * Feeds the auto-rotate engine with the current print settings and the printer's media, and hands
 * its decision to the previews. Each setter reads an input through the config worker and stores it
 * in the engine held by CAutoRotateUI; FeedEngine runs a list of setters, while ConstraintCallBack
 * runs those that belong to a changed feature. RunAutoRotate then evaluates, sends out the record
 * and marks the done option. FeatureInit has to come first because it creates the UI object. Until
 * OnUserOpen has run, constraint callbacks store inputs without deciding a layout.
 */
#include "uiplugin/autorotate/CZoruAutoRotateFeature.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/printer/CPrinterService.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

// The features whose selections the engine decides from.
constexpr DWORD kAutoRotatePaperSize = kFeaturePaperSize;
constexpr DWORD kAutoRotateMediaType = kFeatureMediaType;
constexpr DWORD kAutoRotatePaperSource = kFeaturePaperSource;
constexpr DWORD kAutoRotateOrientation = kFeatureOrientation;
constexpr DWORD kAutoRotateResize = kFeatureResizingOptions;
constexpr DWORD kAutoRotateTargetPaper = kFeatureTargetPaper;
// The resize option that prints the document on the target paper.
constexpr DWORD kAutoRotatePrintOnTarget = 2;
constexpr DWORD kAutoRotateScale = kFeatureScale;
constexpr DWORD kAutoRotateRotation = kFeatureRotation;
constexpr DWORD kAutoRotateRollWidth = kFeatureRollWidth;
// These option numbers belong to different features: automatic to rotation, portrait to
// orientation, and done to the feature that RunAutoRotate marks.
constexpr DWORD kAutoRotateAutomaticOption = 2;
constexpr DWORD kAutoRotatePortraitOption = 1;
constexpr DWORD kAutoRotateDoneOption = 2;
constexpr LONG kAutoRotateMicronsPerInch = 25400;

constexpr WCHAR kRollsMethod[] = u"CZoruAutoRotateFeature::SetInstalledRollInfo";
constexpr WCHAR kSourceMethod[] = u"CZoruAutoRotateFeature::SetPaperSourceInfo";

// A record the printer's media list cannot give is logged and skipped.
bool ReadMediaRecord(CZoruConfigWorker& worker, DWORD index, _TMediaInfo* record, LPCWSTR method) {
  if (worker.GetHostMediaInfo(index, record) == ZORU_SUCCESS) return true;
  ZLogMessage(LogLevel::Error, method, __LINE__, u"Unable to get roll information");
  return false;
}

}  // namespace

CZoruAutoRotateFeature::CZoruAutoRotateFeature() {
  m_inputInfo.m_lScaling = 100;
  m_inputInfo.m_dwAutoRotate = 1;
}

CZoruAutoRotateFeature::~CZoruAutoRotateFeature() = default;

// A null worker is accepted: the UI object is still made, but there is no printer service and no
// product data. With a worker, a missing or uninitialised printer service ends the call before the
// roll widths are set.
DWORD CZoruAutoRotateFeature::FeatureInit(CZoruConfigWorker* worker, int classId,
                                          IZoruConfigFeatureDataReader* reader) {
  // The base keeps the worker and the class id, and cannot fail.
  static_cast<void>(CZoruFeature::FeatureInit(worker, classId, reader));
  if (m_pConfigWorker != nullptr) {
    m_pPrinterService = m_pConfigWorker->GetPrinterService();
    if (m_pPrinterService == nullptr) {
      ZLogMessage(LogLevel::Error, u"CZoruAutoRotateFeature::FeatureInit", __LINE__,
                  u"The configuration controller has no printer service");
      return ZORU_FAILURE;
    }
    if (!m_pPrinterService->EnsureInitialized()) return ZORU_FAILURE;
  }
  // A repeated call keeps the object and with it the inputs the engine already has.
  if (m_pAutoRotateUI == nullptr) m_pAutoRotateUI = std::make_unique<CAutoRotateUI>();
  if (m_pConfigWorker != nullptr) ReadProductData();
  // The widths are fetched only while the map is empty. If it stays empty, SetWidthTable leaves
  // the engine's table as it is.
  if (m_rollWidths.empty()) m_concreteFeatures.GetSupportedRollWidths(m_rollWidths);
  m_pAutoRotateUI->SetWidthTable(m_rollWidths);
  return ZORU_SUCCESS;
}

// Takes the widest roll, the tolerance and the offset from the product data. The three are read
// together: if one is missing, none is applied and the engine keeps its own values.
void CZoruAutoRotateFeature::ReadProductData() {
  CZoruProductDataTicketMgr* productData = m_pConfigWorker->ProductDataManager();
  if (productData == nullptr) return;
  const int keys[] = {KeyWidestRoll, KeyWidthTolerance, KeyWidthOffset};
  std::vector<std::string> values;
  if (productData->GetAttributesFromProductData(values, keys, 3) != ZORU_SUCCESS || values.size() != 3) return;
  // A key the product data lacks reads as an empty text.
  for (const std::string& value : values) {
    if (value.empty()) return;
  }
  CAutoRotate& engine = m_pAutoRotateUI->Engine();
  const double widestInches = std::strtod(values[0].c_str(), nullptr);
  // The text is in inches and the engine takes microns: 36 becomes 914400. The fraction is cut
  // off, so a tiny positive width can end as 0, which the next check turns away.
  const LONG widest = static_cast<LONG>(widestInches * kAutoRotateMicronsPerInch);
  if (widestInches > 0 && widest > 0) engine.SetMaxWidth(widest);
  const LONG tolerance = std::strtol(values[1].c_str(), nullptr, 10);
  const LONG offset = std::strtol(values[2].c_str(), nullptr, 10);
  // Both values go in together, so a negative one holds back the other too. Text that is no number
  // reads as 0 and is accepted.
  if (tolerance >= 0 && offset >= 0) engine.SetWidthToleranceAndOffset(tolerance, offset);
}

// Reads the default roll width option before the setters run, because SetRotateModeInfo compares
// the selected option with it. Whether the automatic rotation option is valid is kept in
// m_bEnabled, which reaches the engine later through SetBidiInfo. No layout is decided here.
DWORD CZoruAutoRotateFeature::CreateOptionPost() {
  if (!HasWorkerAndUI()) return ZORU_SUCCESS;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetDefaultOption(kAutoRotateRollWidth, &m_dwDefaultRollWidthOption));
  m_pAutoRotateUI->Engine().SetAnyMediaAndAutomaticSource(AnyMedia, m_lAutomaticSource);
  m_pAutoRotateUI->SetAutomaticSourceId(m_lAutomaticSource);
  DWORD valid = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->IsOptionValidForFeature(kAutoRotateRotation, kAutoRotateAutomaticOption, &valid));
  m_bEnabled = valid != 0 ? 1 : 0;
  FeedEngine({&CZoruAutoRotateFeature::SetPaperSourceInfo, &CZoruAutoRotateFeature::SetRotateModeInfo,
              &CZoruAutoRotateFeature::SetScaleInfo});
  return ZORU_SUCCESS;
}

DWORD CZoruAutoRotateFeature::OnUserOpen(DEVMODEW*) {
  // Settings stored before the preferences opened never went through a constraint callback: the
  // engine takes every input as it stands now.
  FeedEngine({&CZoruAutoRotateFeature::SetPageSizeInfo, &CZoruAutoRotateFeature::SetTargetSizeInfo,
              &CZoruAutoRotateFeature::SetOrientationInfo, &CZoruAutoRotateFeature::SetMediaTypeInfo,
              &CZoruAutoRotateFeature::SetPaperSourceInfo, &CZoruAutoRotateFeature::SetRotateModeInfo,
              &CZoruAutoRotateFeature::SetScaleInfo, &CZoruAutoRotateFeature::SetInstalledRollInfo,
              &CZoruAutoRotateFeature::SetBidiInfo});
  // The setters run in the order listed. SetBidiInfo is last because it passes on whether the
  // media list is updated, which is asked after the setters before it have called InitBidi.
  const DWORD result = RunAutoRotate();
  // From here on a constraint callback also runs the engine, where before it only stored the
  // input.
  m_bOpened = 1;
  return result;
}

// Lets other features ask for a new decision after the rolls or the paper size changed. Just the
// inputs concerned are read again; the engine keeps the others from earlier calls.
DWORD CZoruAutoRotateFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void*, void*) {
  switch (escapeId) {
    case escape::ESCAPE_READ_LOADED_ROLLS:
      FeedEngine({&CZoruAutoRotateFeature::SetInstalledRollInfo, &CZoruAutoRotateFeature::SetBidiInfo});
      return RunAutoRotate();
    // The target size is read as well, because without printing on a target paper it is the page
    // size.
    case escape::ESCAPE_PAPER_SIZE_CHANGED:
      FeedEngine({&CZoruAutoRotateFeature::SetPageSizeInfo, &CZoruAutoRotateFeature::SetTargetSizeInfo});
      return RunAutoRotate();
    // Clears the media without running the engine, so the previews keep the last record they were
    // sent until the next decision.
    case escape::ESCAPE_FORGET_LOADED_ROLLS:
      ForgetLoadedMedia();
      return ZORU_FAILURE;
    default:
      return RefuseEscape(u"CZoruAutoRotateFeature::FeatureEscape", requestingFeatureId, escapeId);
  }
}

// Notifications are not handled here; changed settings arrive through ConstraintCallBack.
DWORD CZoruAutoRotateFeature::OnNotify(DWORD) { return ZORU_FAILURE; }

DWORD CZoruAutoRotateFeature::OnNotifyFeatureChanged(DWORD, DWORD) { return ZORU_FAILURE; }

// The first action text is the decimal id of the changed feature and selects the setter to run.
// Once the preferences are open, the result of RunAutoRotate replaces the setter's, so an input
// that could not be read still leads to a new decision from the values the engine has.
DWORD CZoruAutoRotateFeature::ConstraintCallBack(DWORD, LPCSTR actionData1, LPCSTR, LPCSTR) {
  if (actionData1 == nullptr) return ZORU_FAILURE;
  DWORD result = ZORU_FAILURE;
  switch (std::strtoul(actionData1, nullptr, 10)) {
    case kAutoRotatePaperSize:
      result = SetPageSizeInfo();
      // Without a resize the page is its own target, which follows it; the page's own answer is the result.
      static_cast<void>(SetTargetSizeInfo());
      break;
    case kAutoRotateMediaType:
      result = SetMediaTypeInfo();
      break;
    case kAutoRotatePaperSource:
      result = SetPaperSourceInfo();
      break;
    case kAutoRotateOrientation:
      result = SetOrientationInfo();
      break;
    // Both features decide the target size: one says whether a target paper is used, the other
    // which.
    case kAutoRotateResize:
    case kAutoRotateTargetPaper:
      result = SetTargetSizeInfo();
      break;
    case kAutoRotateScale:
      result = SetScaleInfo();
      break;
    // SetRotateModeInfo reads the rotation and the roll width together, so a change of either goes
    // there.
    case kAutoRotateRotation:
    case kAutoRotateRollWidth:
      result = SetRotateModeInfo();
      break;
    default:
      return ZORU_FAILURE;
  }
  return m_bOpened != 0 ? RunAutoRotate() : result;
}

// Sorts the printer's media records between the UI object and the engine: a loaded sheet is
// remembered by the UI object, everything else that is usable is added to the engine. A record
// that cannot be read does not stop the loop.
DWORD CZoruAutoRotateFeature::SetInstalledRollInfo() {
  if (m_pAutoRotateUI == nullptr) {
    ZLogMessage(LogLevel::Error, kRollsMethod, __LINE__, u"AutoRotateUI not loaded");
    return ZORU_FAILURE;
  }
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  CHstIOWrapper& hostIO = m_pConfigWorker->HostIOWrapper();
  // Called before MediaCount, so that the count and the records below are taken after the
  // connection is set up.
  hostIO.InitBidi();
  for (DWORD index = 0; index < hostIO.MediaCount(); ++index) {
    _TMediaInfo record{};
    if (!ReadMediaRecord(*m_pConfigWorker, index, &record, kRollsMethod)) continue;
    const bool roll = record.dwInputKind == CAutoRotateOutputInfo::InputKindRoll;
    // A record without an input kind, or a roll without a width, gives the engine nothing to
    // choose from.
    if (record.dwInputKind == 0 || (roll && record.lWidth == 0)) continue;
    if (CAutoRotateUI::IsSheetInput(record.dwInputKind) && record.dwLoaded != 0) {
      // With several loaded sheets the last one in the list stays, since each call overwrites the
      // one before.
      m_pAutoRotateUI->SetLoadedSheet(record);
      continue;
    }
    m_pAutoRotateUI->Engine().AddSourceRoll(record);
    // One roll that is not loaded is enough to clear the flag, and then a loaded sheet no longer
    // decides the output on the automatic source.
    if (roll && record.dwLoaded == 0) m_pAutoRotateUI->SetRollNotLoaded();
  }
  return ZORU_SUCCESS;
}

// Looks up the media record whose input source matches the selected option, and gives its id and
// category to the engine and its id and kind to the UI object. The result is that of reading the
// option: when no record matches, the former source stays and the call still succeeds.
DWORD CZoruAutoRotateFeature::SetPaperSourceInfo() {
  if (!HasWorkerAndUI()) return ZORU_FAILURE;
  DWORD source = 0;
  const DWORD read = m_pConfigWorker->GetCurrentSelectedOption(kAutoRotatePaperSource, &source, nullptr);
  if (read == ZORU_SUCCESS) {
    CHstIOWrapper& hostIO = m_pConfigWorker->HostIOWrapper();
    hostIO.InitBidi();
    for (DWORD index = 0; index < hostIO.MediaCount(); ++index) {
      _TMediaInfo record{};
      if (!ReadMediaRecord(*m_pConfigWorker, index, &record, kSourceMethod)) continue;
      // The option is read as unsigned while the record's id is signed, hence the cast.
      if (record.lInputSourceOptionId != static_cast<LONG>(source)) continue;
      m_pAutoRotateUI->Engine().SetPaperSourceInfo(record.lInputSourceOptionId, record.szCategory);
      m_pAutoRotateUI->SetSelectedSource(record.lInputSourceOptionId, record.dwInputKind);
      // The first match counts.
      break;
    }
  }
  // The alert is a hint: a failure leaves it as it was.
  static_cast<void>(m_pConfigWorker->UpdatePaperSourceAlert());
  m_pConfigWorker->UpdateMediaTypeAlert();
  return read;
}

// Returns 1 when both lengths were found and 0 otherwise, unlike the setters, which return a ZORU
// status. The outputs are written only on success. The caller has to make sure that the worker
// exists.
DWORD CZoruAutoRotateFeature::PaperSizeOf(DWORD featureId, LONG* width, LONG* length) {
  DWORD option = 0;
  if (m_pConfigWorker->GetCurrentSelectedOption(featureId, &option, nullptr) != ZORU_SUCCESS) return 0;
  escape::PaperDimension size;
  // The question goes to the paper size feature even for an option of the target paper; featureId
  // only says where the option is read.
  if (escape::Send<escape::ESCAPE_REPORT_PAPERDIMENSION>(m_pConfigWorker, FeatureAutoRotate, kAutoRotatePaperSize,
                                                         &option, &size) != ZORU_SUCCESS ||
      size.width <= 0 || size.length <= 0) {
    return 0;
  }
  *width = size.width;
  *length = size.length;
  return 1;
}

DWORD CZoruAutoRotateFeature::SetPageSizeInfo() { return SetSizeInfo(kAutoRotatePaperSize, &CAutoRotate::SetPageSize); }

DWORD CZoruAutoRotateFeature::SetTargetSizeInfo() {
  if (!HasWorkerAndUI()) return ZORU_FAILURE;
  // The target paper counts only when the document is printed on it; otherwise the page is printed
  // on its own paper, and the engine must not take the target's stale choice for it.
  DWORD resize = 0;
  const bool onTarget =
      m_pConfigWorker->GetCurrentSelectedOption(kAutoRotateResize, &resize, nullptr) == ZORU_SUCCESS &&
      resize == kAutoRotatePrintOnTarget;
  // With printing on the target paper off, or its option unreadable, the page size is stored as
  // the target size.
  return SetSizeInfo(onTarget ? kAutoRotateTargetPaper : kAutoRotatePaperSize, &CAutoRotate::SetTargetSize);
}

// Shared by the page and the target size; store is the engine method that takes the result. When
// the size cannot be found, store is not called and the engine keeps its former size.
DWORD CZoruAutoRotateFeature::SetSizeInfo(DWORD featureId, BOOL (CAutoRotate::*store)(LONG, LONG)) {
  if (!HasWorkerAndUI()) return ZORU_FAILURE;
  LONG width = 0;
  LONG length = 0;
  if (PaperSizeOf(featureId, &width, &length) == 0) return ZORU_FAILURE;
  (m_pAutoRotateUI->Engine().*store)(width, length);
  return ZORU_SUCCESS;
}

// Uses the worker without a check, so callers test HasWorkerAndUI first. If the product type
// cannot be read, the product counts as one that is not fixed.
bool CZoruAutoRotateFeature::IsFixedPortraitProduct() {
  CZoruProductDataTicketMgr* productData = m_pConfigWorker->ProductDataManager();
  int productType = 0;
  return productData != nullptr && productData->GetProductType(&productType) == ZORU_SUCCESS &&
         productType == ProductTypeFixedPortrait;
}

DWORD CZoruAutoRotateFeature::SetOrientationInfo() {
  if (!HasWorkerAndUI()) return ZORU_FAILURE;
  // On such a product the selected orientation is not read: portrait is set everywhere. The result
  // is ZORU_FAILURE all the same, although the values were stored.
  if (IsFixedPortraitProduct()) {
    m_dwOrientationOption = kAutoRotatePortraitOption;
    m_pAutoRotateUI->SetOrientationCode(CAutoRotate::OrientationPortrait);
    m_pAutoRotateUI->Engine().SetOrientation(CAutoRotate::OrientationPortrait);
    return ZORU_FAILURE;
  }
  DWORD option = 0;
  const DWORD read = m_pConfigWorker->GetCurrentSelectedOption(kAutoRotateOrientation, &option, nullptr);
  if (read != ZORU_SUCCESS) return read;
  m_dwOrientationOption = option;
  // Any option other than portrait counts as landscape.
  const WORD code =
      option == kAutoRotatePortraitOption ? CAutoRotate::OrientationPortrait : CAutoRotate::OrientationLandscape;
  // The code is stored twice: the engine decides with its copy, and GetAutoRotateOutput uses the
  // UI object's for the automatic source.
  m_pAutoRotateUI->SetOrientationCode(code);
  m_pAutoRotateUI->Engine().SetOrientation(code);
  return read;
}

DWORD CZoruAutoRotateFeature::SetScaleInfo() {
  if (!HasWorkerAndUI()) return ZORU_FAILURE;
  DWORD percent = 0;
  // The signed comparison refuses 0 and also values above 0x7FFFFFFF, which would turn negative in
  // the engine.
  if (m_pConfigWorker->GetCurrentSelectedOption(kAutoRotateScale, &percent, nullptr) != ZORU_SUCCESS ||
      static_cast<LONG>(percent) <= 0) {
    return ZORU_FAILURE;
  }
  m_pAutoRotateUI->Engine().SetScalePercent(static_cast<LONG>(percent));
  return ZORU_SUCCESS;
}

// Sets the rotation mode and the roll width the user asked for. A width of 0 is passed when there
// is no particular choice: on a fixed portrait product, without a width table, with the default
// option selected, or with an option the table lacks.
DWORD CZoruAutoRotateFeature::SetRotateModeInfo() {
  if (!HasWorkerAndUI()) return ZORU_FAILURE;
  DWORD rotation = 0;
  const DWORD read = m_pConfigWorker->GetCurrentSelectedOption(kAutoRotateRotation, &rotation, nullptr);
  // If the read fails, the last known rotation is given to the engine again below.
  if (read == ZORU_SUCCESS) m_dwRotationOption = rotation;
  LONG width = 0;
  DWORD rollWidthOption = 0;
  if (!IsFixedPortraitProduct() && !m_rollWidths.empty() &&
      m_pConfigWorker->GetCurrentSelectedOption(kAutoRotateRollWidth, &rollWidthOption, nullptr) == ZORU_SUCCESS &&
      rollWidthOption != m_dwDefaultRollWidthOption) {
    const auto entry = m_rollWidths.find(rollWidthOption);
    width = entry != m_rollWidths.end() ? static_cast<LONG>(entry->second) : 0;
  }
  CAutoRotate& engine = m_pAutoRotateUI->Engine();
  // A table width too large for a LONG comes out negative and is left out, so the engine keeps its
  // former width.
  if (width >= 0) engine.SetSelectedRollWidth(width);
  engine.SetRotateMode(static_cast<LONG>(m_dwRotationOption));
  return read;
}

DWORD CZoruAutoRotateFeature::SetMediaTypeInfo() {
  if (!HasWorkerAndUI()) return ZORU_FAILURE;
  DWORD media = 0;
  const DWORD read = m_pConfigWorker->GetCurrentSelectedOption(kAutoRotateMediaType, &media, nullptr);
  // Option 0 stands for the media type that takes any unprotected roll.
  if (read == ZORU_SUCCESS && static_cast<LONG>(media) >= 0) {
    m_pAutoRotateUI->Engine().SetMediaTypeID(static_cast<LONG>(media));
  }
  // The alert is updated even when the media type could not be read or was not stored.
  m_pConfigWorker->UpdateMediaTypeAlert();
  return read;
}

DWORD CZoruAutoRotateFeature::SetBidiInfo() {
  if (!HasWorkerAndUI()) return ZORU_FAILURE;
  // The engine only chooses among the rolls when the list is the printer's own.
  m_pAutoRotateUI->Engine().SetBidiAvailableAndEnabled(m_pConfigWorker->HostIOWrapper().IsUpdated(), m_bEnabled != 0);
  return ZORU_SUCCESS;
}

void CZoruAutoRotateFeature::FeedEngine(std::initializer_list<InputSetter> setters) {
  // An input that cannot be read keeps the engine's value before: the sheets still open, and the
  // layout is decided from the rest.
  for (const InputSetter setter : setters) static_cast<void>((this->*setter)());
}

// Does nothing before FeatureInit has created the UI object.
void CZoruAutoRotateFeature::ForgetLoadedMedia() {
  if (m_pAutoRotateUI != nullptr) m_pAutoRotateUI->ForgetLoadedMedia();
}

// Decides the layout and spreads it. Evaluate has to come before GetAutoRotateOutput, which copies
// the engine's last decision.
DWORD CZoruAutoRotateFeature::RunAutoRotate() {
  CAutoRotateOutputInfo output;
  if (!HasWorkerAndUI()) return ZORU_FAILURE;
  // A layout the engine cannot decide is shown as far as it got: the print decides it again.
  static_cast<void>(m_pAutoRotateUI->Engine().Evaluate());
  // Its one failure, no output record, cannot happen here.
  static_cast<void>(m_pAutoRotateUI->GetAutoRotateOutput(&output, m_pConfigWorker));
  // Kept from the finished record, so it includes what GetAutoRotateOutput changed for a sheet or
  // the automatic source.
  m_dwLastRotate = static_cast<DWORD>(output.m_nRotate);
  escape::Notify<escape::ESCAPE_AUTO_ROTATE_STATE>(m_pConfigWorker, FeatureAutoRotate, FeatureConceptPreview, &output,
                                                   nullptr);
  // These previews get the same record as the concept preview. It lives on this method's stack, so
  // its address is valid only until the method returns.
  for (DWORD preview : {FeatureDelivery, FeatureTargetDimensions, FeaturePaperDimensions}) {
    escape::Notify<escape::ESCAPE_AUTO_ROTATE_STATE>(m_pConfigWorker, FeatureAutoRotate, preview, &output, nullptr);
  }
  // A model without the feature has nothing to mark.
  DWORD owner = 0;
  // The option is set through the class that owns the feature, so the owner is looked up first. If
  // there is none, that status is the result, although the previews already have the new record.
  const DWORD found = m_pConfigWorker->GetClassIDForFeature(FeatureAutoRotateDone, &owner);
  if (found != ZORU_SUCCESS) return found;
  const DWORD done = FeatureAutoRotateDone;
  const DWORD option = kAutoRotateDoneOption;
  return m_pConfigWorker->SetCurrentSelectedOption(owner, &done, &option, 2, 0, 0, 0);
}
