#include "tools/ocelctl/QuickSetVerb.h"

#include <windows.h>
#include <winuser.h>

#include <algorithm>

#include "common/diagnostics/ZoruStatus.h"
#include "tools/ocelctl/DriverMessages.h"
#include "tools/ocelctl/OptionsVerb.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/model/FeatureInfo.h"
#include "uiplugin/model/IZoruSnapShot.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/quicksets/CZoruQuickSetFeature.h"

namespace {

using QuickSets = CZoruQuickSetFeature;
using FeatureEntry = PreferencesModel::FeatureEntry;
using OptionEntry = PreferencesModel::OptionEntry;

// The QuickSet list as the model holds it; null when the printer's model has none.
const FeatureEntry* QuickSetList(const std::vector<FeatureEntry>& features) {
  const auto found = std::find_if(features.begin(), features.end(),
                                  [](const FeatureEntry& feature) { return feature.id == QuickSets::QuickSetFeature; });
  return found != features.end() ? &*found : nullptr;
}

// The name as the driver keeps a set's name: the spaces around it trimmed.
std::string DriverName(const std::string& typed) {
  std::u16string name = Utf8ToWide(typed);
  QuickSets::TrimQuicksetName(&name);
  return WideToUtf8(name);
}

std::vector<std::string> SetNames(const FeatureEntry& list) {
  std::vector<std::string> names;
  for (const OptionEntry& option : list.options) {
    if (option.id != QuickSets::NoSet) names.push_back(option.displayName);
  }
  return names;
}

// The settings a set keeps, named as the pages name them: the features of the data file's QuickSet
// list, in its order. The others come from the preferences of whoever applies or prints the set.
std::vector<std::string> KeptSettings(PreferencesModel& model) {
  std::vector<std::string> names;
  const auto* quickSets =
      dynamic_cast<QuickSets*>(model.Bridge().Controller()->FeatureObject(QuickSets::QuickSetFeature));
  if (quickSets == nullptr) return names;
  for (DWORD featureId : quickSets->QuickSetFeatureList()) {
    _FEATURE_INFO* info = nullptr;
    if (model.Snapshot()->GetFeatureInfo(&featureId, &info) != ZORU_SUCCESS || info == nullptr ||
        info->pUIInfo == nullptr) {
      continue;
    }
    const std::string label = PreferencesModel::Label(*info);
    if (!label.empty()) names.push_back(label);
  }
  return names;
}

// The model of the user's preferences with its QuickSet list; a problem when either is missing.
struct OpenedQuickSets {
  std::string problem;
  std::vector<FeatureEntry> features;
  const FeatureEntry* list = nullptr;
};

OpenedQuickSets OpenQuickSets(PreferencesModel& model, const std::string& printerName) {
  OpenedQuickSets opened;
  opened.problem = PrinterCheck::Problem(printerName).value_or(std::string());
  if (opened.problem.empty()) opened.problem = model.Open();
  if (!opened.problem.empty()) return opened;
  opened.features = model.Features();
  opened.list = QuickSetList(opened.features);
  if (opened.list == nullptr) opened.problem = ToolTexts::Text(ToolText::NoQuickSets, {printerName});
  return opened;
}

// The set of that name, or the problem (when the model stands, the names there are).
const OptionEntry* NamedSet(OpenedQuickSets& opened, const std::string& name) {
  if (!opened.problem.empty()) return nullptr;
  const OptionEntry* set = PreferencesModel::FindQuickSet(*opened.list, name);
  if (set == nullptr) opened.problem = PreferencesModel::SharedQuickSetName(*opened.list, name);
  if (set == nullptr && opened.problem.empty()) {
    opened.problem =
        ToolTexts::Text(ToolText::NoQuickSetNamed, {name, PreferencesModel::QuotedNames(SetNames(*opened.list))});
  }
  return set;
}

}  // namespace

