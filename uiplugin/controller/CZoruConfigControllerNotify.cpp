// The configuration controller's handling of a changed control: check points, queued
// notifications, the owning feature's notification and the constraints, the conflict dialog and
// its undo, the pending-change bookkeeping and Apply.
#include <winuser.h>

#include <algorithm>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// Carries a changed setting through the snapshot, which the steps here share as their state.
// SetCheckPoint saves the snapshot, and OnNotify then lets the owning feature, the constraints and
// the queued selections react, starting the snapshot's conflict list when the new option is not
// supported. OnNotifyPost completes that list, shows it and either rolls back to the check point
// or leaves the change, so a roll back needs a check point taken before the change. Beside this,
// the applied selections serve as the baseline that decides whether changes are pending.
constexpr DWORD kConflictContent = 6530;
constexpr DWORD kConflictHeading = kFeatureTheseSettingsCannotBeUsedTogether;
constexpr DWORD kConflictQuestion = kFeatureKeepTheNewSettingOrUndoIt;
constexpr DWORD kFirstConflictLine = kFeatureLine1Feature;
constexpr DWORD kLastConflictLine = 6550;
constexpr DWORD kConflictOk = kFeatureOK;
constexpr DWORD kConflictAnswer = kFeatureUndo;
// The option of kConflictAnswer that makes OnNotifyPost roll back; with another answer the change
// stays.
constexpr DWORD kUndoChange = 2;
constexpr DWORD kConflictDialog = 216;
constexpr WCHAR kConflictContainer[] = u"Feature unavailable";
constexpr DWORD kSelectionKind = 2;

// Features that are never check-pointed and never conflict candidates.
bool IsConflictExempt(DWORD featureId) {
  // The dialog's own OK and Undo controls are in this list, so answering the dialog neither takes
  // a new check point nor counts as a conflict.
  switch (featureId) {
    case 6022:
    case 6065:
    case 6067:
    case 6070:
    case kConflictOk:
    case kConflictAnswer:
      return true;
    default:
      return false;
  }
}

// Document features whose changes the QuickSet feature follows.
bool IsQuickSetFollower(DWORD featureId) {
  // Both ends of the range are included. The QuickSet feature lies outside the test so that its
  // own change does not notify it again.
  return featureId >= TARNU_FEATURE_PAPERSIZE && featureId <= 4371 && featureId != TARNU_FEATURE_QUICKSET;
}

// A zeroed option record whose display name and option name hold the text.
_ZORU_OPTION* TextOption(LPCWSTR text) {
  // The record is returned as a raw pointer and the caller takes it over; a null text gives empty
  // names.
  LocalRecord<_ZORU_OPTION> option =
      AllocateLocalRecord<_ZORU_OPTION>(u"CZoruConfigController::DisplayConflictDialog", __LINE__);
  // At most ZORU_TEXT_CHARS - 1 characters are copied, so the zero already in the record ends a
  // text that is cut short.
  for (size_t index = 0; text != nullptr && text[index] != 0 && index + 1 < ZORU_TEXT_CHARS; ++index) {
    option->wchDisplayName[index] = text[index];
    option->wchOptionName[index] = text[index];
  }
  return option.release();
}

// Decreases the notification depth when the notification ends, on every way out.
class NotifyDepth {
 public:
  // Keeps a reference, so the counter must outlive the guard.
  explicit NotifyDepth(DWORD& depth) : m_depth(depth) { ++m_depth; }
  ~NotifyDepth() { --m_depth; }
  // A copy would decrement the counter a second time for a single increment.
  NotifyDepth(const NotifyDepth&) = delete;
  NotifyDepth& operator=(const NotifyDepth&) = delete;

 private:
  DWORD& m_depth;
};

}  // namespace

// Fails without touching the check point when the flag is 0 or the feature is exempt, so a failure
// here can simply mean that no check point was wanted.
DWORD CZoruConfigController::SetCheckPoint(DWORD featureId, DWORD flag) {
  if (flag == 0 || IsConflictExempt(featureId)) return ZORU_FAILURE;
  return m_CheckPoint.setCheckPoint(m_pSnapShot.get());
}

