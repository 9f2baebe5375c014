// The driver's model of one printer for the duration of a command, through the devmode-model bridge
// the plug-in's roads take: the core driver's devmode (the user's preferences when he has stored
// some) brought into the model, and the model written back into it on the preferences road.
#pragma once

#include <windows.h>
#include <printoem.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/ownership/OwnedInterface.h"
#include "standin/UnidrvUI.h"
#include "tools/ocelctl/DataFileConnectionUse.h"
#include "uiplugin/bridge/DevmodeModelBridge.h"
#include "uiplugin/model/CZoruConstraintChoices.h"

struct _FEATURE_INFO;
struct _TPrivateDm;
class IZoruSnapShot;

class PreferencesModel {
 public:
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

  // A feature whose option is a number the user types (a scale, a copy count, a slider), within
  // its range.
  struct ValueFeatureEntry {
    DWORD id;
    std::string name;
    LONG least;
    LONG most;
    bool driversOwn;  // no help for the user (no box of the pages): the driver derives it
  };
  struct ValueChoice {
    const ValueFeatureEntry* feature;
    LONG value;
    size_t after;  // how many of the resolved choices the command named before it
  };

  using Resolved = std::vector<std::pair<const FeatureEntry*, const OptionEntry*>>;
  using Values = std::vector<ValueChoice>;
  // The choices made through the model, in order, and what the model then holds: the choices it
  // kept, those its constraints changed or refused, and the other features its constraints changed.
  struct ChoiceOutcome {
    std::vector<std::string> kept;     // "Feature: Option"
    std::vector<std::string> notKept;  // "Feature: Option was ..."
    std::vector<std::string> changed;  // "Feature: Option (chosen by the driver's constraints, was ...)"
    std::string failed;                // why the choices could not be kept and read back; empty when they were
  };

  explicit PreferencesModel(const std::string& printerName);
  ~PreferencesModel();
  PreferencesModel(const PreferencesModel&) = delete;
  PreferencesModel& operator=(const PreferencesModel&) = delete;

  // Empty when the model stands, else the problem.
  std::string Open();
  // Why the settings cannot be kept, in words: with an account id, that it shares the settings'
  // room with the paper's name and the job's other texts.
  std::string CannotBeKept();

  // The model as the driver holds it once its settings are kept and read back by a new model:
  // reading them runs the constraints of every feature in turn, which the data file's defaults or
  // the user's choices need not meet (borderless printing on plain paper); an option a constraint
  // selected as another setting changed, and a later choice replaced, is read back as kept.
  // A model nobody changed since it was read (untouched says so), whose settings come back as the
  // bytes it was read from, is the model a new one would read: it is not built again.
  [[nodiscard]] bool Settle(bool untouched = false) {
    return Commit() && ((untouched && m_devmode == m_readFrom) || Read().empty());
  }

  IZoruSnapShot* Snapshot() { return m_bridge->Snapshot(); }
  DevmodeModelBridge& Bridge() { return *m_bridge; }

  // The document features the user sees, with their options, in feature-id order.
  std::vector<FeatureEntry> Features();
  // The account's name when the account is the id typed, as the Services page offers it while no
  // account-ID list is there (the list then takes no part, and its own entry stands for no id);
  // empty while the list offers the ids, or when the printer takes no account id.
  std::string TypedAccountName();
  // The document features whose option is a number the user types, with their ranges, in
  // feature-id order.
  std::vector<ValueFeatureEntry> ValueFeatures();
  // Whether the application-flags feature sets the feature from the printing application as the
  // model is built: nobody chooses it.
  static bool IsSetFromTheApplication(const _FEATURE_INFO& info);
  // Whether the feature takes no part in the model: the account-ID list without its file, whose
  // own entry no page shows.
  static bool IsTakingNoPart(const _FEATURE_INFO& info);
  // The feature's label in the user's language; its PrintSchema display name when the strings
  // library has no text for it.
  static std::string Label(const _FEATURE_INFO& info);

  DWORD Current(DWORD featureId) { return m_bridge->Current(featureId); }
  // Whether the paper size's option is an oversize paper (the twin of a paper or of a form), which
  // an application asks for by its paper number and no page offers.
  bool IsOversizePaper(DWORD optionId);

