/*
 * Reads the words of a command line from left to right into operands and option values, stopping
 * at the first that does not fit. Parse fills a local object and returns it only when everything
 * fits. The lookups then read that result without changing it.
 */
#include "tools/ocelctl/Arguments.h"

#include <algorithm>

#include "tools/ocelctl/CommandReport.h"

std::optional<Arguments> Arguments::Parse(const std::vector<std::string>& args,
                                          const std::vector<std::string>& operandNames,
                                          const std::vector<Option>& options, std::string& problem) {
  Arguments parsed;
  for (size_t index = 0; index < args.size(); ++index) {
    const std::string& arg = args[index];
    // A lone "-" and an empty word count as operands, while "-5" is looked up as an option.
    if (arg.size() < 2 || arg[0] != '-') {
      if (parsed.m_operands.size() == operandNames.size()) {
        problem = CommandReport::UnexpectedArgument(arg);
        return std::nullopt;
      }
      if (arg.empty()) {
        problem = CommandReport::EmptyOperand(operandNames[parsed.m_operands.size()]);
        return std::nullopt;
      }
      parsed.m_operands.push_back(arg);
      continue;
    }
    const auto option = std::find_if(options.begin(), options.end(), [&](const Option& o) { return o.name == arg; });
    if (option == options.end()) {
      problem = CommandReport::UnknownOption(arg);
      return std::nullopt;
    }
    // This comes before the map lookup below, which creates the entry even for an option without a
    // value and would make a first use look repeated.
    if (!option->repeatable && parsed.Has(arg)) {
      problem = CommandReport::RepeatedOption(arg);
      return std::nullopt;
    }
    std::vector<std::string>& values = parsed.m_values[arg];
    if (!option->takesValue) continue;
    if (index + 1 >= args.size()) {
      problem = CommandReport::MissingValue(arg);
      return std::nullopt;
    }
    // The next word is taken as it stands, even one that starts with a dash.
    values.push_back(args[++index]);
  }
  // Optional operands ("[NAME]") may be left out, from the last one back.
  const size_t required = static_cast<size_t>(std::count_if(
      operandNames.begin(), operandNames.end(), [](const std::string& name) { return name.rfind('[', 0) != 0; }));
  // With PRINTER and [CAPABILITY] one operand is required, so giving none makes 0 < 1 and the
  // message names PRINTER.
  if (parsed.m_operands.size() < required) {
    problem = CommandReport::MissingOperand(operandNames[parsed.m_operands.size()]);
    return std::nullopt;
  }
  return parsed;
}

// An option that takes no value has an empty list and gives nullopt here even when given; Has
// tells the two apart.
std::optional<std::string> Arguments::Value(const std::string& option) const {
  const auto found = m_values.find(option);
  if (found == m_values.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

std::vector<std::string> Arguments::Values(const std::string& option) const {
  const auto found = m_values.find(option);
  return found == m_values.end() ? std::vector<std::string>() : found->second;
}
