/*
 * Holds one record per feature, made of a basic, a UI and a PrintSchema part plus option and
 * tree-view sequences. AddFeature comes first, since the other records attach to a feature already
 * held. Many setters end in JournalUpdatedFeatureInfo, which stores the kind of change and then
 * notifies the controller. UpdateSelectedOption sets the option's state, replaces the current
 * option, updates the conflict list and runs the constraints, in that order. The controller may
 * call back into the snapshot meanwhile, so that method reads its record pointer again after such
 * calls.
 */
#include "uiplugin/model/CZoruSnapShot.h"

#include <strsafe.h>

#include <algorithm>
#include <cstring>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/ScopeExit.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/OptionRecordRelease.h"
#include "uiplugin/model/OptionStateRule.h"
#include "uiplugin/model/ZoruModelIds.h"

CZoruSnapShot::CZoruSnapShot() = default;

CZoruSnapShot::~CZoruSnapShot() {
  for (auto& entry : m_features) FreeFeatureInfo(entry.record);
  m_features.Clear();
}

// The basic, UI, PrintSchema and tree-view records go back through LocalFree, so whoever hands
// them to the snapshot must have allocated them with LocalAlloc; the feature record itself comes
// from new in AddFeature. LocalFree accepts null, so a feature without a UI or PrintSchema part
// needs no check of its own.
void CZoruSnapShot::FreeFeatureInfo(_FEATURE_INFO* info) {
  if (info == nullptr) return;
  LocalFree(info->pUIInfo);
  LocalFree(info->pBasicInfo);
  LocalFree(info->pPrintTicketInfo);
  for (auto& option : info->options) FreeOptionRecord(option.record);
  for (auto& treeView : info->treeViewOptions) LocalFree(treeView.record);
  delete info;
}

// Null both when the id is unknown and when its entry has no record. IsFeaturePresent tells the
// two apart, which is why several methods ask it first and return a different code for each case.
// The pointer stays the snapshot's and ends when AddFeature replaces the feature.
_FEATURE_INFO* CZoruSnapShot::Info(DWORD featureId) {
  auto* entry = m_features.Find(featureId);
  return entry != nullptr ? entry->record : nullptr;
}

_FEATURE_BASIC_INFO* CZoruSnapShot::Basic(DWORD featureId) {
  _FEATURE_INFO* info = Info(featureId);
  return info != nullptr ? info->pBasicInfo : nullptr;
}

DWORD CZoruSnapShot::IsFeaturePresent(DWORD featureId) { return m_features.Find(featureId) != nullptr ? 1 : 0; }

// Hands out the snapshot's own record and not a copy, so the caller must not free it or keep it
// past a replacement of the feature. An entry without a record gives ZORU_SUCCESS and a null
// pointer.
DWORD CZoruSnapShot::GetFeatureInfo(const DWORD* featureId, _FEATURE_INFO** info) {
  if (featureId == nullptr || info == nullptr) return ZORU_FAILURE;
  auto* entry = m_features.Find(*featureId);
  if (entry == nullptr) return ZORU_FAILURE;
  *info = entry->record;
  return ZORU_SUCCESS;
}

// Takes over the basic record and starts the feature on its default option: a record that arrives
// with current 3 and default 1 ends with previous 3 and current 1. Adding an id already held
// replaces the whole feature, so its UI and PrintSchema records, options and tree-view entries go
// with the old record and have to be added again.
DWORD CZoruSnapShot::AddFeature(_FEATURE_BASIC_INFO* basicInfo) {
  if (basicInfo == nullptr) {
    Refuse(u"CZoruSnapShot::AddFeature", __LINE__, ERROR_INVALID_DATA, u"pBasicInfoIn is invalid");
    return ZORU_FAILURE;
  }
  // Owns the record while the allocation below can still throw; release() then passes it to info,
  // whose guard frees it from there on.
  LocalRecord<_FEATURE_BASIC_INFO> basic(basicInfo);
  auto* info = new _FEATURE_INFO();
  basic->dwPreviousOption = basic->dwCurrentOption;
  basic->dwCurrentOption = basic->dwDefaultOption;
  info->pBasicInfo = basic.release();
  // The record is the snapshot's once it holds it; until then a failed step frees it.
  ScopeExit unheld([info] { FreeFeatureInfo(info); });
  const DWORD featureId = info->pBasicInfo->dwFeatureID;
  // Out of the sequence first, then freed: a removal that fails leaves the old record held.
  if (auto* existing = m_features.Find(featureId)) {
    _FEATURE_INFO* old = existing->record;
    m_features.Erase(featureId);
    FreeFeatureInfo(old);
  }
  m_features.PushFront(featureId, info);
  unheld.Dismiss();
  return ZORU_SUCCESS;
}

namespace {

// Attaches a UI or PrintSchema record to the feature's record, replacing (and freeing) the one it
// had; a record for a feature the snapshot does not hold is freed and refused.
template <typename Record>
DWORD AttachRecord(_FEATURE_INFO* info, Record* _FEATURE_INFO::*slot, Record* record, DWORD featureId, LPCWSTR nullText,
                   LPCWSTR absentText) {
  if (record == nullptr) {
    Refuse(u"CZoruSnapShot::AddInfoToFeature", __LINE__, ERROR_INVALID_DATA, nullText);
    return ZORU_FAILURE;
  }
  if (info == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::AddInfoToFeature", __LINE__, absentText, featureId);
    LocalFree(record);
    return ZORU_FAILURE;
  }
  // Attaching the record that is already in the slot must not free it, or the slot would point to
  // freed memory. An empty slot is null, which LocalFree accepts.
  if (info->*slot != record) LocalFree(info->*slot);
  info->*slot = record;
  return ZORU_SUCCESS;
}

}  // namespace

// A record handed in is given up whatever the result: it is attached, or freed when the feature is
// absent. Until a feature has its UI record, PresentOption finds none of its options and
// IsOptionValidForFeature answers 0.
DWORD CZoruSnapShot::AddInfoToFeature(DWORD featureId, _FEATURE_UI_INFO* uiInfo) {
  return AttachRecord(Info(featureId), &_FEATURE_INFO::pUIInfo, uiInfo, featureId, u"pUIInfo is invalid",
                      u"FeatureID is not present in snapshot. Unable Add pUIInfo to FeatureID=%d");
}

DWORD CZoruSnapShot::AddInfoToFeature(DWORD featureId, _FEATURE_PTPC_INFO* ptInfo) {
  return AttachRecord(Info(featureId), &_FEATURE_INFO::pPrintTicketInfo, ptInfo, featureId, u"pPTInfo is invalid",
                      u"FeatureID is not present in snapshot. Unable Add pPTInfo to FeatureID=%d");
}

// A record refused because the feature is absent is not freed here, unlike in the two overloads
// above, so it stays the caller's.
DWORD CZoruSnapShot::AddInfoToFeature(DWORD featureId, DWORD optionId, _TREEVIEW_FEATURE_INFO* treeViewInfo) {
  if (treeViewInfo == nullptr) {
    Refuse(u"CZoruSnapShot::AddInfoToFeature", __LINE__, ERROR_INVALID_DATA, u"pTVFeatureInfo is invalid");
    return ZORU_FAILURE;
  }
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::AddInfoToFeature", __LINE__,
                u"FeatureID is not present in snapshot. Unable Add pTVFeatureInfo to FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  // One tree-view entry per option: a second row of the same option takes the first one's place.
  if (auto* existing = info->treeViewOptions.Find(optionId)) {
    auto* old = existing->record;
    info->treeViewOptions.Erase(optionId);
    if (old != treeViewInfo) LocalFree(old);
  }
  // The new entry goes to the front even when the one it replaces stood further back, so positions
  // used with GetTreeViewOptionInfo can shift.
  info->treeViewOptions.PushFront(optionId, treeViewInfo);
  return ZORU_SUCCESS;
}

