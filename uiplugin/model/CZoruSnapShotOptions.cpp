// The snapshot's options: their records, states and names.
#include <strsafe.h>

#include <algorithm>
#include <cstring>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/OptionRecordRelease.h"
#include "uiplugin/model/ZoruModelIds.h"

// Looks up, changes, adds and removes the option records a feature keeps in two keyed lists,
// options and treeViewOptions. Callers name an option by feature and option id, or by position
// when walking a list. An entry can exist without a record, so methods that read a record test its
// pointer as well as the key. AddOption takes over the record it is given, and RemoveOption or
// RemoveOptions frees it, while SetOptionInfo copies into the stored one. State changes and
// changes to the options list are journaled, and SetOptionState also refreshes the conflict list
// and may run constraints through the controller.
_ZORU_OPTION* CZoruSnapShot::PresentOption(DWORD featureId, DWORD optionId) {
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pUIInfo == nullptr) return nullptr;
  auto* entry = info->options.Find(optionId);
  return entry != nullptr ? entry->record : nullptr;
}

// Folds the two answers of IsOptionValidForFeature into one: a failed call, such as one for an
// absent feature, counts as not valid.
bool CZoruSnapShot::IsValid(DWORD featureId, DWORD optionId) {
  DWORD valid = 0;
  return IsOptionValidForFeature(featureId, optionId, &valid) == ZORU_SUCCESS && valid != 0;
}

// Validity is wider than presence. A failure leaves the flag unwritten, while a present feature
// without UI info is answered with success and 0.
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

// Unlike IsOptionValidForFeature, this has no exception for user-input features. The entry alone
// decides, so one whose record is null still counts as present, although PresentOption returns
// null for it.
DWORD CZoruSnapShot::IsOptionPresentInFeature(DWORD featureId, DWORD optionId, DWORD* flag) {
  if (flag == nullptr || !IsFeaturePresent(featureId)) return ZORU_FAILURE;
  _FEATURE_INFO* info = Info(featureId);
  *flag = info != nullptr && info->pUIInfo != nullptr && info->options.Find(optionId) != nullptr ? 1 : 0;
  return ZORU_SUCCESS;
}

// Counts entries, including those without a record, so a caller walking by position must expect
// GetOptionInfo to fail for some of them. An unknown feature gives 0, the same as an empty list.
DWORD CZoruSnapShot::GetOptionCount(DWORD featureId) {
  _FEATURE_INFO* info = Info(featureId);
  return info != nullptr ? static_cast<DWORD>(info->options.Size()) : 0;
}

DWORD CZoruSnapShot::GetTreeViewOptionCount(DWORD featureId) {
  _FEATURE_INFO* info = Info(featureId);
  return info != nullptr ? static_cast<DWORD>(info->treeViewOptions.Size()) : 0;
}

// An option without a record is passed over with success and no journal entry, so callers can set
// base states without first testing that the option exists. The visible state in dwOptionState is
// not touched.
DWORD CZoruSnapShot::SetOptionBaseState(DWORD featureId, DWORD optionId, DWORD value) {
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  if (Info(featureId) == nullptr) return ZORU_FEATURE_NOT_FOUND;
  _ZORU_OPTION* option = PresentOption(featureId, optionId);
  if (option == nullptr) return ZORU_SUCCESS;
  option->dwBaseState = value;
  JournalUpdatedFeatureInfo(featureId, 4);
  return ZORU_SUCCESS;
}

