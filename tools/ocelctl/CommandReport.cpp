/*
 * Words a command's problems and turns them into an exit code. The static functions only build
 * text: they fill the sentences of ToolTexts with the values at hand and write nothing. A caller
 * passes such a text to UsageError or Failure, which put the command's name before it, write it to
 * the error stream and return the code to exit with.
 */
#include "tools/ocelctl/CommandReport.h"

#include <algorithm>

#include "common/identity/DebugOverrides.h"
#include "common/identity/RegionalNumbers.h"
#include "standin/CurrentUser.h"
#include "standin/Spooler.h"
#include "tools/ocelctl/FullDisk.h"
#include "tools/ocelctl/TextConversion.h"
#include "tools/ocelctl/ToolTexts.h"
#include "tools/ocelctl/Verb.h"

namespace {

// Shows where a typed word begins and ends, so that blanks or an empty word can be seen.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

// The stream is held by reference and must outlive the report.
CommandReport::CommandReport(std::string command, std::string help, std::ostream& err)
    : m_command(std::move(command)), m_help(std::move(help)), m_err(err) {}

int CommandReport::UsageError(const std::string& problem) const {
  m_err << m_command << ": " << problem << "\n" << ToolTexts::Text(ToolText::SeeTheUsage, {m_help}) << "\n";
  return kExitUsage;
}

// The disk's words are added in brackets only when the problem does not hold them already, so a
// full disk is not told twice in one line.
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

std::string CommandReport::MissingVerb() { return ToolTexts::Text(ToolText::MissingVerb); }

std::string CommandReport::UnknownVerb(const std::string& verb) {
  return ToolTexts::Text(ToolText::UnknownVerb, {Quoted(verb)});
}

std::string CommandReport::MissingAction(const std::vector<std::string>& actions) {
  return ToolTexts::Text(ToolText::MissingAction, {Alternatives(actions)});
}

std::string CommandReport::UnknownAction(const std::string& action) {
  return ToolTexts::Text(ToolText::UnknownAction, {Quoted(action)});
}

std::string CommandReport::MissingOperand(const std::string& name) {
  return ToolTexts::Text(ToolText::MissingOperand, {name});
}

std::string CommandReport::EmptyOperand(const std::string& name) {
  return ToolTexts::Text(ToolText::EmptyOperand, {name});
}

std::string CommandReport::UnexpectedArgument(const std::string& argument) {
  return ToolTexts::Text(ToolText::UnexpectedArgument, {Quoted(argument)});
}

std::string CommandReport::UnknownOption(const std::string& option) {
  return ToolTexts::Text(ToolText::UnknownCommandOption, {Quoted(option)});
}

// The option goes in without quotes, unlike an unknown one.
std::string CommandReport::RepeatedOption(const std::string& option) {
  return ToolTexts::Text(ToolText::RepeatedOption, {option});
}

std::string CommandReport::MissingValue(const std::string& option) {
  return ToolTexts::Text(ToolText::MissingValue, {option});
}

std::string CommandReport::BadValue(const std::string& what, const std::string& value, const std::string& reason) {
  // The sentence takes the value first, then what it is for. All three are strings, so a swapped
  // order would still compile.
  return ToolTexts::Text(ToolText::BadValue, {Quoted(value), what, reason});
}

std::string CommandReport::AmbiguousNumber(const std::string& value) {
  const std::string number = RegionalNumbers::Ambiguous(value);
  // Empty means no objection, so a caller can go on to read the value.
  if (number.empty()) return std::string();
  std::string whole = number;
  // The other reading of the number: "1.100" without its point is "1100", a thousand times 1.1.
  whole.erase(std::remove(whole.begin(), whole.end(), '.'), whole.end());
  return ToolTexts::Text(ToolText::AmbiguousNumber, {number, whole, RegionalNumbers::Written(number)});
}

std::string CommandReport::PrinterNotFound(const std::string& name) {
  return ToolTexts::Text(ToolText::PrinterNotFound, {Quoted(name)});
}

bool CommandReport::MayNotAdminister() { return standin::IsRestrictedUser(standin::CurrentUserName()); }

std::string CommandReport::OnlyAnAdministrator(ToolText does) {
  // The action is itself a tool text, looked up first and then set into the sentence.
  return ToolTexts::Text(ToolText::OnlyAnAdministrator, {ToolTexts::Text(does)});
}

std::string CommandReport::SystemError(DWORD code) {
  // The system's words in the tool's language; in English where the system has none in it.
  LANGID language = 0;
  GetOverridableUILanguage(&language);
  WCHAR text[256] = {};
  // System messages may hold placeholders such as %1. No arguments are passed for them, so they
  // must be left as they stand.
  constexpr DWORD kFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  // A result of 0 means no text was found. If English fails too, the zeroed buffer stays empty and
  // only the code is reported.
  if (FormatMessageW(kFlags, nullptr, code, language, text, 256, nullptr) == 0)
    FormatMessageW(kFlags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text, 256, nullptr);
  // System messages usually end with a line break, which would break up the one-line report.
  std::string narrow = WideToUtf8(text);
  while (!narrow.empty() && (narrow.back() == '\n' || narrow.back() == '\r')) narrow.pop_back();
  return ToolTexts::Text(ToolText::SystemError, {std::to_string(code)}) + (narrow.empty() ? "" : ": " + narrow);
}

std::string CommandReport::Alternatives(const std::vector<std::string>& words) { return ToolTexts::OneOf(words); }