// Journals with mode 3, which sets bit 2, even when the value is the one already stored. An absent
// feature gives ZORU_FAILURE, one without a UI record ZORU_FEATURE_NOT_FOUND.
DWORD CZoruSnapShot::SetFeatureDisplayState(DWORD featureId, DWORD value) {
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pUIInfo == nullptr) return ZORU_FEATURE_NOT_FOUND;
  info->pUIInfo->dwDisplayState = value;
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  static_cast<void>(JournalUpdatedFeatureInfo(featureId, 3));
  return ZORU_SUCCESS;
}

// A result of 0 is either a real control state or the answer for a feature that has none to give.
// An absent feature is not logged, a missing UI record is.
DWORD CZoruSnapShot::GetAssociatedCurrentControlState(DWORD featureId) {
  if (!IsFeaturePresent(featureId)) return 0;
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pUIInfo == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetAssociatedCurrentControlState", __LINE__,
                u"Unable to fetch associated control state of the FeatureID=%d", featureId);
    return 0;
  }
  return info->pUIInfo->dwControlState;
}

// An absent feature counts as done here, unlike in SetFeatureDisplayState, so a caller can set
// states for features the snapshot does not hold without getting an error.
DWORD CZoruSnapShot::SetAssociatedControlState(DWORD featureId, DWORD state) {
  if (!IsFeaturePresent(featureId)) return ZORU_SUCCESS;
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pUIInfo == nullptr) return ZORU_FEATURE_NOT_FOUND;
  info->pUIInfo->dwControlState = state;
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  static_cast<void>(JournalUpdatedFeatureInfo(featureId, 3));
  return ZORU_SUCCESS;
}

// An absent feature reads as state 0. UpdateSelectedOption relies on this value: it returns
// without selecting anything when the state is 0.
DWORD CZoruSnapShot::GetFeatureState(DWORD featureId) {
  if (!IsFeaturePresent(featureId)) return 0;
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  if (basic == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetFeatureState", __LINE__,
                u"Unable to fetch the feature state of the FeatureID=%d", featureId);
    return 0;
  }
  return basic->dwFeatureState;
}

// Neither journals the change nor tells the controller. An absent feature gives ZORU_SUCCESS, one
// without a basic record ZORU_FEATURE_NOT_FOUND.
DWORD CZoruSnapShot::SetFeatureState(DWORD featureId, DWORD state) {
  if (!IsFeaturePresent(featureId)) return ZORU_SUCCESS;
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  if (basic == nullptr) return ZORU_FEATURE_NOT_FOUND;
  basic->dwFeatureState = state;
  return ZORU_SUCCESS;
}

// Separates what GetFeatureState folds together: without a basic record it returns
// ZORU_FEATURE_NOT_FOUND and leaves *state alone, so a 0 written there is a stored one.
DWORD CZoruSnapShot::QueryFeatureState(const DWORD* featureId, DWORD* state) {
  if (featureId == nullptr || state == nullptr) {
    Refuse(u"CZoruSnapShot::QueryFeatureState", __LINE__, ERROR_INVALID_DATA, u"pFeatureState is invalid");
    return ZORU_FAILURE;
  }
  _FEATURE_BASIC_INFO* basic = Basic(*featureId);
  if (basic == nullptr) return ZORU_FEATURE_NOT_FOUND;
  *state = basic->dwFeatureState;
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::GetHelpID(DWORD featureId, DWORD* helpId) {
  if (helpId == nullptr) {
    Refuse(u"CZoruSnapShot::GetHelpID", __LINE__, ERROR_INVALID_DATA, u"puiHelpID is invalid");
    return ZORU_FAILURE;
  }
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pUIInfo == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetHelpID", __LINE__, u"Unable to fetch HelpID of the FeatureID=%d",
                featureId);
    return ZORU_FAILURE;
  }
  *helpId = info->pUIInfo->dwHelpID;
  return ZORU_SUCCESS;
}

// Reads the field by which IsOptionValidForFeature accepts any value; an absent feature or one
// without a UI record answers 0.
DWORD CZoruSnapShot::IsFeatureUserInput(const DWORD* featureId) {
  if (featureId == nullptr) return 0;
  _FEATURE_INFO* info = Info(*featureId);
  return info != nullptr && info->pUIInfo != nullptr ? info->pUIInfo->dwIsFeatureUserInput : 0;
}

DWORD CZoruSnapShot::GetFeatureStringID(DWORD featureId, DWORD* stringId) {
  _FEATURE_INFO* info = Info(featureId);
  if (stringId == nullptr || info == nullptr || info->pUIInfo == nullptr) return ZORU_FAILURE;
  *stringId = info->pUIInfo->dwStringID;
  return ZORU_SUCCESS;
}

// Judges the id alone, so it also answers for features the snapshot does not hold. Both ends of
// the string range count. The two selection paths use the answer to decide whether a change goes
// to the controller's list for apply.
DWORD CZoruSnapShot::IsDocumentFeatureID(DWORD featureId, DWORD* flag) {
  if (flag == nullptr) return ZORU_FAILURE;
  *flag = IsDocumentFeature(featureId) ||
                  (featureId >= TARNU_FEATURE_FIRST_STRING && featureId <= TARNU_FEATURE_LAST_STRING)
              ? 1
              : 0;
  return ZORU_SUCCESS;
}

// A nonzero id needs a basic record and fails without one. Id 0 succeeds in any case, with *flag 0
// for an empty snapshot, and stops at the first feature whose flag is set.
DWORD CZoruSnapShot::IsSelectedByUser(DWORD featureId, DWORD* flag) {
  if (flag == nullptr) return ZORU_FAILURE;
  // Feature id 0 asks whether the user selected any feature.
  if (featureId == 0) {
    *flag = 0;
    for (auto& entry : m_features) {
      if (entry.record != nullptr && entry.record->pBasicInfo != nullptr &&
          entry.record->pBasicInfo->dwSelectedByUser) {
        *flag = 1;
        break;
      }
    }
    return ZORU_SUCCESS;
  }
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  if (basic == nullptr) return ZORU_FAILURE;
  *flag = basic->dwSelectedByUser;
  return ZORU_SUCCESS;
}

namespace {

// A 32-bit value of the feature's basic record.
DWORD ReadBasicValue(_FEATURE_BASIC_INFO* basic, LONG _FEATURE_BASIC_INFO::*field, LONG* value) {
  if (basic == nullptr || value == nullptr) return ZORU_FAILURE;
  *value = basic->*field;
  return ZORU_SUCCESS;
}

}  // namespace

// The four limit readers differ in the member pointer they pass on. On failure, which means no
// basic record or a null value pointer, nothing is written.
DWORD CZoruSnapShot::GetFeatureRangeMax(DWORD featureId, LONG* value) {
  return ReadBasicValue(Basic(featureId), &_FEATURE_BASIC_INFO::lRangeMax, value);
}

DWORD CZoruSnapShot::GetFeatureRangeMin(DWORD featureId, LONG* value) {
  return ReadBasicValue(Basic(featureId), &_FEATURE_BASIC_INFO::lRangeMin, value);
}

