/*
 * Turns a ticket's choice into the reason the model does not hold it. The ticket's names are first
 * matched to a feature and option id, then that option is compared with the model's current one,
 * and only a difference is passed to ChoiceBlocker for its words. The printing orientation
 * property comes as a number instead of names and joins the same path once its option id is known.
 */
#include "tools/ocelctl/TicketChoiceReason.h"

#include "common/diagnostics/ZoruStatus.h"
#include "tools/ocelctl/ChoiceBlocker.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/model/CZoruSnapShot.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/FeaturePTPCInfo.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/pagelayout/CZoruPrintingOrientationFeature.h"
#include "uiplugin/pagelayout/LayoutFeatureIds.h"

namespace {

// A text field of the data file, whole up to its terminator.
std::u16string FieldText(const WCHAR* field) {
  // The length test comes first, so a field filled to its last character is never read past its
  // end.
  size_t length = 0;
  while (length < ZORU_TEXT_CHARS && field[length] != 0) ++length;
  return std::u16string(field, length);
}

// The automatic rotation's ticket feature is written by its own handler, not from the data file's
// PrintSchema names; its options carry the model's own names.
constexpr char16_t kAutorotate[] = u"PageAllowAutorotate";

}  // namespace

std::optional<std::pair<DWORD, DWORD>> TicketChoiceReason::OptionOf(const std::u16string& feature,
                                                                    const std::u16string& option) {
  IZoruSnapShot* snapshot = m_model.Snapshot();
  for (const PreferencesModel::FeatureEntry& entry : m_features) {
    _FEATURE_INFO* info = nullptr;
    // GetFeatureInfo takes the id by pointer, so it gets a copy and entry.id stays as the model
    // gave it.
    DWORD id = entry.id;
    const bool named = feature == kAutorotate ? entry.id == layout::FeaturePrintingOrientation
                                              : snapshot->GetFeatureInfo(&id, &info) == ZORU_SUCCESS &&
                                                    info != nullptr && info->pPrintTicketInfo != nullptr &&
                                                    FieldText(info->pPrintTicketInfo->wchVocabMap) == feature;
    if (!named) continue;
    // An option the constraints took out of the feature is read from what they keep of it.
    std::vector<std::pair<DWORD, _ZORU_OPTION>> records;
    // Taken options go in ahead of those still offered, so on equal names the taken one is found.
    // Without them, a choice removed by a constraint would look unknown and get no reason.
    if (auto* full = dynamic_cast<CZoruSnapShot*>(snapshot)) {
      for (const CZoruConstraintActions::TakenOption& taken : full->OptionsTakenByConstraints(entry.id)) {
        records.emplace_back(taken.optionId, *taken.record);
      }
    }
    for (const PreferencesModel::OptionEntry& candidate : entry.options) {
      _ZORU_OPTION record{};
      if (snapshot->GetOptionInfo(entry.id, candidate.id, &record) == ZORU_SUCCESS) {
        records.emplace_back(candidate.id, record);
      }
    }
    for (const auto& [optionId, record] : records) {
      // Options written by a feature's own handler carry the model's names.
      if (FieldText(record.wchVocabMap) == option || FieldText(record.wchOptionName) == option ||
          FieldText(record.wchDisplayName) == option) {
        // The first record matching by any of its three names wins. If none does, the search goes
        // on with the next feature.
        return std::pair{entry.id, optionId};
      }
    }
  }
  return std::nullopt;
}

std::string TicketChoiceReason::NotCurrentBecause(DWORD featureId, DWORD optionId) {
  // This test must come first: a current option has nothing blocking it to report.
  if (m_model.Current(featureId) == optionId) return std::string();
  return ChoiceBlocker(m_model, m_features, m_model.Printer()).Reason(featureId, optionId);
}

std::string TicketChoiceReason::Of(const std::u16string& feature, const std::u16string& option) {
  const std::optional<std::pair<DWORD, DWORD>> found = OptionOf(feature, option);
  return found ? NotCurrentBecause(found->first, found->second) : std::string();
}

std::string TicketChoiceReason::OfPrintingOrientation(LONG value) {
  const DWORD optionId = CZoruPrintingOrientationFeature::OptionOfProperty(value);
  for (const PreferencesModel::FeatureEntry& entry : m_features) {
    if (entry.id != layout::FeaturePrintingOrientation) continue;
    for (const PreferencesModel::OptionEntry& option : entry.options) {
      // Only an option the feature lists is explained by its blocker. A value whose option is not
      // listed, or a model without the feature, ends in the general text below.
      if (option.id == optionId) return NotCurrentBecause(entry.id, optionId);
    }
  }
  return ToolTexts::Text(ToolText::AutorotateZeroOrOne);
}
