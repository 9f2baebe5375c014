// Test and tool control of the stand-in shell: what ShellExecuteW, ShellExecuteExW,
// CreateProcessW and the help viewer (HtmlHelpW) were asked to start, and how they answer. Not a platform API. Launches
// are kept in the registry of the system root, so another process of the same root sees them.
#pragma once

#include <string>
#include <vector>

#include "windef.h"

namespace standin {

struct ShellLaunch {
  // "ShellExecuteW", "ShellExecuteExW", "CreateProcessW" or "HtmlHelpW" (file: the compiled help
  // file, parameters: the topic in it, showCommand: the viewer's command)
  std::u16string function;
  std::u16string verb;                    // ShellExecute's operation ("open"); empty for CreateProcessW
  std::u16string file;                    // ShellExecute's file; CreateProcessW's application name
  std::u16string parameters;              // ShellExecute's parameters
  std::u16string directory;               // the working folder asked for
  std::u16string commandLine;             // CreateProcessW's command line as given
  std::u16string program;                 // the program (or URL) the launch resolved to; empty when refused
  std::vector<std::u16string> arguments;  // the program's arguments as it would receive them
  DWORD showCommand = 0;
  DWORD error = 0;   // 0 when started; else the Win32 error (CreateProcessW) or SE_ERR_ code
  bool ran = false;  // really run on this machine
};

// Every launch since the root was made (or cleared), oldest first; failed ones included.
std::vector<ShellLaunch> ShellLaunches();
void ClearShellLaunches();

// Off by default: launches are only recorded. On: a started launch is also run on the host
// (URLs and documents through xdg-open, programs by their host path). Also OCEL_SHELL_RUN=1.
void SetShellRunsLaunches(bool run);

// Makes every launch of that program, file or URL (compared without regard to case) fail with the
// given answer: an SE_ERR_ code for ShellExecute, a Win32 error for CreateProcessW. 0 removes it.
void SetShellLaunchAnswer(const std::u16string& target, DWORD error);

// Splits a command line into its program and arguments as a started program would see them.
std::vector<std::u16string> SplitCommandLine(const std::u16string& commandLine);

}  // namespace standin