DWORD CZoruSnapShot::GetFeatureUpperLimit(DWORD featureId, LONG* value) {
  return ReadBasicValue(Basic(featureId), &_FEATURE_BASIC_INFO::lUpperLimit, value);
}

DWORD CZoruSnapShot::GetFeatureLowerLimit(DWORD featureId, LONG* value) {
  return ReadBasicValue(Basic(featureId), &_FEATURE_BASIC_INFO::lLowerLimit, value);
}

// Appends to the caller's list and returns the length of the whole list: one that came with 2 ids
// and gains 3 gives 5. Pass an empty list to get the number of stored features alone.
DWORD CZoruSnapShot::GetStoredFeatureIDs(std::list<DWORD>* featureIds) {
  if (featureIds == nullptr) return 0;
  for (auto& entry : m_features) {
    _FEATURE_BASIC_INFO* basic = entry.record != nullptr ? entry.record->pBasicInfo : nullptr;
    if (basic != nullptr && (basic->dwUiDataStore == 1 || basic->dwUiDataStore == 3)) featureIds->push_back(entry.key);
  }
  return static_cast<DWORD>(featureIds->size());
}

// Falls back on the default option when the current one is not valid. *optionState is written only
// when the chosen option has a record, and *controlState only when the feature has a UI record, so
// the caller has to set both beforehand: ZORU_SUCCESS does not show that they were filled.
DWORD CZoruSnapShot::GetFeatureSelectionDetails(DWORD featureId, DWORD* optionId, DWORD* optionState,
                                                DWORD* controlState, DWORD* selectedByUser) {
  if (optionId == nullptr || optionState == nullptr || controlState == nullptr || selectedByUser == nullptr) {
    Refuse(u"CZoruSnapShot::GetFeatureSelectionDetails", __LINE__, ERROR_INVALID_DATA, u"Output parameter is invalid");
    return ZORU_FAILURE;
  }
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pBasicInfo == nullptr) return ZORU_FAILURE;
  const DWORD current = info->pBasicInfo->dwCurrentOption;
  // A typed-in value (copies, scale, a paper's width) has no option record but is the current value.
  *optionId = IsValid(featureId, current) ? current : info->pBasicInfo->dwDefaultOption;
  if (auto* entry = info->options.Find(*optionId); entry != nullptr && entry->record != nullptr) {
    *optionState = entry->record->dwOptionState;
  }
  if (info->pUIInfo != nullptr) *controlState = info->pUIInfo->dwControlState;
  *selectedByUser = info->pBasicInfo->dwSelectedByUser;
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::SetExportInProgress(DWORD value) {
  m_dwExportInProgress = value;
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::GetExportInProgress(DWORD* value) {
  if (value == nullptr) return ZORU_FAILURE;
  *value = m_dwExportInProgress;
  return ZORU_SUCCESS;
}

// True for one entry of the paper size and one of the media type feature. ReplaceCurrent keeps
// these out of the previous option, and the selection paths do not report them to the controller
// for apply.
bool CZoruSnapShot::IsSupport(DWORD featureId, DWORD optionId) {
  return (featureId == TARNU_FEATURE_PAPERSIZE && optionId == TARNU_PAPERSIZE_SUPPORT_OPTION) ||
         (featureId == TARNU_FEATURE_MEDIATYPE && optionId == TARNU_MEDIATYPE_SUPPORT_OPTION);
}

DWORD CZoruSnapShot::IsSupportOption(DWORD featureId, DWORD optionId, DWORD* flag) {
  if (flag == nullptr) return ZORU_FAILURE;
  *flag = IsSupport(featureId, optionId) ? 1 : 0;
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::ClearConflictList() {
  m_conflicts.Clear();
  return ZORU_FAILURE;
}

DWORD CZoruSnapShot::AddToConflictList(DWORD featureId, DWORD optionId) { return m_conflicts.Add(featureId, optionId); }

DWORD CZoruSnapShot::RemoveFromConflictList(DWORD featureId) { return m_conflicts.Remove(featureId); }

// Brings the list in line with the current option's state, so the state and the current option
// must be stored before the call. With option 5 current, a Yellow record puts the feature on the
// list with 5, and another state takes it off. If optionId is not the current option, the list
// stays as it is and the result is ZORU_FAILURE.
DWORD CZoruSnapShot::UpdateConflictList(DWORD featureId, DWORD optionId) {
  DWORD current = 0;
  DWORD userValue = 0;
  if (GetCurrentSelectedOption(featureId, &current, &userValue) != ZORU_SUCCESS || current != optionId) {
    return ZORU_FAILURE;
  }
  _FEATURE_INFO* info = Info(featureId);
  auto* entry = info != nullptr ? info->options.Find(optionId) : nullptr;
  // A typed-in value of a user-input feature has no record, so no state and no conflict: looked up
  // here without the state reader's warning about a missing option.
  if (entry != nullptr && entry->record != nullptr && entry->record->dwOptionState == OptionState::Yellow) {
    m_conflicts.Add(featureId, optionId);
  } else {
    m_conflicts.Remove(featureId);
  }
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::AddConstraintSource(DWORD sourceFeatureId, DWORD targetFeatureId) {
  m_conflicts.AddSource(sourceFeatureId, targetFeatureId);
  return ZORU_SUCCESS;
}

// A source is visited only while the target option is Yellow. The state is read again for each
// source, so a visitor that changes it ends the visits to the sources left. ZORU_SUCCESS says that
// the target has sources on record, not that one was visited.
DWORD CZoruSnapShot::EnumConstraintSources(DWORD targetFeatureId, DWORD optionId, void* manager,
                                           ConstraintSourceVisitor visitor) {
  const std::set<DWORD>* sources = m_conflicts.SourcesOf(targetFeatureId);
  if (sources == nullptr) return ZORU_ENTRY_NOT_FOUND;
  for (DWORD source : *sources) {
    DWORD state = 0;
    if (GetOptionStateFromOptionID(targetFeatureId, optionId, &state) == ZORU_SUCCESS && state == OptionState::Yellow &&
        manager != nullptr && visitor != nullptr) {
      visitor(manager, targetFeatureId, optionId, source);
    }
  }
  return ZORU_SUCCESS;
}

// Stores the bits first and then tells the controller, so the controller finds the entry already
// there; a refused mode returns before the notification. The controller gets the mode and not the
// bits, so it can tell 4 from 8 although both journal as bit 1. It may call back into the
// snapshot, so a caller should not count on record pointers it read before this call.
DWORD CZoruSnapShot::JournalUpdatedFeatureInfo(DWORD featureId, DWORD mode) {
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  if (Info(featureId) == nullptr) {
    Refuse(u"CZoruSnapShot::JournalUpdatedFeatureInfo", __LINE__, ERROR_INVALID_DATA, u"pFeatureInfo is invalid");
    return ZORU_FAILURE;
  }
  if (!m_journal.Record(featureId, mode)) return ZORU_FAILURE;
  // A notification: the object acts on it and logs its own failure.
  if (m_pController != nullptr) static_cast<void>(m_pController->OnFeatureChanged(featureId, mode));
  return ZORU_SUCCESS;
}

ZoruJournal* CZoruSnapShot::GetJournal() { return m_journal.Entries(); }

void CZoruSnapShot::RemoveJournalEntry(DWORD featureId) { m_journal.Remove(featureId); }

// Replaces what the caller's list held, whereas GetStoredFeatureIDs appends.
DWORD CZoruSnapShot::CopyPendingList(std::list<DWORD>* featureIds) {
  if (featureIds == nullptr) return ZORU_FAILURE;
  *featureIds = m_constraintActions.PendingFeatures();
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::ExecuteConstraintOnFeature(const DWORD* featureId, const DWORD* optionId, const DWORD* actionType,
                                                const DWORD* force) {
  if (featureId == nullptr || optionId == nullptr || actionType == nullptr || force == nullptr) return ZORU_FAILURE;
  return m_constraintActions.Execute(*featureId, *optionId, *actionType, *force);
}

DWORD CZoruSnapShot::CheckApplicationConditions(DWORD mode) { return m_applicationConditions.Check(mode); }

bool CZoruSnapShot::IsCollatedCopiesInDriver() { return m_applicationConditions.IsCollatedCopiesInDriver(); }

bool CZoruSnapShot::IsApplicationFlag8Set() { return m_applicationConditions.IsApplicationFlag8Set(); }

DWORD CZoruSnapShot::getAppFlagInSpoolerContext() { return m_applicationConditions.SpoolerContextFlags(); }

// Finds nothing for a feature without a UI record, even when the option is in the sequence. It is
// also null for an entry without a record, such as those GetCurrentSelectedOption appends for
// typed-in values.
_ZORU_OPTION* CZoruSnapShot::PresentOption(DWORD featureId, DWORD optionId) {
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pUIInfo == nullptr) return nullptr;
  auto* entry = info->options.Find(optionId);
  return entry != nullptr ? entry->record : nullptr;
}

// Folds a failed lookup, such as an absent feature, into a plain no.
bool CZoruSnapShot::IsValid(DWORD featureId, DWORD optionId) {
  DWORD valid = 0;
  return IsOptionValidForFeature(featureId, optionId, &valid) == ZORU_SUCCESS && valid != 0;
}

// A user-input feature accepts any value: 37 is valid for it without an entry 37. Other features
// need an entry under that id. A feature without a UI record succeeds with *flag 0, while an
// absent one fails and leaves *flag alone.
DWORD CZoruSnapShot::IsOptionValidForFeature(DWORD featureId, DWORD optionId, DWORD* flag) {
  if (flag == nullptr) return ZORU_FAILURE;
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pUIInfo == nullptr) {
    *flag = 0;
    return ZORU_SUCCESS;
  }
  *flag = info->pUIInfo->dwIsFeatureUserInput != 0 || info->options.Find(optionId) != nullptr ? 1 : 0;
  return ZORU_SUCCESS;
}

// Asks for an entry, so a typed-in 37 without one answers 0 here although IsOptionValidForFeature
// answers 1. Once GetCurrentSelectedOption has appended an empty entry for 37 the answer turns to
// 1, because the entry's record is not looked at.
DWORD CZoruSnapShot::IsOptionPresentInFeature(DWORD featureId, DWORD optionId, DWORD* flag) {
  if (flag == nullptr || !IsFeaturePresent(featureId)) return ZORU_FAILURE;
  _FEATURE_INFO* info = Info(featureId);
  *flag = info != nullptr && info->pUIInfo != nullptr && info->options.Find(optionId) != nullptr ? 1 : 0;
  return ZORU_SUCCESS;
}

// Counts entries without a record too. GetOptionInfo refuses those by position, so a loop over the
// count has to go on after such a failure.
DWORD CZoruSnapShot::GetOptionCount(DWORD featureId) {
  _FEATURE_INFO* info = Info(featureId);
  return info != nullptr ? static_cast<DWORD>(info->options.Size()) : 0;
}

DWORD CZoruSnapShot::GetTreeViewOptionCount(DWORD featureId) {
  _FEATURE_INFO* info = Info(featureId);
  return info != nullptr ? static_cast<DWORD>(info->treeViewOptions.Size()) : 0;
}

// An option without a record is no error: nothing is stored or journalled and the result is
// ZORU_SUCCESS.
DWORD CZoruSnapShot::SetOptionBaseState(DWORD featureId, DWORD optionId, DWORD value) {
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  if (Info(featureId) == nullptr) return ZORU_FEATURE_NOT_FOUND;
  _ZORU_OPTION* option = PresentOption(featureId, optionId);
  if (option == nullptr) return ZORU_SUCCESS;
  option->dwBaseState = value;
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  static_cast<void>(JournalUpdatedFeatureInfo(featureId, 4));
  return ZORU_SUCCESS;
}

// ChangeOptionState works out the new state and constraint flag from the old ones and the request.
// The flag is stored in any case, the state only when the result says so. An option without a
// record returns ZORU_SUCCESS with nothing changed, which lets typed-in values pass through
// UpdateSelectedOption.
DWORD CZoruSnapShot::SetOptionState(DWORD featureId, DWORD optionId, DWORD state, DWORD clearFlag) {
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  if (Info(featureId) == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::SetOptionState", __LINE__,
                u"Unable to get the feature info from snapshot for FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  _ZORU_OPTION* option = PresentOption(featureId, optionId);
  if (option == nullptr) return ZORU_SUCCESS;

  // Copied because the record is overwritten below, while the test that runs the constraints still
  // needs the earlier state.
  const DWORD old = option->dwOptionState;
  const OptionStateChange change = ChangeOptionState(old, option->dwConstraintFlag, state, clearFlag);
  option->dwConstraintFlag = change.constraintFlag;
  if (change.stored) {
    // Stored before the two calls below, since UpdateConflictList reads the state back from the
    // record. The option pointer is not used after the notification, during which the controller
    // may change the snapshot.
    option->dwOptionState = change.state;
    // The feature's record was found above and the mode is a known one: the entry is always kept.
    static_cast<void>(JournalUpdatedFeatureInfo(featureId, change.state == OptionState::Enabled ? 8 : 4));
    // Only the current option enters the conflict list; for another one the list stays as it is.
    static_cast<void>(UpdateConflictList(featureId, optionId));
  }
  // For these two options a change of state alone runs the feature's constraints, even when the
  // selection stays as it was. A request that leaves the state unchanged runs nothing, so
  // constraints that set the same state again do not start another round here.
  if (m_pController != nullptr && change.state != old &&
      ((featureId == TARNU_FEATURE_PRINTQUALITY && optionId == 5) ||
       (featureId == TARNU_FEATURE_COLOR_RENDERING && optionId == 4))) {
    // The state stands whatever its constraints do; they log their own failures.
    static_cast<void>(m_pController->ExecuteConstraints(featureId, 0));
  }
  return ZORU_SUCCESS;
}

// Copies the text into an existing option's display name, so the text stays the caller's. The
// change is not journalled.
DWORD CZoruSnapShot::SetOptionString(const DWORD* featureId, const DWORD* optionId, LPCWSTR text, DWORD size) {
  if (text == nullptr) {
    Refuse(u"CZoruSnapShot::SetOptionString", __LINE__, ERROR_INVALID_DATA, u"pszOptionString is invalid");
    return ZORU_FAILURE;
  }
  if (size == 0) {
    Refuse(u"CZoruSnapShot::SetOptionString", __LINE__, ERROR_INVALID_DATA,
           u"string lenght parameter cbStringSize is invalid");
    return ZORU_FAILURE;
  }
  _ZORU_OPTION* option = featureId != nullptr && optionId != nullptr ? PresentOption(*featureId, *optionId) : nullptr;
  if (option == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruSnapShot::SetOptionString", __LINE__,
                u"Feature Info not present. Unable to set the option string(%s) for FeatureID=%d", text,
                featureId != nullptr ? *featureId : 0);
    return ZORU_FAILURE;
  }
  // The caller's size counts characters with the terminator; the display name holds 260.
  const size_t capacity = std::min<size_t>(size, ZORU_TEXT_CHARS);
  // A size of 5 copies at most 4 characters and the terminator; a size of 1000 is cut to 260 and
  // copies at most 259; a size of 1 leaves an empty name. The refusal of size 0 above keeps
  // capacity - 1 from wrapping round.
  StringCchCopyNW(option->wchDisplayName, capacity, text, capacity - 1);
  return ZORU_SUCCESS;
}

// Reads by place in the sequence, which can shift when an option is added, removed or taken, so a
// position holds only until the next such change. Each output may be null to leave it out; a name
// buffer must hold ZORU_TEXT_CHARS characters. A position out of range is logged, an entry without
// a record fails silently.
DWORD CZoruSnapShot::GetOptionInfo(DWORD position, DWORD featureId, DWORD* optionId, LPWSTR name, DWORD* bitmapId,
                                   DWORD* iconId, DWORD* optionState) {
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr) return ZORU_FAILURE;
  auto* entry = info->options.At(position);
  if (entry == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionInfo", __LINE__,
                u"Position %d is out of range for FeatureID=%d", position, featureId);
    return ZORU_FAILURE;
  }
  if (entry->record == nullptr) return ZORU_FAILURE;
  if (optionId != nullptr) *optionId = entry->key;
  if (name != nullptr) {
    // The record's name is a field of the same size: it always fits.
    static_cast<void>(QXStr::QXWcsCpy(name, ZORU_TEXT_CHARS, entry->record->wchDisplayName));
  } else {
    // A caller that wants only the id or the state leaves the name out, like the other outputs.
    ZLogMessage(LogLevel::Verbose, u"CZoruSnapShot::GetOptionInfo", __LINE__,
                u"The OUT parameter for the Option String is not allocated.(pwszString is NULL)");
  }
  if (bitmapId != nullptr) *bitmapId = entry->record->dwBitmapID;
  if (iconId != nullptr) *iconId = entry->record->dwIconID;
  if (optionState != nullptr) *optionState = entry->record->dwOptionState;
  return ZORU_SUCCESS;
}

