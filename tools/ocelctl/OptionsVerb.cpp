/*
 * Lists a printer's features and options, applies choices to them through the driver's model, and
 * keeps the result as the user's preferences or hands it on as a job's devmode. Each entry point
 * (List, WithChoices, JobDevmode) opens its own PreferencesModel, takes its feature lists,
 * resolves the names and numbers asked for against those lists, and only then calls ApplyChoices.
 * The three differ in the end: List stores the model, WithChoices lends its bridge to a callback,
 * and JobDevmode commits it and copies out the devmode bytes. Problems travel as message strings,
 * where an empty string means success. StoredPreferences and StorePreferences read and write the
 * devmode as one per-user registry value named after the printer.
 */
#include "tools/ocelctl/OptionsVerb.h"

#include <windows.h>
#include <printoem.h>
#include <winreg.h>
#include <winspool.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/data/Database.h"
#include "common/devmode/PrivateDmBlock.h"
#include "common/diagnostics/ZoruStatus.h"
#include "common/ownership/OwnedInterface.h"
#include "common/featureids/FeatureIds.h"
#include "common/ownership/RegistryKey.h"
#include "common/tickets/CZoruProductDataTicketMgr.h"
#include "standin/UnidrvUI.h"
#include "tools/ocelctl/AccountIdChoice.h"
#include "tools/ocelctl/ChoiceNotes.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/PrinterCheck.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "common/identity/RegionalNumbers.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/capability/LocalizedText.h"
#include "uiplugin/controller/CZoruConfigController.h"
#include "uiplugin/devmode/FindPrivateDevmode.h"
#include "uiplugin/jobstorage/CJobStorageFeature.h"
#include "uiplugin/model/ZoruModelIds.h"
#include "uiplugin/parameters/CPTPCParameter.h"

namespace {

// The number a value feature holds: its current option, or for the target's sizes (data-only
// features that a custom target paper fills) the size its option carries as text.
LONG ValueOf(PreferencesModel& model, DWORD featureId) {
  // The target's two sizes are read from text first. Text that is empty, holds anything but digits
  // or is longer than nine characters falls through to the current option id below.
  if (featureId == kFeatureTargetWidth || featureId == kFeatureTargetLength) {
    const std::string text = WideToUtf8(model.Text(featureId));
    // Nine digits give at most 999999999, which a 32-bit LONG holds, so std::stol cannot throw for
    // range here; the test for digits keeps it from throwing for text that is no number.
    if (!text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        text.size() <= 9) {
      return std::stol(text);
    }
  }
  return static_cast<LONG>(model.Current(featureId));
}

// The free-text fields of the job's account id and of a stored job's PIN.
constexpr DWORD kAccountField = kFeatureJobAccountID;
constexpr DWORD kStoredJobPinField = kFeaturePin;

using FeatureEntry = PreferencesModel::FeatureEntry;
using OptionEntry = PreferencesModel::OptionEntry;
using ValueFeatureEntry = PreferencesModel::ValueFeatureEntry;

}  // namespace

std::string OptionsVerb::Usage() const {
  return "usage: ocelctl options PRINTER [--set FEATURE=OPTION]... [--pin DIGITS]\n\n"
         "Without --set, lists the printer's features and their options as the driver shows them: the\n"
         "current choice is marked with *, options that are not available now are marked (unavailable).\n"
         "A feature whose option is a number is listed as FEATURE = VALUE (LEAST to MOST) and is set\n"
         "with --set FEATURE=NUMBER within that range.\n"
         "--set applies each choice through the driver's model, in order, as if made in the printing\n"
         "preferences (the constraints between options run), and keeps the result as your printing\n"
         "preferences for the printer. Names are matched without regard to case. A choice that the\n"
         "constraints change or refuse is reported, and the command then exits with 1; other\n"
         "features that the constraints change are listed with the option they had. Options are\n"
         "shown and reported as the kept settings give them back: reading them holds them to what the\n"
         "constraints forbid, and keeps an option chosen after a constraint selected another (a page\n"
         "order chosen after the collation).\n"
         "--pin gives the PIN of a job kept under a PIN (" +
         JobSettingsArguments::PinRule() +
         "), with\n"
         "that job storage chosen; the storage is refused without a PIN.\n";
}

