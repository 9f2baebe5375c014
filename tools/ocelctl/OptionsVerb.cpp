#include "tools/ocelctl/OptionsVerb.h"

#include <windows.h>
#include <winreg.h>
#include <winspool.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "common/data/Database.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/RegistryKey.h"
#include "standin/UnidrvUI.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "uiplugin/capability/LocalizedText.h"
#include "uiplugin/constraints/CZoruConstraintManager.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/CZoruDevmode.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/events/CTarnuUIEvents.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/settings/CZoruSettingsManager.h"

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

struct OptionEntry {
  DWORD id;
  std::string displayName;
  std::string optionName;
  bool unavailable;
};

struct FeatureEntry {
  DWORD id;
  std::string name;
  std::vector<OptionEntry> options;
};

// The driver's model of one printer for the duration of a command: the core driver's devmode
// (the user's preferences when he has stored some), the controller with its snapshot, and the
// settings manager and devmode object that move settings between them.
class PreferencesModel {
 public:
  explicit PreferencesModel(const std::string& printerName) : m_name(Utf8ToWide(printerName)) {}
  ~PreferencesModel() {
    m_controller.reset();
    if (m_printer != nullptr) ClosePrinter(m_printer);
    Database::RemoveAndCloseConnection();
  }
  PreferencesModel(const PreferencesModel&) = delete;
  PreferencesModel& operator=(const PreferencesModel&) = delete;

  // Empty when the model stands, else the problem.
  std::string Open() {
    m_core = standin::UnidrvUI::Open(m_name);
    if (m_core == nullptr || !OpenPrinterW(m_name.c_str(), &m_printer, nullptr)) {
      return "the driver of printer \"" + WideToUtf8(m_name) + "\" cannot be loaded";
    }
    m_devmode = StoredPreferences();
    if (m_devmode.empty()) m_devmode = m_core->DefaultDevmode();
    if (!FindPrivateDevmode(Devmode(), &m_block)) return "the driver's devmode carries no settings";
    m_controller = std::make_unique<CZoruConfigController>();
    if (m_controller->Initialize(m_printer, nullptr, CZoruConfigController::ModePropertySheets) != ZORU_SUCCESS ||
        !m_manager.Init(m_printer)) {
      return "the driver's feature model cannot be built";
    }
    // The constraints between options, as the printing preferences run them.
    m_controller->CreateConstraints(CZoruConstraintManager::ModeInteractive);
    m_devmodeObject.SetSettingsManager(&m_manager);
    // A block without settings (a fresh default) leaves the model's defaults.
    m_devmodeObject.SetCurrentDevmode(Devmode(), m_block, m_controller.get(), 0);
    return std::string();
  }

  IZoruSnapShot* Snapshot() { return m_controller->GetSnapShot(); }

  // The document features the user sees, with their options, in feature-id order.
  std::vector<FeatureEntry> Features() {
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

  // The feature's label in the user's language; its PrintSchema display name when the strings
  // library has no text for it.
  static std::string Label(const _FEATURE_INFO& info) {
    WCHAR label[MAX_PATH] = {};
    if (LoadLocalizedText(info.pUIInfo->dwStringID, label, u"OptionsVerb") && label[0] != 0) return WideToUtf8(label);
    if (info.pPrintTicketInfo == nullptr) return std::string();
    const std::u16string schemaName(info.pPrintTicketInfo->wchDisplayName,
                                    std::char_traits<char16_t>::length(info.pPrintTicketInfo->wchDisplayName) <
                                            ZORU_TEXT_CHARS
                                        ? std::char_traits<char16_t>::length(info.pPrintTicketInfo->wchDisplayName)
                                        : ZORU_TEXT_CHARS - 1);
    return schemaName.empty() || schemaName == u"0" ? std::string() : WideToUtf8(schemaName);
  }

  DWORD Current(DWORD featureId) {
    DWORD option = 0;
    DWORD userValue = 0;
    Snapshot()->GetCurrentSelectedOption(featureId, &option, &userValue);
    return option;
  }

  // A user's choice through the model, as a changed control makes it: the user's selection, then
  // the notification that runs the constraints of that feature. A choice of an option that is not
  // available now, or that conflicts with the other settings, is refused and the feature keeps its
  // option. False when refused.
  bool Choose(DWORD featureId, DWORD optionId) {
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

  // The model into the devmode (block and public fields).
  bool Commit() {
    if (!m_devmodeObject.GetCurrentDevmode(m_block, m_controller.get())) return false;
    IPrintCoreHelper* helper = nullptr;
    if (m_core->CoreHelper() != nullptr &&
        SUCCEEDED(m_core->CoreHelper()->QueryInterface(IID_IPrintCoreHelper, reinterpret_cast<void**>(&helper)))) {
      CTarnuUIEvents().MergeToPublicDevmode(m_controller.get(), Devmode(), helper);
      helper->Release();
    }
    return true;
  }

  const std::vector<BYTE>& DevmodeBytes() const { return m_devmode; }

  // The model into the devmode, stored as the user's preferences.
  bool Store() {
    if (!Commit()) return false;
    HKEY opened = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, OptionsVerb::PreferencesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                        nullptr) != ERROR_SUCCESS) {
      return false;
    }
    RegistryKey key(opened);
    return RegSetValueExW(key.get(), m_name.c_str(), 0, REG_BINARY, m_devmode.data(),
                          static_cast<DWORD>(m_devmode.size())) == ERROR_SUCCESS;
  }