namespace {

// Copies the record of the option from one of the feature's sequences, or, when the option has
// none there, the record of the feature's default option; a failure when neither is held.
template <typename Record>
DWORD CopyOptionOrDefault(_FEATURE_INFO* info, KeyedSequence<Record> _FEATURE_INFO::*sequence, DWORD featureId,
                          DWORD optionId, Record* record, LPCWSTR method, LPCWSTR nullText) {
  if (record == nullptr) {
    ZLogMessage(LogLevel::Error, method, __LINE__, nullText);
    return ZORU_FAILURE;
  }
  if (info == nullptr || info->pBasicInfo == nullptr) return ZORU_FAILURE;
  // An entry without a record counts as missing. With options 1 and 2 held and 1 the default, a
  // request for 9 copies the record of 1 and returns ZORU_SUCCESS, so the result does not tell the
  // caller which of the two it got.
  auto* entry = (info->*sequence).Find(optionId);
  if (entry == nullptr || entry->record == nullptr) {
    const DWORD defaultOption = info->pBasicInfo->dwDefaultOption;
    entry = (info->*sequence).Find(defaultOption);
    if (entry == nullptr || entry->record == nullptr) {
      ZLogMessage(LogLevel::Warning, method, __LINE__, u"Default option %d for featureID %d doesn't exist",
                  defaultOption, featureId);
      return ZORU_FAILURE;
    }
  }
  // This is a byte copy, so a pointer in it, such as an option's pCustomData, still leads to the
  // snapshot's own block. The caller must not free that block, nor use it after the stored record
  // has given it up.
  std::memcpy(record, entry->record, sizeof(*record));
  return ZORU_SUCCESS;
}

}  // namespace

