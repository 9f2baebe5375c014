// The snapshot's feature records, look-ups, conflict list and constraint sources.
#include "uiplugin/model/CZoruSnapShot.h"

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/OptionRecordRelease.h"
#include "uiplugin/model/ZoruModelIds.h"

CZoruSnapShot::CZoruSnapShot() = default;

CZoruSnapShot::~CZoruSnapShot() {
  for (auto& entry : m_features) FreeFeatureInfo(entry.record);
  m_features.Clear();
}

void CZoruSnapShot::FreeFeatureInfo(_FEATURE_INFO* info) {
  if (info == nullptr) return;
  LocalFree(info->pUIInfo);
  LocalFree(info->pBasicInfo);
  LocalFree(info->pPrintTicketInfo);
  for (auto& option : info->options) FreeOptionRecord(option.record);
  for (auto& treeView : info->treeViewOptions) LocalFree(treeView.record);
  delete info;
}

_FEATURE_INFO* CZoruSnapShot::Info(DWORD featureId) {
  auto* entry = m_features.Find(featureId);
  return entry != nullptr ? entry->record : nullptr;
}

_FEATURE_BASIC_INFO* CZoruSnapShot::Basic(DWORD featureId) {
  _FEATURE_INFO* info = Info(featureId);
  return info != nullptr ? info->pBasicInfo : nullptr;
}

DWORD CZoruSnapShot::IsFeaturePresent(DWORD featureId) { return m_features.Find(featureId) != nullptr ? 1 : 0; }

DWORD CZoruSnapShot::GetFeatureInfo(const DWORD* featureId, _FEATURE_INFO** info) {
  if (featureId == nullptr || info == nullptr) return ZORU_FAILURE;
  auto* entry = m_features.Find(*featureId);
  if (entry == nullptr) return ZORU_FAILURE;
  *info = entry->record;
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::AddFeature(_FEATURE_BASIC_INFO* basicInfo) {
  if (basicInfo == nullptr) {
    Refuse(u"CZoruSnapShot::AddFeature", __LINE__, ERROR_INVALID_DATA, u"pBasicInfoIn is invalid");
    return ZORU_FAILURE;
  }
  LocalRecord<_FEATURE_BASIC_INFO> basic(basicInfo);
  auto* info = new _FEATURE_INFO();
  basic->dwPreviousOption = basic->dwCurrentOption;
  basic->dwCurrentOption = basic->dwDefaultOption;
  info->pBasicInfo = basic.release();
  const DWORD featureId = info->pBasicInfo->dwFeatureID;
  if (auto* existing = m_features.Find(featureId)) {
    FreeFeatureInfo(existing->record);
    m_features.Erase(featureId);
  }
  m_features.PushFront(featureId, info);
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
  if (info->*slot != record) LocalFree(info->*slot);
  info->*slot = record;
  return ZORU_SUCCESS;
}

}  // namespace

DWORD CZoruSnapShot::AddInfoToFeature(DWORD featureId, _FEATURE_UI_INFO* uiInfo) {
  return AttachRecord(Info(featureId), &_FEATURE_INFO::pUIInfo, uiInfo, featureId, u"pUIInfo is invalid",
                      u"FeatureID is not present in snapshot. Unable Add pUIInfo to FeatureID=%d");
}

DWORD CZoruSnapShot::AddInfoToFeature(DWORD featureId, _FEATURE_PTPC_INFO* ptInfo) {
  return AttachRecord(Info(featureId), &_FEATURE_INFO::pPrintTicketInfo, ptInfo, featureId, u"pPTInfo is invalid",
                      u"FeatureID is not present in snapshot. Unable Add pPTInfo to FeatureID=%d");
}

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
    if (existing->record != treeViewInfo) LocalFree(existing->record);
    info->treeViewOptions.Erase(optionId);
  }
  info->treeViewOptions.PushFront(optionId, treeViewInfo);
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::SetFeatureDisplayState(DWORD featureId, DWORD value) {
  if (!IsFeaturePresent(featureId)) return ZORU_FAILURE;
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pUIInfo == nullptr) return ZORU_FEATURE_NOT_FOUND;
  info->pUIInfo->dwDisplayState = value;
  JournalUpdatedFeatureInfo(featureId, 3);
  return ZORU_SUCCESS;
}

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

DWORD CZoruSnapShot::SetAssociatedControlState(DWORD featureId, DWORD state) {
  if (!IsFeaturePresent(featureId)) return ZORU_SUCCESS;
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pUIInfo == nullptr) return ZORU_FEATURE_NOT_FOUND;
  info->pUIInfo->dwControlState = state;
  JournalUpdatedFeatureInfo(featureId, 3);
  return ZORU_SUCCESS;
}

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

