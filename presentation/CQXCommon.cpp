/*
 * Builds the path of a component file in the folder of a printer's driver. BGetPath gets the
 * driver's own path from the spooler, and BGetPathBeside swaps its file name for the component's.
 * The caller's pointer stays null until the path is complete, so a failure leaves nothing to free.
 */
#include "presentation/CQXCommon.h"

#include <strsafe.h>
#include <winspool.h>

#include "common/diagnostics/VOZException.h"
#include "common/diagnostics/ZLog.h"
#include "common/ownership/LocalBlock.h"

namespace {

constexpr WCHAR kClassAndMethod[] = u"CQXCommon::BGetPath";

}  // namespace

BOOL CQXCommon::BGetPath(HANDLE hPrinter, LPWSTR* path, LPCWSTR componentFile) {
  if (path == nullptr) return FALSE;
  *path = nullptr;
  DWORD needed = 0;
  // Asks only for the size; if needed stays 0, nothing is allocated and the second call is
  // skipped.
  GetPrinterDriverW(hPrinter, nullptr, 3, nullptr, 0, &needed);
  LocalBlock driver(needed > 0 ? LocalAlloc(LPTR, needed) : nullptr);
  if (!driver || !GetPrinterDriverW(hPrinter, nullptr, 3, BlockAs<BYTE>(driver), needed, &needed)) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__,
                u"GetPrinterDriver failed to fill the DRIVER_INFO_3 structure");
    return FALSE;
  }
  // pDriverPath points into the driver block, which must outlive this call.
  return BGetPathBeside(BlockAs<DRIVER_INFO_3W>(driver)->pDriverPath, path, componentFile);
}

BOOL CQXCommon::BGetPathBeside(LPCWSTR driverPath, LPWSTR* path, LPCWSTR componentFile) {
  if (path == nullptr) return FALSE;
  *path = nullptr;
  // The last backslash ends the folder; one in the first character does not make a folder.
  const size_t length = driverPath != nullptr ? wcslen(driverPath) : 0;
  size_t folderChars = 0;
  // Tests the character before at, down to index 1: C:\D\drv.dll gives 5, \drv.dll gives 0.
  for (size_t at = length; at > 1 && folderChars == 0; --at) {
    if (driverPath[at - 1] == u'\\') folderChars = at;
  }
  if (folderChars == 0) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"Could not find a pointer to the BACKSLASH");
    return FALSE;
  }
  const size_t componentChars = componentFile != nullptr ? wcslen(componentFile) : 0;
  const size_t chars = folderChars + componentChars + 1;
  LocalBlock block(LocalAlloc(LPTR, chars * sizeof(WCHAR)));
  if (!block) ThrowVOZException(kClassAndMethod, __LINE__, E_OUTOFMEMORY, u"Allocation failed");
  auto* full = BlockAs<WCHAR>(block);
  if (FAILED(StringCchCopyNW(full, chars, driverPath, folderChars))) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"StringCchCopy Failure");
  }
  if (componentFile != nullptr && FAILED(StringCchCatW(full, chars, componentFile))) {
    ZLogMessage(LogLevel::Error, kClassAndMethod, __LINE__, u"StringCchCat Failure");
  }
  *path = static_cast<LPWSTR>(block.release());
  return TRUE;
}