DWORD CZoruSnapShot::GetOptionInfo(DWORD featureId, DWORD optionId, _ZORU_OPTION* record) {
  return CopyOptionOrDefault(Info(featureId), &_FEATURE_INFO::options, featureId, optionId, record,
                             u"CZoruSnapShot::GetOptionInfo", u"Unable to set pstOptionInfo if it is NULL.");
}

DWORD CZoruSnapShot::GetTreeViewOptionInfo(DWORD position, DWORD featureId, DWORD* optionId) {
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || optionId == nullptr) return ZORU_FAILURE;
  auto* entry = info->treeViewOptions.At(position);
  if (entry == nullptr || entry->record == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetTreeViewOptionInfo", __LINE__,
                u"treeviewOption is NULL for FeatureID=%d and position = %d", featureId, position);
    return ZORU_FAILURE;
  }
  *optionId = entry->key;
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::GetTreeViewOptionInfo(DWORD featureId, DWORD optionId, _TREEVIEW_FEATURE_INFO* record) {
  return CopyOptionOrDefault(Info(featureId), &_FEATURE_INFO::treeViewOptions, featureId, optionId, record,
                             u"CZoruSnapShot::GetTreeViewOptionInfo", u"Unable to set pTVFeatureInfo if it is NULL.");
}

// Takes the first match in sequence order, so of two options with the same display name the one
// nearer the front is found. A null argument ends in the same warning and failure as an unknown
// name.
DWORD CZoruSnapShot::GetOptionIDForOptionName(DWORD featureId, LPCWSTR name, DWORD* optionId) {
  _FEATURE_INFO* info = Info(featureId);
  if (info != nullptr && name != nullptr && optionId != nullptr) {
    for (auto& entry : info->options) {
      if (entry.record != nullptr && QXStr::QXWcsICmp(entry.record->wchDisplayName, name) == 0) {
        *optionId = entry.key;
        return ZORU_SUCCESS;
      }
    }
  }
  // The name may be an account's own (a form's): the log every account reads does not carry it.
  ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionIDForOptionName", __LINE__,
              u"Exiting:No Such Option Name Found for FeatureID=%d", featureId);
  return ZORU_FAILURE;
}

// A null state pointer and an entry without a record are reported like a missing option. A
// typed-in value therefore fails here, and UpdateSelectedOption takes such a failure as Enabled.
DWORD CZoruSnapShot::GetOptionStateFromOptionID(DWORD featureId, DWORD optionId, DWORD* state) {
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->options.Empty()) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionStateFromOptionID", __LINE__,
                u"Exiting:No Options exist for the FeatureID = %d", featureId);
    return ZORU_FAILURE;
  }
  auto* entry = info->options.Find(optionId);
  if (entry == nullptr || entry->record == nullptr || state == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionStateFromOptionID", __LINE__,
                u"Exiting:No Such Optionid=%d for FeatureID=%d is Found", optionId, featureId);
    return ZORU_FAILURE;
  }
  *state = entry->record->dwOptionState;
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::GetStringIDFromOptionID(DWORD featureId, DWORD optionId, DWORD* stringId) {
  _FEATURE_INFO* info = Info(featureId);
  auto* entry = info != nullptr ? info->options.Find(optionId) : nullptr;
  if (entry == nullptr || entry->record == nullptr || stringId == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetStringIDFromOptionID", __LINE__,
                u"Exiting:No OptionID exist for the mentioned FeatureID = %d", featureId);
    return ZORU_FAILURE;
  }
  *stringId = entry->record->dwStringID;
  return ZORU_SUCCESS;
}

