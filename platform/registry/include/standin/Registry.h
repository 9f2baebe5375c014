// Test and tool control of the stand-in registry. Not a platform API.
#pragma once

#include <string>

#include "windef.h"

namespace standin {

// The registry database of the current system root.
std::string RegistryDatabasePath();

// The file of the current user's own registry (users/<SID>/user.db or one of its journal files)
// that is there but shut to this account: its folder another account's or one others may write,
// or a file another account made. Empty when none is.
std::string OwnRegistryFileRefused();

// Closes this process's connection to the registry database; the next registry call opens it
// again, as a new process would. Open handles stay valid.
void CloseRegistryStore();

// The key below a predefined root (an empty path: the root itself) with its values and every
// sub-key, in enumeration order, in the text form of a registry export:
//   [HKEY_CURRENT_USER\Software\Corvane]
//   @="default"
//   "Count"=dword:0000002a
//   "Blob"=hex:01,02,ff
//   "List"=hex(7):41,00,00,00,00,00
// A REG_SZ value is shown as text when it is a terminated string; anything else as hex bytes,
// "hex(<type>)" for types other than REG_BINARY. Empty text when the key does not exist.
std::string DumpRegistryKey(HKEY root, const std::u16string& subKey);

}  // namespace standin
