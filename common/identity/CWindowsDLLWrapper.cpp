/*
 * Binds system functions on demand from libraries loaded by full path out of the system directory.
 * Load picks a group; each group's loader returns at once if its pointers are set, otherwise loads
 * the library if its handle is empty and looks the functions up. Handles and pointers stay in the
 * object, so a bound pointer may be called only while the wrapper lives.
 */
#include "common/identity/CWindowsDLLWrapper.h"

#include <strsafe.h>

#include "common/diagnostics/ZLog.h"

namespace {

constexpr WCHAR kClassAndMethod[] = u"CWindowsDLLWrapper::Load";

// Loads a library of the system directory (file name with its leading backslash); null when the
// path cannot be built or the library not loaded.
HMODULE LoadSystemLibrary(LPCWSTR fileName) {
  WCHAR systemDirectory[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(systemDirectory, MAX_PATH);
  // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
  // more means no usable path was written.
  if (length == 0 || length >= MAX_PATH) return nullptr;
  WCHAR path[MAX_PATH] = {};
  if (FAILED(StringCchPrintfW(path, MAX_PATH, u"%s%s", systemDirectory, fileName))) return nullptr;
  return LoadLibraryW(path);
}

// A null module gives a null pointer, so a library that did not load and a missing export meet the
// same check in the callers.
template <class TFunction>
TFunction Bind(HMODULE module, const char* name) {
  // Through void*: the platform's generic procedure type does not match any real signature.
  return module ? reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace

CWindowsDLLWrapper::~CWindowsDLLWrapper() {
  // The handles are destroyed after this body, so the pointers are cleared before their modules
  // are freed.
  m_GetProcessMemoryInfo = nullptr;
  m_GetPrintExecutionData = nullptr;
  m_GetModuleFileNameExA = nullptr;
}

BOOL CWindowsDLLWrapper::Load(int which) {
  switch (which) {
    case ProcessStatusFunctions:
      return LoadProcessStatusFunctions();
    case PrintExecutionData:
      return LoadPrintExecutionData();
    default:
      return TRUE;
  }
}

BOOL CWindowsDLLWrapper::LoadProcessStatusFunctions() {
  if (m_GetProcessMemoryInfo && m_GetModuleFileNameExA) return TRUE;
  if (!m_hPsapi) m_hPsapi.reset(LoadSystemLibrary(u"\\psapi.dll"));
  if (!m_hPsapi) return FALSE;
  BOOL result = TRUE;
  m_GetProcessMemoryInfo = Bind<GetProcessMemoryInfoFn>(m_hPsapi.get(), "GetProcessMemoryInfo");
  if (!m_GetProcessMemoryInfo) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"GetProcAddess of GetProcessMemoryInfo failed error = %d",
                GetLastError());
    // Remembered rather than returned, so that GetModuleFileNameExA is still looked up; the call
    // as a whole reports FALSE even if that succeeds.
    result = FALSE;
  }
  m_GetModuleFileNameExA = Bind<GetModuleFileNameExAFn>(m_hPsapi.get(), "GetModuleFileNameExA");
  if (!m_GetModuleFileNameExA) {
    if (!m_hKernel32) m_hKernel32.reset(LoadSystemLibrary(u"\\kernel32.dll"));
    m_GetModuleFileNameExA = Bind<GetModuleFileNameExAFn>(m_hKernel32.get(), "GetModuleFileNameExA");
  }
  if (!m_GetModuleFileNameExA) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"GetProcAddess of GetModuleFileNameExA failed error = %d",
                GetLastError());
    return FALSE;
  }
  return result;
}

BOOL CWindowsDLLWrapper::LoadPrintExecutionData() {
  if (m_GetPrintExecutionData) return TRUE;
  // From the system directory: a bare name would also search the application's folder.
  if (!m_hWinspool) m_hWinspool.reset(LoadSystemLibrary(u"\\winspool.drv"));
  if (!m_hWinspool) return FALSE;
  m_GetPrintExecutionData = Bind<GetPrintExecutionDataFn>(m_hWinspool.get(), "GetPrintExecutionData");
  if (!m_GetPrintExecutionData) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__,
                u"GetProcAddess of m_GetPrintExecutionData failed error = %d", GetLastError());
    return FALSE;
  }
  return TRUE;
}
