// The account id a command gives a printer's jobs, by one rule on every road of the tool (options,
// print, and the reason a ticket's id was not taken), the rule the printing preferences keep: with an
// account-ID list, one of the list's ids written as the list writes it (a list of no ids offers
// none, and the jobs then carry no account id); without a list, the id typed, which the job must
// carry as typed, or nothing, which clears it. The model open for the command answers both: its
// account feature holds the list's ids, its data file the job's text encoding.
#pragma once

#include <windows.h>

#include <string>

class CommandReport;
class PreferencesModel;

class AccountIdChoice {
 public:
  struct Refusal {
    std::string words;  // empty when the id is taken
    bool typedIdRule;   // the words are those of the typed id's rule, which a usage error tells
  };

  // The account's name as the pages show it ("Account ID"); empty when the printer takes no account id.
  static std::string FeatureName(PreferencesModel& model);
  // Why the model does not take the id; no words when it does.
  static Refusal Check(PreferencesModel& model, const std::u16string& id);
  // The same with the printer's own model, built for the check; without one, the typed id's rule
  // under the settings' default text encoding.
  static Refusal Check(const std::string& printerName, const std::u16string& id);
  // The refusal told for a command's option (a usage error for the typed id's rule, else a failure);
  // its exit code.
  static int Tell(const Refusal& refusal, const std::string& option, const std::string& value,
                  const CommandReport& report);
  // The id into the model as the Services page takes it: the list's id chosen, or the text typed.
  // Empty when taken, else why not.
  static std::string Take(PreferencesModel& model, const std::u16string& id);

  // What a typed id may be, in words ("1 to N characters ..."): its limit and the characters the
  // job's text would not send as typed.
  static std::string TypedIdRule();
  // Why the job cannot carry the typed id as typed under the job language's text encoding (an index
  // of its encoding table): a character named, or its length; empty when it can, and for no id.
  static std::string TypedIdProblem(const std::u16string& id, DWORD encoding);
};
