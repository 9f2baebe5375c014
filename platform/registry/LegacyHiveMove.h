// A root made when every account's branch of HKEY_USERS lay in the machine's store: the first time
// an account runs, its branch moves to its own hive (what the hive lacks is added, what it holds
// is kept) and leaves the machine's store, whose files then keep no copy of it.
#pragma once

#include <string_view>

#include "windef.h"

namespace registry {

class LegacyHiveMove {
 public:
  // Moves the user's branch, if the machine's store holds one. ERROR_SUCCESS when nothing is left
  // to move.
  static LONG Run(std::u16string_view sid);
};

}  // namespace registry
