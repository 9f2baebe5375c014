/*
 * Keeps the selections that accompany the print quality in step with it and asks the resolution
 * feature to re-evaluate after a change it is notified of. FeatureEscape sends the selecting
 * escapes through SelectAndNotify and writes a range bound directly into the feature information.
 * UpdateCompanions sets the print-cancel choice where needed and then calls DWSetPQConstraint for
 * the mirror and the level's mark. OnNotify adds the resolution request afterwards, while the
 * range escape stops at UpdateCompanions and so leaves the resolution alone. Selections are read
 * and written through the config worker, which must be set first.
 */
#include "uiplugin/quality/CZoruPrintQualityFeature.h"

#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr DWORD kSelectionKind = 2;
// Options of the print-cancel feature 6293: 1 after a notice for 4115 or 6289, 2 after a notice
// for 6293 itself.
constexpr DWORD kPrintCancelOnQuality = 1;
constexpr DWORD kPrintCancelOnItself = 2;

}  // namespace

DWORD CZoruPrintQualityFeature::OnUserOpen(DEVMODEW*) { return DWSetPQConstraint(); }

// The two halves are independent: a quality that cannot be read is logged, and the level is still
// examined. The status returned is that of the level half.
DWORD CZoruPrintQualityFeature::DWSetPQConstraint() {
  constexpr WCHAR kMethod[] = u"CZoruPrintQualityFeature::DWSetPQConstraint";
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  const DWORD classId = static_cast<DWORD>(m_nClassID);
  DWORD quality = 0;
  DWORD status = m_pConfigWorker->GetCurrentSelectedOption(FeaturePrintQuality, &quality, nullptr);
  if (status != ZORU_SUCCESS) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                u"GetCurrentSelectedOption for TARNU_FEATURE_PRINT_QUALITY Failed; error = %d", status);
  } else {
    const DWORD mirror = FeatureQualityMirror;
    status = m_pConfigWorker->SetCurrentSelectedOption(classId, &mirror, &quality, kSelectionKind, 1, 0, 1);
  }
  _ZORU_OPTION level{};
  status = m_pConfigWorker->GetOptionInfo(FeatureQualityLevel, 1, &level);
  // Only the flagged icon leads to a write. With icon 127 option 1 turns Yellow; with another,
  // such as 5, its state stays what it was, so an earlier mark is not cleared here.
  if (status == ZORU_SUCCESS && level.dwIconID == WarningIconID) {
    status = m_pConfigWorker->SetOptionState(classId, FeatureQualityLevel, 1, OptionState::Yellow);
    if (status != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                  u"SetOptionState for TARNU_CUST_PRINT_QUALITY_LEVEL Failed; error = %d", status);
    }
  }
  return status;
}

DWORD CZoruPrintQualityFeature::ReevaluateResolution() {
  // The request has no payload and names 4275 as its sender, whichever feature changed.
  return escape::Send<escape::ESCAPE_REEVALUATE_RESOLUTION>(m_pConfigWorker, FeatureRangeHolder, FeatureResolution,
                                                            nullptr, nullptr);
}

DWORD CZoruPrintQualityFeature::OnNotify(DWORD featureId) {
  // The companions go first, so the resolution feature is asked once the print-cancel choice and
  // the mirror have been brought up to date. A companion that refuses is only logged; a missing
  // worker is what ends the notification here.
  if (UpdateCompanions(featureId) != ZORU_SUCCESS) return ZORU_FAILURE;
  return ReevaluateResolution();
}

DWORD CZoruPrintQualityFeature::UpdateCompanions(DWORD featureId) {
  // Log entries written here carry OnNotify's name, also when the range escape is the caller.
  constexpr WCHAR kMethod[] = u"CZoruPrintQualityFeature::OnNotify";
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"m_pConfigWorker is NULL");
    return ZORU_FAILURE;
  }
  DWORD cancel = 0;
  // For other features, such as the level 4205, cancel stays 0 and the print-cancel choice is not
  // written.
  if (featureId == FeaturePrintQuality || featureId == FeatureQualityChanged) cancel = kPrintCancelOnQuality;
  if (featureId == FeaturePrintCancel) cancel = kPrintCancelOnItself;
  if (cancel != 0) {
    const DWORD target = FeaturePrintCancel;
    const DWORD status = m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &target, &cancel,
                                                                   kSelectionKind, 1, 0, 1);
    if (status != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__,
                  u"SetCurrentSelectedOption for TARNU_CUST_PRINT_CANCEL Failed; error = %d", status);
    }
  }
  // The constraint's state follows the quality; what it could not set it logs.
  static_cast<void>(DWSetPQConstraint());
  return ZORU_SUCCESS;
}

