// What the device-context calls share: the context of a handle, and the one way they refuse an
// argument (the last error ERROR_INVALID_PARAMETER and the call's failure value).
#pragma once

#include "DeviceContext.h"
#include "winbase.h"
#include "winerror.h"

template <typename T = BOOL>
T RefusedCall(T failure = T{}) {
  SetLastError(ERROR_INVALID_PARAMETER);
  return failure;
}

// The context of a handle, or null with the last error set.
inline DeviceContext* ContextOf(HDC hdc) {
  DeviceContext* dc = DeviceContext::Find(hdc);
  if (dc == nullptr) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}
