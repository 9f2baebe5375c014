// ShellExecuteW and ShellExecuteExW: a URL is opened by its scheme's handler, anything else must be
// an existing document or program. Every call is recorded; a started one may really run.
#include <shellapi.h>
#include <windows.h>

#include "CommandLineSplitter.h"
#include "HostLauncher.h"
#include "LaunchJournal.h"
#include "ProgramResolver.h"
#include "ProcessObjects.h"

namespace {

using standin::shell::CommandLineSplitter;
using standin::shell::LaunchJournal;
using standin::shell::LaunchText;
using standin::shell::ProgramResolver;

constexpr DWORD kStarted = 42;  // any result above 32 means success

// Runs one execution request; the SE_ERR_ code or kStarted, and the host pid when it really ran.
DWORD Execute(const char16_t* function, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, int show,
              DWORD& pid) {
  standin::ShellLaunch launch;
  launch.function = function;
  launch.verb = LaunchText(verb);
  launch.file = LaunchText(file);
  launch.parameters = LaunchText(parameters);
  launch.directory = LaunchText(directory);
  launch.showCommand = static_cast<DWORD>(show);
  pid = 0;
  const bool isUrl = ProgramResolver::IsUrl(launch.file);
  if (isUrl) {
    // A URL stands as its own program, which keeps it clear of the not-found check below. Its
    // parameters are recorded as text but not split.
    launch.program = launch.file;
  } else {
    launch.program = ProgramResolver::Resolve(launch.file, launch.directory);
    launch.arguments = CommandLineSplitter::SplitArguments(launch.parameters);
  }
  // A missing file is reported before any answer is looked up. The name as given is tried first,
  // then the resolved path, so an answer set for "C:\Windows\System32\rundll32.exe" also refuses a
  // call for "rundll32.exe".
  if (launch.file.empty() || launch.program.empty()) {
    launch.error = SE_ERR_FNF;
  } else if (DWORD answer = LaunchJournal::AnswerFor(launch.file)) {
    launch.error = answer;
  } else if (DWORD programAnswer = LaunchJournal::AnswerFor(launch.program)) {
    launch.error = programAnswer;
  }
  if (launch.error == 0 && LaunchJournal::RunsLaunches()) {
    // Only a path ending in ".exe", in any case, is run with its arguments; other files and URLs
    // are opened without them.
    const bool isProgram = !isUrl && launch.program.size() > 4 &&
                           _wcsicmp(launch.program.c_str() + launch.program.size() - 4, u".exe") == 0;
    pid = isProgram ? standin::shell::HostLauncher::Run(launch.program, launch.arguments)
                    : standin::shell::HostLauncher::Open(launch.program, isUrl);
    launch.ran = pid != 0;
  }
  // Recorded last, so that the entry holds the final error and whether it ran; refused launches
  // get here too.
  LaunchJournal::Record(launch);
  return launch.error == 0 ? kStarted : launch.error;
}

}  // namespace

extern "C" {

HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                               LPCWSTR lpDirectory, int nShowCmd) {
  DWORD pid = 0;
  const DWORD result = Execute(u"ShellExecuteW", lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd, pid);
  return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(result));
}

BOOL WINAPI ShellExecuteExW(SHELLEXECUTEINFOW* info) {
  // A request refused here never reaches Execute and so is not recorded.
  if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOW)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DWORD pid = 0;
  const DWORD result =
      Execute(u"ShellExecuteExW", info->lpVerb, info->lpFile, info->lpParameters, info->lpDirectory, info->nShow, pid);
  // Set before the result is judged, so the caller can read the code even when the call returns
  // FALSE.
  info->hInstApp = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(result));
  info->hProcess = nullptr;
  // Answers set for a target must lie between 1 and 32; 33 would pass as a success here.
  if (result <= 32) {
    SetLastError(result == SE_ERR_ACCESSDENIED ? ERROR_ACCESS_DENIED : ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  // When nothing really ran, pid is 0 and NewProcess makes up an id, so the caller still gets a
  // handle to close.
  if (info->fMask & SEE_MASK_NOCLOSEPROCESS) info->hProcess = standin::shell::ProcessObjects::NewProcess(pid);
  return TRUE;
}

}  // extern "C"