// The arguments are not used: a constraint leads to one re-evaluation request and leaves the
// companions as they are.
DWORD CZoruPrintQualityFeature::ConstraintCallBack(DWORD, LPCSTR, LPCSTR, LPCSTR) {
  if (m_pConfigWorker == nullptr) return ZORU_FAILURE;
  return ReevaluateResolution();
}

// Requires a payload and a worker, both of which FeatureEscape checks before it calls.
DWORD CZoruPrintQualityFeature::SelectAndNotify(DWORD featureId, const void* in, bool notify) {
  // 21, 27 and 37 carry the same payload.
  const DWORD option = *escape::InOf<escape::ESCAPE_SELECT_PRINT_QUALITY>(in);
  // An option the feature holds already is no change: a ticket that names the quality a devmode
  // carries keeps the devmode's resolution.
  DWORD current = 0;
  // With level 3 held, a payload of 3 is still selected again but notifies nobody; a payload of 1
  // does notify. When the current option cannot be read, the caller's wish to notify stands.
  if (m_pConfigWorker->GetCurrentSelectedOption(featureId, &current, nullptr) == ZORU_SUCCESS && current == option) {
    notify = false;
  }
  const DWORD status = m_pConfigWorker->SetCurrentSelectedOption(static_cast<DWORD>(m_nClassID), &featureId, &option,
                                                                 kSelectionKind, 0, 0, 0);
  // A refused selection returns before the notification, so the companions do not follow a choice
  // that was not made.
  if (status != ZORU_SUCCESS || !notify) return status;
  // A notification: the object acts on it and logs its own failure.
  static_cast<void>(OnNotify(featureId));
  return ZORU_SUCCESS;
}

DWORD CZoruPrintQualityFeature::FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void* in, void* out) {
  constexpr WCHAR kMethod[] = u"CZoruPrintQualityFeature::FeatureEscape";
  // Sorts the escape ids before looking at the pointers, so an unsupported id is refused as such
  // even with a null payload, and the general option escape reaches the base class unchecked.
  switch (escapeId) {
    case escape::ESCAPE_SELECT_PRINT_QUALITY:
    case escape::ESCAPE_SELECT_PQ_LEVEL:
    case escape::ESCAPE_SET_PQ_RANGE_MAX:
    case escape::ESCAPE_SELECT_PQ_COMPANION:
      break;
    case escape::ESCAPE_SELECT_OPTION:
      return CZoruFeature::FeatureEscape(requestingFeatureId, escapeId, in, out);
    default:
      return RefuseEscape(kMethod, requestingFeatureId, escapeId);
  }
  if (in == nullptr || (escapeId == escape::ESCAPE_SELECT_PQ_COMPANION && out == nullptr)) return ZORU_FAILURE;
  if (m_pConfigWorker == nullptr) {
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"Config Worker is not set");
    return ZORU_FAILURE;
  }
  switch (escapeId) {
    case escape::ESCAPE_SELECT_PRINT_QUALITY:
      return SelectAndNotify(FeaturePrintQuality, in, true);
    case escape::ESCAPE_SELECT_PQ_LEVEL:
      return SelectAndNotify(FeatureQualityLevel, in, true);
    case escape::ESCAPE_SELECT_PQ_COMPANION:
      return SelectAndNotify(FeatureCompanion, in, false);
    default:
      break;
  }
  // escape::ESCAPE_SET_PQ_RANGE_MAX
  DWORD holder = FeatureRangeHolder;
  _FEATURE_INFO* info = nullptr;
  if (m_pConfigWorker->GetFeatureInfo(&holder, &info) != ZORU_SUCCESS || info == nullptr ||
      info->pBasicInfo == nullptr) {
    return ZORU_FAILURE;
  }
  // The pointer leads to the worker's own record and not to a copy, so this assignment is what
  // sets the bound: after a payload of 3, a later GetFeatureInfo shows 3.
  info->pBasicInfo->lRangeMax = *escape::InOf<escape::ESCAPE_SET_PQ_RANGE_MAX>(in);
  // A new bound on the levels (the media group's) is no choice of a level: the resolution stays.
  // A companion that refuses keeps its choice; the new bound stands.
  static_cast<void>(UpdateCompanions(FeatureQualityLevel));
  return ZORU_SUCCESS;
}
