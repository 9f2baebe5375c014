// The launches of the stand-in shell and its settings, kept in the registry of the system root:
// HKEY_LOCAL_MACHINE "SOFTWARE\OcelStandin\Shell" with one sub-key per launch under "Launches"
// (named by an 8-digit sequence number), the refused targets under "Answers" and the value
// "RunLaunches".
#pragma once

#include <string>
#include <vector>

#include "standin/Shell.h"

namespace standin::shell {

class LaunchJournal {
 public:
  static void Record(const ShellLaunch& launch);
  static std::vector<ShellLaunch> All();
  static void Clear();
  // 0 unless SetShellLaunchAnswer named this target.
  static DWORD AnswerFor(const std::u16string& target);
  static void SetAnswer(const std::u16string& target, DWORD error);
  static bool RunsLaunches();
  static void SetRunsLaunches(bool run);
};

// A text argument of a launch as recorded: a null one is empty.
inline std::u16string LaunchText(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace standin::shell
