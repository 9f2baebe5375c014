#include "tools/ocelctl/CommandReport.h"

#include "standin/CurrentUser.h"
#include "standin/Spooler.h"
#include "tools/ocelctl/FullDisk.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/Verb.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

CommandReport::CommandReport(std::string command, std::string help, std::ostream& err)
    : m_command(std::move(command)), m_help(std::move(help)), m_err(err) {}

int CommandReport::UsageError(const std::string& problem) const {
  m_err << m_command << ": " << problem << "\nsee \"" << m_help << "\" for the usage\n";
  return kExitUsage;
}

int CommandReport::Failure(const std::string& problem) const {
  std::string line = m_command + ": " + problem;
  // A write refused for want of room reaches the tool as some failure of what was written: the
  // disk says what stopped it, and which.
  if (const auto full = FullDisk::OfTheSystem(); full && problem.find(*full) == std::string::npos)
    line += " (" + *full + ")";
  // The command's error stream carries it into the diagnostic log too (CommandErrorLog).
  m_err << line << "\n";
  return kExitFailure;
}

std::string CommandReport::MissingVerb() { return "missing verb"; }

std::string CommandReport::UnknownVerb(const std::string& verb) { return "unknown verb " + Quoted(verb); }

std::string CommandReport::MissingAction(const std::vector<std::string>& actions) {
  return "missing action (" + Alternatives(actions) + ")";
}

std::string CommandReport::UnknownAction(const std::string& action) { return "unknown action " + Quoted(action); }

std::string CommandReport::MissingOperand(const std::string& name) { return "missing " + name; }

std::string CommandReport::EmptyOperand(const std::string& name) { return name + " is empty"; }

std::string CommandReport::UnexpectedArgument(const std::string& argument) {
  return "unexpected argument " + Quoted(argument);
}

std::string CommandReport::UnknownOption(const std::string& option) { return "unknown option " + Quoted(option); }

std::string CommandReport::RepeatedOption(const std::string& option) { return option + " given more than once"; }

std::string CommandReport::MissingValue(const std::string& option) { return "missing value after " + option; }

std::string CommandReport::BadValue(const std::string& what, const std::string& value, const std::string& reason) {
  return "bad value " + Quoted(value) + " for " + what + ": " + reason;
}

std::string CommandReport::PrinterNotFound(const std::string& name) { return "printer " + Quoted(name) + " not found"; }

bool CommandReport::MayNotAdminister() { return standin::IsRestrictedUser(standin::CurrentUserName()); }

std::string CommandReport::OnlyAnAdministrator(const std::string& does) {
  return "only a user who may change the printer's settings " + does;
}

std::string CommandReport::SystemError(DWORD code) {
  WCHAR text[256] = {};
  FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, 256, nullptr);
  std::string narrow = WideToUtf8(text);
  while (!narrow.empty() && (narrow.back() == '\n' || narrow.back() == '\r')) narrow.pop_back();
  return "error " + std::to_string(code) + (narrow.empty() ? "" : ": " + narrow);
}

std::string CommandReport::Alternatives(const std::vector<std::string>& words) {
  std::string text;
  for (size_t index = 0; index < words.size(); ++index) {
    if (index > 0) text += index + 1 == words.size() ? " or " : ", ";
    text += words[index];
  }
  return text;
}