// Queues a selection for ProcessNotificationList. Kind 1 takes the option as given; kind 2 ignores
// it and looks up the option to go back to.
DWORD CZoruConfigController::AddNotification(DWORD featureId, DWORD optionId, DWORD reason, DWORD kind) {
  if (reason > 2 || (kind != 1 && kind != 2)) return ZORU_FAILURE;
  DWORD option = optionId;
  if (kind == 2) {
    DWORD userValue = 0;
    // The previous selection comes first and the default is the fallback. With neither there is
    // nothing to go back to, and nothing is queued.
    if (m_pSnapShot == nullptr ||
        (m_pSnapShot->GetPreviousSelectedOption(featureId, &option, &userValue) != ZORU_SUCCESS &&
         m_pSnapShot->GetDefaultOption(featureId, &option) != ZORU_SUCCESS)) {
      return ZORU_FAILURE;
    }
  }
  // One entry per feature: the first one wins and a later one is dropped with success. If option 3
  // is queued for a feature and option 5 follows, 3 is still the one selected.
  for (const NotificationEntry& entry : m_NotificationList) {
    if (entry.featureId == featureId) return ZORU_SUCCESS;
  }
  // Added at the front, where ProcessNotificationList also takes from, so the newest entry is
  // handled first.
  m_NotificationList.push_front({featureId, option, reason});
  return ZORU_SUCCESS;
}

// Handles at most one entry itself. The rest follow by recursion, because OnNotify calls this
// method again after running the constraints.
DWORD CZoruConfigController::ProcessNotificationList() {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::ProcessNotificationList";
  if (m_pSnapShot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pSnapShot is invalid");
    return ZORU_FAILURE;
  }
  if (m_NotificationList.empty()) {
    ZLogMessage(LogLevel::General, kMethod, __LINE__, u"ZORU_NOTIFICATION_LIST is empty");
    return ZORU_SUCCESS;
  }
  // A copy, so its values outlive the pop_front below.
  const NotificationEntry entry = m_NotificationList.front();
  // AddNotification refuses such reasons already; an entry that has one is dropped so that it
  // cannot block the front of the queue.
  if (entry.reason > 2) {
    m_NotificationList.pop_front();
    ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"eJournalReason is invalid");
    return ZORU_FAILURE;
  }
  // Reasons 0 and 2 stay queued: nothing acts on them.
  if (entry.reason != 1) return ZORU_SUCCESS;
  // Changeable copies, because the entry is const and SetUserSelectedOption takes both ids by
  // address.
  DWORD featureId = entry.featureId;
  DWORD optionId = entry.optionId;
  m_pSnapShot->SetUserSelectedOption(&featureId, &optionId);
  DWORD state = 0;
  // A hidden option that has just been selected is enabled, so the current selection is not one
  // that stays hidden.
  if (m_pSnapShot->GetOptionStateFromOptionID(featureId, optionId, &state) == ZORU_SUCCESS &&
      state == OptionState::Hidden) {
    m_pSnapShot->SetOptionState(featureId, optionId, OptionState::Enabled, 0);
  }
  // Must come before OnNotify, which calls this method again: an entry still at the front would be
  // selected and notified over and over.
  m_NotificationList.pop_front();
  OnNotify(featureId, 1);
  return ZORU_SUCCESS;
}