// Splits at the first equals sign, so a later one belongs to the option: "a=b=c" gives "a" and
// "b=c". Text without the sign or with nothing before it gives nullopt, and so does "a=" unless
// emptyOption is set.
std::optional<std::pair<std::string, std::string>> OptionsVerb::ParseChoice(const std::string& text, bool emptyOption) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || (equals + 1 == text.size() && !emptyOption)) return std::nullopt;
  return std::make_pair(text.substr(0, equals), text.substr(equals + 1));
}

std::vector<Verb::Action> OptionsVerb::Actions() {
  return {{"", {"PRINTER"}, {{"--set", true, true}, {"--pin"}}, Calls(&OptionsVerb::List)}};
}

// Builds the text that follows a feature's name in the listing from up to three remarks: what the
// feature is, which feature it follows and what it waits for. The first is led in by " -- " and
// later ones by "; ", so two remarks read " -- one; two"; with none the result is empty and can be
// streamed as it is.
std::string OptionsVerb::FeatureNote(PreferencesModel& model, const std::vector<FeatureEntry>& features,
                                     DWORD featureId, const std::function<std::string(DWORD)>& nameOf) {
  std::vector<std::string> said;
  if (std::string what = ChoiceNotes::What(featureId, 0, nameOf); !what.empty()) said.push_back(std::move(what));
  if (const DWORD followed = ChoiceNotes::Follows(featureId)) {
    said.push_back(ToolTexts::Text(ToolText::Follows, {nameOf(followed)}));
  }
  const std::string waiting = model.WaitsFor(features, featureId);
  if (!waiting.empty()) said.push_back(ToolTexts::Text(ToolText::WaitsFor, {waiting}));
  std::string note;
  for (const std::string& text : said) note += (note.empty() ? " -- " : "; ") + text;
  return note;
}