DWORD CZoruSnapShot::SetFeatureState(DWORD featureId, DWORD state) {
  if (!IsFeaturePresent(featureId)) return ZORU_SUCCESS;
  _FEATURE_BASIC_INFO* basic = Basic(featureId);
  if (basic == nullptr) return ZORU_FEATURE_NOT_FOUND;
  basic->dwFeatureState = state;
  return ZORU_SUCCESS;
}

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

DWORD CZoruSnapShot::IsDocumentFeatureID(DWORD featureId, DWORD* flag) {
  if (flag == nullptr) return ZORU_FAILURE;
  *flag = IsDocumentFeature(featureId) ||
                  (featureId >= TARNU_FEATURE_FIRST_STRING && featureId <= TARNU_FEATURE_LAST_STRING)
              ? 1
              : 0;
  return ZORU_SUCCESS;
}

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

DWORD CZoruSnapShot::GetStoredFeatureIDs(std::list<DWORD>* featureIds) {
  if (featureIds == nullptr) return 0;
  for (auto& entry : m_features) {
    _FEATURE_BASIC_INFO* basic = entry.record != nullptr ? entry.record->pBasicInfo : nullptr;
    if (basic != nullptr && (basic->dwUiDataStore == 1 || basic->dwUiDataStore == 3)) featureIds->push_back(entry.key);
  }
  return static_cast<DWORD>(featureIds->size());
}

DWORD CZoruSnapShot::GetFeatureSelectionDetails(DWORD featureId, DWORD* optionId, DWORD* optionState,
                                                DWORD* controlState, DWORD* selectedByUser) {
  if (optionId == nullptr || optionState == nullptr || controlState == nullptr || selectedByUser == nullptr) {
    Refuse(u"CZoruSnapShot::GetFeatureSelectionDetails", __LINE__, ERROR_INVALID_DATA, u"Output parameter is invalid");
    return ZORU_FAILURE;
  }
  _FEATURE_INFO* info = Info(featureId);
  if (info == nullptr || info->pBasicInfo == nullptr) return ZORU_FAILURE;
  const DWORD current = info->pBasicInfo->dwCurrentOption;
  *optionId = PresentOption(featureId, current) != nullptr ? current : info->pBasicInfo->dwDefaultOption;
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
  m_conflictList.clear();
  return ZORU_FAILURE;
}

DWORD CZoruSnapShot::AddToConflictList(DWORD featureId, DWORD optionId) {
  if (!IsDocumentFeature(featureId)) return ZORU_FAILURE;
  for (const auto& entry : m_conflictList) {
    if (entry.first == featureId) return ZORU_SUCCESS;
  }
  m_conflictList.emplace_back(featureId, optionId);
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::RemoveFromConflictList(DWORD featureId) {
  if (!IsDocumentFeature(featureId)) return ZORU_FAILURE;
  for (auto entry = m_conflictList.begin(); entry != m_conflictList.end(); ++entry) {
    if (entry->first == featureId) {
      m_conflictList.erase(entry);
      return ZORU_SUCCESS;
    }
  }
  return ZORU_ENTRY_NOT_FOUND;
}

DWORD CZoruSnapShot::UpdateConflictList(DWORD featureId, DWORD optionId) {
  DWORD current = 0;
  DWORD userValue = 0;
  if (GetCurrentSelectedOption(featureId, &current, &userValue) != ZORU_SUCCESS || current != optionId) {
    return ZORU_FAILURE;
  }
  DWORD state = 0;
  if (GetOptionStateFromOptionID(featureId, optionId, &state) == ZORU_SUCCESS && state == OptionState::Yellow) {
    AddToConflictList(featureId, optionId);
  } else {
    RemoveFromConflictList(featureId);
  }
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::AddConstraintSource(DWORD sourceFeatureId, DWORD targetFeatureId) {
  m_constraintSources[targetFeatureId].insert(sourceFeatureId);
  return ZORU_SUCCESS;
}

DWORD CZoruSnapShot::EnumConstraintSources(DWORD targetFeatureId, DWORD optionId, void* manager,
                                           ConstraintSourceVisitor visitor) {
  auto sources = m_constraintSources.find(targetFeatureId);
  if (sources == m_constraintSources.end()) return ZORU_ENTRY_NOT_FOUND;
  for (DWORD source : sources->second) {
    DWORD state = 0;
    if (GetOptionStateFromOptionID(targetFeatureId, optionId, &state) == ZORU_SUCCESS && state == OptionState::Yellow &&
        manager != nullptr && visitor != nullptr) {
      visitor(manager, targetFeatureId, optionId, source);
    }
  }
  return ZORU_SUCCESS;
}
