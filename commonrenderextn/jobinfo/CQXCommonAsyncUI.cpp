// Opening the printer's web page at the end of a job: directly, or on the user's desktop through
// the spooler's asynchronous notification channel when the job renders in the spooler.
#include <strsafe.h>

#include <cstring>

#include "common/diagnostics/QXStr.h"
#include "common/diagnostics/ZLog.h"
#include "common/launch/BrowserLaunchBlock.h"
#include "common/launch/BrowserUtils.h"
#include "common/ownership/LocalBlock.h"
#include "common/ownership/OwnedInterface.h"
#include "common/printer/CPrinterService.h"
#include "commonrenderextn/jobinfo/CPrintOEMAsyncNotifyCallback.h"
#include "commonrenderextn/jobinfo/CPrintOEMAsyncNotifyDataObject.h"
#include "commonrenderextn/jobinfo/CQXCommon.h"

// Opens a web address for a print job and returns the outcome as a number.
// LaunchBrowserByPrintEnvironment either starts the browser from this process or has
// BuildAsyncPrintUIRequest make a request, XML text followed by a binary launch block, which
// SendAsyncPrintUIRequest puts on a spooler channel. The sender then waits for the callback's
// event, at most for the milliseconds held here, and returns the callback's result. This limit is
// shared by all calls and can be changed at run time.
DWORD CQXCommon::AsyncReplyWaitMilliseconds = 60000;

namespace {

// The request text; "%s" is the presentation library's file name.
constexpr WCHAR kAsyncRequestFormat[] =
    u"<?xml version=\"1.0\" ?><asyncPrintUIRequest "
    u"xmlns=\"http://schemas.microsoft.com/2003/print/asyncui/v1/request\">"
    u"<v1><requestOpen><customData dll=\"%s\" entrypoint=\"EvtDlgAsyncUIEntryPointLaunchBrowser\" bidi=\"true\">"
    u"</customData></requestOpen></v1></asyncPrintUIRequest>";
// The 265 are 262 fixed characters, the two of %s and the terminator. The room left for the launch
// block depends on this length, so a changed text has to be counted again.
static_assert(sizeof(kAsyncRequestFormat) / sizeof(WCHAR) == 265, "the request text is 262 characters and the name");

constexpr DWORD kUnlimitedLaunchFlag = 1;
constexpr DWORD kFirstAsyncUIVersion = 6;
constexpr DWORD kPauseAfterReplyMs = 50;

}  // namespace

DWORD CQXCommon::LaunchBrowserByPrintEnvironment(HANDLE hPrinter, DWORD launchFlag, LPCWSTR address,
                                                 DWORD browserMode) {
  static constexpr LPCWSTR where = u"CQXCommon::LaunchBrowserByPrintEnvironment";
  ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Entering");
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  // The structure starts zeroed, so if this call fails the major version reads 0 and the browser
  // is launched directly.
  GetVersionExW(&version);

  DWORD result = 0;
  // The direct way hands the address on as it is; the null test below belongs to the request
  // alone.
  if (launchFlag == kUnlimitedLaunchFlag || version.dwMajorVersion < kFirstAsyncUIVersion) {
    result =
        static_cast<DWORD>(browserMode == BROWSER_MODE_REGISTERED_IE ? BrowserUtils::LaunchInInterNetExplorer(address)
                                                                     : BrowserUtils::LaunchInDefaultBrowser(address));
  } else if (!address) {
    ZLogMessage(LogLevel::Error, where, __LINE__, u"BrowserPath is NULL");
  } else {
    _TBrowserLaunchBlock block{};
    if (FAILED(QXStr::QXWcsCpy(block.szUrl, MAX_PATH, address))) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"QXWcsCpy failed for the browser path");
    }
    block.dwBrowserMode = browserMode;

    LPWSTR printerName = nullptr;
    // A name not read stays null, which is looked at below.
    static_cast<void>(GetPrinterName(hPrinter, &printerName));
    // Must outlive the call to SendAsyncPrintUIRequest, which opens the channel by this name.
    LocalBlock ownedName(printerName);
    CPrinterService service(hPrinter);
    WCHAR library[CPrinterService::ComponentChars] = {};
    if (!service.EnsureInitialized() || !service.GetComponentFileName(library, u"ZORU_UI_DLL", nullptr)) {
      library[0] = u'\0';
    }

    if (!printerName) {
      ZLogMessage(LogLevel::Error, where, __LINE__, u"Printer Name or  Message is NULL");
    } else {
      WCHAR request[AsyncRequestChars] = {};
      BuildAsyncPrintUIRequest(request, library, block);
      // SendAsyncPrintUIRequest takes over the module handle. When the library cannot be loaded,
      // result stays 0.
      if (HMODULE spoolss = LoadLibraryW(u"spoolss.dll"))
        result = SendAsyncPrintUIRequest(printerName, request, spoolss);
    }
  }
  ZLogMessage(LogLevel::Verbose, where, __LINE__, u"Exiting");
  return result;
}

