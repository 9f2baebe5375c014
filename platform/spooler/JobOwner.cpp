#include "JobOwner.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace spooler {
namespace {

constexpr char kEnded[] = "ended";

std::string FirstLine(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// Field 22 of the process's status line, its start; kEnded for a process that ended and waits to
// be reaped (state Z or X, field 3); empty when the line cannot be read. The command name before
// them (field 2, in parentheses) may hold spaces and parentheses of its own, so the count starts
// after its last ')'.
std::string StartTicks(DWORD processId) {
  const std::string status = FirstLine("/proc/" + std::to_string(processId) + "/stat");
  const size_t nameEnd = status.rfind(')');
  if (nameEnd == std::string::npos) return {};
  std::istringstream fields(status.substr(nameEnd + 1));
  std::string field;
  for (int index = 3; index <= 22 && (fields >> field); ++index) {
    if (index == 3 && (field == "Z" || field == "X")) return kEnded;
    if (index == 22) return field;
  }
  return {};
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::string Stamp(DWORD processId, const std::string& ticks) {
  return std::to_string(processId) + " " + FirstLine("/proc/sys/kernel/random/boot_id") + " " + ticks;
}

}  // namespace

std::u16string JobOwner::OfThisProcess() {
  const DWORD processId = static_cast<DWORD>(getpid());
  const std::string ticks = StartTicks(processId);
  return Wide(ticks.empty() ? std::to_string(processId) : Stamp(processId, ticks));
}

bool JobOwner::StillRuns(const std::u16string& owner) {
  DWORD processId = 0;
  size_t digits = 0;
  for (; digits < owner.size() && owner[digits] >= u'0' && owner[digits] <= u'9'; ++digits) {
    processId = processId * 10 + static_cast<DWORD>(owner[digits] - u'0');
  }
  if (digits == 0 || digits > 9) return false;
  if (kill(static_cast<pid_t>(processId), 0) != 0 && errno == ESRCH) return false;
  const std::string ticks = StartTicks(processId);
  if (ticks == kEnded) return false;
  // Only the process id was kept, or the start cannot be read now: a process of that id runs.
  if (digits == owner.size() || ticks.empty()) return true;
  return Wide(Stamp(processId, ticks)) == owner;
}

}  // namespace spooler