std::string QuickSetVerb::Usage() const {
  return "usage: ocelctl quickset list PRINTER\n"
         "       ocelctl quickset apply PRINTER NAME\n"
         "       ocelctl quickset save PRINTER NAME [--for-everyone]\n"
         "       ocelctl quickset delete PRINTER NAME\n\n"
         "list shows the printer's QuickSets: the predefined ones, those saved for everyone and your\n"
         "own; the one chosen in your printing preferences is marked with *, and it says when your\n"
         "preferences have changed since that set was chosen.\n"
         "apply chooses the set in your printing preferences, as picking it in the QuickSet list\n"
         "does, and reports what the set changed. A predefined set keeps the paper\n"
         "size, source, copies and collate of your preferences; a set saved by a user applies all it\n"
         "holds, its paper (a custom form too) among them.\n"
         "save keeps your printing preferences as a set named NAME. A user who may change the\n"
         "printer's settings saves sets for everyone; any other user saves sets only he sees.\n"
         "--for-everyone asks for a set for everyone and is refused for a user who may not. A set of\n"
         "the same name is replaced. The driver's name checks apply: a predefined set's name, an\n"
         "empty name, a backslash or control character, or more than 259 characters (one beyond the basic\n"
         "plane, such as an emoji, counting as two) are refused.\n"
         "delete removes a set you may remove (your own; for a user who may change the printer's\n"
         "settings, also the sets for everyone). Your printing preferences stay as they were.\n"
         "Names are taken as the driver takes them: the spaces around them trimmed, and matched without\n"
         "regard to case for every letter. What the driver says while saving or deleting is written to\n"
         "the error stream (not its question before a delete, which the command answers).\n";
}

std::vector<Verb::Action> QuickSetVerb::Actions() {
  return {{"list", {"PRINTER"}, {}, Calls(&QuickSetVerb::List)},
          {"apply", {"PRINTER", "NAME"}, {}, Calls(&QuickSetVerb::Apply)},
          {"save", {"PRINTER", "NAME"}, {{"--for-everyone", false}}, Calls(&QuickSetVerb::Save)},
          {"delete", {"PRINTER", "NAME"}, {}, Calls(&QuickSetVerb::Delete)}};
}

int QuickSetVerb::List(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  PreferencesModel model(printerName);
  const OpenedQuickSets opened = OpenQuickSets(model, printerName);
  if (!opened.problem.empty()) return report.Failure(opened.problem);
  model.CheckQuickSetAgainstSettings();
  const DWORD current = model.Current(QuickSets::QuickSetFeature);
  for (const OptionEntry& option : opened.list->options) {
    if (option.id == QuickSets::NoSet) continue;
    out << (option.id == current ? "* " : "  ") << option.displayName << " ("
        << PreferencesModel::QuickSetKind(option.id) << ")"
        << (option.unavailable ? " " + ToolTexts::Text(ToolText::Unavailable) : "") << "\n";
  }
  if (current == QuickSets::NoSet) {
    out << ToolTexts::Text(ToolText::MatchesNoSet) << "\n";
  } else if (model.ControlState(QuickSets::SaveAsControl) == ControlState::ShownEnabled) {
    // The set stays chosen when settings leave it; Save As is then offered for the new ones.
    out << ToolTexts::Text(ToolText::ChangedSinceSet) << "\n";
  }
  return kExitOk;
}

int QuickSetVerb::Apply(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  PreferencesModel model(printerName);
  OpenedQuickSets opened = OpenQuickSets(model, printerName);
  const OptionEntry* set = NamedSet(opened, args.Operand(1));
  if (set == nullptr) return report.Failure(opened.problem);
  return OptionsVerb::StoreChoices(model, model.ApplyChoices(opened.features, {{opened.list, set}}), printerName,
                                   report, out);
}

