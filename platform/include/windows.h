// The platform's umbrella header: base types, errors, kernel services, resources, version
// information and the registry.
#pragma once

#include "windef.h"
#include "winnt.h"
#include "winerror.h"
#include "winbase.h"
#include "winnls.h"
#include "crtwide.h"
#include "winuser.h"
#include "winver.h"
#include "winreg.h"
