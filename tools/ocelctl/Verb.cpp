#include "tools/ocelctl/Verb.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "common/diagnostics/EntryGuard.h"
#include "common/identity/DebugOverrides.h"
#include "common/ownership/ScopeExit.h"
#include "standin/RegistryCommandLock.h"
#include "standin/SystemRoot.h"
#include "tools/ocelctl/CommandErrorLog.h"
#include "tools/ocelctl/DriverMessages.h"
#include "tools/ocelctl/SystemRootCheck.h"
#include "tools/ocelctl/ToolTexts.h"

std::chrono::seconds& Verb::Patience() {
  // Long enough for any other command to end; a command stuck longer is not waited for.
  static std::chrono::seconds patience{300};
  return patience;
}

int Verb::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  CommandErrorLog errors(err);
  const int code = RunAction(args, out, errors.Stream());
  if (code != kExitOk) errors.LogLines();
  return code;
}

int Verb::RunAction(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::vector<Action> actions = Actions();
  const std::string command = "ocelctl " + Name();
  const std::string help = "ocelctl help " + Name();
  auto action = actions.begin();
  size_t first = 0;
  if (actions.size() != 1 || !actions.front().name.empty()) {
    std::vector<std::string> names;
    for (const Action& each : actions) names.push_back(each.name);
    if (args.empty()) return CommandReport(command, help, err).UsageError(CommandReport::MissingAction(names));
    action = std::find_if(actions.begin(), actions.end(), [&](const Action& each) { return each.name == args[0]; });
    if (action == actions.end())
      return CommandReport(command, help, err).UsageError(CommandReport::UnknownAction(args[0]));
    first = 1;
  }
  const CommandReport report(action->name.empty() ? command : command + " " + action->name, help, err);
  std::string problem;
  const auto parsed = Arguments::Parse({args.begin() + first, args.end()}, action->operands, action->options, problem);
  if (!parsed) return report.UsageError(problem);
  if (const auto rootProblem = SystemRootCheck::Problem()) return report.Failure(*rootProblem);
  if (action->administers && CommandReport::MayNotAdminister())
    return report.Failure(CommandReport::OnlyAnAdministrator(*action->administers));
  std::optional<standin::RegistryCommandLock> turn;
  if (ChangesStoredData()) {
    turn.emplace(Patience());
    if (!turn->Held())
      return report.Failure(ToolTexts::Text(ToolText::AnotherCommandChanging,
                                            {standin::SystemRoot(), std::to_string(Patience().count())}));
  }
  // The command is the tool's entry into the libraries' roads (the devmode-model bridge, the render
  // host), and runs as an exported entry does: an exception that ends it, out of memory or a
  // library's own, fails the command with one line.
  constexpr int kEndedByException = -1;
  TEntryGuard<int> entry = FailureEntry(u"Verb::Run", __LINE__, kEndedByException);
  entry.lastErrorOnException = ERROR_GEN_FAILURE;
  const DriverMessages messages(report);
  // The platform's own reasons (a file it cannot read, an output file, an XML document) come in the
  // tool's language, which the configuration's LanguageID may set, for the command's thread; a verb
  // run inside another keeps it, and the outermost gives the thread back the user's.
  static thread_local int verbsRunning = 0;
  LANGID language = 0;
  GetOverridableUILanguage(&language);
  SetThreadUILanguage(language);
  ++verbsRunning;
  const ScopeExit userLanguageBack([] {
    if (--verbsRunning == 0) SetThreadUILanguage(0);
  });
  const int code = GuardedEntry(entry, [&] { return action->run(*parsed, report, out); });
  // What a command writes is its result: output that could not be written whole (the stream ran
  // out of memory, or its file or pipe refused it) fails the command.
  if (code == kExitOk && !out.flush()) return report.Failure(ToolTexts::Text(ToolText::OutputNotWhole));
  if (code != kEndedByException) return code;
  return report.Failure(ToolTexts::Text(GetLastError() == ERROR_NOT_ENOUGH_MEMORY ? ToolText::OutOfMemory
                                                                                  : ToolText::EndedByInternalError));
}