int QuickSetVerb::Save(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  const std::string name = DriverName(args.Operand(1));
  if (args.Has("--for-everyone") && CommandReport::MayNotAdminister()) {
    return report.Failure(CommandReport::OnlyAnAdministrator(ToolText::SavesSetForEveryone));
  }
  PreferencesModel model(printerName);
  const OpenedQuickSets opened = OpenQuickSets(model, printerName);
  if (!opened.problem.empty()) return report.Failure(opened.problem);
  // As the save dialog is used: Save As, the name typed, Save.
  model.Press(QuickSets::SaveAsControl);
  if (!model.SetText(QuickSets::NameBoxControl, Utf8ToWide(name))) {
    return report.Failure(ToolTexts::Text(ToolText::NameDoesNotFitBox, {name, "259"}));
  }
  model.Press(QuickSets::NameBoxControl);
  model.Press(QuickSets::SaveControl);
  // A stored set is a new option of the list (a replaced one gets a new id too), whatever other
  // set or data-file name its name resembles; a refused name may still name a set that was there.
  const std::vector<FeatureEntry> features = model.Features();
  const FeatureEntry* list = QuickSetList(features);
  const auto existed = [&](DWORD id) {
    return std::any_of(opened.list->options.begin(), opened.list->options.end(),
                       [id](const OptionEntry& option) { return option.id == id; });
  };
  const OptionEntry* saved = nullptr;
  if (list != nullptr) {
    for (const OptionEntry& option : list->options) {
      if (option.id >= QuickSets::FirstCustomId && !existed(option.id)) saved = &option;
    }
  }
  if (saved == nullptr) {
    return report.Failure(ToolTexts::Text(ToolText::QuickSetNotSaved, {name}));
  }
  // The sheets' OK keeps the preferences with the new set chosen. Preferences that cannot be kept
  // take the new set with them, so that the save is whole or not done at all.
  if (!model.Store()) {
    const DWORD savedId = saved->id;
    model.Choose(QuickSets::QuickSetFeature, savedId);
    model.Press(QuickSets::DeleteControl);
    return report.Failure(ToolTexts::Text(ToolText::QuickSetNotSavedNotStored, {name}));
  }
  const std::vector<std::string> kept = KeptSettings(model);
  const std::string kind = PreferencesModel::QuickSetKind(saved->id);
  out << (kept.empty()
              ? ToolTexts::Text(ToolText::QuickSetSaved, {saved->displayName, kind})
              : ToolTexts::Text(ToolText::QuickSetSavedKeeps, {saved->displayName, kind, ToolTexts::ListOf(kept)}))
      << "\n";
  return kExitOk;
}

int QuickSetVerb::Delete(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  PreferencesModel model(printerName);
  OpenedQuickSets opened = OpenQuickSets(model, printerName);
  const OptionEntry* set = NamedSet(opened, args.Operand(1));
  if (set == nullptr) return report.Failure(opened.problem);
  const DWORD setId = set->id;
  const std::string shownName = set->displayName;
  if (setId < QuickSets::FirstCustomId)
    return report.Failure(ToolTexts::Text(ToolText::PredefinedNotDeleted, {shownName}));
  if ((setId & QuickSets::PrinterWideIdBit) != 0 && CommandReport::MayNotAdminister()) {
    return report.Failure(ToolTexts::Text(ToolText::ForEveryoneNotDeleted,
                                          {shownName, CommandReport::OnlyAnAdministrator(ToolText::DeletesIt)}));
  }
  // As the dialog is used: the set picked in the list, then Delete (the preferences are not kept).
  model.Choose(QuickSets::QuickSetFeature, setId);
  {
    const DriverMessages::CommandConfirms confirmed;
    model.Press(QuickSets::DeleteControl);
  }
  const std::vector<FeatureEntry> features = model.Features();
  const FeatureEntry* list = QuickSetList(features);
  const bool gone = list != nullptr && std::none_of(list->options.begin(), list->options.end(),
                                                    [setId](const OptionEntry& option) { return option.id == setId; });
  if (!gone) return report.Failure(ToolTexts::Text(ToolText::QuickSetNotDeleted, {shownName}));
  out << ToolTexts::Text(ToolText::QuickSetDeleted, {shownName}) << "\n";
  return kExitOk;
}
