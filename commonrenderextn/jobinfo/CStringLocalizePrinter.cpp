// The rendering plug-in finds the strings library through the printer it prints on.
#include <winspool.h>

#include "common/diagnostics/CaughtAs.h"
#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/printer/CPrinterService.h"
#include "common/strings/CStringLocalize.h"

namespace {

constexpr LPCWSTR kInit = u"CStringLocalize::Init";

// The strings library of the printer's driver; false (path empty) when it cannot be named.
bool StringsLibraryPath(HANDLE printer, WCHAR (&path)[MAX_PATH]) {
  path[0] = 0;
  CPrinterService printerService(printer);
  if (!printerService.IsInitialized() && !printerService.Initialize()) return false;
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(path), sizeof(path), &needed)) {
    path[0] = 0;
    return false;
  }
  if (FAILED(QXStr::QXWcsCat(path, MAX_PATH, u"\\3\\"))) {
    ZLogMessage(LogLevel::Error, kInit, __LINE__, u"QXWcsCat() failed for pwstrZoru3Dir");
    return false;
  }
  WCHAR component[CPrinterService::ComponentChars] = {};
  if (!printerService.GetComponentFileName(component, u"ZORU_STRING_DLL", nullptr)) {
    ZLogMessage(LogLevel::Error, kInit, __LINE__, u"GetComponentFileName failed for ZORU_STRING_DLL");
    return false;
  }
  if (FAILED(QXStr::QXWcsCat(path, MAX_PATH, component))) {
    ZLogMessage(LogLevel::Error, kInit, __LINE__, u"QXWcsCat() failed for wcsComponentFileName");
    return false;
  }
  return true;
}

}  // namespace

CStringLocalize* CStringLocalize::Init(HANDLE printer) {
  CStringLocalize* instance = nullptr;
  const bool counted =
      CaughtAs(kInit, __LINE__, LogLevel::Exception, u"General Exception caught", false, [&]() -> bool {
        // A library already loaded is only counted.
        if (Instance() != nullptr) {
          instance = Init(static_cast<LPCWSTR>(nullptr));
        } else {
          WCHAR path[MAX_PATH];
          const bool named = StringsLibraryPath(printer, path);
          instance = Init(named ? static_cast<LPCWSTR>(path) : nullptr);
        }
        return true;
      });
  // After an exception the answer is whatever instance there is.
  return counted ? instance : Instance();
}
