#include "presentation/AsyncUIRequests.h"

#include <winspool.h>

#include <array>
#include <cstring>
#include <string>

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/ZLog.h"
#include "common/launch/BrowserLaunchBlock.h"
#include "common/launch/BrowserUtils.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/ModuleHandle.h"
#include "common/ownership/PrinterHandle.h"
#include "common/printer/CPrinterService.h"
#include "presentation/CQXCommon.h"
#include "presentation/frames/LibraryActivation.h"

const AsyncUIRequests::BrowserLaunchers AsyncUIRequests::DefaultLaunchers = {&BrowserUtils::LaunchInDefaultBrowser,
                                                                             &BrowserUtils::LaunchInInterNetExplorer};

LPCWSTR AsyncUIRequests::LaunchBrowser(const void* data, const BrowserLaunchers& launchers) {
  constexpr LPCWSTR where = u"EvtDlgAsyncUIEntryPointLaunchBrowser";
  // The body writes the entry's own "Entering" and "Exiting" lines; an exception gives a null reply.
  return GuardedEntry(FailureEntry<LPCWSTR>(where, __LINE__, nullptr), [&]() -> LPCWSTR {
    ZLogMessage(LogCategory::UndrvEntry, where, __LINE__, u"Entering EvtDlgAsyncUIEntryPointLaunchBrowser()");
    LPCWSTR reply = ReplyCancel;
    if (data != nullptr) {
      _TBrowserLaunchBlock block;
      std::memcpy(&block, data, sizeof(block));
      // The block comes from another process: the address ends within its field.
      block.szUrl[MAX_PATH - 1] = u'\0';
      const int launched = block.dwBrowserMode == BROWSER_MODE_REGISTERED_IE
                               ? launchers.inRegisteredBrowser(block.szUrl)
                               : launchers.inDefaultBrowser(block.szUrl);
      reply = launched == 1 ? ReplyOK : ReplyCancel;
    }
    ZLogMessage(LogCategory::UndrvEntry, where, __LINE__, u"Exiting EvtDlgAsyncUIEntryPointLaunchBrowser()");
    return reply;
  });
}

namespace {

using PreviewBlock = std::array<BYTE, AsyncUIRequests::PreviewBlockBytes>;

// The printer name of a request block, which comes from another process: it ends at its terminator
// or at the end of the block.
std::u16string PreviewPrinterName(const PreviewBlock& block) {
  constexpr size_t kChars =
      (AsyncUIRequests::PreviewBlockBytes - AsyncUIRequests::PreviewPrinterNameOffset) / sizeof(WCHAR);
  std::u16string name(kChars, u'\0');
  std::memcpy(name.data(), block.data() + AsyncUIRequests::PreviewPrinterNameOffset, kChars * sizeof(WCHAR));
  return name.substr(0, name.find(u'\0'));
}

// The driver's print-preview library, loaded from the folder of the printer's driver file; null
// when the printer's driver names none or it cannot be loaded.
HMODULE LoadPreviewLibrary(HANDLE printer, LPCWSTR where) {
  CPrinterService service(printer);
  if (!service.IsInitialized() && !service.Initialize()) return nullptr;
  WCHAR component[CPrinterService::ComponentChars] = {};
  if (!service.GetComponentFileName(component, u"Component_F_D", nullptr)) return nullptr;
  LPWSTR path = nullptr;
  if (!CQXCommon::BGetPath(printer, &path, component)) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"Could not find the Print Preview DLL");
    return nullptr;
  }
  const LocalBlock ownedPath(path);
  const LibraryActivation activation;
  return LoadLibraryW(path);
}

}  // namespace

LPCWSTR AsyncUIRequests::PrintPreview(const void* data) {
  constexpr LPCWSTR where = u"EvtDlgAsyncUIEntryPointPrintPreviewICD";
  // The body writes the entry's own "Entering" and "Exiting" lines; an exception gives a null reply.
  return GuardedEntry(FailureEntry<LPCWSTR>(where, __LINE__, nullptr), [&]() -> LPCWSTR {
    ZLogMessage(LogCategory::UndrvEntry, where, __LINE__, u"Entering EvtDlgAsyncUIEntryPointPrintPreviewICD()");
    if (data == nullptr) return ReplyCancel;
    PreviewBlock block;
    std::memcpy(block.data(), data, block.size());
    std::u16string printerName = PreviewPrinterName(block);
    HANDLE opened = nullptr;
    if (!OpenPrinterW(printerName.data(), &opened, nullptr)) return ReplyCancel;
    ModuleHandle library;
    {
      const PrinterHandle printer(opened);
      library.reset(LoadPreviewLibrary(printer.get(), where));
    }
    LPCWSTR reply = ReplyCancel;
    if (library) {
      using PreviewProc = BOOL (*)(void*);
      auto preview = reinterpret_cast<PreviewProc>(
          reinterpret_cast<void*>(GetProcAddress(library.get(), "BDisplayQXPrintPreviewICD")));
      if (preview == nullptr) {
        ZLogMessage(LogLevel::Error, where, __LINE__, u"GetProcAddress for BDisplayQXPrintPreviewICD failed");
      } else {
        // The library gets a copy of its own: what it does to it stays there.
        PreviewBlock handed = block;
        reply = preview(handed.data()) ? ReplyOK : ReplyCancel;
      }
    }
    ZLogMessage(LogCategory::UndrvEntry, where, __LINE__, u"Exiting EvtDlgAsyncUIEntryPointPrintPreviewICD()");
    return reply;
  });
}