// Works in two halves after shared checks: with no --set it lists and returns, otherwise it
// resolves, applies and stores. The arguments are checked for form before the printer is opened,
// so a mistyped option is reported as a usage error even when the printer does not exist.
int OptionsVerb::List(const Arguments& args, const CommandReport& report, std::ostream& out) {
  const std::string& printerName = args.Operand(0);
  std::vector<std::pair<std::string, std::string>> choices;
  for (const std::string& text : args.Values("--set")) {
    // The account's text may be cleared: an empty option is the account's alone.
    const auto choice = ParseChoice(text, true);
    if (!choice) return report.UsageError(CommandReport::BadValue("--set", text, ExpectedChoice()));
    choices.push_back(*choice);
  }
  // The PIN is a secret: no message repeats it.
  const std::optional<std::string> pin = args.Value("--pin");
  // The message is built from the rule alone and not from the text typed, unlike the BadValue
  // messages for --set, which quote their argument.
  if (pin && !JobSettingsArguments::IsPin(*pin)) {
    return report.UsageError(PinExpected());
  }
  if (pin && choices.empty()) return report.UsageError(ToolTexts::Text(ToolText::OptionGoesWith, {"--pin", "--set"}));
  if (const auto missing = PrinterCheck::Problem(printerName)) return report.Failure(*missing);
  PreferencesModel model(printerName);
  const std::string problem = model.Open();
  if (!problem.empty()) return report.Failure(problem);
  const std::vector<FeatureEntry> features = model.Features();
  const std::vector<ValueFeatureEntry> valueFeatures = model.ValueFeatures();
  const std::string typedAccount = model.TypedAccountName();
  // This check has to wait for the opened model, because only its list of value features tells
  // which choices are numbers.
  if (const std::string ambiguous = AmbiguousNumber(valueFeatures, choices); !ambiguous.empty()) {
    return report.UsageError(ambiguous);
  }

  if (choices.empty()) {
    // A note names a feature as the listing does, either kind.
    const auto nameOf = [&](DWORD featureId) {
      // Value features are searched first; FeatureName gets just the ids that are not among them.
      const auto number = std::find_if(valueFeatures.begin(), valueFeatures.end(),
                                       [featureId](const ValueFeatureEntry& entry) { return entry.id == featureId; });
      return number != valueFeatures.end() ? number->name : PreferencesModel::FeatureName(features, featureId);
    };
    // Both kinds of feature in feature-id order, as the pages show them.
    auto value = valueFeatures.begin();
    // Merges the two lists. The iterator lives outside the lambda, so each call goes on where the
    // last one stopped, which is right only while both lists are in ascending id order. With
    // features 3 and 8 and value features 5 and 12, the call for 8 prints 5 first, and 12 is left
    // for the call after the loop.
    const auto listValuesBefore = [&](DWORD featureId) {
      for (; value != valueFeatures.end() && value->id < featureId; ++value) {
        out << value->name << " = " << ValueOf(model, value->id) << " ("
            << ToolTexts::Text(ToolText::Range, {std::to_string(value->least), std::to_string(value->most)}) << ")"
            << (value->driversOwn ? " -- " + ToolTexts::Text(ToolText::SetByTheDriver)
                                  : FeatureNote(model, features, value->id, nameOf))
            << "\n";
      }
    };
    for (const FeatureEntry& feature : features) {
      listValuesBefore(feature.id);
      out << feature.name << FeatureNote(model, features, feature.id, nameOf) << "\n";
      const DWORD current = model.Current(feature.id);
      for (const OptionEntry& option : feature.options) {
        const std::string what = ChoiceNotes::What(feature.id, option.id, nameOf);
        out << "  " << (option.id == current ? "* " : "  ") << option.displayName
            << (option.unavailable ? " " + ToolTexts::Text(ToolText::Unavailable) : "")
            << (what.empty() ? "" : " -- " + what) << "\n";
      }
    }
    // Prints the value features that come after the last option feature. The bound is one past the
    // last document feature because the lambda stops before the id it is given.
    listValuesBefore(TARNU_FEATURE_LAST_DOCUMENT + 1);
    // The typed account is a free text, in neither of the two lists, so it gets a line of its own;
    // the line is left out when the model gives no name for it.
    if (!typedAccount.empty()) {
      const std::string typed = WideToUtf8(model.Text(kAccountField));
      out << typedAccount << " = " << (typed.empty() ? ToolTexts::Text(ToolText::NoneTyped) : typed) << " -- "
          << ToolTexts::Text(ToolText::TypedAccountNote) << "\n";
    }
    return kExitOk;
  }

  // The account id by its own rule, checked with this model before anything changes; the last named stands.
  const std::string accountName = AccountIdChoice::FeatureName(model);
  std::optional<std::string> account;
  // Takes the account's choices out of the list, so that ResolveByName below sees only options and
  // numbers. Each of them is checked, even one that a later choice replaces: two choices of
  // "first" and "second" must both pass, and "second" is what is kept.
  for (auto choice = choices.begin(); choice != choices.end();) {
    // ParseChoice let empty options through for the account's sake; for other features they are
    // turned down here, with the same message that List gives for a malformed choice.
    if (choice->second.empty() && (accountName.empty() || !SameNameIgnoringCase(choice->first, accountName))) {
      return report.UsageError(CommandReport::BadValue("--set", choice->first + "=", ExpectedChoice()));
    }
    if (accountName.empty() || !SameNameIgnoringCase(choice->first, accountName)) {
      ++choice;
      continue;
    }
    const AccountIdChoice::Refusal refusal = AccountIdChoice::Check(model, Utf8ToWide(choice->second));
    if (!refusal.words.empty()) {
      return AccountIdChoice::Tell(refusal, "--set", choice->first + "=" + choice->second, report);
    }
    account = choice->second;
    // erase returns the element after the removed one, so the loop must not advance the iterator
    // as well.
    choice = choices.erase(choice);
  }
  // Every name and number is checked before anything changes.
  PreferencesModel::Resolved resolved;
  PreferencesModel::Values values;
  const std::string unknown = PreferencesModel::ResolveByName(features, choices, resolved, &valueFeatures, &values);
  if (!unknown.empty()) return report.Failure(unknown);
  // The PIN goes into the model before the choices are applied, so a job storage that needs it
  // finds it already there.
  const std::string pinProblem = TakePin(model, resolved, pin);
  if (!pinProblem.empty()) return report.Failure(pinProblem);
  PreferencesModel::ChoiceOutcome outcome = model.ApplyChoices(features, resolved, values);
  // The account is taken after the choices. A refusal returns before StoreChoices, so the stored
  // preferences stay as they were although the model in memory has changed.
  if (account) {
    const std::string refused = AccountIdChoice::Take(model, Utf8ToWide(*account));
    if (!refused.empty()) return report.Failure(refused);
    // Reported next to the choices that were kept, so StoreChoices prints it with them; an account
    // that was cleared is told as "(none typed)".
    outcome.kept.push_back(accountName + ": " + (account->empty() ? "(none typed)" : *account));
  }
  return StoreChoices(model, outcome, printerName, report, out);
}