// Reacts to a new selection. It can be re-entered through ProcessNotificationList, so the members
// it sets must cope with a nested call.
DWORD CZoruConfigController::OnNotify(DWORD featureId, DWORD flag) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::OnNotify";
  if (m_pSnapShot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pSnapShot is invalid");
    InvalidatePreviews();
    return ZORU_FAILURE;
  }
  // Queued notifications run inside the outermost one and share its bound on constraint runs.
  if (m_dwNotifyDepth == 0) m_dwConstraintCounter = 0;
  // Created after the depth test above, which would otherwise never see 0. The outermost call runs
  // at depth 1, and a queued notification inside it at depth 2 keeps the running constraint count.
  NotifyDepth depth(m_dwNotifyDepth);
  m_dwNotifyingFeature = featureId;

  auto mapped = m_FeatureMap.find(featureId);
  if (mapped != m_FeatureMap.end() && mapped->second.feature != nullptr && mapped->second.featureState == 3) {
    DWORD current = 0;
    DWORD userValue = 0;
    m_pSnapShot->GetCurrentSelectedOption(featureId, &current, &userValue);
    // DoProcessConflict replaces this on success; on failure the status test stops the branch, so
    // the starting 1 is not taken for a conflict.
    DWORD conflict = 1;
    if (DoProcessConflict(featureId, current, &conflict) == ZORU_SUCCESS && conflict == 1 && flag == 1) {
      // The list starts again with the changed feature as its first entry, which drops marks left
      // by an earlier change. OnNotifyPost later adds the settings that caused the conflict.
      m_pSnapShot->ClearConflictList();
      if (m_pSnapShot->AddToConflictList(featureId, current) != ZORU_SUCCESS) {
        ZLogMessage(LogLevel::Warning, kMethod, __LINE__,
                    u"AddToConflictList() failed for featureID %d. Feature not a CAP feature", featureId);
      }
    }
    // The order matters: the feature reacts to its new option first, the constraints then run on
    // the result, and the queue comes last so that it takes up selections queued by either step.
    mapped->second.feature->OnNotify(featureId);
    ExecuteConstraints(featureId, 0);
    ProcessNotificationList();
  }
  // Stands outside the branch above, so the QuickSet feature also hears of followers that have no
  // feature object.
  if (IsQuickSetFollower(featureId)) {
    if (IZoruFeature* quickSets = QuickSetObject()) quickSets->OnNotify(featureId);
  }
  InvalidatePreviews();
  return ZORU_SUCCESS;
}

// Turns the snapshot's support answer into a conflict flag. When the lookup fails, the caller's
// value is kept apart from being cut to its lowest bit, so callers must test the status as well.
DWORD CZoruConfigController::DoProcessConflict(DWORD featureId, DWORD optionId, DWORD* conflict) {
  if (m_pSnapShot == nullptr) {
    Refuse(u"CZoruConfigController::DoProcessConflict", __LINE__, ERROR_INVALID_DATA, u"m_pSnapShot is invalid");
    return ZORU_FAILURE;
  }
  DWORD supported = 0;
  const DWORD status = m_pSnapShot->IsSupportOption(featureId, optionId, &supported);
  // Without an output the call serves as a plain check of whether the lookup works.
  if (conflict == nullptr) return status;
  // Inverts the answer, and the mask below keeps one bit: supported 1 becomes 0xFFFFFFFE and then
  // 0, while supported 0 becomes 0xFFFFFFFF and then 1.
  if (status == ZORU_SUCCESS) *conflict = ~supported;
  *conflict &= 1;
  if (IsConflictExempt(featureId)) *conflict = 0;
  return status;
}