  // A user's choice through the model, as a changed control makes it: the user's selection, then
  // the notification that runs the constraints of that feature. A choice of an option that is not
  // available now, or that conflicts with the other settings, is refused and the feature keeps its
  // option. False when refused.
  bool Choose(DWORD featureId, DWORD optionId);
  // An application's choice of an option through the public devmode (a paper number, say), as the
  // driver takes one when it merges that devmode: whether or not a page offers the option. False,
  // with the feature's option as it was, when the option is not taken.
  bool ChooseAsApplication(DWORD featureId, DWORD optionId);
  // A value the user types into a feature (its option id is the value), within the feature's range;
  // empty when chosen, else the problem.
  std::string ChooseNumber(DWORD featureId, LONG value);
  // A button of the sheets pressed: its feature told of the change, as a click tells it.
  void Press(DWORD featureId) { m_bridge->Choose(featureId, Current(featureId)); }
  // A box left, as tabbing out of it leaves it: its feature is told it lost the focus.
  void LeaveBox(DWORD featureId);
  // An escape from one feature to the object that serves another; ZORU_FAILURE when none does.
  [[nodiscard]] DWORD Escape(DWORD requestingFeatureId, DWORD featureId, DWORD escapeId, void* in = nullptr,
                             void* out = nullptr);
  // The state of a feature's control (0 or 1 hidden, 2 disabled, 3 enabled, 4 focused).
  DWORD ControlState(DWORD featureId);
  // Why the tool does not offer the feature for this printer, in words; empty when it does. The EPS
  // preview is shown only for a printer on the maker's large-format port, the preview before
  // printing only for one on a USB or network port, and the TrueType font option only for printers
  // with fonts of their own (it reaches no job of the others); the model check acts only as the
  // sheets close with OK. The options other than the current one are then unavailable.
  std::string NotOfferedBecause(DWORD featureId);
  // The QuickSet list shows the set the settings match, or no set, as the sheets show it once a
  // setting changes; the tool itself keeps the set last chosen with the preferences.
  void CheckQuickSetAgainstSettings();
  // The most copies the printer makes (the copies feature's range); 0 when the model has no copies.
  LONG MaxCopies();

  // The model into the devmode (block, public fields and their mirror), the core driver's colour
  // mode with it.
  bool Commit();
  const std::vector<BYTE>& DevmodeBytes() const { return m_devmode; }
  // The text of a free-text feature, as its field would take it: its option 1's display name.
  bool SetText(DWORD featureId, const std::u16string& text);
  // That text; empty when the feature has none.
  std::u16string Text(DWORD featureId);
  // The model into the devmode, stored as the user's preferences.
  bool Store();
  DEVMODEW* Devmode() { return reinterpret_cast<DEVMODEW*>(m_devmode.data()); }
  // The choices made in order, each value typed after the choices it follows, the model settled,
  // and what became of them: why a setting changed is read from the driver's record of what its
  // constraints chose (and the settings that held each), from the QuickSet applied, or from a
  // custom form's own setting.
  ChoiceOutcome ApplyChoices(const std::vector<FeatureEntry>& features, const Resolved& resolved,
                             const Values& values = {});
  // The current option of every listed feature.
  std::map<DWORD, DWORD> Selections(const std::vector<FeatureEntry>& features);
  // Why a feature the choices did not name changed, when a custom form is why: the form whose own
  // setting it is, or the one left; empty otherwise.
  std::string ChangedBecause(const std::vector<FeatureEntry>& features, const std::map<DWORD, DWORD>& before,
                             DWORD featureId);
  // Whether the paper-size option is one of the user's custom forms.
  bool IsCustomForm(DWORD paperOption);
  // The paper-size option's length, tenths of a millimetre, as the model holds it; 0 when it holds
  // none.
  DWORD PaperLengthTenths(DWORD paperOption);

