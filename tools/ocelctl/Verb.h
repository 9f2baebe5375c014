// One verb of the command-line tool ("ocelctl <verb> [action] ...").
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tools/ocelctl/Arguments.h"
#include "tools/ocelctl/CommandReport.h"
#include "tools/ocelctl/ToolText.h"

// Exit codes of the tool.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

class Verb {
 public:
  virtual ~Verb() = default;
  virtual std::string Name() const = 0;
  // One line for the verb list of --help.
  virtual std::string Summary() const = 0;
  // The verb's own usage text, shown by "ocelctl <verb> --help" and after a usage error.
  virtual std::string Usage() const = 0;

  // Runs the verb with the arguments after its name; returns the process exit code. Results go to
  // out, errors to err. The arguments are checked first, then the system root, and only then
  // does the action run, so a verb changes nothing when either is wrong. A command that fails
  // leaves every line it wrote to err in the diagnostic log too (CommandErrorLog).
  int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  // How long a command that changes stored data waits for another process's command to end before
  // it gives up; tests shorten it.
  static std::chrono::seconds& Patience();

 protected:
  using ActionRun = std::function<int(const Arguments&, const CommandReport&, std::ostream& out)>;
  // One action of the verb ("printer add"): what it takes and what it does.
  struct Action {
    std::string name;                   // empty for a verb without actions ("ocelctl demo")
    std::vector<std::string> operands;  // the operands' names as the usage shows them
    std::vector<Arguments::Option> options;
    ActionRun run;
    // What the action changes that every account of the root sees, as the refusal to anyone else
    // words it (ToolText::SwitchesLogOn); none for an action that changes only the user's own.
    std::optional<ToolText> administers;
  };
  virtual std::vector<Action> Actions() = 0;

 private:
  int RunAction(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

 protected:
  // Whether the verb's actions read stored data, change it and write it back (a printer's data, a
  // user's preferences, the configuration): such a command waits for another process's to end, so
  // that neither loses the other's change. Verbs that only read or print run alongside.
  virtual bool ChangesStoredData() const { return true; }

  // An action run by one of the verb's own methods.
  template <typename TVerb>
  ActionRun Calls(int (TVerb::*method)(const Arguments&, const CommandReport&, std::ostream&)) {
    auto* self = static_cast<TVerb*>(this);
    return [self, method](const Arguments& args, const CommandReport& report, std::ostream& out) {
      return (self->*method)(args, report, out);
    };
  }
};
