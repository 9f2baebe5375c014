#include "tools/ocelctl/Verb.h"

#include <algorithm>

#include "tools/ocelctl/SystemRootCheck.h"

int Verb::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const std::vector<Action> actions = Actions();
  const std::string command = "ocelctl " + Name();
  auto action = actions.begin();
  size_t first = 0;
  if (actions.size() != 1 || !actions.front().name.empty()) {
    std::vector<std::string> names;
    for (const Action& each : actions) names.push_back(each.name);
    if (args.empty()) return CommandReport(command, Usage(), err).UsageError(CommandReport::MissingAction(names));
    action = std::find_if(actions.begin(), actions.end(), [&](const Action& each) { return each.name == args[0]; });
    if (action == actions.end())
      return CommandReport(command, Usage(), err).UsageError(CommandReport::UnknownAction(args[0]));
    first = 1;
  }
  const CommandReport report(action->name.empty() ? command : command + " " + action->name, Usage(), err);
  std::string problem;
  const auto parsed = Arguments::Parse({args.begin() + first, args.end()}, action->operands, action->options, problem);
  if (!parsed) return report.UsageError(problem);
  if (const auto rootProblem = SystemRootCheck::Problem()) return report.Failure(*rootProblem);
  return action->run(*parsed, report, out);
}
