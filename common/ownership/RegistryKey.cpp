/*
 * Closes a non-null key for its owner, dropping the status.
 */
#include "common/ownership/RegistryKey.h"

#include <winreg.h>

void CloseRegistryKey(HKEY key) { RegCloseKey(key); }
