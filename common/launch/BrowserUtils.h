// Opens a URL in the user's default browser, or in the registered Internet Explorer with the
// default browser as fall-back. Only http, https and the system's device-communication URLs are
// opened; the browser is started without waiting for it.
#pragma once

#include <windows.h>

class BrowserUtils {
 public:
  // 1 when a program was started, 0 otherwise.
  static int LaunchInDefaultBrowser(LPCWSTR url);
  static int LaunchInInterNetExplorer(LPCWSTR url);
};