// The buffer must hold ZORU_TEXT_CHARS characters, since that is the size given to the copy
// whatever the length of the name.
DWORD CZoruSnapShot::GetOptionNameFromOptionID(DWORD featureId, DWORD optionId, LPWSTR name) {
  if (name == nullptr) {
    Refuse(u"CZoruSnapShot::GetOptionNameFromOptionID", __LINE__, ERROR_INVALID_DATA, u"pwszString is invalid");
    return ZORU_FAILURE;
  }
  _FEATURE_INFO* info = Info(featureId);
  auto* entry = info != nullptr ? info->options.Find(optionId) : nullptr;
  if (entry == nullptr || entry->record == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionNameFromOptionID", __LINE__,
                u"Exiting:No Such OptionID=%d Found for FeatureID=%d ", optionId, featureId);
    return ZORU_FAILURE;
  }
  // The record's name is a field of the same size: it always fits.
  static_cast<void>(QXStr::QXWcsCpy(name, ZORU_TEXT_CHARS, entry->record->wchDisplayName));
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::GetOptionCategoryForOptionID(DWORD featureId, DWORD optionId, DWORD* category) {
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionCategoryForOptionID", __LINE__,
                u"Exiting:invalid FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  auto* entry = info->options.Find(optionId);
  if (entry == nullptr || entry->record == nullptr || category == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionCategoryForOptionID", __LINE__,
                u"Exiting:No Such Option =%d Found for FeatureID=%d", optionId, featureId);
    return ZORU_FAILURE;
  }
  *category = entry->record->dwCategory;
  return ZORU_SUCCESS;
}

// Overwrites the record in place, so the option keeps its id and position, where AddOption would
// move it to one end. The change is not journalled.
DWORD CZoruSnapShot::SetOptionInfo(DWORD featureId, DWORD optionId, const _ZORU_OPTION* record) {
  if (record == nullptr) {
    Refuse(u"CZoruSnapShot::SetOptionInfo", __LINE__, ERROR_INVALID_DATA, u"pstructZoruOption is invalid");
    return ZORU_FAILURE;
  }
  _FEATURE_INFO* info = Info(featureId);
  auto* entry = info != nullptr ? info->options.Find(optionId) : nullptr;
  if (entry == nullptr || entry->record == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::SetOptionInfo", __LINE__,
                u"FeatureInfo not found. Unable to set  the option Info for FeatureID=%d:", featureId);
    return ZORU_FAILURE;
  }
  // The stored record's own block goes when the caller hands in another one.
  if (entry->record->pCustomData != record->pCustomData) FreeOptionCustomData(entry->record->pCustomData);
  // The pointer to the custom data is copied with the rest, so the caller's block now belongs to
  // the stored record. A record read with GetOptionInfo and handed back carries the stored
  // pointer, which is why equal pointers are left alone above.
  std::memcpy(entry->record, record, sizeof(*record));
  return ZORU_SUCCESS;
}

// Takes over the record, and replaces an option already held under the id. The replacement does
// not keep the old place: it goes to the back when atEnd is nonzero and to the front otherwise.
// The controller is told twice in that case, with mode 2 for the removal and mode 1 for the
// addition, which both journal as bit 1.
DWORD CZoruSnapShot::AddOption(DWORD featureId, DWORD optionId, _ZORU_OPTION* record, DWORD atEnd) {
  if (record == nullptr) {
    Refuse(u"CZoruSnapShot::AddOption", __LINE__, ERROR_INVALID_DATA, u"pstructZoruOption is invalid");
    return ZORU_FAILURE;
  }
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::AddOption", __LINE__,
                u"Feature is not present in snapshot.Unable to add the new OptionID=%d for FeatureID=%d:", optionId,
                featureId);
    ReleaseOptionRecord(nullptr, optionId, record);
    return ZORU_FAILURE;
  }
  // The record is the feature's once it holds it; until then a failed step (the removal of the
  // option it replaces among them) frees it.
  ScopeExit unheld([record] { FreeOptionRecord(record); });
  if (auto* existing = info->options.Find(optionId)) {
    // A copy of the stored record added again keeps the custom data that both point to.
    if (existing->record != nullptr && existing->record != record &&
        existing->record->pCustomData == record->pCustomData) {
      // RemoveOption below frees the old record; without this the new one would be left pointing
      // to the custom data freed with it.
      existing->record->pCustomData = nullptr;
    }
    // When the stored record itself is added again, emptying its entry keeps RemoveOption from
    // freeing the record that is about to be stored.
    if (existing->record == record) existing->record = nullptr;
    // The option was just found, so its removal cannot be refused.
    static_cast<void>(RemoveOption(&featureId, &optionId));
  }
  if (atEnd != 0) {
    info->options.PushBack(optionId, record);
  } else {
    info->options.PushFront(optionId, record);
  }
  unheld.Dismiss();
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  static_cast<void>(JournalUpdatedFeatureInfo(featureId, 1));
  return ZORU_SUCCESS;
}

// An option that is not there is still journalled and gives ZORU_SUCCESS; a missing feature record
// or a null pointer fails. The feature's current option is not adjusted: if the removed one was
// current and the feature takes no typed-in values, GetCurrentSelectedOption answers with the
// default from then on.
DWORD CZoruSnapShot::RemoveOption(const DWORD* featureId, const DWORD* optionId) {
  _FEATURE_INFO* info = featureId != nullptr ? Info(*featureId) : nullptr;
  if (info == nullptr || optionId == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::RemoveOption", __LINE__,
                u"FeatureInfo Not present. Unable to remove the specified OptionID=%d for FeatureID=%d:",
                optionId != nullptr ? *optionId : 0, featureId != nullptr ? *featureId : 0);
    return ZORU_FAILURE;
  }
  if (auto* entry = info->options.Find(*optionId)) {
    _ZORU_OPTION* old = entry->record;
    // The entry goes before its record is freed, so the sequence holds no pointer to freed memory
    // in between.
    info->options.Erase(*optionId);
    FreeOptionRecord(old);
  }
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  static_cast<void>(JournalUpdatedFeatureInfo(*featureId, 2));
  return ZORU_SUCCESS;
}

// Moves an option out whole, so that PutOptionBack can restore it: the record passes to the
// caller's owner, and position tells where it stood. On failure neither output is touched.
DWORD CZoruSnapShot::TakeOption(DWORD featureId, DWORD optionId, OwnedOptionRecord& record, size_t& position) {
  _FEATURE_INFO* info = Info(featureId);
  auto* entry = info != nullptr ? info->options.Find(optionId) : nullptr;
  if (entry == nullptr) return ZORU_FAILURE;
  // Read before Erase, after which the option has no position.
  position = info->options.PositionOf(optionId);
  record.reset(entry->record);
  info->options.Erase(optionId);
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  static_cast<void>(JournalUpdatedFeatureInfo(featureId, 2));
  return ZORU_SUCCESS;
}

// Returns what TakeOption took. It fails when the feature has no record or an option with this id
// has been added meanwhile, so that option is not doubled or overwritten; the record then stays
// with the caller. The position gives the old place only if the sequence has not changed otherwise
// since.
DWORD CZoruSnapShot::PutOptionBack(DWORD featureId, DWORD optionId, OwnedOptionRecord& record, size_t position) {
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->options.Find(optionId) != nullptr) return ZORU_FAILURE;
  info->options.Insert(position, optionId, record.get());
  // Given up only once Insert has returned: if Insert throws, the caller still owns the record.
  static_cast<void>(record.release());
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  static_cast<void>(JournalUpdatedFeatureInfo(featureId, 1));
  return ZORU_SUCCESS;
}