  // Lookups by the names a person types, without regard to case: a feature by its label, an option
  // by its shown or its own name.
  static const FeatureEntry* FindFeature(const std::vector<FeatureEntry>& features, const std::string& name);
  static const OptionEntry* FindOption(const FeatureEntry& feature, const std::string& name);
  // A QuickSet of the list by the name a person types, trimmed as the driver trims a set's name and
  // matched against the names the sets are shown by: a user's set named like a data-file name
  // ("Default") or like the no-set entry is his own set. A name two sets are shown by names neither:
  // the name with the set's kind as "quickset list" shows it ("Mine (yours)") names one. Null when
  // no set, or more than one, is shown by that name.
  static const OptionEntry* FindQuickSet(const FeatureEntry& list, const std::string& name);
  // The kind of a QuickSet as the tool shows it beside its name: "predefined", "for everyone" or
  // "yours".
  static std::string QuickSetKind(DWORD optionId);
  // Why a name names no one QuickSet when several are shown by it ("\"Mine\" is the name of 2
  // QuickSets: ..."); empty otherwise.
  static std::string SharedQuickSetName(const FeatureEntry& list, const std::string& name);
  // A value feature by its label; null when there is none (or no list).
  static const ValueFeatureEntry* FindValueFeature(const std::vector<ValueFeatureEntry>* features,
                                                   const std::string& name);
  // The feature's label; its number when the list has no such feature.
  static std::string FeatureName(const std::vector<FeatureEntry>& features, DWORD featureId);
  // "Feature: Option" of the switch the feature's choice waits for while that switch is off; empty
  // when the choice counts as it stands.
  std::string WaitsFor(const std::vector<FeatureEntry>& features, DWORD featureId);
  // The option's shown name; its number when the feature has no such option.
  static std::string OptionName(const FeatureEntry& feature, DWORD optionId);
  // The choices (feature name, option name) as the model's features and options; empty when every
  // name is known, else the problem.
  // With value features given, a choice may name one of them with a number within its range, which
  // goes to values.
  static std::string ResolveByName(const std::vector<FeatureEntry>& features,
                                   const std::vector<std::pair<std::string, std::string>>& choices, Resolved& resolved,
                                   const std::vector<ValueFeatureEntry>* valueFeatures = nullptr,
                                   Values* values = nullptr);
  // "NAME takes LEAST to MOST, not VALUE"
  static std::string OutOfRange(const std::string& name, LONG least, LONG most, const std::string& value);
  // The choices (feature id, option name) likewise; the problem names the feature by its id when
  // the printer has no such feature.
  static std::string ResolveById(const std::vector<FeatureEntry>& features,
                                 const std::vector<std::pair<DWORD, std::string>>& choices, Resolved& resolved);
  // "unknown option ... of FEATURE; the options are ..."
  static std::string UnknownOption(const FeatureEntry& feature, const std::string& optionName);
  // The names quoted, as alternatives ("a", "b" or "c").
  static std::string QuotedNames(const std::vector<std::string>& names);
  // The printer the model is of.
  HANDLE Printer() const { return m_printer; }

 private:
  // A new model of the devmode; empty when it stands, else the problem.
  std::string Read();
  static const OptionEntry* FindChoice(const FeatureEntry& feature, const std::string& name);
  // The options the settings' constraints took out of the feature, each unavailable where it stood:
  // a choice names them, and an earlier choice of the same command may give them back.
  void AddOptionsTakenAway(DWORD featureId, std::vector<OptionEntry>& options);
  // The model settled; false with the outcome's failure when it could not be.
  bool SettleFor(ChoiceOutcome& outcome, bool untouched);
  // What the driver recorded of its constraints' choices while the choices were made, kept across
  // the settling that builds the model again: the latest choice of each feature after the mark,
  // and each feature's option as the choices left it.
  struct ConstraintRecord {
    size_t mark = 0;
    std::map<DWORD, CZoruConstraintChoices::Choice> latest;
    std::map<DWORD, DWORD> chosen;
  };
  // The driver's record of its constraints' choices; null when the model keeps none.
  CZoruConstraintChoices* ConstraintChoices();
  void KeepConstraintRecord(const std::vector<FeatureEntry>& features, const std::vector<ValueFeatureEntry>& numbers,
                            ConstraintRecord& record);
  // Whether the driver's constraints chose the feature's current option (while the choices were
  // made, or as the settled model read them back): the settings that held the constraint, as
  // "Feature: Option" (empty when the record names none); nullopt when no constraint chose it.
  std::optional<std::vector<std::string>> ChosenByConstraints(const std::vector<FeatureEntry>& features,
                                                              const ConstraintRecord& record, DWORD featureId);
  // The settings (feature, option or value) as "Feature: Option", each once.
  std::vector<std::string> SettingsNamed(const std::vector<FeatureEntry>& features,
                                         const std::vector<std::pair<DWORD, DWORD>>& settings);
  // Each feature the choices did not name that is no longer as it was before them, into the
  // outcome's changes: the driver's constraints when its record says they chose it, a custom form
  // when it is why, else what changedBy says of the feature.
  void ChangedFeatures(const std::vector<FeatureEntry>& features, const Resolved& resolved,
                       const std::map<DWORD, DWORD>& before, const std::function<std::string(DWORD)>& changedBy,
                       const ConstraintRecord& record, ChoiceOutcome& outcome);
  // False when the selection conflicts with other settings (the sheets would show the conflict
  // dialog).
  bool Select(DWORD featureId, DWORD optionId) { return !m_bridge->Choose(featureId, optionId).conflicts; }

  // First, so that it ends last: the model reads the data file until its parts are gone.
  DataFileConnectionUse m_dataFileUse;
  std::u16string m_name;
  std::unique_ptr<standin::UnidrvUI> m_core;
  OwnedInterface<IPrintCoreHelper> m_coreHelper;
  HANDLE m_printer = nullptr;
  std::vector<BYTE> m_devmode;
  // The devmode the model was last read from.
  std::vector<BYTE> m_readFrom;
  _TPrivateDm* m_block = nullptr;
  std::unique_ptr<DevmodeModelBridge> m_bridge;
};