// Stores a new state while keeping a yellow marking alive across a period in which the option is
// unavailable. dwConstraintFlag carries the marking: a Disabled option asked to be Yellow stays
// Disabled with flag 1, and a later request for Enabled gives Yellow. Another Enabled request then
// finds the option available, clears the flag and stores Enabled. A nonzero clearFlag drops the
// marking instead of bringing it back.
DWORD CZoruSnapShot::SetOptionState(DWORD featureId, DWORD optionId, DWORD state, DWORD clearFlag) {
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  if (Info(featureId) == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::SetOptionState", __LINE__,
                u"Unable to get the feature info from snapshot for FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  _ZORU_OPTION* option = PresentOption(featureId, optionId);
  if (option == nullptr) return ZORU_SUCCESS;

  const DWORD old = option->dwOptionState;
  const bool oldUnavailable = OptionState::IsUnavailable(old);
  const bool newUnavailable = OptionState::IsUnavailable(state);
  // A hidden or disabled option is not marked yellow: the marking waits in its constraint flag.
  const bool markWhileUnavailable = oldUnavailable && state == OptionState::Yellow;
  // Three transitions matter: marking an unavailable option, bringing it back, and taking an
  // available one away. Each is judged from the old state, so all are worked out before the record
  // is written.
  const bool restore = oldUnavailable && !newUnavailable && state != OptionState::Yellow;
  const bool hiding = !oldUnavailable && newUnavailable;
  // Taken before the flag is rewritten below, because the decision to mark the option yellow again
  // depends on its earlier value.
  const DWORD flagBefore = option->dwConstraintFlag;

  if (state == OptionState::Yellow) {
    option->dwConstraintFlag = 1;
  } else if (!restore && !hiding) {
    option->dwConstraintFlag = 0;
  }
  bool markBack = restore && flagBefore == 1;
  // Comes after the flag logic so that it overrides it: with flag 1, restoring to Enabled with
  // clearFlag set stores Enabled, not Yellow.
  if (clearFlag != 0) {
    markBack = false;
    option->dwConstraintFlag = 0;
  }
  const DWORD final = markBack ? OptionState::Yellow : state;
  // Skipped when only the flag was set: the stored state has not changed, so there is nothing to
  // journal and no conflict to refresh.
  if (!markWhileUnavailable) {
    option->dwOptionState = final;
    JournalUpdatedFeatureInfo(featureId, final == OptionState::Enabled ? 8 : 4);
    UpdateConflictList(featureId, optionId);
  }
  // For these two feature and option pairs a change of state alone has to rerun the feature's
  // constraints. Comparing with the old state keeps a repeated request from starting them again.
  if (m_pController != nullptr && final != old &&
      ((featureId == TARNU_FEATURE_PRINTQUALITY && optionId == 5) ||
       (featureId == TARNU_FEATURE_COLOR_RENDERING && optionId == 4))) {
    m_pController->ExecuteConstraints(featureId, 0);
  }
  return ZORU_SUCCESS;
}

// Replaces only the display name of an existing record. Null text and a zero size are refused
// first, and an option without a record is a failure here, unlike in SetOptionState.
DWORD CZoruSnapShot::SetOptionString(const DWORD* featureId, const DWORD* optionId, LPCWSTR text, DWORD size) {
  if (text == nullptr) {
    Refuse(u"CZoruSnapShot::SetOptionString", __LINE__, ERROR_INVALID_DATA, u"pszOptionString is invalid");
    return ZORU_FAILURE;
  }
  // A zero size must not reach the copy, where capacity - 1 would wrap round to the largest
  // size_t.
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
  // The last argument keeps room for the terminator. A size of 300 gives a capacity of 260 and
  // copies at most 259 characters; a size of 1 copies none and leaves an empty name. Longer text
  // is cut without an error.
  StringCchCopyNW(option->wchDisplayName, capacity, text, capacity - 1);
  return ZORU_SUCCESS;
}

// Walks the list by position, for use with GetOptionCount. Each output may be null and is then
// skipped, but a name buffer that is passed must hold ZORU_TEXT_CHARS characters, since the copy
// is given that size and not the caller's own.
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
  // Tested before any output is written, so an entry without a record leaves the caller's
  // variables as they were.
  if (entry->record == nullptr) return ZORU_FAILURE;
  if (optionId != nullptr) *optionId = entry->key;
  if (name != nullptr) {
    QXStr::QXWcsCpy(name, ZORU_TEXT_CHARS, entry->record->wchDisplayName);
  } else {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionInfo", __LINE__,
                u"The OUT parameter for the Option String is not allocated.(pwszString is NULL)");
  }
  if (bitmapId != nullptr) *bitmapId = entry->record->dwBitmapID;
  if (iconId != nullptr) *iconId = entry->record->dwIconID;
  if (optionState != nullptr) *optionState = entry->record->dwOptionState;
  return ZORU_SUCCESS;
}