// Unlike RemoveOption it neither journals nor notifies. An option without a tree-view entry gives
// ZORU_SUCCESS.
DWORD CZoruSnapShot::RemoveTreeViewOption(const DWORD* featureId, const DWORD* optionId) {
  _FEATURE_INFO* info = featureId != nullptr ? Info(*featureId) : nullptr;
  if (info == nullptr || optionId == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::RemoveTreeViewOption", __LINE__,
                u"FeatureInfo Not present. Unable to remove the specified OptionID=%d for FeatureID=%d:",
                optionId != nullptr ? *optionId : 0, featureId != nullptr ? *featureId : 0);
    return ZORU_FAILURE;
  }
  if (auto* entry = info->treeViewOptions.Find(*optionId)) {
    auto* old = entry->record;
    info->treeViewOptions.Erase(*optionId);
    LocalFree(old);
  }
  return ZORU_SUCCESS;
}

// Empties the option sequence but keeps the tree-view entries and the current and default option
// ids. The controller gets one call, however many options there were.
DWORD CZoruSnapShot::RemoveOptions(DWORD featureId) {
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::RemoveOptions", __LINE__,
                u"FeatureInfo Not present. Unable to remove all the options for the specified FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  for (auto& entry : info->options) FreeOptionRecord(entry.record);
  // Cleared before the journal call, so a controller that calls back finds no entry whose record
  // has been freed.
  info->options.Clear();
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  static_cast<void>(JournalUpdatedFeatureInfo(featureId, 2));
  return ZORU_SUCCESS;
}

// This reader can lengthen the option sequence: a user-input feature with the current value 37 and
// no entry for it gets an empty one, so GetOptionCount is one higher afterwards. When the current
// option is not valid, the default is given without being checked itself, and *userValue stays 0.
DWORD CZoruSnapShot::GetCurrentSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) {
  if (optionId == nullptr || !IsFeaturePresent(featureId)) return ZORU_FAILURE;
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pBasicInfo == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetCurrentSelectedOption", __LINE__,
                u"Exiting. unable to get the Feature Info from snapshot for FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  if (userValue != nullptr) *userValue = 0;
  const DWORD current = info->pBasicInfo->dwCurrentOption;
  if (IsValid(featureId, current)) {
    *optionId = current;
    // A user-input feature's value that is no option id gets an empty entry of its own.
    auto* entry = info->options.FindOrAppend(current);
    if (entry->record != nullptr && userValue != nullptr) *userValue = entry->record->dwUserValue;
  } else {
    *optionId = info->pBasicInfo->dwDefaultOption;
  }
  return ZORU_SUCCESS;
}

