#include "tools/ocelctl/PreferencesModel.h"

#include <printoem.h>
#include <winspool.h>

#include <algorithm>
#include <iterator>

#include "common/data/Database.h"
#include "common/data/FailedReadWatch.h"
#include "common/devmode/TPrivateDm.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/featureids/FeatureIds.h"
#include "tools/ocelctl/ChoiceBlocker.h"
#include "tools/ocelctl/CommandReport.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/TextConversion.h"
#include "uiplugin/capability/LocalizedText.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/contract/IZoruConfigUICallbacksIntf.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/features/CZoruPaperSizeFeature.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/IZoruFeature.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"

PreferencesModel::PreferencesModel(const std::string& printerName) : m_name(Utf8ToWide(printerName)) {}

PreferencesModel::~PreferencesModel() {
  m_bridge.reset();
  m_coreHelper.reset();
  if (m_printer != nullptr) ClosePrinter(m_printer);
  Database::RemoveAndCloseConnection();
}

std::string PreferencesModel::Open() {
  m_core = standin::UnidrvUI::Open(m_name);
  if (m_core == nullptr || !OpenPrinterW(m_name.c_str(), &m_printer, nullptr)) {
    return "the driver of printer \"" + WideToUtf8(m_name) + "\" cannot be loaded";
  }
  // A core driver without a helper keeps its own colour mode.
  if (m_core->CoreHelper() != nullptr) {
    m_core->CoreHelper()->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(m_coreHelper.put()));
  }
  m_devmode = OptionsVerb::StoredPreferences(WideToUtf8(m_name), m_core->DevmodeSize());
  if (m_devmode.empty()) m_devmode = m_core->DefaultDevmode();
  if (m_devmode.empty()) return "the driver's default settings cannot be made";
  if (!FindPrivateDevmode(Devmode(), &m_block)) return "the driver's devmode carries no settings";
  const std::string problem = Read();
  if (!problem.empty()) return problem;
  return Settle() ? std::string() : "the driver's settings cannot be kept";
}

std::vector<PreferencesModel::FeatureEntry> PreferencesModel::Features() {
  std::vector<FeatureEntry> features;
  for (DWORD featureId = TARNU_FEATURE_FIRST_DOCUMENT; featureId <= TARNU_FEATURE_LAST_DOCUMENT; ++featureId) {
    _FEATURE_INFO* info = nullptr;
    DWORD id = featureId;
    if (!Snapshot()->IsFeaturePresent(featureId) || Snapshot()->GetFeatureInfo(&id, &info) != ZORU_SUCCESS ||
        info == nullptr || info->pUIInfo == nullptr || info->pUIInfo->dwStringID == 0 ||
        info->pUIInfo->dwIsFeatureUserInput != 0) {
      continue;
    }
    const std::string label = Label(*info);
    if (label.empty()) continue;
    FeatureEntry feature{featureId, label, {}};
    for (DWORD position = 0; position < Snapshot()->GetOptionCount(featureId); ++position) {
      DWORD optionId = 0;
      if (Snapshot()->GetOptionInfo(position, featureId, &optionId, nullptr, nullptr, nullptr, nullptr) != 0) continue;
      _ZORU_OPTION record{};
      if (Snapshot()->GetOptionInfo(featureId, optionId, &record) != ZORU_SUCCESS) continue;
      if (optionId == TARNU_PAPERSIZE_SUPPORT_OPTION || optionId == TARNU_MEDIATYPE_SUPPORT_OPTION) continue;
      record.wchDisplayName[ZORU_TEXT_CHARS - 1] = 0;
      record.wchOptionName[ZORU_TEXT_CHARS - 1] = 0;
      feature.options.push_back({optionId, WideToUtf8(record.wchDisplayName), WideToUtf8(record.wchOptionName),
                                 OptionState::IsUnavailable(record.dwOptionState)});
    }
    if (!feature.options.empty()) features.push_back(std::move(feature));
  }
  return features;
}

std::string PreferencesModel::Label(const _FEATURE_INFO& info) {
  WCHAR label[MAX_PATH] = {};
  if (LoadLocalizedText(info.pUIInfo->dwStringID, label, u"OptionsVerb") && label[0] != 0) return WideToUtf8(label);
  if (info.pPrintTicketInfo == nullptr) return std::string();
  const std::u16string schemaName(
      info.pPrintTicketInfo->wchDisplayName,
      std::char_traits<char16_t>::length(info.pPrintTicketInfo->wchDisplayName) < ZORU_TEXT_CHARS
          ? std::char_traits<char16_t>::length(info.pPrintTicketInfo->wchDisplayName)
          : ZORU_TEXT_CHARS - 1);
  return schemaName.empty() || schemaName == u"0" ? std::string() : WideToUtf8(schemaName);
}