// Finishes a change after OnNotify: gathers the conflicting settings, asks the user unless
// noDialog is set, and rolls back on Undo. The refresh output may be null.
DWORD CZoruConfigController::OnNotifyPost(DWORD featureId, DWORD* refresh, DWORD flag, DWORD noDialog) {
  constexpr WCHAR kMethod[] = u"CZoruConfigController::OnNotifyPost";
  if (m_pSnapShot == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, u"m_pSnapShot is invalid");
    return ZORU_FAILURE;
  }
  ZoruConflictList local;
  // The default pop-up and container; the owning feature is given both in GetCustomConflictList
  // and can put its own in their place.
  DWORD dialogId = kConflictDialog;
  WCHAR container[MAX_PATH] = {};
  std::copy(std::begin(kConflictContainer), std::end(kConflictContainer), container);
  DWORD remapped = 0;
  if (featureId != kConflictOk && featureId != kConflictAnswer) {
    DWORD classId = 0;
    // A class is required only of features the snapshot contains; for others classId stays 0 and
    // the lookup below may find no object.
    if (m_pSnapShot->IsFeaturePresent(featureId) && GetClassID(featureId, &classId) != ZORU_SUCCESS) {
      return ZORU_FAILURE;
    }
    IZoruFeature* object = nullptr;
    GetFeatureClass(classId, &object);
    if (object != nullptr) {
      object->GetCustomConflictList(featureId, &local, &dialogId, container);
      // Takes the id by address, so everything after this line works on the feature the object
      // names, not necessarily the one passed in.
      remapped = object->RemapConflictFeatureID(&featureId);
    }
  }

  DWORD current = 0;
  DWORD userValue = 0;
  m_pSnapShot->GetCurrentSelectedOption(featureId, &current, &userValue);
  DWORD conflict = 1;
  const DWORD conflictStatus = DoProcessConflict(featureId, current, &conflict);
  DWORD combined = flag;
  // A successful check needs both the flag and a conflict; a failed one leaves the flag to decide.
  // With flag 1 and conflict 0 the result is 0 and the method ends; with flag 1 and a failed check
  // it goes on.
  if (conflictStatus == ZORU_SUCCESS) combined = (flag != 0 && conflict != 0) ? 1 : 0;
  // Reset before the early return, so a conflict of the previous change is not reported for this
  // one.
  m_bLastNotifyConflicted = false;
  if (combined == 0) return ZORU_SUCCESS;

  // OnNotify began the list with the feature it was given; after a remap it has to begin with the
  // remapped one.
  if (remapped != 0 && conflictStatus == ZORU_SUCCESS && conflict == 1) {
    m_pSnapShot->ClearConflictList();
    if (m_pSnapShot->AddToConflictList(featureId, current) != ZORU_SUCCESS) {
      ZLogMessage(LogLevel::Error, kMethod, __LINE__, u"AddToConflictList() failed for featureid %d", featureId);
    }
  }
  // Each entry names the settings that caused it (which may join the list), then the list is copied.
  ConflictCallbackRecord sources{1, this};
  // The loop runs over a copy because the callback can add to the snapshot's own list, which would
  // disturb a loop over it.
  const ZoruConflictList marked = m_pSnapShot->ConflictList();
  for (const auto& entry : marked) ConflictListCB(&sources, entry.first, entry.second);
  ConflictCallbackRecord copy{2, this};
  // Read again, now with the sources in it. If the list held A and the first loop added B, this
  // copy holds both and m_ConflictList ends with two entries.
  const ZoruConflictList withSources = m_pSnapShot->ConflictList();
  for (const auto& entry : withSources) ConflictListCB(&copy, entry.first, entry.second);
  m_ConflictList.insert(m_ConflictList.end(), local.begin(), local.end());

  // A conflict needs at least two settings to name. With noDialog set, this flag is how the
  // conflict is made known, since nothing is shown or rolled back.
  m_bLastNotifyConflicted = m_ConflictList.size() >= 2;
  if (m_ConflictList.size() >= 2) {
    if (noDialog == 0) {
      DisplayConflictDialog(m_ConflictList, dialogId, container);
      m_dwPopupFlag = 0;
      DWORD answer = 0;
      // The answer is not a return value: the dialog's Undo control is a feature too, and its
      // selection is read from the snapshot.
      if (m_pSnapShot->GetCurrentSelectedOption(kConflictAnswer, &answer, &userValue) == ZORU_SUCCESS &&
          answer == kUndoChange) {
        m_CheckPoint.rollBack(m_pSnapShot.get());
      }
      m_dwPopupFlag = 1;
      // Set whether the change was undone or kept.
      if (refresh != nullptr) *refresh = 1;
      InvalidatePreviews();
    }
  } else {
    // Fewer than two entries leave nothing to ask, so the change stands and its check point is no
    // longer needed.
    m_CheckPoint.Discard();
    if (refresh != nullptr) *refresh = 0;
  }
  // Both lists are emptied so the next change does not show this one's settings.
  m_pSnapShot->ClearConflictList();
  m_ConflictList.clear();
  if (IsQuickSetFollower(featureId)) {
    if (IZoruFeature* quickSets = QuickSetObject()) quickSets->OnNotify(featureId);
  }
  return ZORU_SUCCESS;
}

