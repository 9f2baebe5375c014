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

  // The print-preview request block: passed on whole to the driver's print-preview library, which
  // is named by the driver INI's "Component_F_D"; only the printer name is read here.
  static constexpr size_t PreviewBlockBytes = 4824;
  static constexpr size_t PreviewPrinterNameOffset = 1540;
  // Shows the preview of a print-preview request block on the printer the block names: ReplyOK
  // when the preview library answered OK, ReplyCancel otherwise (no block, no printer, no library
  // or no entry point), null after an exception.
  static LPCWSTR PrintPreview(const void* data);
};