// Settles the PIN against the job storage that will be in force once the choices are applied, and
// puts it into the model if one was given. Returns the problem, or an empty string when the
// choices can go ahead.
std::string OptionsVerb::TakePin(PreferencesModel& model, const PreferencesModel::Resolved& resolved,
                                 const std::optional<std::string>& pin) {
  // The last choice of the feature is the one that stands.
  const auto lastStorage = std::find_if(resolved.rbegin(), resolved.rend(), [](const auto& choice) {
    return choice.first->id == CJobStorageFeature::JobStorageFeature;
  });
  // With no storage among the choices, the one already in the preferences decides. So a PIN may
  // come with an unrelated --set as long as the preferences already keep jobs under a PIN.
  const bool underPin =
      lastStorage != resolved.rend()
          ? lastStorage->second->id == CJobStorageFeature::StoreUnderPinMode
          : model.Current(CJobStorageFeature::JobStorageFeature) == CJobStorageFeature::StoreUnderPinMode;
  if (pin) {
    if (!underPin) return ToolTexts::Text(ToolText::PinWithoutPinStorage);
    return model.SetText(CJobStorageFeature::PinFeature, Utf8ToWide(*pin))
               ? std::string()
               : ToolTexts::Text(ToolText::NoPinForStoredJob);
  }
  // A job meant to be locked is never sent open: without a PIN the choice is refused.
  if (lastStorage != resolved.rend() && underPin &&
      !JobSettingsArguments::IsPin(WideToUtf8(model.Text(CJobStorageFeature::PinFeature)))) {
    return ToolTexts::Text(ToolText::NeedsItsPin, {lastStorage->first->name, lastStorage->second->displayName,
                                                   JobSettingsArguments::PinRule()});
  }
  return std::string();
}

// Ends a --set run: a failed outcome stops before anything is printed or stored. Choices that were
// not kept do not stop it; they go to the error stream, the rest is stored, and the exit code is
// then a failure. A script must therefore not take that code to mean that the preferences are
// unchanged.
int OptionsVerb::StoreChoices(PreferencesModel& model, const PreferencesModel::ChoiceOutcome& outcome,
                              const std::string& printerName, const CommandReport& report, std::ostream& out) {
  if (!outcome.failed.empty()) return report.Failure(outcome.failed);
  for (const std::string& line : outcome.kept) out << line << "\n";
  for (const std::string& line : outcome.notKept) report.Err() << report.Command() << ": " << line << "\n";
  for (const std::string& line : outcome.changed) out << line << "\n";
  if (!model.Store()) return report.Failure(ToolTexts::Text(ToolText::PreferencesNotStored));
  out << ToolTexts::Text(ToolText::PreferencesStored, {printerName}) << "\n";
  return outcome.notKept.empty() ? kExitOk : kExitFailure;
}