bool PreferencesModel::Choose(DWORD featureId, DWORD optionId) {
  const DWORD previous = Current(featureId);
  if (previous == optionId) return true;
  DWORD state = 0;
  if (Snapshot()->GetOptionStateFromOptionID(featureId, optionId, &state) == ZORU_SUCCESS &&
      OptionState::IsUnavailable(state)) {
    return false;
  }
  if (!Select(featureId, optionId)) {
    Select(featureId, previous);
    return false;
  }
  return true;
}

void PreferencesModel::LeaveBox(DWORD featureId) {
  // What the box's owner could not take shows in the settings read back.
  static_cast<void>(m_bridge->Controller()->UICallbacks()->OnKillFocusNotify(featureId, nullptr, 0));
}

DWORD PreferencesModel::Escape(DWORD requestingFeatureId, DWORD featureId, DWORD escapeId, void* in, void* out) {
  IZoruFeature* object = m_bridge->Controller()->FeatureObject(featureId);
  return object != nullptr ? object->FeatureEscape(requestingFeatureId, escapeId, in, out) : ZORU_FAILURE;
}

DWORD PreferencesModel::ControlState(DWORD featureId) {
  return Snapshot()->GetAssociatedCurrentControlState(featureId);
}

void PreferencesModel::CheckQuickSetAgainstSettings() {
  const auto& features = m_bridge->Controller()->FeatureMap();
  const auto quickSets = features.find(TARNU_FEATURE_QUICKSET);
  if (quickSets == features.end() || quickSets->second.feature == nullptr) return;
  // Opened as the sheets open it, the QuickSet feature checks its set after a change of a document
  // feature; an unchanged paper size is that change here.
  // A notification: the object acts on it and logs its own failure.
  static_cast<void>(quickSets->second.feature->OnUserOpen(Devmode()));
  Press(TARNU_FEATURE_PAPERSIZE);
}

std::string PreferencesModel::ChooseNumber(DWORD featureId, LONG value) {
  LONG least = 0;
  LONG most = 0;
  _FEATURE_INFO* info = nullptr;
  DWORD id = featureId;
  if (!Snapshot()->IsFeaturePresent(featureId) || Snapshot()->GetFeatureInfo(&id, &info) != ZORU_SUCCESS ||
      info == nullptr || Snapshot()->GetFeatureRangeMin(featureId, &least) != ZORU_SUCCESS ||
      Snapshot()->GetFeatureRangeMax(featureId, &most) != ZORU_SUCCESS) {
    return "the printer has no feature " + std::to_string(featureId);
  }
  const std::string label = info->pUIInfo != nullptr ? Label(*info) : std::string();
  const std::string name = label.empty() ? std::to_string(featureId) : label;
  if (value < least || value > most) {
    return name + " takes " + std::to_string(least) + " to " + std::to_string(most) + ", not " + std::to_string(value);
  }
  return Choose(featureId, static_cast<DWORD>(value)) ? std::string()
                                                      : "the driver refused " + name + " " + std::to_string(value);
}

LONG PreferencesModel::MaxCopies() {
  LONG most = 0;
  if (!Snapshot()->IsFeaturePresent(kFeatureCopies) ||
      Snapshot()->GetFeatureRangeMax(kFeatureCopies, &most) != ZORU_SUCCESS) {
    return 0;
  }
  return most;
}

bool PreferencesModel::Commit() { return m_bridge->Store(Devmode(), m_block, DevmodeModelBridge::Road::Preferences); }

bool PreferencesModel::SetText(DWORD featureId, const std::u16string& text) {
  IZoruSnapShot* snapshot = Snapshot();
  _ZORU_OPTION option{};
  if (snapshot == nullptr || text.size() >= ZORU_TEXT_CHARS || !snapshot->IsFeaturePresent(featureId) ||
      snapshot->GetOptionInfo(featureId, 1, &option) != ZORU_SUCCESS) {
    return false;
  }
  std::fill(std::begin(option.wchDisplayName), std::end(option.wchDisplayName), u'\0');
  text.copy(option.wchDisplayName, ZORU_TEXT_CHARS - 1);
  return snapshot->SetOptionInfo(featureId, 1, &option) == ZORU_SUCCESS;
}

