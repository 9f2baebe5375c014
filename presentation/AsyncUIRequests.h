// The requests that the platform's asynchronous print UI runs on the user's desktop for the
// rendering plug-in. They keep nothing between calls; the reply texts are static.
#pragma once

#include <windows.h>

class AsyncUIRequests {
 public:
  static constexpr WCHAR ReplyOK[] = u"<![CDATA[OK]]>";
  static constexpr WCHAR ReplyCancel[] = u"<![CDATA[Cancel]]>";

  // How the browser is started (the tests replace it).
  struct BrowserLaunchers {
    int (*inDefaultBrowser)(LPCWSTR url);
    int (*inRegisteredBrowser)(LPCWSTR url);
  };
  static const BrowserLaunchers DefaultLaunchers;

  // Opens the URL of a 524-byte browser request block; ReplyOK when a browser was started,
  // ReplyCancel otherwise or without a block, null after an exception.
  static LPCWSTR LaunchBrowser(const void* data, const BrowserLaunchers& launchers = DefaultLaunchers);
};