// One step of walking the conflict list, chosen by the record's kind: 1 looks up what caused an
// entry, 2 copies the entry to the controller's list.
DWORD CZoruConfigController::ConflictListCB(ConflictCallbackRecord* record, DWORD featureId, DWORD optionId) {
  if (record == nullptr) {
    Refuse(u"ConflictListCB", __LINE__, ERROR_INVALID_DATA, u"pvParam is invalid");
    return ZORU_FAILURE;
  }
  CZoruConfigController* controller = record->controller;
  if (controller == nullptr) {
    Refuse(u"ConflictListCB", __LINE__, ERROR_INVALID_DATA, u"pCallbackStruct->pvParam is invalid");
    return ZORU_FAILURE;
  }
  switch (record->kind) {
    case 1:
      if (controller->m_pSnapShot == nullptr || controller->m_pConstraintManager == nullptr) return ZORU_FAILURE;
      // The constraint manager travels as the context of its own callback, which is called for the
      // combinations found.
      controller->m_pSnapShot->EnumConstraintSources(featureId, optionId, controller->m_pConstraintManager.get(),
                                                     &CZoruConstraintManager::InvalidCombinationCallback);
      return ZORU_SUCCESS;
    case 2:
      controller->m_ConflictList.emplace_back(featureId, optionId);
      return ZORU_SUCCESS;
    default:
      return ZORU_FAILURE;
  }
}

// The buffer must hold MAX_PATH characters, since all of them are cleared whatever the text's
// length. A string id of 0 means no text and fails without a load.
bool CZoruConfigController::LocalizedText(DWORD stringId, LPWSTR buffer, LPCWSTR format) {
  std::fill(buffer, buffer + MAX_PATH, u'\0');
  if (stringId != 0 && CStringLocalize::LoadLocalizedString(&stringId, buffer) == ZORU_SUCCESS) return true;
  // Cleared again so that a failed load leaves an empty text and not part of one.
  std::fill(buffer, buffer + MAX_PATH, u'\0');
  ZLogMessage(LogLevel::Error, u"CZoruConfigController::ReadString", __LINE__, format, stringId);
  return false;
}

// The dialog's texts are passed as options of pseudo features in the snapshot, where the pop-up
// finds them.
DWORD CZoruConfigController::DisplayConflictDialog(const ZoruConflictList& conflicts, DWORD dialogId,
                                                   LPCWSTR containerName) {
  if (m_pSnapShot == nullptr) return ZORU_FAILURE;
  // Removes the texts of the previous dialog over the whole range, so a shorter list does not show
  // old lines below its own.
  for (DWORD pseudo = kConflictContent; pseudo <= kLastConflictLine; ++pseudo) m_pSnapShot->RemoveOptions(pseudo);
  auto addText = [&](DWORD pseudo, LPCWSTR text) { m_pSnapShot->AddOption(pseudo, 1, TextOption(text), 1); };
  for (DWORD heading : {kConflictHeading, kConflictQuestion}) {
    WCHAR text[MAX_PATH] = {};
    ReadString(heading, text);
    addText(heading, text);
  }
  DWORD line = kFirstConflictLine;
  for (const auto& [featureId, optionId] : conflicts) {
    // Each conflict takes three ids: feature, colon, option. One starting at 6548 would just fit,
    // ending at 6550; one starting at 6549 would not, and it and those after it are left out.
    if (line + 2 > kLastConflictLine) break;
    WCHAR featureName[MAX_PATH] = {};
    DWORD featureString = 0;
    m_pSnapShot->GetFeatureStringID(featureId, &featureString);
    LocalizedText(featureString, featureName, u"LocalizeString() failed for Feature StringID %d");
    WCHAR optionName[MAX_PATH] = {};
    DWORD optionString = 0;
    m_pSnapShot->GetStringIDFromOptionID(featureId, optionId, &optionString);
    // An option without a loadable string is shown by the name the snapshot holds for it.
    if (!LocalizedText(optionString, optionName, u"LocalizeString() failed for Option StringID %d")) {
      m_pSnapShot->GetOptionNameFromOptionID(featureId, optionId, optionName);
    }
    addText(line, featureName);
    addText(line + 1, u":");
    addText(line + 2, optionName);
    line += 3;
  }
  return ShowContainerPopup(dialogId, containerName);
}

