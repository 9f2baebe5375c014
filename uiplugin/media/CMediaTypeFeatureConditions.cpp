// Media made unavailable by constraint callbacks while given other selections hold, and the
// conflict dialog that names those selections.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/diagnostics/Refuse.h"
#include "common/diagnostics/ZLog.h"
#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/features/SubstitutedText.h"
#include "uiplugin/media/CMediaTypeFeature.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/worker/CZoruConfigWorker.h"

namespace {

constexpr WCHAR kConditionsNoWorker[] = u"m_pConfigWorker is invalid";
constexpr DWORD kConditionsMediaType = TARNU_FEATURE_MEDIATYPE;

// Null and text without a leading number give 0, which is no action code, so an unreadable code
// ends in the branch of ConstraintCallBack that clears the conditions.
int NumberOf(LPCSTR text) { return text != nullptr ? static_cast<int>(std::strtol(text, nullptr, 10)) : 0; }

// The two numbers of a "%d;%d" text; false when it does not hold both.
bool PairOf(LPCSTR text, int& first, int& second) {
  // "4116;6" gives 4116 and 6. "4116" alone gives false although first has been written, so
  // callers must test the result before using the numbers.
  return text != nullptr && std::sscanf(text, "%d;%d", &first, &second) == 2;
}

}  // namespace

// The feature id decides how the texts are read. For the media group they are a category and a 0
// or non-zero switch; for the media type the usual notification runs again; for
// OptionConditionFeature they are an action code, a target pair and a condition pair. Other ids
// are accepted without effect.
DWORD CMediaTypeFeature::ConstraintCallBack(DWORD featureId, LPCSTR actionData1, LPCSTR actionData2,
                                            LPCSTR actionData3) {
  if (m_pConfigWorker == nullptr) {
    Refuse(u"CMediaTypeFeature::ConstraintCallBack", __LINE__, ERROR_INVALID_DATA, kConditionsNoWorker);
    return ZORU_FAILURE;
  }
  if (featureId == TARNU_FEATURE_MEDIA_GROUP && actionData1 != nullptr && actionData2 != nullptr) {
    // "3" and "0" make the media of category 3 unavailable; "3" and "1" bring them back.
    ApplyActionToCategory(kConditionsMediaType, static_cast<DWORD>(NumberOf(actionData1)),
                          NumberOf(actionData2) != 0 ? ActionAvailable : ActionUnavailable);
  } else if (featureId == kConditionsMediaType) {
    return OnNotify(kConditionsMediaType);
  } else if (featureId == OptionConditionFeature && actionData1 != nullptr && actionData2 != nullptr) {
    int feature = 0;
    int option = 0;
    int conditionFeature = 0;
    int conditionOption = 0;
    const int code = NumberOf(actionData1);
    const bool target = PairOf(actionData2, feature, option);
    // The condition is recorded before the check because AreConditionsMet reads it from the map. A
    // condition that does not hold yet stays recorded and changes nothing on screen.
    if (target && code == ActionUnavailable && PairOf(actionData3, conditionFeature, conditionOption)) {
      RecordCondition(feature, option, conditionFeature, conditionOption);
      if (AreConditionsMet(feature, option) != 0) {
        ApplyOptionAction(static_cast<DWORD>(feature), static_cast<DWORD>(option), ActionUnavailable);
      }
    } else if (target && code == ActionAvailable) {
      // Applied without consulting the conditions, which also stay recorded, so a later category
      // action still passes this option over while they hold.
      ApplyOptionAction(static_cast<DWORD>(feature), static_cast<DWORD>(option), ActionAvailable);
    } else {
      m_mapUnavailableConditions.clear();
    }
  }
  return ZORU_SUCCESS;
}

// Holds one condition per feature and option: after "4117;258", a later "4117;400" for the same
// medium is ignored until the map is cleared.
void CMediaTypeFeature::RecordCondition(int featureId, int optionId, int conditionFeature, int conditionOption) {
  // A condition already recorded for that feature stays.
  m_mapUnavailableConditions[featureId][optionId].emplace(conditionFeature, conditionOption);
}

