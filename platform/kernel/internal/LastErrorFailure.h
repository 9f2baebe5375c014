// How the kernel's calls fail: the error for GetLastError, and FALSE for the caller.
#pragma once

#include "winbase.h"

namespace standin::kernel {

inline BOOL FailWith(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace standin::kernel
