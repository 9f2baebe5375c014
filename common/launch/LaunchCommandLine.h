// The safe forms of what a launch hands to the shell: only URLs of the schemes the system itself
// produces, and command lines whose program and arguments are quoted so that no text taken from a
// URL, a printer name or a registry value can add arguments or choose another program.
#pragma once

#include <windows.h>

#include <string>

class LaunchCommandLine {
 public:
  // An http, https or device-communication ("qxpudcs") URL without blanks, quotes or other
  // characters a URL may not hold.
  static bool IsLaunchableUrl(LPCWSTR url);
  // One argument as a started program will read it back: quoted (with its quotes and the
  // backslashes before them escaped) when it is empty or holds blanks or quotes.
  static std::u16string QuoteArgument(const std::u16string& argument);
  // The same, always in quotes.
  static std::u16string AlwaysQuoted(const std::u16string& argument);
  // The program of a registered command: the quoted part when the command starts with a quote
  // (anything after it is dropped), else the whole text; blanks around it are dropped.
  static std::u16string ProgramOfCommand(const std::u16string& command);
  // Starts the program with the command line (quoted program first), naming the program apart so
  // that nothing is searched for; does not wait. True when it started.
  static bool StartProgram(const std::u16string& program, const std::u16string& arguments);
};
