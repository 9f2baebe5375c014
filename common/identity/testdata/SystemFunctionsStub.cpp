// Stands in for the platform's process-status and spooler libraries in the tests of the print
// host's client lookup: installed as "psapi.dll" and "winspool.drv" in the system directory. The
// client is read from the environment at each call: OCEL_TEST_CLIENT_PID (decimal, -1 for none)
// and OCEL_TEST_CLIENT_PATH (empty: the lookup fails).
#include <windows.h>
#include <winspool.h>

#include <cstdlib>
#include <cstring>

extern "C" {

DECLSPEC_EXPORT BOOL WINAPI GetPrintExecutionData(PRINT_EXECUTION_DATA* data) {
  const char* pid = std::getenv("OCEL_TEST_CLIENT_PID");
  if (data == nullptr || pid == nullptr) return FALSE;
  data->context = PRINT_EXECUTION_CONTEXT_WOW64;
  data->clientAppPID = static_cast<DWORD>(std::strtol(pid, nullptr, 10));
  return TRUE;
}

DECLSPEC_EXPORT DWORD WINAPI GetModuleFileNameExA(HANDLE process, HMODULE module, LPSTR fileName, DWORD size) {
  const char* path = std::getenv("OCEL_TEST_CLIENT_PATH");
  if (process == nullptr || path == nullptr || *path == '\0' || size == 0) return 0;
  const size_t length = std::strlen(path) < size - 1 ? std::strlen(path) : size - 1;
  std::memcpy(fileName, path, length);
  fileName[length] = '\0';
  return static_cast<DWORD>(length);
}

DECLSPEC_EXPORT BOOL WINAPI GetProcessMemoryInfo(HANDLE process, void* counters, DWORD size) {
  return process != nullptr;
}

}  // extern "C"
