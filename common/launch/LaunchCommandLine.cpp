/*
 * Checks URLs before a launch, and quotes, parses and starts command lines. A registered command
 * goes through ProgramOfCommand to give the bare program path, which StartProgram quotes again
 * itself. The arguments are appended as they come, so callers must have passed them through
 * QuoteArgument or AlwaysQuoted first.
 */
#include "common/launch/LaunchCommandLine.h"

#include <processthreadsapi.h>

#include <cwctype>

#include "common/ownership/FileHandle.h"

namespace {

// Keep these in lower case: StartsWithNoCase lowers only the text it tests, so a capital here
// would never match.
constexpr const char16_t* kLaunchableSchemes[] = {u"http://", u"https://", u"qxpudcs://"};

// Folds only A to Z, so the result does not depend on the locale.
bool StartsWithNoCase(const std::u16string& text, const char16_t* prefix) {
  size_t index = 0;
  for (; prefix[index] != u'\0'; ++index) {
    if (index >= text.size()) return false;
    char16_t c = text[index];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[index]) return false;
  }
  return true;
}

// Characters a URL may not hold raw: controls, blanks, quotes and the ones RFC 3986 excludes.
bool IsForbiddenInUrl(char16_t c) {
  if (c <= 0x20 || c == 0x7F) return true;
  switch (c) {
    case u'"':
    case u'<':
    case u'>':
    case u'\\':
    case u'^':
    case u'`':
    case u'{':
    case u'|':
    case u'}':
      return true;
    default:
      return false;
  }
}

bool NeedsQuotes(const std::u16string& argument) {
  return argument.empty() || argument.find_first_of(u" \t\n\v\"") != std::u16string::npos;
}

}  // namespace

bool LaunchCommandLine::IsLaunchableUrl(LPCWSTR url) {
  if (url == nullptr || url[0] == u'\0') return false;
  const std::u16string text(url);
  bool schemeKnown = false;
  for (const char16_t* scheme : kLaunchableSchemes) {
    if (StartsWithNoCase(text, scheme) && text.size() > std::char_traits<char16_t>::length(scheme)) {
      schemeKnown = true;
    }
  }
  if (!schemeKnown) return false;
  for (char16_t c : text) {
    if (IsForbiddenInUrl(c)) return false;
  }
  return true;
}

// Backslashes are counted and held back until the next character shows whether they need doubling.
// In a\"b one backslash precedes the quote, so 1 * 2 + 1 = 3 are written before it; in C:\a they
// are written unchanged.
std::u16string LaunchCommandLine::AlwaysQuoted(const std::u16string& argument) {
  std::u16string quoted = u"\"";
  size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    if (c == u'"') {
      // Backslashes before a quote are doubled, and the quote itself escaped.
      quoted.append(backslashes * 2 + 1, u'\\');
    } else {
      quoted.append(backslashes, u'\\');
    }
    backslashes = 0;
    quoted.push_back(c);
  }
  // Backslashes before the closing quote are doubled so they do not escape it.
  quoted.append(backslashes * 2, u'\\');
  quoted.push_back(u'"');
  return quoted;
}

std::u16string LaunchCommandLine::QuoteArgument(const std::u16string& argument) {
  return NeedsQuotes(argument) ? AlwaysQuoted(argument) : argument;
}

std::u16string LaunchCommandLine::ProgramOfCommand(const std::u16string& command) {
  const size_t start = command.find_first_not_of(u" \t");
  if (start == std::u16string::npos) return {};
  if (command[start] == u'"') {
    const size_t close = command.find(u'"', start + 1);
    // A missing closing quote gives an empty program, which callers treat as none.
    if (close == std::u16string::npos) return {};
    return command.substr(start + 1, close - start - 1);
  }
  const size_t end = command.find_last_not_of(u" \t");
  return command.substr(start, end - start + 1);
}

bool LaunchCommandLine::StartProgram(const std::u16string& program, const std::u16string& arguments) {
  // CreateProcessW may write into the command line, so it gets a local, modifiable string.
  std::u16string commandLine = AlwaysQuoted(program) + u" " + arguments;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    return false;
  }
  // The started process runs on independently of these two handles.
  const FileHandle processHandle(process.hProcess);
  const FileHandle threadHandle(process.hThread);
  return true;
}