bool PreferencesModel::Store() {
  // Preferences a person stores are no longer the ones a PrintTicket brought.
  return m_bridge->StoreChosen(Devmode(), m_block, DevmodeModelBridge::Road::Preferences) &&
         OptionsVerb::StorePreferences(WideToUtf8(m_name), m_devmode);
}

std::map<DWORD, DWORD> PreferencesModel::Selections(const std::vector<FeatureEntry>& features) {
  std::map<DWORD, DWORD> selections;
  for (const FeatureEntry& feature : features) selections[feature.id] = Current(feature.id);
  return selections;
}

std::string PreferencesModel::Read() {
  m_bridge = std::make_unique<DevmodeModelBridge>(m_coreHelper.get());
  // The constraints between options run as the printing preferences run them.
  if (!m_bridge->Build(m_printer, CZoruConfigController::ModePropertySheets, true)) {
    return "the driver's feature model cannot be built";
  }
  // A block without settings (a fresh default), or one that cannot be read, leaves the model's
  // defaults: the discarded answer says no more than that. A read of the product data that failed
  // meanwhile is another matter: the settings loaded so far, and the constraints they ran, are not
  // the stored ones.
  const FailedReadWatch failedReads;
  static_cast<void>(m_bridge->Load(Devmode(), m_block, 0));
  if (failedReads.Failed()) return "the printer's product data could not be read whole";
  return std::string();
}

std::string PreferencesModel::QuotedNames(const std::vector<std::string>& names) {
  std::vector<std::string> quoted;
  for (const std::string& name : names) quoted.push_back("\"" + name + "\"");
  return CommandReport::Alternatives(quoted);
}

const PreferencesModel::FeatureEntry* PreferencesModel::FindFeature(const std::vector<FeatureEntry>& features,
                                                                    const std::string& name) {
  for (const FeatureEntry& feature : features) {
    if (Lower(feature.name) == Lower(name)) return &feature;
  }
  return nullptr;
}

const PreferencesModel::OptionEntry* PreferencesModel::FindOption(const FeatureEntry& feature,
                                                                  const std::string& name) {
  for (const OptionEntry& option : feature.options) {
    if (Lower(option.displayName) == Lower(name) || Lower(option.optionName) == Lower(name)) return &option;
  }
  return nullptr;
}

std::string PreferencesModel::ResolveByName(const std::vector<FeatureEntry>& features,
                                            const std::vector<std::pair<std::string, std::string>>& choices,
                                            Resolved& resolved) {
  for (const auto& [featureName, optionName] : choices) {
    const FeatureEntry* feature = FindFeature(features, featureName);
    if (feature == nullptr) {
      std::vector<std::string> names;
      for (const FeatureEntry& entry : features) names.push_back(entry.name);
      return "unknown feature \"" + featureName + "\"; the features are " + QuotedNames(names);
    }
    const OptionEntry* option = FindOption(*feature, optionName);
    if (option == nullptr) return UnknownOption(*feature, optionName);
    resolved.emplace_back(feature, option);
  }
  return std::string();
}

std::string PreferencesModel::ResolveById(const std::vector<FeatureEntry>& features,
                                          const std::vector<std::pair<DWORD, std::string>>& choices,
                                          Resolved& resolved) {
  for (const auto& [featureId, optionName] : choices) {
    const DWORD wanted = featureId;  // clang 14, of the fuzzing build, captures no structured binding
    const auto feature =
        std::find_if(features.begin(), features.end(), [&](const FeatureEntry& f) { return f.id == wanted; });
    if (feature == features.end()) return "the printer has no feature " + std::to_string(featureId);
    const OptionEntry* option = FindOption(*feature, optionName);
    if (option == nullptr) return UnknownOption(*feature, optionName);
    resolved.emplace_back(&*feature, option);
  }
  return std::string();
}

std::string PreferencesModel::UnknownOption(const FeatureEntry& feature, const std::string& optionName) {
  std::vector<std::string> names;
  for (const OptionEntry& entry : feature.options) names.push_back(entry.displayName);
  return "unknown option \"" + optionName + "\" of " + feature.name + "; the options are " + QuotedNames(names);
}

