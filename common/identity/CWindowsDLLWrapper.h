// System functions bound at run time: the process-status functions and the spooler's print
// execution data. Lives on its caller's stack; its destructor frees what it loaded.
#pragma once

#include <windows.h>
#include <winspool.h>

class CWindowsDLLWrapper {
 public:
  static constexpr int ProcessStatusFunctions = 0;
  static constexpr int PrintExecutionData = 1;

  // Process-status records as the platform defines them.
  struct PROCESS_MEMORY_COUNTERS {
    DWORD cb;
    DWORD PageFaultCount;
    SIZE_T PeakWorkingSetSize;
    SIZE_T WorkingSetSize;
    SIZE_T QuotaPeakPagedPoolUsage;
    SIZE_T QuotaPagedPoolUsage;
    SIZE_T QuotaPeakNonPagedPoolUsage;
    SIZE_T QuotaNonPagedPoolUsage;
    SIZE_T PagefileUsage;
    SIZE_T PeakPagefileUsage;
  };
  using GetProcessMemoryInfoFn = BOOL(WINAPI*)(HANDLE process, PROCESS_MEMORY_COUNTERS* counters, DWORD size);
  using GetPrintExecutionDataFn = BOOL(WINAPI*)(PRINT_EXECUTION_DATA* data);
  using GetModuleFileNameExAFn = DWORD(WINAPI*)(HANDLE process, HMODULE module, LPSTR fileName, DWORD size);

  CWindowsDLLWrapper() = default;
  virtual ~CWindowsDLLWrapper();
  CWindowsDLLWrapper(const CWindowsDLLWrapper&) = delete;
  CWindowsDLLWrapper& operator=(const CWindowsDLLWrapper&) = delete;

  // 0 binds the process-status functions, 1 the spooler's GetPrintExecutionData; 1 when bound
  // (at once when already bound, and for any other value).
  BOOL Load(int which);

  HMODULE m_hKernel32 = nullptr;
  HMODULE m_hPsapi = nullptr;
  HMODULE m_hWinspool = nullptr;
  GetProcessMemoryInfoFn m_GetProcessMemoryInfo = nullptr;
  GetPrintExecutionDataFn m_GetPrintExecutionData = nullptr;
  GetModuleFileNameExAFn m_GetModuleFileNameExA = nullptr;

 private:
  BOOL LoadProcessStatusFunctions();
  BOOL LoadPrintExecutionData();
};

static_assert(sizeof(CWindowsDLLWrapper::PROCESS_MEMORY_COUNTERS) == 72, "PROCESS_MEMORY_COUNTERS layout");
