// CreateProcessW: the program is the application name when given, else the first token of the
// command line found the platform's way (an unquoted path with blanks is tried piece by piece).
// Every call is recorded; a started one may really run.
#include <processthreadsapi.h>
#include <windows.h>

#include "CommandLineSplitter.h"
#include "HostLauncher.h"
#include "LaunchJournal.h"
#include "ProcessObjects.h"
#include "ProgramResolver.h"

namespace {

using standin::shell::CommandLineSplitter;
using standin::shell::LaunchJournal;
using standin::shell::LaunchText;
using standin::shell::ProcessObjects;
using standin::shell::ProgramResolver;

// The program the command line names when no application name is given.
std::u16string ProgramOfCommandLine(const std::u16string& commandLine, const std::u16string& directory) {
  if (!commandLine.empty() && commandLine[0] == u'"') {
    return ProgramResolver::Resolve(CommandLineSplitter::Split(commandLine).front(), directory);
  }
  size_t consumed = 0;
  return ProgramResolver::ResolveUnquoted(commandLine, directory, consumed);
}

}  // namespace

extern "C" BOOL WINAPI CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                                      LPSECURITY_ATTRIBUTES lpProcessAttributes,
                                      LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                                      DWORD dwCreationFlags, LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory,
                                      LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  if (lpStartupInfo == nullptr || lpProcessInformation == nullptr ||
      (lpApplicationName == nullptr && (lpCommandLine == nullptr || lpCommandLine[0] == u'\0'))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  standin::ShellLaunch launch;
  launch.function = u"CreateProcessW";
  launch.file = LaunchText(lpApplicationName);
  launch.commandLine = LaunchText(lpCommandLine);
  launch.directory = LaunchText(lpCurrentDirectory);
  launch.showCommand = (lpStartupInfo->dwFlags & STARTF_USESHOWWINDOW) ? lpStartupInfo->wShowWindow : 1;
  launch.program = lpApplicationName ? ProgramResolver::Resolve(launch.file, launch.directory)
                                     : ProgramOfCommandLine(launch.commandLine, launch.directory);
  // The program receives the whole command line; its own name is the first token.
  std::vector<std::u16string> split = CommandLineSplitter::Split(launch.commandLine);
  if (!split.empty()) launch.arguments.assign(split.begin() + 1, split.end());

  if (launch.program.empty()) {
    launch.error = ERROR_FILE_NOT_FOUND;
  } else if (DWORD answer = LaunchJournal::AnswerFor(launch.program)) {
    launch.error = answer;
  }
  DWORD pid = 0;
  if (launch.error == 0 && LaunchJournal::RunsLaunches()) {
    pid = standin::shell::HostLauncher::Run(launch.program, launch.arguments);
    launch.ran = pid != 0;
  }
  LaunchJournal::Record(launch);
  if (launch.error != 0) {
    *lpProcessInformation = {};
    SetLastError(launch.error);
    return FALSE;
  }
  lpProcessInformation->hProcess = ProcessObjects::NewProcess(pid);
  lpProcessInformation->dwProcessId = ProcessObjects::ProcessId(lpProcessInformation->hProcess);
  lpProcessInformation->dwThreadId = ProcessObjects::NextId();
  lpProcessInformation->hThread = ProcessObjects::NewThread(lpProcessInformation->dwThreadId);
  return TRUE;
}