  DEVMODEW* Devmode() { return reinterpret_cast<DEVMODEW*>(m_devmode.data()); }

  // The current option of every listed feature.
  std::map<DWORD, DWORD> Selections(const std::vector<FeatureEntry>& features) {
    std::map<DWORD, DWORD> selections;
    for (const FeatureEntry& feature : features) selections[feature.id] = Current(feature.id);
    return selections;
  }

 private:
  // False when the selection conflicts with other settings (the sheets would show the conflict
  // dialog).
  bool Select(DWORD featureId, DWORD optionId) {
    Snapshot()->SetUserSelectedOption(&featureId, &optionId);
    m_controller->OnNotify(featureId, 1);
    DWORD refresh = 0;
    m_controller->OnNotifyPost(featureId, &refresh, 1, 1);
    return !m_controller->LastNotifyConflicted();
  }

  // The stored preferences when they are a whole devmode of this driver with a sound block.
  std::vector<BYTE> StoredPreferences() {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, OptionsVerb::PreferencesKey, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
      return {};
    }
    RegistryKey key(opened);
    std::vector<BYTE> stored(m_core->DevmodeSize(), 0);
    DWORD type = 0;
    DWORD size = static_cast<DWORD>(stored.size());
    if (stored.size() < sizeof(DEVMODEW) ||
        RegQueryValueExW(key.get(), m_name.c_str(), nullptr, &type, stored.data(), &size) != ERROR_SUCCESS ||
        type != REG_BINARY || size != stored.size()) {
      return {};
    }
    const auto* devmode = reinterpret_cast<const DEVMODEW*>(stored.data());
    if (static_cast<size_t>(devmode->dmSize) + devmode->dmDriverExtra != stored.size() ||
        !IsPrivateDevmodeValid(devmode)) {
      return {};
    }
    return stored;
  }

  std::u16string m_name;
  std::unique_ptr<standin::UnidrvUI> m_core;
  HANDLE m_printer = nullptr;
  std::vector<BYTE> m_devmode;
  _TPrivateDm* m_block = nullptr;
  std::unique_ptr<CZoruConfigController> m_controller;
  CZoruSettingsManager m_manager;
  CZoruDevmode m_devmodeObject;
};

std::string Names(const std::vector<std::string>& names) {
  std::vector<std::string> quoted;
  for (const std::string& name : names) quoted.push_back("\"" + name + "\"");
  return CommandReport::Alternatives(quoted);
}

const FeatureEntry* FindFeature(const std::vector<FeatureEntry>& features, const std::string& name) {
  for (const FeatureEntry& feature : features) {
    if (Lower(feature.name) == Lower(name)) return &feature;
  }
  return nullptr;
}

const OptionEntry* FindOption(const FeatureEntry& feature, const std::string& name) {
  for (const OptionEntry& option : feature.options) {
    if (Lower(option.displayName) == Lower(name) || Lower(option.optionName) == Lower(name)) return &option;
  }
  return nullptr;
}

std::string UnknownOption(const FeatureEntry& feature, const std::string& optionName) {
  std::vector<std::string> names;
  for (const OptionEntry& entry : feature.options) names.push_back(entry.displayName);
  return "unknown option \"" + optionName + "\" of " + feature.name + "; the options are " + Names(names);
}

std::string OptionName(const FeatureEntry& feature, DWORD optionId) {
  for (const OptionEntry& option : feature.options) {
    if (option.id == optionId) return option.displayName;
  }
  return std::to_string(optionId);
}

}  // namespace

std::string OptionsVerb::Usage() const {
  return "usage: ocelctl options PRINTER [--set FEATURE=OPTION]...\n\n"
         "Without --set, lists the printer's features and their options as the driver shows them: the\n"
         "current choice is marked with *, options that are not available now are marked (unavailable).\n"
         "--set applies each choice through the driver's model, in order, as if made in the printing\n"
         "preferences (the constraints between options run), and keeps the result as your printing\n"
         "preferences for the printer. Names are matched without regard to case. A choice that the\n"
         "constraints change or refuse is reported, and the command then exits with 1; other\n"
         "features that the constraints change are listed with the option they had.\n";
}

std::optional<std::pair<std::string, std::string>> OptionsVerb::ParseChoice(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) return std::nullopt;
  return std::make_pair(text.substr(0, equals), text.substr(equals + 1));
}

