#include "tools/ocelctl/OptionsVerb.h"

#include <windows.h>
#include <printoem.h>
#include <winreg.h>
#include <winspool.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "common/data/Database.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/OwnedInterface.h"
#include "common/featureids/FeatureIds.h"
#include "common/ownership/RegistryKey.h"
#include "standin/UnidrvUI.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/capability/LocalizedText.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/model/ZoruModelIds.h"

namespace {

// The free-text field of the job's account id.
constexpr DWORD kAccountField = 5941;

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

// The driver's model of one printer for the duration of a command, through the devmode-model bridge
// the plug-in's roads take: the core driver's devmode (the user's preferences when he has stored
// some) brought into the model, and the model written back into it on the preferences road.
class PreferencesModel {
 public:
  explicit PreferencesModel(const std::string& printerName) : m_name(Utf8ToWide(printerName)) {}
  ~PreferencesModel() {
    m_bridge.reset();
    m_coreHelper.reset();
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

  // The model as the driver holds it once its settings are kept and read back by a new model:
  // reading them runs the constraints of every feature in turn, which the data file's defaults or
  // the user's choices need not meet (uncollated copies reset the page order).
  bool Settle() { return Commit() && Read().empty(); }

  IZoruSnapShot* Snapshot() { return m_bridge->Snapshot(); }
  DevmodeModelBridge& Bridge() { return *m_bridge; }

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
        if (Snapshot()->GetOptionInfo(position, featureId, &optionId, nullptr, nullptr, nullptr, nullptr) != 0)
          continue;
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
    const std::u16string schemaName(
        info.pPrintTicketInfo->wchDisplayName,
        std::char_traits<char16_t>::length(info.pPrintTicketInfo->wchDisplayName) < ZORU_TEXT_CHARS
            ? std::char_traits<char16_t>::length(info.pPrintTicketInfo->wchDisplayName)
            : ZORU_TEXT_CHARS - 1);
    return schemaName.empty() || schemaName == u"0" ? std::string() : WideToUtf8(schemaName);
  }

  DWORD Current(DWORD featureId) { return m_bridge->Current(featureId); }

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

  // A value the user types into a feature (its option id is the value), within the feature's range;
  // empty when chosen, else the problem.
  std::string ChooseNumber(DWORD featureId, LONG value) {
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
      return name + " takes " + std::to_string(least) + " to " + std::to_string(most) + ", not " +
             std::to_string(value);
    }
    return Choose(featureId, static_cast<DWORD>(value)) ? std::string()
                                                        : "the driver refused " + name + " " + std::to_string(value);
  }

  // The most copies the printer makes (the copies feature's range); 0 when the model has no copies.
  LONG MaxCopies() {
    LONG most = 0;
    if (!Snapshot()->IsFeaturePresent(kFeatureCopies) ||
        Snapshot()->GetFeatureRangeMax(kFeatureCopies, &most) != ZORU_SUCCESS) {
      return 0;
    }
    return most;
  }

  // The model into the devmode (block, public fields and their mirror), the core driver's colour
  // mode with it.
  bool Commit() { return m_bridge->Store(Devmode(), m_block, DevmodeModelBridge::Road::Preferences); }

  const std::vector<BYTE>& DevmodeBytes() const { return m_devmode; }