// Counts the run before testing the bound, so with a limit of N the constraints run at most N - 1
// times within one outermost notification.
DWORD CZoruConfigController::ExecuteConstraints(DWORD featureId, DWORD flag) {
  if (featureId != TARNU_FEATURE_PENDING_CHANGES) ++m_dwConstraintCounter;
  // The bound ends chains of selections that constraints trigger in each other.
  if (m_dwConstraintCounter < ConstraintRunLimit && m_pConstraintManager != nullptr) {
    m_pConstraintManager->ExecuteConstraintsForFeature(&featureId);
  }
  // Independent of the bound: the QuickSet feature is told even when the constraints were held
  // back. A nonzero flag suppresses this.
  if (IsQuickSetFollower(featureId) && flag == 0) {
    if (IZoruFeature* quickSets = QuickSetObject()) quickSets->OnFeatureSelectionChange(featureId);
  }
  return ZORU_SUCCESS;
}

DWORD CZoruConfigController::UpdateChangedFIDListForApply(DWORD featureId, DWORD optionId) {
  _FEATURE_INFO* info = nullptr;
  if (m_pSnapShot != nullptr) m_pSnapShot->GetFeatureInfo(&featureId, &info);
  if (featureId == TARNU_DOCPROPERTY_SHEET) {
    ZLogMessage(LogLevel::General, u"CZoruConfigController::UpdateChangedFIDListForApply", __LINE__,
                u"uiFeatureID is equal to TARNU_DOCPROPERTY_SHEET");
    return ZORU_SUCCESS;
  }
  // Until RecordAppliedSelections has run there is no baseline to compare with, so no change is
  // counted.
  if (m_AppliedSelections.IsEmpty()) {
    ZLogMessage(LogLevel::Warning, u"CZoruConfigController::UpdateChangedFIDListForApply", __LINE__,
                u"size of m_FeatureIDOptionIDMap is 0");
    return ZORU_SUCCESS;
  }
  int baseline = 0;
  m_AppliedSelections.Lookup(featureId, &baseline);
  const bool categoryOne = info != nullptr && info->pUIInfo != nullptr && info->pUIInfo->dwCategoryID == 1;
  // Removing first keeps an id in the list at most once and lets a change be taken back. With 3
  // applied, choosing 5 lists the feature; choosing 3 again removes it, and if the list is then
  // empty the option below becomes 1.
  m_ChangedFeatures.remove(featureId);
  if (optionId != static_cast<DWORD>(baseline) && !categoryOne) m_ChangedFeatures.push_front(featureId);
  DWORD pending = TARNU_FEATURE_PENDING_CHANGES;
  DWORD option = m_ChangedFeatures.empty() ? 1 : 2;
  return m_pSnapShot->SetCurrentSelectedOption(&pending, &option, kSelectionKind, 0, 0, 1, 0);
}

