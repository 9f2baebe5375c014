// The data block of an asynchronous browser request: the rendering plug-in writes it, the
// presentation library's entry point reads it on the user's desktop.
#pragma once

#include <windows.h>

#include <cstddef>

// Browser modes.
constexpr DWORD BROWSER_MODE_DEFAULT = 0;
constexpr DWORD BROWSER_MODE_REGISTERED_IE = 2;

struct _TBrowserLaunchBlock {
  WCHAR szUrl[MAX_PATH];  // terminated within the field by the writer; readers terminate it again
  DWORD dwBrowserMode;    // BROWSER_MODE_REGISTERED_IE, any other value the default browser
};
static_assert(sizeof(_TBrowserLaunchBlock) == 524, "browser request block");
static_assert(offsetof(_TBrowserLaunchBlock, dwBrowserMode) == 520, "browser request block");