// The conditions are joined by and: 1 needs at least one recorded condition and a match on each. A
// selection that cannot be read counts as no match. Lookups use find, so asking does not create
// entries.
DWORD CMediaTypeFeature::AreConditionsMet(int featureId, int optionId) const {
  const auto feature = m_mapUnavailableConditions.find(featureId);
  if (feature == m_mapUnavailableConditions.end() || m_pConfigWorker == nullptr) return 0;
  const auto option = feature->second.find(optionId);
  if (option == feature->second.end() || option->second.empty()) return 0;
  for (const auto& [conditionFeature, conditionOption] : option->second) {
    DWORD current = 0;
    if (m_pConfigWorker->GetCurrentSelectedOption(static_cast<DWORD>(conditionFeature), &current, nullptr) !=
            ZORU_SUCCESS ||
        current != static_cast<DWORD>(conditionOption)) {
      return 0;
    }
  }
  return 1;
}

// Options whose own conditions hold are left out, so a category switch neither marks nor releases
// them. With 6 and 7 in category 3 and the condition of 6 holding, only 7 changes. The worker must
// have been checked by the caller.
void CMediaTypeFeature::ApplyActionToCategory(DWORD featureId, DWORD category, int action) {
  const DWORD count = m_pConfigWorker->GetOptionCount(featureId);
  // The options are collected first: an action rewrites the records it walks.
  std::vector<DWORD> options;
  for (DWORD position = 0; position < count; ++position) {
    DWORD optionId = 0;
    if (m_pConfigWorker->GetOptionInfo(position, featureId, &optionId, nullptr, nullptr, nullptr, nullptr) !=
        ZORU_SUCCESS) {
      continue;
    }
    DWORD optionCategory = 0;
    if (m_pConfigWorker->GetOptionCategoryForOptionID(featureId, optionId, &optionCategory) == ZORU_SUCCESS &&
        optionCategory == category && AreConditionsMet(static_cast<int>(featureId), static_cast<int>(optionId)) == 0) {
      options.push_back(optionId);
    }
  }
  for (DWORD optionId : options) ApplyOptionAction(featureId, optionId, action);
}

// Marks or releases one option through its icon and its state. Codes other than the two actions do
// nothing.
void CMediaTypeFeature::ApplyOptionAction(DWORD featureId, DWORD optionId, int action) {
  if (action != ActionUnavailable && action != ActionAvailable) return;
  DWORD current = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(featureId, &current, nullptr));
  _ZORU_OPTION option{};
  // SetOptionInfo writes a whole record, so the present one is read first and only its icon is
  // changed.
  if (m_pConfigWorker->GetOptionInfo(featureId, optionId, &option) != ZORU_SUCCESS) return;
  const DWORD self = static_cast<DWORD>(m_nClassID);
  if (action == ActionUnavailable) {
    // The medium in use keeps its look; its conflict is reported by GetCustomConflictList instead.
    if (optionId == current) return;
    option.dwIconID = UnavailableIcon;
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->SetOptionInfo(self, featureId, optionId, &option));
    // A control's look only: the worker logs a refusal.
    static_cast<void>(m_pConfigWorker->SetOptionState(self, featureId, optionId, OptionState::Yellow));
    return;
  }
  option.dwIconID = 0;
  // The worker logs a refusal (and frees a refused record).
  static_cast<void>(m_pConfigWorker->SetOptionInfo(self, featureId, optionId, &option));
  // With the pages closed the icon is still reset, but the state stays as it is.
  if (m_bUIOpen == 0) return;
  // An empty recently-used list hides nothing. With 1, 6, 7 and 3 in it, medium 6 comes back
  // enabled and medium 8 hidden.
  const bool listed = m_MRUList.empty() || std::find(m_MRUList.begin(), m_MRUList.end(), optionId) != m_MRUList.end();
  // A control's look only: the worker logs a refusal.
  static_cast<void>(
      m_pConfigWorker->SetOptionState(self, featureId, optionId, listed ? OptionState::Enabled : OptionState::Hidden));
}

