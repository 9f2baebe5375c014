// The platform's umbrella header, as far as the kernel and the C runtime provide it: base types,
// errors, kernel services, national language support and the CRT's wide strings. The other
// libraries' headers (winuser.h, wingdi.h, winver.h, winreg.h, psapi.h, ...) are included by name
// by the code that calls them.
#pragma once

#include "windef.h"
#include "winnt.h"
#include "winerror.h"
#include "winbase.h"
#include "winnls.h"
#include "crtwide.h"