// Copies the whole record, falling back to the feature's default option when the requested one has
// no record. Success therefore does not prove that the requested id exists: asking for 9 with
// default 2 may return the record of 2.
DWORD CZoruSnapShot::GetOptionInfo(DWORD featureId, DWORD optionId, _ZORU_OPTION* record) {
  if (record == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruSnapShot::GetOptionInfo", __LINE__,
                u"Unable to set pstOptionInfo if it is NULL.");
    return ZORU_FAILURE;
  }
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pBasicInfo == nullptr) return ZORU_FAILURE;
  auto* entry = info->options.Find(optionId);
  if (entry == nullptr || entry->record == nullptr) {
    const DWORD defaultOption = info->pBasicInfo->dwDefaultOption;
    entry = info->options.Find(defaultOption);
    if (entry == nullptr || entry->record == nullptr) {
      ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionInfo", __LINE__,
                  u"Default option %d for featureID %d doesn't exist", defaultOption, featureId);
      return ZORU_FAILURE;
    }
  }
  // The copy is shallow, so its pCustomData points to the same block as the stored record. The
  // caller must not free that block; SetOptionInfo and AddOption compare the pointers to recognise
  // such a copy.
  std::memcpy(record, entry->record, sizeof(*record));
  return ZORU_SUCCESS;
}

// Gives only the id at a position. The matching record comes from the overload that takes an
// option id.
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

// Uses the same fallback as the option version: the default id comes from the basic info, but it
// is looked up among the tree view entries, so that list must hold it for the fallback to work.
DWORD CZoruSnapShot::GetTreeViewOptionInfo(DWORD featureId, DWORD optionId, _TREEVIEW_FEATURE_INFO* record) {
  if (record == nullptr) {
    ZLogMessage(LogLevel::Error, u"CZoruSnapShot::GetTreeViewOptionInfo", __LINE__,
                u"Unable to set pTVFeatureInfo if it is NULL.");
    return ZORU_FAILURE;
  }
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pBasicInfo == nullptr) return ZORU_FAILURE;
  auto* entry = info->treeViewOptions.Find(optionId);
  if (entry == nullptr || entry->record == nullptr) {
    const DWORD defaultOption = info->pBasicInfo->dwDefaultOption;
    entry = info->treeViewOptions.Find(defaultOption);
    if (entry == nullptr || entry->record == nullptr) {
      ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetTreeViewOptionInfo", __LINE__,
                  u"Default option %d for featureID %d doesn't exist", defaultOption, featureId);
      return ZORU_FAILURE;
    }
  }
  std::memcpy(record, entry->record, sizeof(*record));
  return ZORU_SUCCESS;
}

// Searches in list order and returns the first match, so with two equal display names the one
// nearer the front wins. Entries without a record have no name and are passed over.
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
  ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::GetOptionIDForOptionName", __LINE__,
              u"Exiting:No Such Option Name=%s Found for FeatureID=%d", name != nullptr ? name : u"", featureId);
  return ZORU_FAILURE;
}

// Reads the state as stored, with no fallback to the default option. On failure the output is not
// written, so callers such as UpdateSelectedOption set their own value beforehand.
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

// An unknown feature, an unknown option and a null output all end in the same warning and failure,
// with nothing written.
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

// The caller's buffer must hold ZORU_TEXT_CHARS characters whatever the length of the name,
// because that size is what the copy is told.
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
  QXStr::QXWcsCpy(name, ZORU_TEXT_CHARS, entry->record->wchDisplayName);
  return ZORU_SUCCESS;
}

// Like the other lookups by id, it reports a missing option as a failure and does not substitute
// the default.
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

