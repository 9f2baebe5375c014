// Process identity and system information.
#include <signal.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "CharCase.h"
#include "CodePage.h"
#include "HandleTable.h"
#include "ProcessObject.h"
#include "crtwide.h"
#include "standin/CurrentUser.h"
#include "standin/Process.h"
#include "winbase.h"

using standin::kernel::HandleTable;
using standin::kernel::ProcessObject;

namespace {

// Guards g_computerName, which SetComputerName may replace while another thread reads it. An empty
// name means that none is set and the default is still to be worked out.
std::mutex g_computerMutex;
std::u16string g_computerName;

// The platform's NetBIOS form of the host name: upper case, at most 15 characters.
std::u16string DefaultComputerName() {
  // The zeroed buffer and the size less one keep the name terminated even when gethostname cuts
  // it.
  char host[256] = {};
  if (gethostname(host, sizeof(host) - 1) != 0 || !*host) return u"OCELHOST";
  std::u16string name = standin::crt::CodePage::Utf8ToUtf16(host);
  // Only the first label counts: "plotter.example" becomes "PLOTTER". Without a dot, find gives
  // npos and substr keeps the whole name.
  name = name.substr(0, name.find(u'.'));
  if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
  for (auto& c : name) c = standin::crt::CharCase::Upper(c);
  return name;
}

// Works out the default on first use and keeps it. The copy is made under the lock, so callers
// hold no reference to the shared string.
std::u16string ComputerName() {
  std::lock_guard<std::mutex> lock(g_computerMutex);
  if (g_computerName.empty()) g_computerName = DefaultComputerName();
  return g_computerName;
}

}  // namespace

namespace standin {

// Setting an empty name brings the default back at the next request.
void SetComputerName(const std::u16string& name) {
  std::lock_guard<std::mutex> lock(g_computerMutex);
  g_computerName = name;
}

}  // namespace standin

extern "C" {

DWORD WINAPI GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
HANDLE WINAPI GetCurrentProcess() { return standin::kernel::CurrentProcessPseudoHandle(); }

HANDLE WINAPI OpenProcess(DWORD desiredAccess, BOOL inheritHandle, DWORD processId) {
  // Signal 0 delivers nothing and only probes whether the process can be signalled. The caller's
  // own id needs no probe, and 0 is refused first because kill would take it as the caller's
  // process group.
  if (processId == 0 || (processId != GetCurrentProcessId() && kill(static_cast<pid_t>(processId), 0) != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return HandleTable::Add(std::make_shared<ProcessObject>(processId));
}

BOOL WINAPI GetUserNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string name = standin::CurrentUserName();
  // The terminator is counted both when the buffer is too short and on success, unlike in
  // GetComputerNameW.
  DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  wcscpy_s(buffer, *size, name.c_str());
  *size = needed;
  return TRUE;
}

BOOL WINAPI GetComputerNameW(LPWSTR buffer, LPDWORD size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string name = ComputerName();
  // A size equal to the name's length is too short, as the terminator needs a place. For "PLOTTER"
  // a short buffer gets back 8, while success answers 7.
  if (!buffer || *size <= name.size()) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  wcscpy_s(buffer, *size, name.c_str());
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

// What the platform reports to a program without a compatibility manifest: 6.2, build 9200.
BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) {
  // The caller states which record it passed through the size field, so that field must be set
  // before the call.
  if (!info ||
      (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) && info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = 6;
  info->dwMinorVersion = 2;
  info->dwBuildNumber = 9200;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = 0;
  // The extra fields exist only in the larger record; writing them into the smaller one would run
  // past its end.
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
    auto* ex = reinterpret_cast<LPOSVERSIONINFOEXW>(info);
    ex->wServicePackMajor = 0;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = 0x0100;  // VER_SUITE_SINGLEUSERTS
    ex->wProductType = 1;     // VER_NT_WORKSTATION
    ex->wReserved = 0;
  }
  return TRUE;
}

// Packs the version GetVersionExW reports: major in the low byte, minor in the next, build in the
// high word, giving 0x23F00206.
DWORD WINAPI GetVersion() { return 6u | (2u << 8) | (9200u << 16); }

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status) {
  // Zeroed first, so that a failed sysinfo leaves zeros; the unit then becomes 1 and the load 0.
  struct sysinfo info {};
  sysinfo(&info);
  // sysinfo counts memory in units of mem_unit bytes, so each figure is scaled by it.
  SIZE_T unit = info.mem_unit ? info.mem_unit : 1;
  status->dwLength = sizeof(MEMORYSTATUS);
  status->dwTotalPhys = info.totalram * unit;
  status->dwAvailPhys = info.freeram * unit;
  // The used share in percent: 2 free of 8 gives 100 - 25 = 75. The check avoids dividing by zero.
  status->dwMemoryLoad = info.totalram ? static_cast<DWORD>(100 - info.freeram * 100 / info.totalram) : 0;
  status->dwTotalPageFile = (info.totalram + info.totalswap) * unit;
  status->dwAvailPageFile = (info.freeram + info.freeswap) * unit;
  // A fixed 128 TiB, reported as both total and available; the process's real use is not
  // subtracted.
  status->dwTotalVirtual = static_cast<SIZE_T>(128) << 40;
  status->dwAvailVirtual = status->dwTotalVirtual;
}

}  // extern "C"
