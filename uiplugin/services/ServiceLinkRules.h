// What a link of the services page may open: a web link only an http or https address, a page of
// the printer's own server only a path below the printer's address.
#pragma once

#include <windows.h>

class ServiceLinkRules {
 public:
  // "http://" or "https://" (any case) followed by a host, without blanks or control characters.
  static bool IsWebAddress(LPCWSTR link);
  // A path that starts with "/", without backslashes, blanks or control characters, so that
  // appended to the printer's address it names a page of that printer.
  static bool IsDevicePath(LPCWSTR link);
};