// The buffer must hold AsyncRequestChars characters. The block starts right behind the text's
// terminator: a 12-character library name makes 274 characters, 275 with the terminator, so the
// block begins at byte 550.
void CQXCommon::BuildAsyncPrintUIRequest(LPWSTR buffer, LPCWSTR library, const _TBrowserLaunchBlock& block) {
  StringCchPrintfW(buffer, AsyncRequestChars, kAsyncRequestFormat, library);
  const size_t textBytes = (std::char_traits<char16_t>::length(buffer) + 1) * sizeof(WCHAR);
  // The library name holds at most 49 characters, so the block always lies in the bytes sent.
  std::memcpy(reinterpret_cast<BYTE*>(buffer) + textBytes, &block, sizeof(block));
}

DWORD CQXCommon::SendAsyncPrintUIRequest(LPCWSTR printerName, LPCWSTR requestBuffer, HMODULE spoolss) {
  auto create = reinterpret_cast<PFN_RouterCreatePrintAsyncNotificationChannel>(
      reinterpret_cast<void*>(GetProcAddress(spoolss, "RouterCreatePrintAsyncNotificationChannel")));
  if (!create) {
    FreeLibrary(spoolss);
    return 0;
  }
  OwnedInterface<CPrintOEMAsyncNotifyCallback> callback(new CPrintOEMAsyncNotifyCallback());
  PrintAsyncNotificationType type = ASYNC_BROWSER_NOTIFICATION_TYPE;
  IPrintAsyncNotifyChannel* opened = nullptr;
  create(printerName, &type, kPerUser, kBiDirectional, callback.get(), &opened);
  // The call's return code is not looked at; a null channel is the sign of failure.
  if (!opened) {
    callback.reset();
    FreeLibrary(spoolss);
    return 0;
  }
  OwnedInterface<IPrintAsyncNotifyChannel> channel(opened);
  // Auto-reset and not signalled at first, so the wait below holds until the event is set.
  HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (!event) {
    // Channel and callback are let go before the library is freed, because the channel's code may
    // live in it.
    channel.reset();
    callback.reset();
    FreeLibrary(spoolss);
    return 0;
  }
  // Set before the notification goes out, so that a reply arriving at once finds an event to
  // signal.
  callback.get()->SetReplyEvent(event);
  {
    // The inner scope gives up this side's reference to the data as soon as sending returns,
    // before the wait begins.
    OwnedInterface<CPrintOEMAsyncNotifyDataObject> data(
        new CPrintOEMAsyncNotifyDataObject(requestBuffer, ASYNC_BROWSER_NOTIFICATION_TYPE));
    channel.get()->SendNotification(data.get());
  }
  // The desktop may never answer: a job does not wait for it forever.
  const bool answered = WaitForSingleObject(event, AsyncReplyWaitMilliseconds) == WAIT_OBJECT_0;
  Sleep(kPauseAfterReplyMs);
  // spoolss.dll stays loaded: the channel may still call back on the platform's thread.
  return answered ? callback.get()->Result() : 0;
}
