// The version strings of files, for the About dialog of the presentation library.
#include <windows.h>
#include <strsafe.h>
#include <winver.h>

#include <cstring>

#include "common/diagnostics/ZLog.h"
#include "common/ownership/LocalBlock.h"
#include "common/printer/CPrinterService.h"

namespace {

// The fixed part takes 25 characters and the terminator one, which leaves 24 for the key; a longer
// key fails in StringCchPrintfW.
constexpr size_t kSubBlockChars = 50;

}  // namespace

// Finds the string in two steps: the translation table gives the language and code page, and these
// name the block that holds key. Only the first translation is tried.
BOOL CPrinterService::GetVersionStringFileInfo(LPCWSTR filePath, LPCWSTR key, LPWSTR out, UINT length) {
  constexpr WCHAR kClassAndMethod[] = u"CPrinterService::GetVersionStringFileInfo";
  if (filePath == nullptr || key == nullptr || out == nullptr || length == 0) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__,
                u"pwscFilePath or pwscStringFileInfoKey or pwscInfo or uInfoLength is NULL or Invalid");
    return FALSE;
  }
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(filePath, &handle);
  if (size == 0) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"GetFileVersionInfoSize failed ;error=%d", GetLastError());
    return FALSE;
  }
  // Both queries return pointers into this block, so it must live until the value is copied out.
  LocalBlock block(LocalAlloc(LPTR, size));
  if (!block) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Memory Allocation failed");
    return FALSE;
  }
  if (!GetFileVersionInfoW(filePath, handle, size, block.get())) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"GetFileVersionInfo failed ;error=%d", GetLastError());
    return FALSE;
  }
  LPVOID value = nullptr;
  UINT valueLength = 0;
  // One language and code page pair is two WORDs; a shorter table has none to use.
  if (!VerQueryValueW(block.get(), u"\\VarFileInfo\\Translation", &value, &valueLength) ||
      valueLength < 2 * sizeof(WORD)) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"VerQueryValue failed ;error=%d", GetLastError());
    return FALSE;
  }
  WORD translation[2];
  std::memcpy(translation, value, sizeof(translation));
  WCHAR subBlock[kSubBlockChars] = {};
  // With 0x0409, 0x04b0 and "FileVersion" this gives "\StringFileInfo\040904b0\FileVersion".
  const HRESULT printed = StringCchPrintfW(subBlock, kSubBlockChars, u"\\StringFileInfo\\%04x%04x\\%s", translation[0],
                                           translation[1], key);
  if (FAILED(printed)) {
    ZLogHRESULT(LogLevel::Error, kClassAndMethod, __LINE__, u"StringCchPrintf failed", printed);
    return FALSE;
  }
  if (!VerQueryValueW(block.get(), subBlock, &value, &valueLength) || value == nullptr) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"VerQueryValue failed ;error=%d", GetLastError());
    return FALSE;
  }
  // A value that does not fit is cut to length - 1 characters and still answered with TRUE.
  StringCchCopyW(out, length, static_cast<LPCWSTR>(value));
  return TRUE;
}