namespace {

// A job's request of settings as the model's choices: the options (by feature id, then by name) in
// the order given, the values typed after them, and the copy count (when above 0) right after a
// QuickSet that leads, before the other settings, so that the set does not take it back and a
// setting named beside them stands over what their constraints select. Empty when every name and
// number is the printer's, else the problem.
std::string ResolveRequest(PreferencesModel& model, const std::vector<FeatureEntry>& features,
                           const std::vector<ValueFeatureEntry>& valueFeatures,
                           const std::vector<std::pair<DWORD, std::string>>& choices,
                           const std::vector<std::pair<std::string, std::string>>& named,
                           const std::vector<std::pair<DWORD, LONG>>& numbers, long long copies,
                           PreferencesModel::Resolved& resolved, PreferencesModel::Values& values) {
  std::string unknown = PreferencesModel::ResolveById(features, choices, resolved);
  if (!unknown.empty()) return unknown;
  // An oversize paper is for applications: the job takes it as an application's choice of its
  // paper number, which no page offers; the constraints then lay the page out for it.
  const auto twin = std::find_if(resolved.begin(), resolved.end(), [&model](const auto& entry) {
    return entry.first->id == TARNU_FEATURE_PAPERSIZE && model.IsOversizePaper(entry.second->id);
  });
  if (twin != resolved.end()) {
    // This choice reaches the model at once, ahead of those that ApplyChoices makes later, so they
    // are applied on top of this paper and the layout that comes with it.
    if (!model.ChooseAsApplication(TARNU_FEATURE_PAPERSIZE, twin->second->id)) {
      return ToolTexts::Text(ToolText::DriverRefusedPaper, {twin->second->displayName});
    }
    // The paper has been chosen already and must not be applied a second time. It is removed
    // before anything more is appended, which could invalidate the iterator, and before
    // resolved.size() is used as a position below.
    resolved.erase(twin);
  }
  unknown = PreferencesModel::ResolveByName(features, named, resolved, &valueFeatures, &values);
  if (!unknown.empty()) return unknown;
  const auto valueFeature = [&valueFeatures](DWORD featureId) -> const ValueFeatureEntry* {
    const auto found = std::find_if(valueFeatures.begin(), valueFeatures.end(),
                                    [featureId](const ValueFeatureEntry& entry) { return entry.id == featureId; });
    return found != valueFeatures.end() ? &*found : nullptr;
  };
  for (const auto& [featureId, value] : numbers) {
    const ValueFeatureEntry* feature = valueFeature(featureId);
    if (feature == nullptr) return ToolTexts::Text(ToolText::NoSuchFeature, {std::to_string(featureId)});
    if (value < feature->least || value > feature->most) {
      return PreferencesModel::OutOfRange(feature->name, feature->least, feature->most, std::to_string(value));
    }
    // The third member is the place among the options at which the value is set. The full count
    // puts it after all of them: with three options resolved, the position is 3.
    values.push_back({feature, value, resolved.size()});
  }
  // A count of 0 leaves the copies as the preferences have them. The count stays a long long until
  // it has been compared with the model's maximum, so the cast to LONG below cannot cut it.
  if (copies > 0) {
    const LONG most = model.MaxCopies();
    const ValueFeatureEntry* feature = valueFeature(kFeatureCopies);
    if (feature == nullptr || copies > most) {
      return ToolTexts::Text(ToolText::CopiesAtMost, {std::to_string(most), std::to_string(copies)});
    }
    // Position 1 is right after the first option, position 0 before all of them. For a QuickSet, a
    // paper and a tray the copies go in at 1; for a paper and a tray alone they go in at 0.
    const bool setFirst = !resolved.empty() && resolved.front().first->id == TARNU_FEATURE_QUICKSET;
    values.insert(values.begin(), {feature, static_cast<LONG>(copies), setFirst ? size_t{1} : size_t{0}});
  }
  return std::string();
}

}  // namespace

// Applies a job's settings to a model opened for this call and lends its bridge to the callback.
// The choices by id go in ahead of the named ones. Nothing is stored here, and the model ends with
// the call, so the callback has to finish with the bridge before it returns.
PreferencesModel::ChoiceOutcome OptionsVerb::WithChoices(
    const std::string& printerName, const JobSettings& settings,
    const std::vector<std::pair<std::string, std::string>>& choices,
    const std::function<std::string(DevmodeModelBridge&)>& use, std::string* usage) {
  PreferencesModel::ChoiceOutcome outcome;
  PreferencesModel model(printerName);
  outcome.failed = model.Open();
  if (!outcome.failed.empty()) return outcome;
  const std::vector<FeatureEntry> features = model.Features();
  const std::vector<ValueFeatureEntry> valueFeatures = model.ValueFeatures();
  outcome.failed = AmbiguousNumber(valueFeatures, choices);
  if (!outcome.failed.empty()) {
    // Only an ambiguous number fills usage as well as failed, which lets the caller tell a badly
    // written argument from a request that the printer cannot meet.
    if (usage != nullptr) *usage = outcome.failed;
    return outcome;
  }
  PreferencesModel::Resolved resolved;
  PreferencesModel::Values values;
  // The 0 stands for no copy count, so the copies change only if a choice or a number names them.
  outcome.failed =
      ResolveRequest(model, features, valueFeatures, settings.choices, choices, settings.numbers, 0, resolved, values);
  if (!outcome.failed.empty()) return outcome;
  outcome = model.ApplyChoices(features, resolved, values);
  // The callback runs even when some choices were not kept; the caller finds those in the outcome.
  // A problem the callback returns becomes the outcome's failure.
  if (outcome.failed.empty()) outcome.failed = use(model.Bridge());
  return outcome;
}

