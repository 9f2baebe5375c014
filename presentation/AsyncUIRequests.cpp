#include "presentation/AsyncUIRequests.h"

#include <cstring>

#include "common/diagnostics/EntryGuard.h"
#include "common/diagnostics/ZLog.h"
#include "common/launch/BrowserLaunchBlock.h"
#include "common/launch/BrowserUtils.h"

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
