#include "uiplugin/controller/CZoruConflictDialog.h"

#include "common/featureids/FeatureIds.h"
#include "uiplugin/controller/CZoruLocalizedNames.h"
#include "uiplugin/model/LocalRecord.h"
#include "uiplugin/model/ZoruOption.h"

namespace {

constexpr DWORD kConflictContent = 6530;
constexpr DWORD kConflictHeading = kFeatureTheseSettingsCannotBeUsedTogether;
constexpr DWORD kConflictQuestion = kFeatureKeepTheNewSettingOrUndoIt;
constexpr DWORD kFirstConflictLine = kFeatureLine1Feature;
constexpr DWORD kLastConflictLine = 6550;
static_assert(CZoruConflictDialog::AnswerFeature == kFeatureUndo);

// A zeroed option record whose display name and option name hold the text.
_ZORU_OPTION* TextOption(LPCWSTR text) {
  LocalRecord<_ZORU_OPTION> option =
      AllocateLocalRecord<_ZORU_OPTION>(u"CZoruConfigController::DisplayConflictDialog", __LINE__);
  for (size_t index = 0; text != nullptr && text[index] != 0 && index + 1 < ZORU_TEXT_CHARS; ++index) {
    option->wchDisplayName[index] = text[index];
    option->wchOptionName[index] = text[index];
  }
  return option.release();
}

}  // namespace

void CZoruConflictDialog::AddText(DWORD pseudoFeature, LPCWSTR text) {
  // A line the snapshot refuses is missing from the dialog; the choice it asks for stands.
  static_cast<void>(m_snapshot.AddOption(pseudoFeature, 1, TextOption(text), 1));
}

void CZoruConflictDialog::Fill(const ZoruConflictList& conflicts) {
  // A line not shown before has no options to remove.
  for (DWORD pseudo = kConflictContent; pseudo <= kLastConflictLine; ++pseudo)
    static_cast<void>(m_snapshot.RemoveOptions(pseudo));
  CZoruLocalizedNames names(&m_snapshot);
  for (DWORD heading : {kConflictHeading, kConflictQuestion}) {
    WCHAR text[MAX_PATH] = {};
    names.FeatureName(heading, text);
    AddText(heading, text);
  }
  DWORD line = kFirstConflictLine;
  for (const auto& [featureId, optionId] : conflicts) {
    if (line + 2 > kLastConflictLine) break;
    WCHAR featureName[MAX_PATH] = {};
    names.FeatureName(featureId, featureName);
    WCHAR optionName[MAX_PATH] = {};
    names.OptionName(featureId, optionId, optionName);
    AddText(line, featureName);
    AddText(line + 1, u":");
    AddText(line + 2, optionName);
    line += 3;
  }
}