// Returns the usage message for the first ambiguous number, or an empty string. Choices that name
// no value feature are passed over, an unknown name among them, which ResolveByName reports later.
std::string OptionsVerb::AmbiguousNumber(const std::vector<ValueFeatureEntry>& valueFeatures,
                                         const std::vector<std::pair<std::string, std::string>>& choices) {
  // Only a number is read as the region writes it; an option's name stays as it is named.
  for (const auto& [featureName, value] : choices) {
    if (PreferencesModel::FindValueFeature(&valueFeatures, featureName) == nullptr) continue;
    if (const std::string ambiguous = CommandReport::AmbiguousNumber(value); !ambiguous.empty()) {
      return CommandReport::BadValue("--set", featureName + "=" + value, ambiguous);
    }
  }
  return std::string();
}

std::string OptionsVerb::ExpectedChoice() { return ToolTexts::Text(ToolText::Expected, {"FEATURE=OPTION"}); }

std::string OptionsVerb::PinExpected() {
  return ToolTexts::Text(ToolText::ExpectedFor, {"--pin", JobSettingsArguments::PinRule()});
}

namespace {

// The refusal of an account id that does not fit the driver's settings beside the job's other texts
// (their data area is shared): how many of its characters would.
std::string AccountThatFits(PreferencesModel& model, const std::u16string& account) {
  // Halves the gap between a length taken to fit and one known to fail, the whole text that the
  // caller could not commit. With 10 characters of which 6 fit, it tries 5 (fits), 7 (fails) and 6
  // (fits), then stops as 6 and 7 are neighbours.
  size_t fits = 0;
  size_t fails = account.size();
  while (fails - fits > 1) {
    const size_t middle = (fits + fails) / 2;
    // Each trial overwrites the account in the model, and the last one tried need not be the one
    // that fits. After this search the model is good for the message only, so the caller must
    // return without using its devmode.
    if (model.SetText(kAccountField, account.substr(0, middle)) && model.Commit()) {
      fits = middle;
    } else {
      fails = middle;
    }
  }
  // Only a custom paper's name stored before names were held to their limit leaves less room.
  return ToolTexts::Text(
      ToolText::AccountIdDoesNotFit,
      {std::to_string(account.size()), fits > 0 ? ToolTexts::Text(ToolText::AtMostCharactersFit, {std::to_string(fits)})
                                                : ToolTexts::Text(ToolText::NoneFits)});
}

// The paper of the job, when it is longer than the job's settings hold.
std::string JobPaperTooLong(PreferencesModel& model, const std::vector<FeatureEntry>& features) {
  // Reads the paper in force after the choices and their constraints, so a long paper that comes
  // from the preferences is caught as well as one chosen for this job.
  const DWORD paper = model.Current(TARNU_FEATURE_PAPERSIZE);
  const auto feature = std::find_if(features.begin(), features.end(),
                                    [](const FeatureEntry& entry) { return entry.id == TARNU_FEATURE_PAPERSIZE; });
  return OptionsVerb::PaperTooLong(feature != features.end() ? PreferencesModel::OptionName(*feature, paper) : "",
                                   model.PaperLengthTenths(paper));
}

}  // namespace

// Lengths are in tenths of a millimetre, and a paper of exactly the longest length passes.
std::string OptionsVerb::PaperTooLong(const std::string& paperName, DWORD lengthTenths) {
  if (lengthTenths <= LongestPaperTenths) return std::string();
  // Dividing by 10.0 keeps the last digit: 2794 tenths are told as 279.4 millimetres, where a
  // whole-number division would give 279.
  const auto millimetres = [](DWORD tenths) { return RegionalNumbers::Decimal(tenths / 10.0, 1); };
  // Printed, it would be cut to that length and its page shrunk to fit.
  return ToolTexts::Text(ToolText::PaperTooLong,
                         {paperName, millimetres(lengthTenths), millimetres(LongestPaperTenths)});
}

