// System functions bound at run time: the process-status functions and the spooler's print
// execution data. Lives on its caller's stack; its destructor frees what it loaded.
#pragma once

#include <psapi.h>
#include <windows.h>
#include <winspool.h>

#include "common/ownership/ModuleHandle.h"

class CWindowsDLLWrapper {
 public:
  static constexpr int ProcessStatusFunctions = 0;
  static constexpr int PrintExecutionData = 1;

  using PROCESS_MEMORY_COUNTERS = ::PROCESS_MEMORY_COUNTERS;
  using GetProcessMemoryInfoFn = BOOL(WINAPI*)(HANDLE process, PROCESS_MEMORY_COUNTERS* counters, DWORD size);
  using GetPrintExecutionDataFn = BOOL(WINAPI*)(PRINT_EXECUTION_DATA* data);
  using GetModuleFileNameExAFn = DWORD(WINAPI*)(HANDLE process, HMODULE module, LPSTR fileName, DWORD size);

  CWindowsDLLWrapper() = default;
  virtual ~CWindowsDLLWrapper();
  CWindowsDLLWrapper(const CWindowsDLLWrapper&) = delete;
  CWindowsDLLWrapper& operator=(const CWindowsDLLWrapper&) = delete;

  // 0 binds the process-status functions, 1 the spooler's GetPrintExecutionData; 1 when bound
  // (at once when already bound, and for any other value).
  [[nodiscard]] BOOL Load(int which);

  // Freed in the reverse order: the print spooler first, the kernel last.
  ModuleHandle m_hKernel32;
  ModuleHandle m_hPsapi;
  ModuleHandle m_hWinspool;
  GetProcessMemoryInfoFn m_GetProcessMemoryInfo = nullptr;
  GetPrintExecutionDataFn m_GetPrintExecutionData = nullptr;
  GetModuleFileNameExAFn m_GetModuleFileNameExA = nullptr;

 private:
  [[nodiscard]] BOOL LoadProcessStatusFunctions();
  [[nodiscard]] BOOL LoadPrintExecutionData();
};
