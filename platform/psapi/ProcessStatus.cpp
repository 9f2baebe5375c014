// Process status: the program file and memory use of this process or another, read from /proc.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "CodePage.h"
#include "HandleTable.h"
#include "ModuleTable.h"
#include "ProcessObject.h"
#include "psapi.h"
#include "standin/Paths.h"
#include "standin/Process.h"
#include "winbase.h"

namespace {

using standin::crt::CodePage;
using standin::kernel::HandleTable;
using standin::kernel::ProcessObject;

// The process a handle stands for: the current-process pseudo handle or one from OpenProcess.
bool ProcessIdOf(HANDLE process, DWORD* id) {
  if (process == standin::kernel::CurrentProcessPseudoHandle()) {
    *id = GetCurrentProcessId();
    return true;
  }
  std::shared_ptr<ProcessObject> object = HandleTable::Get<ProcessObject>(process);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  *id = object->id;
  return true;
}

std::string ProcFile(DWORD id, const char* name) { return "/proc/" + std::to_string(id) + "/" + name; }

// A process that ended or is not ours to read.
void SetUnreadableError(int error) {
  SetLastError(error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
}

// The Windows path of a module of a process, or empty with the last error set. Only this
// process's modules are known; another process is known by its program alone.
std::u16string ModulePathOf(HANDLE process, HMODULE module) {
  DWORD id = 0;
  if (!ProcessIdOf(process, &id)) return {};
  if (id == GetCurrentProcessId()) {
    std::u16string path = standin::kernel::ModuleFileName(module);
    if (path.empty()) SetLastError(ERROR_INVALID_HANDLE);
    return path;
  }
  if (module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return {};
  }
  char target[4096];
  ssize_t length = readlink(ProcFile(id, "exe").c_str(), target, sizeof(target) - 1);
  if (length <= 0) {
    SetUnreadableError(errno);
    return {};
  }
  return standin::WindowsPath(std::string(target, static_cast<size_t>(length)));
}

// A name longer than the buffer is cut to size-1 characters and terminated, and the call still
// succeeds with the length copied.
template <typename CharT>
DWORD DeliverName(const std::basic_string<CharT>& name, CharT* buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  size_t copied = std::min<size_t>(name.size(), size - 1);
  std::copy(name.begin(), name.begin() + copied, buffer);
  buffer[copied] = 0;
  return static_cast<DWORD>(copied);
}

// The "Name:  <n> kB" line of /proc/<pid>/status, in bytes (0 when missing).
SIZE_T StatusBytes(const std::string& status, const char* name) {
  size_t at = status.find(std::string("\n") + name + ":");
  if (at == std::string::npos) return 0;
  return static_cast<SIZE_T>(std::strtoull(status.c_str() + at + std::strlen(name) + 2, nullptr, 10)) * 1024;
}

bool ReadProcFile(DWORD id, const char* name, std::string* text) {
  std::ifstream in(ProcFile(id, name));
  if (!in) {
    SetUnreadableError(errno);
    return false;
  }
  std::ostringstream content;
  content << "\n" << in.rdbuf();
  *text = content.str();
  return true;
}

}  // namespace

extern "C" {

DWORD WINAPI GetModuleFileNameExW(HANDLE hProcess, HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  std::u16string path = ModulePathOf(hProcess, hModule);
  return path.empty() ? 0 : DeliverName(path, lpFilename, nSize);
}

DWORD WINAPI GetModuleFileNameExA(HANDLE hProcess, HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  std::u16string path = ModulePathOf(hProcess, hModule);
  return path.empty() ? 0 : DeliverName(CodePage::Utf16ToAnsi(path), lpFilename, nSize);
}

// The working set is the resident set; the pagefile usage (the private commit) is the data and
// stack pages, its peak the peak virtual size. Pool quotas do not exist here.
BOOL WINAPI GetProcessMemoryInfo(HANDLE Process, PPROCESS_MEMORY_COUNTERS ppsmemCounters, DWORD cb) {
  DWORD id = 0;
  if (!ProcessIdOf(Process, &id)) return FALSE;
  if (!ppsmemCounters) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (cb < sizeof(PROCESS_MEMORY_COUNTERS)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::string statm, status, stat;
  if (!ReadProcFile(id, "statm", &statm) || !ReadProcFile(id, "status", &status) || !ReadProcFile(id, "stat", &stat)) {
    return FALSE;
  }
  const SIZE_T page = static_cast<SIZE_T>(sysconf(_SC_PAGESIZE));
  std::istringstream pages(statm);
  SIZE_T size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
  pages >> size >> resident >> shared >> text >> library >> data;
  // After the command name in parentheses: state, ppid, pgrp, session, tty, tpgid, flags,
  // minflt, cminflt, majflt.
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string skip;
  unsigned long long minorFaults = 0, majorFaults = 0;
  for (int i = 0; i < 7; ++i) fields >> skip;
  fields >> minorFaults >> skip >> majorFaults;

  const bool extended = cb >= sizeof(PROCESS_MEMORY_COUNTERS_EX);
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = extended ? sizeof(PROCESS_MEMORY_COUNTERS_EX) : sizeof(PROCESS_MEMORY_COUNTERS);
  counters.PageFaultCount = static_cast<DWORD>(minorFaults + majorFaults);
  counters.WorkingSetSize = resident * page;
  counters.PeakWorkingSetSize = std::max(StatusBytes(status, "VmHWM"), counters.WorkingSetSize);
  counters.PagefileUsage = data * page;
  counters.PeakPagefileUsage = std::max(StatusBytes(status, "VmPeak"), counters.PagefileUsage);
  counters.PrivateUsage = counters.PagefileUsage;
  std::memcpy(ppsmemCounters, &counters, counters.cb);
  return TRUE;
}

}  // extern "C"