// Makes the devmode of one job from the stored preferences and the choices given, and stores
// nothing. Returns an empty string on success, also when some choices were not kept, so the caller
// has to look at notKept too. On a problem devmode is left untouched, but notKept and changed may
// already have been added to.
std::string OptionsVerb::JobDevmode(const std::string& printerName,
                                    const std::vector<std::pair<DWORD, std::string>>& choices,
                                    std::vector<BYTE>& devmode, std::vector<std::string>& notKept, long long copies,
                                    std::vector<std::string>* changed, const JobTexts* texts,
                                    const std::vector<std::pair<DWORD, LONG>>* numbers,
                                    std::map<DWORD, std::string>* preferred) {
  PreferencesModel model(printerName);
  const std::string problem = model.Open();
  if (!problem.empty()) return problem;
  const std::vector<FeatureEntry> features = model.Features();
  // Read before the choices are applied, because afterwards the model's current options are the
  // job's and no longer the user's. A feature whose current option is not in its list gets no
  // entry.
  if (preferred != nullptr) {
    for (const FeatureEntry& feature : features) {
      const DWORD current = model.Current(feature.id);
      for (const auto& option : feature.options) {
        if (option.id == current) (*preferred)[feature.id] = option.optionName;
      }
    }
  }
  const std::vector<ValueFeatureEntry> valueFeatures = model.ValueFeatures();
  PreferencesModel::Resolved resolved;
  PreferencesModel::Values values;
  const std::string unknown =
      ResolveRequest(model, features, valueFeatures, choices, {},
                     numbers != nullptr ? *numbers : std::vector<std::pair<DWORD, LONG>>{}, copies, resolved, values);
  if (!unknown.empty()) return unknown;
  const PreferencesModel::ChoiceOutcome outcome = model.ApplyChoices(features, resolved, values);
  if (!outcome.failed.empty()) return outcome.failed;
  notKept.insert(notKept.end(), outcome.notKept.begin(), outcome.notKept.end());
  if (changed != nullptr) changed->insert(changed->end(), outcome.changed.begin(), outcome.changed.end());
  if (texts != nullptr && texts->accountId) {
    if (std::string refused = AccountIdChoice::Take(model, *texts->accountId); !refused.empty()) return refused;
  }
  if (texts != nullptr && texts->storedJobPin && !model.SetText(kStoredJobPinField, *texts->storedJobPin)) {
    return ToolTexts::Text(ToolText::NoStoredJobPin);
  }
  // Checked once the choices have settled the paper, and before the commit, so a paper that is too
  // long is named as the reason and no devmode is made.
  if (const std::string tooLong = JobPaperTooLong(model, features); !tooLong.empty()) return tooLong;
  if (!model.Commit()) {
    // The commit can fail because the texts together are too long. When the job brings an account
    // id, that is the text reported, with the length that would fit.
    if (texts != nullptr && texts->accountId) return AccountThatFits(model, *texts->accountId);
    return ToolTexts::Text(ToolText::JobDevmodeNotMade);
  }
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

// Returns the stored devmode only if it is exactly of the size asked for and passes the private
// block's check. An empty vector covers both preferences never stored and ones that no longer
// match, so the caller needs one fallback for the two; a lack of memory throws instead.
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
  // The size test comes first, so the registry is not read into a buffer too small for a DEVMODEW
  // and the cast below has a whole structure behind it. A longer stored value makes the query
  // fail, and a shorter one is caught by comparing the size it returns.
  if (stored.size() < sizeof(DEVMODEW) ||
      UnlessOutOfMemory(RegQueryValueExW(key.get(), Utf8ToWide(printerName).c_str(), nullptr, &type, stored.data(),
                                         &size)) != ERROR_SUCCESS ||
      type != REG_BINARY || size != stored.size()) {
    return {};
  }
  const auto* devmode = reinterpret_cast<const DEVMODEW*>(stored.data());
  // The devmode's own account of its length must agree with the buffer before its private part is
  // looked at. With a dmSize of 220 and a dmDriverExtra of 3000, only a buffer of 3220 bytes goes
  // on to the check of the private block.
  if (static_cast<size_t>(devmode->dmSize) + devmode->dmDriverExtra != stored.size() ||
      !IsPrivateDevmodeValid(devmode)) {
    return {};
  }
  return stored;
}

// Writes the bytes as they are given, without checking them; the checks are made on reading. The
// key is created if it is absent, so the first store for a user works, and the type has to stay
// REG_BINARY because StoredPreferences accepts no other.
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