// Makes the current selections the new baseline, after which no change is pending.
DWORD CZoruConfigController::RecordAppliedSelections() {
  m_AppliedSelections.Clear();
  if (m_pSnapShot == nullptr) return ZORU_FAILURE;
  for (DWORD featureId = TARNU_FEATURE_PAPERSIZE; featureId <= TARNU_FEATURE_LAST_DOCUMENT; ++featureId) {
    DWORD option = 0;
    DWORD userValue = 0;
    // Features without a current selection get no entry in the baseline.
    if (m_pSnapShot->GetCurrentSelectedOption(featureId, &option, &userValue) == ZORU_SUCCESS) {
      m_AppliedSelections.Insert(featureId, static_cast<int>(option));
    }
  }
  m_ChangedFeatures.clear();
  DWORD pending = TARNU_FEATURE_PENDING_CHANGES;
  DWORD option = 1;
  return m_pSnapShot->SetCurrentSelectedOption(&pending, &option, kSelectionKind, 0, 0, 1, 0);
}

void CZoruConfigController::ApplySettings() {
  // Features go first, so whatever they change while applying is there when the owner writes the
  // snapshot to the devmode.
  ForEachFeatureObject([](IZoruFeature* feature) { feature->OnApplySettings(); });
  if (m_pSheetOwner != nullptr && m_pOEMUIParam != nullptr) m_pSheetOwner->UpdateSnapshotToDevMode(m_pOEMUIParam);
}

void CZoruConfigController::InvalidatePreviews() {
  // The null tests are needed: InvalidateRect with a null window would redraw every window on the
  // desktop. The sheet keeps its background, while the preview is erased first.
  if (m_hSheetWindow != nullptr) InvalidateRect(m_hSheetWindow, nullptr, FALSE);
  if (m_hPreviewWindow != nullptr) InvalidateRect(m_hPreviewWindow, nullptr, TRUE);
}

// Besides forwarding to the owning feature, remembers the windows that InvalidatePreviews later
// repaints; a null window leaves the remembered one in place.
DWORD CZoruConfigController::DrawPreview(DWORD featureId, HWND window, LONG_PTR value) {
  if (window != nullptr) {
    if (featureId == kFeaturePreview) m_hSheetWindow = window;
    if (featureId == kFeaturePaperDimensions || featureId == kFeatureTargetDimensions ||
        featureId == kFeaturePaperSizeShown || featureId == 6553)
      m_hPreviewWindow = window;
  }
  DWORD classId = 0;
  if (GetClassID(featureId, &classId) != ZORU_SUCCESS) return ZORU_FAILURE;
  IZoruFeature* feature = nullptr;
  GetFeatureClass(classId, &feature);
  return feature != nullptr ? feature->DrawPreview(featureId, window, value) : ZORU_FAILURE;
}

// Reports success even when no constraints could be loaded, so the caller carries on without them.
// The manager and worker are made once and kept, while each call with a printer service brings a
// new ticket manager.
DWORD CZoruConfigController::CreateConstraints(DWORD mode) {
  if (m_pConstraintManager == nullptr) m_pConstraintManager = std::make_unique<CZoruConstraintManager>(this);
  if (m_pConfigWorker == nullptr) m_pConfigWorker = std::make_unique<CZoruConfigWorker>(this);
  if (m_pPrinterService == nullptr) return ZORU_SUCCESS;
  WCHAR dataFile[MAX_PATH] = {};
  m_pPrinterService->DWGetZDFPath(dataFile);
  m_pConstraintManager->SetTicketManager(std::make_unique<CDBZoruConstraintTicketManager>());
  m_pConstraintManager->SetWorker(m_pConfigWorker.get());
  const DWORD opened =
      m_pConfigWorker != nullptr ? m_pConstraintManager->TicketManager()->SetTicket(dataFile) : ZORU_FAILURE;
  // Set before the constraints are enumerated, so the mode is in place as they reach the manager.
  m_pConstraintManager->SetMode(mode);
  if (opened != ZORU_SUCCESS) return ZORU_SUCCESS;
  CDBZoruConstraintTicketManager* ticketManager = m_pConstraintManager->TicketManager();
  if (ticketManager == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruConfigController::CreateConstraints", __LINE__,
                u"m_pConstraintTicketManager is NULL.Failed to create constraints");
    return ZORU_SUCCESS;
  }
  ticketManager->EnumConstraints(m_pConstraintManager.get());
  return ZORU_SUCCESS;
}