std::string PreferencesModel::OptionName(const FeatureEntry& feature, DWORD optionId) {
  for (const OptionEntry& option : feature.options) {
    if (option.id == optionId) return option.displayName;
  }
  return std::to_string(optionId);
}

PreferencesModel::ChoiceOutcome PreferencesModel::ApplyChoices(const std::vector<FeatureEntry>& features,
                                                               const Resolved& resolved) {
  // The QuickSet feature follows the settings from the sheets' opening on, as the sheets open it.
  if (std::any_of(resolved.begin(), resolved.end(),
                  [](const auto& entry) { return entry.first->id == TARNU_FEATURE_QUICKSET; })) {
    CheckQuickSetAgainstSettings();
  }
  const std::map<DWORD, DWORD> before = Selections(features);
  std::vector<const FeatureEntry*> refused;
  for (const auto& [feature, option] : resolved) {
    const bool again = Current(feature->id) == option->id;
    if (!Choose(feature->id, option->id)) {
      refused.push_back(feature);
    } else if (again && feature->id == TARNU_FEATURE_QUICKSET) {
      // A set stays chosen when the settings leave it; naming it applies it again.
      Press(feature->id);
    }
  }
  ChoiceOutcome outcome;
  // The model is built again from the settings kept: one it cannot build whole has no outcome to
  // report, and the settings it would store are not the chosen ones.
  if (!Settle()) {
    outcome.failed = "the driver's settings cannot be kept";
    return outcome;
  }
  ChoiceBlocker blocker(*this, features, m_printer);
  for (const auto& [feature, option] : resolved) {
    const DWORD current = Current(feature->id);
    const std::string chosen = feature->name + ": " + option->displayName;
    // Settings named after a set are chosen over its values: the set is left as the person meant.
    const bool setLeft = feature->id == TARNU_FEATURE_QUICKSET && feature != resolved.back().first;
    if (current == option->id) {
      outcome.kept.push_back(chosen);
    } else if (setLeft && std::find(refused.begin(), refused.end(), feature) == refused.end()) {
      outcome.changed.push_back(feature->name + ": " + OptionName(*feature, current) + " (the settings named after " +
                                option->displayName + " leave it)");
    } else if (std::find(refused.begin(), refused.end(), feature) != refused.end()) {
      outcome.notKept.push_back(chosen + " was refused: " + blocker.Reason(feature->id, option->id) + "; " +
                                feature->name + " stays " + OptionName(*feature, current));
    } else {
      outcome.notKept.push_back(chosen + " was not kept; the driver's constraints chose " +
                                OptionName(*feature, current));
    }
  }
  for (const FeatureEntry& feature : features) {
    const bool chosen =
        std::any_of(resolved.begin(), resolved.end(), [&](const auto& entry) { return entry.first->id == feature.id; });
    const DWORD current = Current(feature.id);
    if (chosen || before.at(feature.id) == current) continue;
    outcome.changed.push_back(feature.name + ": " + OptionName(feature, current) + " (" +
                              ChangedBecause(features, before, feature.id) + ", was " +
                              OptionName(feature, before.at(feature.id)) + ")");
  }
  return outcome;
}

std::string PreferencesModel::ChangedBecause(const std::vector<FeatureEntry>& features,
                                             const std::map<DWORD, DWORD>& before, DWORD featureId) {
  const FeatureEntry* paper = nullptr;
  for (const FeatureEntry& feature : features) {
    if (feature.id == TARNU_FEATURE_PAPERSIZE) paper = &feature;
  }
  // A custom form's own borderless setting stands while it is the paper; leaving it gives the
  // person's own back.
  if (featureId == kFeatureBorderlessPrinting && paper != nullptr) {
    const DWORD now = Current(TARNU_FEATURE_PAPERSIZE);
    const DWORD was = before.at(TARNU_FEATURE_PAPERSIZE);
    if (IsCustomForm(now)) return "the form " + OptionName(*paper, now) + "'s own setting";
    if (now != was && IsCustomForm(was)) return "your own setting again, the form " + OptionName(*paper, was) + " left";
  }
  return "chosen by the driver's constraints";
}

bool PreferencesModel::IsCustomForm(DWORD paperOption) {
  DWORD category = 0;
  return Snapshot()->GetOptionCategoryForOptionID(TARNU_FEATURE_PAPERSIZE, paperOption, &category) == ZORU_SUCCESS &&
         CZoruPaperSizeFeature::IsCustomForm(category);
}