  // The text of a free-text feature, as its field would take it: its option 1's display name.
  bool SetText(DWORD featureId, const std::u16string& text) {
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

  // The model into the devmode, stored as the user's preferences.
  bool Store() { return Commit() && OptionsVerb::StorePreferences(WideToUtf8(m_name), m_devmode); }

  DEVMODEW* Devmode() { return reinterpret_cast<DEVMODEW*>(m_devmode.data()); }

  // The current option of every listed feature.
  std::map<DWORD, DWORD> Selections(const std::vector<FeatureEntry>& features) {
    std::map<DWORD, DWORD> selections;
    for (const FeatureEntry& feature : features) selections[feature.id] = Current(feature.id);
    return selections;
  }

 private:
  // A new model of the devmode; empty when it stands, else the problem.
  std::string Read() {
    m_bridge = std::make_unique<DevmodeModelBridge>(m_coreHelper.get());
    // The constraints between options run as the printing preferences run them.
    if (!m_bridge->Build(m_printer, CZoruConfigController::ModePropertySheets, true)) {
      return "the driver's feature model cannot be built";
    }
    // A block without settings (a fresh default) leaves the model's defaults.
    m_bridge->Load(Devmode(), m_block, 0);
    return std::string();
  }

  // False when the selection conflicts with other settings (the sheets would show the conflict
  // dialog).
  bool Select(DWORD featureId, DWORD optionId) { return !m_bridge->Choose(featureId, optionId).conflicts; }

  std::u16string m_name;
  std::unique_ptr<standin::UnidrvUI> m_core;
  OwnedInterface<IPrintCoreHelper> m_coreHelper;
  HANDLE m_printer = nullptr;
  std::vector<BYTE> m_devmode;
  _TPrivateDm* m_block = nullptr;
  std::unique_ptr<DevmodeModelBridge> m_bridge;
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

using Resolved = std::vector<std::pair<const FeatureEntry*, const OptionEntry*>>;

// The choices (feature name, option name) as the model's features and options; empty when every
// name is known, else the problem.
std::string ResolveByName(const std::vector<FeatureEntry>& features,
                          const std::vector<std::pair<std::string, std::string>>& choices, Resolved& resolved) {
  for (const auto& [featureName, optionName] : choices) {
    const FeatureEntry* feature = FindFeature(features, featureName);
    if (feature == nullptr) {
      std::vector<std::string> names;
      for (const FeatureEntry& entry : features) names.push_back(entry.name);
      return "unknown feature \"" + featureName + "\"; the features are " + Names(names);
    }
    const OptionEntry* option = FindOption(*feature, optionName);
    if (option == nullptr) return UnknownOption(*feature, optionName);
    resolved.emplace_back(feature, option);
  }
  return std::string();
}

// The choices made through the model, in order, and what the model then holds: the choices it kept,
// those its constraints changed or refused, and the other features its constraints changed.
struct ChoiceOutcome {
  std::vector<std::string> kept;     // "Feature: Option"
  std::vector<std::string> notKept;  // "Feature: Option was ..."
  std::vector<std::string> changed;  // "Feature: Option (chosen by the driver's constraints, was ...)"
};

ChoiceOutcome ApplyChoices(PreferencesModel& model, const std::vector<FeatureEntry>& features,
                           const Resolved& resolved) {
  const std::map<DWORD, DWORD> before = model.Selections(features);
  std::vector<const FeatureEntry*> refused;
  for (const auto& [feature, option] : resolved) {
    if (!model.Choose(feature->id, option->id)) refused.push_back(feature);
  }
  model.Settle();
  ChoiceOutcome outcome;
  for (const auto& [feature, option] : resolved) {
    const DWORD current = model.Current(feature->id);
    const std::string chosen = feature->name + ": " + option->displayName;
    if (current == option->id) {
      outcome.kept.push_back(chosen);
    } else if (std::find(refused.begin(), refused.end(), feature) != refused.end()) {
      outcome.notKept.push_back(chosen + " was refused: it is not available with the other settings; " + feature->name +
                                " stays " + OptionName(*feature, current));
    } else {
      outcome.notKept.push_back(chosen + " was not kept; the driver's constraints chose " +
                                OptionName(*feature, current));
    }
  }
  for (const FeatureEntry& feature : features) {
    const bool chosen =
        std::any_of(resolved.begin(), resolved.end(), [&](const auto& entry) { return entry.first->id == feature.id; });
    const DWORD current = model.Current(feature.id);
    if (chosen || before.at(feature.id) == current) continue;
    outcome.changed.push_back(feature.name + ": " + OptionName(feature, current) +
                              " (chosen by the driver's constraints, was " +
                              OptionName(feature, before.at(feature.id)) + ")");
  }
  return outcome;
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
         "features that the constraints change are listed with the option they had. Options are\n"
         "shown and reported as the kept settings give them back: reading them runs the constraints\n"
         "of every feature again.\n";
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
  Resolved resolved;
  const std::string unknown = ResolveByName(features, choices, resolved);
  if (!unknown.empty()) return report.Failure(unknown);
  const ChoiceOutcome outcome = ApplyChoices(model, features, resolved);
  for (const std::string& line : outcome.kept) out << line << "\n";
  for (const std::string& line : outcome.notKept) report.Err() << report.Command() << ": " << line << "\n";
  for (const std::string& line : outcome.changed) out << line << "\n";
  if (!model.Store()) return report.Failure("the printing preferences cannot be stored");
  out << "printing preferences of " << printerName << " stored\n";
  return outcome.notKept.empty() ? kExitOk : kExitFailure;
}

std::string OptionsVerb::WithChoices(const std::string& printerName,
                                     const std::vector<std::pair<std::string, std::string>>& choices,
                                     std::vector<std::string>& notKept,
                                     const std::function<std::string(DevmodeModelBridge&)>& use) {
  PreferencesModel model(printerName);
  const std::string problem = model.Open();
  if (!problem.empty()) return problem;
  const std::vector<FeatureEntry> features = model.Features();
  Resolved resolved;
  const std::string unknown = ResolveByName(features, choices, resolved);
  if (!unknown.empty()) return unknown;
  const ChoiceOutcome outcome = ApplyChoices(model, features, resolved);
  notKept = outcome.notKept;
  return use(model.Bridge());
}

std::string OptionsVerb::JobDevmode(const std::string& printerName,
                                    const std::vector<std::pair<DWORD, std::string>>& choices,
                                    std::vector<BYTE>& devmode, std::vector<std::string>& notKept, long long copies,
                                    std::vector<std::string>* changed, const std::u16string* accountId,
                                    const std::vector<std::pair<DWORD, LONG>>* numbers) {
  PreferencesModel model(printerName);
  const std::string problem = model.Open();
  if (!problem.empty()) return problem;
  const std::vector<FeatureEntry> features = model.Features();
  Resolved resolved;
  for (const auto& [featureId, optionName] : choices) {
    const DWORD wanted = featureId;  // clang 14, of the fuzzing build, captures no structured binding
    auto feature =
        std::find_if(features.begin(), features.end(), [&](const FeatureEntry& f) { return f.id == wanted; });
    if (feature == features.end()) return "the printer has no feature " + std::to_string(featureId);
    const OptionEntry* option = FindOption(*feature, optionName);
    if (option == nullptr) return UnknownOption(*feature, optionName);
    resolved.emplace_back(&*feature, option);
  }
  if (copies > 0) {
    const LONG most = model.MaxCopies();
    if (copies > most) {
      return "the printer makes at most " + std::to_string(most) + " copies, not " + std::to_string(copies);
    }
  }
  ChoiceOutcome outcome = ApplyChoices(model, features, resolved);
  if (numbers != nullptr) {
    for (const auto& [featureId, value] : *numbers) {
      const std::string problem = model.ChooseNumber(featureId, value);
      if (!problem.empty()) return problem;
    }
  }
  // The copies go through the model like any choice, so that the block and the job header carry them.
  if (copies > 0 && !model.Choose(kFeatureCopies, static_cast<DWORD>(copies))) {
    return "the driver refused " + std::to_string(copies) + " copies";
  }
  notKept.insert(notKept.end(), outcome.notKept.begin(), outcome.notKept.end());
  if (changed != nullptr) changed->insert(changed->end(), outcome.changed.begin(), outcome.changed.end());
  if (accountId != nullptr && !model.SetText(kAccountField, *accountId)) return "the printer takes no account id";
  if (!model.Commit()) return "the driver could not make the job's devmode";
  devmode = model.DevmodeBytes();
  return std::string();
}

namespace {

// Preferences that could not be read for want of memory are not preferences never stored: the
// caller would go on with the driver's defaults as if they were the user's.
LONG UnlessOutOfMemory(LONG result) {
  if (result == ERROR_NOT_ENOUGH_MEMORY || result == ERROR_OUTOFMEMORY) throw std::bad_alloc();
  return result;
}

}  // namespace

std::vector<BYTE> OptionsVerb::StoredPreferences(const std::string& printerName, size_t devmodeSize) {
  HKEY opened = nullptr;
  if (UnlessOutOfMemory(RegOpenKeyExW(HKEY_CURRENT_USER, PreferencesKey, 0, KEY_QUERY_VALUE, &opened)) !=
      ERROR_SUCCESS) {
    return {};
  }
  RegistryKey key(opened);
  std::vector<BYTE> stored(devmodeSize, 0);
  DWORD type = 0;
  DWORD size = static_cast<DWORD>(stored.size());
  if (stored.size() < sizeof(DEVMODEW) ||
      UnlessOutOfMemory(RegQueryValueExW(key.get(), Utf8ToWide(printerName).c_str(), nullptr, &type, stored.data(),
                                         &size)) != ERROR_SUCCESS ||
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

bool OptionsVerb::StorePreferences(const std::string& printerName, const std::vector<BYTE>& devmode) {
  HKEY opened = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, PreferencesKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegistryKey key(opened);
  return RegSetValueExW(key.get(), Utf8ToWide(printerName).c_str(), 0, REG_BINARY, devmode.data(),
                        static_cast<DWORD>(devmode.size())) == ERROR_SUCCESS;
}
