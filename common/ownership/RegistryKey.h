// An open registry key, closed with RegCloseKey.
#pragma once

#include <windows.h>

#include "common/ownership/OwnedHandle.h"

void CloseRegistryKey(HKEY key);
using RegistryKey = OwnedHandle<NullWhenEmpty<HKEY, CloseRegistryKey>>;