// Overwrites an existing record in place and never creates one. The record structure stays the
// caller's, but its pCustomData pointer is stored, so the snapshot holds that block from then on.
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
  std::memcpy(entry->record, record, sizeof(*record));
  return ZORU_SUCCESS;
}

// Takes ownership of the record: it is stored in the list or, for an unknown feature, released
// here, so the caller must not use it as its own afterwards. An id already in the list is
// replaced, and it moves to the chosen end instead of keeping its place.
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
  if (auto* existing = info->options.Find(optionId)) {
    // A copy of the stored record added again keeps the custom data that both point to.
    if (existing->record != nullptr && existing->record != record &&
        existing->record->pCustomData == record->pCustomData) {
      existing->record->pCustomData = nullptr;
    }
    // When the very record already stored is added again, it is detached first, so that
    // RemoveOption does not free what is about to be stored.
    if (existing->record == record) existing->record = nullptr;
    // Existing points into an entry that this call erases and must not be used after it. A
    // replacement is journaled twice, as code 2 here and code 1 below.
    RemoveOption(&featureId, &optionId);
  }
  if (atEnd != 0) {
    info->options.PushBack(optionId, record);
  } else {
    info->options.PushFront(optionId, record);
  }
  JournalUpdatedFeatureInfo(featureId, 1);
  return ZORU_SUCCESS;
}

// An id that is not in the list is still a success and is still journaled; only a missing feature
// or a null pointer fails.
DWORD CZoruSnapShot::RemoveOption(const DWORD* featureId, const DWORD* optionId) {
  _FEATURE_INFO* info = featureId != nullptr ? Info(*featureId) : nullptr;
  if (info == nullptr || optionId == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::RemoveOption", __LINE__,
                u"FeatureInfo Not present. Unable to remove the specified OptionID=%d for FeatureID=%d:",
                optionId != nullptr ? *optionId : 0, featureId != nullptr ? *featureId : 0);
    return ZORU_FAILURE;
  }
  if (auto* entry = info->options.Find(*optionId)) {
    // The record is freed while the entry still gives access to it. The option id is read again by
    // the erase, so optionId must not point into that record.
    FreeOptionRecord(entry->record);
    info->options.Erase(*optionId);
  }
  JournalUpdatedFeatureInfo(*featureId, 2);
  return ZORU_SUCCESS;
}

// Tree view records are released with LocalFree, so they must have been allocated to match; a null
// record is harmless to it. No journal entry is written for this list.
DWORD CZoruSnapShot::RemoveTreeViewOption(const DWORD* featureId, const DWORD* optionId) {
  _FEATURE_INFO* info = featureId != nullptr ? Info(*featureId) : nullptr;
  if (info == nullptr || optionId == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::RemoveTreeViewOption", __LINE__,
                u"FeatureInfo Not present. Unable to remove the specified OptionID=%d for FeatureID=%d:",
                optionId != nullptr ? *optionId : 0, featureId != nullptr ? *featureId : 0);
    return ZORU_FAILURE;
  }
  if (auto* entry = info->treeViewOptions.Find(*optionId)) {
    LocalFree(entry->record);
    info->treeViewOptions.Erase(*optionId);
  }
  return ZORU_SUCCESS;
}

// Empties the options list with a single journal entry for the feature. The tree view options are
// left in place.
DWORD CZoruSnapShot::RemoveOptions(DWORD featureId) {
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr) {
    ZLogMessage(LogLevel::Warning, u"CZoruSnapShot::RemoveOptions", __LINE__,
                u"FeatureInfo Not present. Unable to remove all the options for the specified FeatureID=%d", featureId);
    return ZORU_FAILURE;
  }
  // Between this loop and Clear the entries hold pointers to freed records, so no lookup may come
  // between the two steps.
  for (auto& entry : info->options) FreeOptionRecord(entry.record);
  info->options.Clear();
  JournalUpdatedFeatureInfo(featureId, 2);
  return ZORU_SUCCESS;
}
