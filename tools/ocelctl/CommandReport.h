// What one command of the tool ("ocelctl printer show") tells the person when something is wrong:
// one line on the error stream that starts with the command, and after a usage error where its usage
// is told. Problems that several commands meet are worded once, here.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "tools/ocelctl/ToolText.h"

class CommandReport {
 public:
  // help: the command that tells the usage ("ocelctl help print").
  CommandReport(std::string command, std::string help, std::ostream& err);

  const std::string& Command() const { return m_command; }
  std::ostream& Err() const { return m_err; }
  // "<command>: <problem>", then 'see "<help>" for the usage'; returns kExitUsage.
  int UsageError(const std::string& problem) const;
  // "<command>: <problem>"; returns kExitFailure.
  int Failure(const std::string& problem) const;

  static std::string MissingVerb();
  static std::string UnknownVerb(const std::string& verb);
  static std::string MissingAction(const std::vector<std::string>& actions);
  static std::string UnknownAction(const std::string& action);
  static std::string MissingOperand(const std::string& name);
  static std::string EmptyOperand(const std::string& name);
  static std::string UnexpectedArgument(const std::string& argument);
  static std::string UnknownOption(const std::string& option);
  static std::string RepeatedOption(const std::string& option);
  static std::string MissingValue(const std::string& option);
  // 'bad value "<value>" for <what>: <reason>'
  static std::string BadValue(const std::string& what, const std::string& value, const std::string& reason);
  // The reason a typed value is refused when a number in it could be read a thousand times apart
  // in the user's region ("1.100" where a comma marks the decimals), saying how to write either
  // reading; empty when it has no such number. Checked before the value is read.
  static std::string AmbiguousNumber(const std::string& value);
  static std::string PrinterNotFound(const std::string& name);
  // "error 5: Access is denied."
  static std::string SystemError(DWORD code);
  // Whether the account running the tool may not change the printer's settings (a user of the
  // root other than its owner and the superuser): the spooler's own rights check.
  static bool MayNotAdminister();
  // "only a user who may change the printer's settings <does>": an action refused to such a user.
  static std::string OnlyAnAdministrator(ToolText does);
  // "a, b or c"
  static std::string Alternatives(const std::vector<std::string>& words);

 private:
  std::string m_command;
  std::string m_help;
  std::ostream& m_err;
};
