// "ocelctl options": a printer's features and options as the driver's feature model sees them
// (names in the user's language, the current choice marked, unavailable options shown as such),
// and new choices applied through the model and kept as the user's printing preferences.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "windef.h"

#include "tools/ocelctl/JobSettingsArguments.h"
#include "tools/ocelctl/PreferencesModel.h"
#include "tools/ocelctl/Verb.h"

class DevmodeModelBridge;

// The texts a job may carry in the driver's text fields, each when given.
struct JobTexts {
  std::optional<std::u16string> accountId;     // the printer's accounting
  std::optional<std::u16string> storedJobPin;  // the PIN of a job the printer stores under a PIN
};

class OptionsVerb : public Verb {
 public:
  // Where the user's printing preferences of each printer live: one devmode value per printer name
  // under this key of the current user.
  static constexpr char16_t PreferencesKey[] = u"Printers\\DevModePerUser";
  // The longest paper a job's settings hold (the devmode's 16-bit length), tenths of a millimetre.
  static constexpr DWORD LongestPaperTenths = 32767;
  // Why a paper of that length cannot print ("the paper NAME is ... long; ..."); empty when it can.
  static std::string PaperTooLong(const std::string& paperName, DWORD lengthTenths);
  // The refusal of a PIN that is not one, and what a --set choice is.
  static std::string PinExpected();
  static std::string ExpectedChoice();

  std::string Name() const override { return "options"; }
  std::string Summary() const override {
    return "list a printer's features and options, set the user's printing preferences";
  }
  std::string Usage() const override;

  // "FEATURE=OPTION" split at its first "="; nullopt when either side is empty (the option side may
  // be when emptyOption allows it: a text cleared).
  static std::optional<std::pair<std::string, std::string>> ParseChoice(const std::string& text,
                                                                        bool emptyOption = false);

  // A job's devmode: the user's printing preferences of the printer (the driver's defaults when he
  // stored none) with the choices (feature id, option name) and the copy count (when above 0)
  // applied through the driver's model, as the printing preferences would: a QuickSet first, then
  // the copies, then the other choices in order, then the numbers; the user's stored
  // preferences do not change. Empty when it was made, else the problem (a copy count above the
  // printer's most is one); notKept tells the choices the constraints changed or refused, changed
  // (when given) the other features they changed, as "options --set" reports both. Texts (when
  // given) fill the job's text fields. Numbers (when given: feature id, value) are the values of
  // features the user types (a scale in percent), each within the feature's range; a number
  // outside it is a problem. Preferred (when given) receives each listed feature's option, by its
  // own name, as the preferences hold it before the choices: the job reads them off this model
  // rather than building another.
  static std::string JobDevmode(const std::string& printerName,
                                const std::vector<std::pair<DWORD, std::string>>& choices, std::vector<BYTE>& devmode,
                                std::vector<std::string>& notKept, long long copies = 0,
                                std::vector<std::string>* changed = nullptr, const JobTexts* texts = nullptr,
                                const std::vector<std::pair<DWORD, LONG>>* numbers = nullptr,
                                std::map<DWORD, std::string>* preferred = nullptr);

  // The printer's model holding the user's printing preferences (the driver's defaults when he
  // stored none) with a job's settings and then the choices (feature name, option name, as "--set"
  // names them) made through it as the job's request, handed to `use` while it stands; nothing is
  // stored. What became of the choices, in the words of "options --set"; its failure is the problem
  // (or use's answer) when there is one, and a usage error also in `usage` when given.
  static PreferencesModel::ChoiceOutcome WithChoices(const std::string& printerName, const JobSettings& settings,
                                                     const std::vector<std::pair<std::string, std::string>>& choices,
                                                     const std::function<std::string(DevmodeModelBridge&)>& use,
                                                     std::string* usage = nullptr);
  // The usage error of a choice that types a number the user's region leaves ambiguous for a
  // feature whose option is a number; empty when there is none.
  static std::string AmbiguousNumber(const std::vector<PreferencesModel::ValueFeatureEntry>& valueFeatures,
                                     const std::vector<std::pair<std::string, std::string>>& choices);

  // The user's stored preferences of the printer when they are a whole devmode of the driver's
  // size with a sound block, else empty; and storing them.
  static std::vector<BYTE> StoredPreferences(const std::string& printerName, size_t devmodeSize);
  static bool StorePreferences(const std::string& printerName, const std::vector<BYTE>& devmode);

  // What became of choices made in the model reported (the changes and refusals of its constraints),
  // then the model kept as the user's preferences; the verb's exit code.
  static int StoreChoices(PreferencesModel& model, const PreferencesModel::ChoiceOutcome& outcome,
                          const std::string& printerName, const CommandReport& report, std::ostream& out);

 protected:
  std::vector<Action> Actions() override;

 private:
  // " -- " and what the listing says beside a feature's name (what it does, the feature it
  // follows, the switch it waits for); empty when nothing is said.
  static std::string FeatureNote(PreferencesModel& model, const std::vector<PreferencesModel::FeatureEntry>& features,
                                 DWORD featureId, const std::function<std::string(DWORD)>& nameOf);
  // The PIN given with the choices into the model (before they are made, so that the job storage
  // under a PIN is kept); empty when taken or none is needed, else the problem: a PIN given
  // without that storage, or that storage chosen with no usable PIN stored or given.
  static std::string TakePin(PreferencesModel& model, const PreferencesModel::Resolved& resolved,
                             const std::optional<std::string>& pin);
  int List(const Arguments& args, const CommandReport& report, std::ostream& out);
};