std::vector<Verb::Action> OptionsVerb::Actions() {
  return {{"", {"PRINTER"}, {{"--set", true, true}}, Calls(&OptionsVerb::List)}};
}

int OptionsVerb::List(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  std::vector<std::pair<std::string, std::string>> choices;
  for (const std::string& text : args.Values("--set")) {
    const auto choice = ParseChoice(text);
    if (!choice) return report.UsageError(CommandReport::BadValue("--set", text, "expected FEATURE=OPTION"));
    choices.push_back(*choice);
  }
  if (const auto missing = PrinterCheck::Problem(printerName)) return report.Failure(*missing);
  PreferencesModel model(printerName);
  const std::string problem = model.Open();
  if (!problem.empty()) return report.Failure(problem);
  const std::vector<FeatureEntry> features = model.Features();

  if (choices.empty()) {
    for (const FeatureEntry& feature : features) {
      out << feature.name << "\n";
      const DWORD current = model.Current(feature.id);
      for (const OptionEntry& option : feature.options) {
        out << "  " << (option.id == current ? "* " : "  ") << option.displayName
            << (option.unavailable ? " (unavailable)" : "") << "\n";
      }
    }
    return kExitOk;
  }

  // Every name is checked before anything changes.
  std::vector<std::pair<const FeatureEntry*, const OptionEntry*>> resolved;
  for (const auto& [featureName, optionName] : choices) {
    const FeatureEntry* feature = FindFeature(features, featureName);
    if (feature == nullptr) {
      std::vector<std::string> names;
      for (const FeatureEntry& entry : features) names.push_back(entry.name);
      return report.Failure("unknown feature \"" + featureName + "\"; the features are " + Names(names));
    }
    const OptionEntry* option = FindOption(*feature, optionName);
    if (option == nullptr) return report.Failure(UnknownOption(*feature, optionName));
    resolved.emplace_back(feature, option);
  }
  const std::map<DWORD, DWORD> before = model.Selections(features);
  std::vector<const FeatureEntry*> refused;
  for (const auto& [feature, option] : resolved) {
    if (!model.Choose(feature->id, option->id)) refused.push_back(feature);
  }
  // What the model holds after all choices and their constraints.
  bool allKept = true;
  for (const auto& [feature, option] : resolved) {
    const DWORD current = model.Current(feature->id);
    if (current == option->id) {
      out << feature->name << ": " << option->displayName << "\n";
      continue;
    }
    allKept = false;
    report.Err() << report.Command() << ": " << feature->name << ": " << option->displayName;
    if (std::find(refused.begin(), refused.end(), feature) != refused.end()) {
      report.Err() << " was refused: it is not available with the other settings; " << feature->name
                   << " stays " << OptionName(*feature, current) << "\n";
    } else {
      report.Err() << " was not kept; the driver's constraints chose " << OptionName(*feature, current) << "\n";
    }
  }
  // The features that the constraints changed on their own.
  for (const FeatureEntry& feature : features) {
    const bool chosen = std::any_of(resolved.begin(), resolved.end(),
                                    [&](const auto& entry) { return entry.first->id == feature.id; });
    const DWORD current = model.Current(feature.id);
    if (chosen || before.at(feature.id) == current) continue;
    out << feature.name << ": " << OptionName(feature, current) << " (chosen by the driver's constraints, was "
        << OptionName(feature, before.at(feature.id)) << ")\n";
  }
  if (!model.Store()) return report.Failure("the printing preferences cannot be stored");
  out << "printing preferences of " << printerName << " stored\n";
  return allKept ? kExitOk : kExitFailure;
}

std::string OptionsVerb::JobDevmode(const std::string& printerName,
                                    const std::vector<std::pair<DWORD, std::string>>& choices,
                                    std::vector<BYTE>& devmode, std::vector<std::string>& notKept) {
  PreferencesModel model(printerName);
  const std::string problem = model.Open();
  if (!problem.empty()) return problem;
  const std::vector<FeatureEntry> features = model.Features();
  std::vector<std::pair<const FeatureEntry*, const OptionEntry*>> resolved;
  for (const auto& [featureId, optionName] : choices) {
    auto feature = std::find_if(features.begin(), features.end(), [&](const FeatureEntry& f) { return f.id == featureId; });
    if (feature == features.end()) return "the printer has no feature " + std::to_string(featureId);
    const OptionEntry* option = FindOption(*feature, optionName);
    if (option == nullptr) return UnknownOption(*feature, optionName);
    resolved.emplace_back(&*feature, option);
  }
  for (const auto& [feature, option] : resolved) model.Choose(feature->id, option->id);
  for (const auto& [feature, option] : resolved) {
    const DWORD current = model.Current(feature->id);
    if (current != option->id) {
      notKept.push_back(feature->name + ": " + option->displayName + " was not kept; the driver's constraints chose " +
                        OptionName(*feature, current));
    }
  }
  if (!model.Commit()) return "the driver could not make the job's devmode";
  devmode = model.DevmodeBytes();
  return std::string();
}