// An absent feature gives ZORU_SUCCESS with the outputs untouched, so the caller has to set them
// beforehand. A previous option that has no record, such as a typed-in value or an option removed
// since, fails with the same warning as a missing basic record.
DWORD CZoruSnapShot::GetPreviousSelectedOption(DWORD featureId, DWORD* optionId, DWORD* userValue) {
  if (!IsFeaturePresent(featureId)) return ZORU_SUCCESS;
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  _ZORU_OPTION* previous = basic != nullptr ? PresentOption(featureId, basic->dwPreviousOption) : nullptr;
  if (previous == nullptr || optionId == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetPreviousSelectedOption", __LINE__,
                u"Exiting. unable to get the Feature Info from snapshot for FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  *optionId = basic->dwPreviousOption;
  if (userValue != nullptr) *userValue = previous->dwUserValue;
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::GetDefaultOption(DWORD featureId, DWORD* optionId) {
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  if (basic == nullptr || optionId == nullptr) return ZORU_FAILURE;
  *optionId = basic->dwDefaultOption;
  return ZORU_SUCCESS;
}

// The result is 0 for a feature without a basic record, and also after UpdateSelectedOption has
// cleared the choice for resetUser.
DWORD CZoruSnapShot::GetUserSelectedOption(DWORD featureId) {
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  return basic != nullptr ? basic->dwUserSelectedOption : 0;
}

// Checks the option first, because other methods fall back on the default without testing it. The
// current option, the journal and the controller are left alone.
DWORD CZoruSnapShot::SetDefaultOption(const DWORD* featureId, const DWORD* optionId) {
  if (featureId == nullptr || optionId == nullptr || !IsFeaturePresent(*featureId)) return ZORU_FAILURE;
  _FEATURE_BASIC_INFO* basic = Basic(*featureId);
  if (basic == nullptr) return ZORU_FAILURE;
  if (!IsValid(*featureId, *optionId)) return ZORU_OPTION_NOT_VALID;
  basic->dwDefaultOption = *optionId;
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::SetCurrentSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind,
                                              DWORD userSelected, DWORD resetUser, DWORD force, DWORD allowReentry) {
  return UpdateSelectedOption(featureId, optionId, kind, userSelected, resetUser, force, allowReentry, 1);
}

// Leaves out the constraint run at the end of the selection. SetOptionState, called on the way,
// can still run constraints for the two options it singles out, and the controller is still
// notified.
DWORD CZoruSnapShot::SetCurrentSelectedOptionWithoutConstraints(const DWORD* featureId, const DWORD* optionId,
                                                                DWORD kind, DWORD userSelected, DWORD resetUser,
                                                                DWORD force, DWORD allowReentry) {
  return UpdateSelectedOption(featureId, optionId, kind, userSelected, resetUser, force, allowReentry, 0);
}

// With previous 3 and current 5, a change to 8 leaves previous 5 and current 8. If 5 is such a
// support entry, previous stays 3. Replacing an option by itself makes previous and current equal.
void CZoruSnapShot::ReplaceCurrent(_FEATURE_BASIC_INFO* basic, DWORD featureId, DWORD optionId) {
  // The entries that stand for no real paper or medium are never remembered as previous.
  if (!IsSupport(featureId, basic->dwCurrentOption)) basic->dwPreviousOption = basic->dwCurrentOption;
  basic->dwCurrentOption = optionId;
}

// Selects the option, or the default in its place when the request is not valid. With options 1
// and 2 held and default 1, a request for 9 selects 1 and still returns ZORU_OPTION_NOT_VALID, so
// that code does not mean nothing happened. A feature that is absent or has state 0 is left alone
// with ZORU_SUCCESS, so success does not prove a change either.
DWORD CZoruSnapShot::UpdateSelectedOption(const DWORD* featureId, const DWORD* optionId, DWORD kind, DWORD userSelected,
                                          DWORD resetUser, DWORD force, DWORD allowReentry, DWORD runConstraints) {
  if (featureId == nullptr || optionId == nullptr) return ZORU_FAILURE;
  const DWORD feature = *featureId;
  if (!IsFeaturePresent(feature) || GetFeatureState(feature) == 0) return ZORU_SUCCESS;

  // A feature's own notification does not select it again.
  DWORD busy = 0;
  if (allowReentry == 0 && m_pController != nullptr) busy = m_pController->NotifyingFeature();
  // The two features named here may select themselves again during their own notification. With
  // allowReentry set or no controller, busy stays 0 and does not hold the selection back.
  if (feature != TARNU_FEATURE_UPDATE_NOW && feature != TARNU_FEATURE_QUICKSET && busy == feature) {
    return ZORU_SUCCESS;
  }

  DWORD option = *optionId;
  bool requestInvalid = false;
  if (!IsValid(feature, option)) {
    // Without a record there is no default to fall back on, and nothing to select.
    if (GetDefaultOption(feature, &option) != ZORU_SUCCESS) return ZORU_OPTION_NOT_VALID;
    requestInvalid = true;
  }
  const DWORD invalidResult = requestInvalid ? ZORU_OPTION_NOT_VALID : ZORU_SUCCESS;
  // A hidden or disabled kind leaves before anything is written, so neither the option's state nor
  // the selection changes.
  if (kind == OptionState::Hidden || kind == OptionState::Disabled || Basic(feature) == nullptr) return invalidResult;

  // Feature and record were checked above; an option that is not there keeps no state.
  static_cast<void>(SetOptionState(feature, option, kind, 0));
  DWORD documentFeature = 0;
  // A flag to write into is always answered.
  static_cast<void>(IsDocumentFeatureID(feature, &documentFeature));
  if (!IsSupport(feature, option) && documentFeature != 0 && m_pController != nullptr) {
    // The pending mark only shows the sheet as changed; the selection itself stands.
    static_cast<void>(m_pController->UpdateChangedFIDListForApply(feature, option));
  }

  // The calls above may reach back into the snapshot: read the record afresh.
  _FEATURE_BASIC_INFO* basic = Basic(feature);
  if (basic == nullptr) return invalidResult;
  // changed decides whether the constraints run, written whether mode 7 is journalled. They differ
  // when force selects the option that is already current: the journal gets its entry, but the
  // constraints do not run unless dwFirstChange is set.
  bool changed = false;
  bool written = false;
  if (force != 0) {
    changed = basic->dwCurrentOption != option;
    ReplaceCurrent(basic, feature, option);
    written = true;
  } else {
    DWORD currentState = OptionState::Enabled;
    // Without force the current option gives way only when its state is unavailable. With 3
    // current and Enabled, a request for 5 leaves 3 in place, though the fields about the user's
    // choice below are still updated. A state that cannot be read counts as Enabled, so a typed-in
    // value keeps its place.
    if (GetOptionStateFromOptionID(feature, basic->dwCurrentOption, &currentState) != ZORU_SUCCESS) {
      currentState = OptionState::Enabled;
    }
    if (OptionState::IsUnavailable(currentState)) {
      ReplaceCurrent(basic, feature, option);
      written = true;
      changed = true;
    }
  }
  if (basic->dwFirstChange != 0) changed = true;
  if (userSelected != 0) basic->dwUserSelectedOption = option;
  basic->dwSelectedByUser = userSelected;
  // Comes after the userSelected line and so wins: with both flags set, dwUserSelectedOption ends
  // at 0 while dwSelectedByUser keeps the value of userSelected.
  if (resetUser != 0) basic->dwUserSelectedOption = 0;
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  if (written) {
    static_cast<void>(JournalUpdatedFeatureInfo(feature, 7));
  }
  // Only the current option enters the conflict list; for another one the list stays as it is.
  static_cast<void>(UpdateConflictList(feature, option));

  // Read again because the journal call notifies the controller. The mark is cleared before the
  // constraints run, so a selection of the same feature made by them is not taken for a first
  // change.
  if ((basic = Basic(feature)) != nullptr) basic->dwFirstChange = 0;
  // While TARNU_FEATURE_QUICKSET is the notifying feature, selections do not run constraints here,
  // unless allowReentry has left busy at 0. A selection that changed nothing does not run them
  // either, which stops constraints that select the same option again from going round.
  if (m_pController != nullptr && runConstraints != 0 && changed && busy != TARNU_FEATURE_QUICKSET) {
    // The selection stands whatever its constraints do; they log their own failures.
    static_cast<void>(m_pController->ExecuteConstraints(feature, 0));
  }
  return invalidResult;
}

// Makes the option current and marks it as the user's choice, without the feature-state and
// re-entry checks of UpdateSelectedOption. It does not itself set an option state, update the
// conflict list or run constraints. An invalid request selects the default and returns
// ZORU_OPTION_NOT_VALID although the selection was made.
DWORD CZoruSnapShot::SetUserSelectedOption(const DWORD* featureId, const DWORD* optionId) {
  if (featureId == nullptr || optionId == nullptr || !IsFeaturePresent(*featureId)) return ZORU_FAILURE;
  const DWORD feature = *featureId;
  DWORD option = *optionId;
  bool requestInvalid = false;
  if (!IsValid(feature, option)) {
    if (GetDefaultOption(feature, &option) != ZORU_SUCCESS) return ZORU_FAILURE;
    requestInvalid = true;
  }
  if (Basic(feature) == nullptr) return ZORU_FAILURE;

  DWORD documentFeature = 0;
  // A flag to write into is always answered.
  static_cast<void>(IsDocumentFeatureID(feature, &documentFeature));
  if (!IsSupport(feature, option) && documentFeature != 0 && m_pController != nullptr) {
    // The pending mark only shows the sheet as changed; the selection itself stands.
    static_cast<void>(m_pController->UpdateChangedFIDListForApply(feature, option));
  }
  _FEATURE_INFO* info = Info(feature);
  if (info == nullptr || info->pBasicInfo == nullptr) return ZORU_FAILURE;
  _FEATURE_BASIC_INFO* basic = info->pBasicInfo;
  // Choosing the current option again fails unless its record has dwReselect set; it then goes
  // through in full and previous becomes equal to current. A typed-in value without an entry gets
  // an empty one here, and its null record means it cannot be chosen again.
  if (option == basic->dwCurrentOption) {
    auto* current = info->options.FindOrAppend(option);
    if (current->record == nullptr || current->record->dwReselect == 0) return ZORU_FAILURE;
  }
  ReplaceCurrent(basic, feature, option);
  basic->dwUserSelectedOption = option;
  basic->dwSelectedByUser = 1;
  // The feature's record was found above and the mode is a known one: the entry is always kept.
  static_cast<void>(JournalUpdatedFeatureInfo(feature, 7));
  return requestInvalid ? ZORU_OPTION_NOT_VALID : ZORU_SUCCESS;
}

// Like the forwarding methods below, this needs a controller; without one the result is
// ZORU_FAILURE and outputs are left untouched.
DWORD CZoruSnapShot::ExecuteConstraints(DWORD featureId, DWORD argument) {
  return m_pController != nullptr ? m_pController->ExecuteConstraints(featureId, argument) : ZORU_FAILURE;
}

DWORD CZoruSnapShot::GetReportedIndexFromOptionId(DWORD featureId, DWORD optionId, LONG* index) {
  return m_pController != nullptr ? m_pController->GetReportedIndexFromOptionId(featureId, optionId, index)
                                  : ZORU_FAILURE;
}

DWORD CZoruSnapShot::GetOptionIdFromReportedIndex(DWORD featureId, LONG index, DWORD* optionId) {
  return m_pController != nullptr ? m_pController->GetOptionIdFromReportedIndex(featureId, index, optionId)
                                  : ZORU_FAILURE;
}

DWORD CZoruSnapShot::GetDataFromOptionID(DWORD featureId, DWORD optionId, void** data) {
  return m_pController != nullptr ? m_pController->GetDataFromOptionID(featureId, optionId, data) : ZORU_FAILURE;
}

// Data goes back through the controller, which also supplies it in GetDataFromOptionID; the
// snapshot keeps no record of it.
DWORD CZoruSnapShot::FreeData(DWORD featureId, void** data) {
  return m_pController != nullptr ? m_pController->FreeData(featureId, data) : ZORU_FAILURE;
}