// Returns 0 without a worker or with the pages closed, otherwise 1, even when it filled in
// nothing. Two independent sources can offer the dialog: the product-data flag, which also
// supplies the texts, and the recorded conditions of the selected option, which supply the
// conflict list.
DWORD CMediaTypeFeature::GetCustomConflictList(DWORD featureId, ZoruConflictList* conflicts, DWORD* dialogId,
                                               LPWSTR containerName) {
  constexpr WCHAR kMethod[] = u"CMediaTypeFeature::GetCustomConflictList";
  if (m_pConfigWorker == nullptr) {
    Refuse(kMethod, __LINE__, ERROR_INVALID_DATA, kConditionsNoWorker);
    return 0;
  }
  if (m_bUIOpen == 0) return 0;
  LocalRecord<_ZORU_OPTION> heading = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
  LocalRecord<_ZORU_OPTION> description = AllocateLocalRecord<_ZORU_OPTION>(kMethod, __LINE__);
  const auto Text = [this](DWORD stringId) {
    WCHAR text[MAX_PATH] = {};
    DWORD chars = MAX_PATH;
    // A text that cannot be read stays empty.
    static_cast<void>(ReadString(stringId, text, &chars));
    text[MAX_PATH - 1] = 0;
    return std::u16string(text);
  };
  // Both outputs are optional. The container buffer comes without a length and must take 33
  // characters and a terminator.
  const auto Offer = [&](DWORD dialog) {
    if (dialogId != nullptr) *dialogId = dialog;
    if (containerName != nullptr) {
      const std::u16string name = UnavailableContainer;
      std::copy(name.begin(), name.end(), containerName);
      containerName[name.size()] = 0;
    }
  };
  const int flag = GetProductDataFlag();
  if (flag == 1 || flag == 2) {
    const std::u16string text =
        Substituted(Text(StringConflictFormat), {Text(StringMediaType), Text(flag == 1 ? StringRoll : StringSheet)});
    // copy writes no terminator; the limit leaves the last position of the text untouched.
    text.copy(heading->wchDisplayName, ZORU_TEXT_CHARS - 1);
    const std::u16string notAvailable = Text(StringNotAvailable);
    notAvailable.copy(description->wchDisplayName, ZORU_TEXT_CHARS - 1);
    heading->dwFeatureID = ConflictTextFeature;
    description->dwFeatureID = ConflictDescriptionFeature;
    // The worker logs a refusal (and frees a refused record).
    static_cast<void>(m_pConfigWorker->AddOption(0, ConflictTextFeature, 1, heading.release(), 0));
    static_cast<void>(m_pConfigWorker->AddOption(0, ConflictDescriptionFeature, 1, description.release(), 0));
    Offer(UnavailableDialog);
  } else {
    ZLogMessage(LogLevel::Warning, kMethod, __LINE__, u"The key value conflictHandledByCore has not been set");
  }
  DWORD current = 0;
  // Unread, the value keeps the one it starts with, which the code below goes on with.
  static_cast<void>(m_pConfigWorker->GetCurrentSelectedOption(featureId, &current, nullptr));
  // A result of 1 proves that both map levels have an entry, which the at calls below rely on, as
  // they throw otherwise.
  if (AreConditionsMet(static_cast<int>(featureId), static_cast<int>(current)) != 0 && conflicts != nullptr) {
    for (const auto& [conditionFeature, conditionOption] :
         m_mapUnavailableConditions.at(static_cast<int>(featureId)).at(static_cast<int>(current))) {
      // Appends, so entries the caller already had in the list remain.
      conflicts->emplace_back(static_cast<DWORD>(conditionFeature), static_cast<DWORD>(conditionOption));
    }
    Offer(UnavailableDialog);
  }
  return 1;
}
