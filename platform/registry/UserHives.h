// The users' hives as the registry calls see them: HKEY_CURRENT_USER is the current user's own
// hive (its own store); a path below HKEY_USERS whose first name is the SID of a hive leads into
// that hive; HKEY_USERS lists the hives beside the branches the machine's store still holds (of
// accounts that have not run since their root was made with one store for all).
#pragma once

#include <string_view>
#include <vector>

#include "RegistryTransaction.h"
#include "windef.h"

namespace registry {

class UserHives {
 public:
  // HKEY_USERS\<SID> of the current user's hive, made on first use with the user's profile, after
  // the user's branch moved out of the machine's store.
  static LONG CurrentUserKey(KeyRef& key);
  // Whether the key is HKEY_USERS of the machine's store.
  static bool IsUsersRoot(const KeyRef& key);
  // Where a path below `from` starts: HKEY_USERS of the hive its first name is the SID of, when
  // `from` is HKEY_USERS of the machine; else `from` itself.
  static LONG Route(KeyRef& from, const std::vector<std::u16string_view>& path);
  // The sub-keys of the machine's HKEY_USERS and one for each hive, in enumeration order.
  static std::vector<KeyEntry> UsersRootChildren(RegistryTransaction& machine);

 private:
  // Once a process and root for the user: its branch moved, its profile registered.
  static void PrepareOwnHive(std::u16string_view sid);
};

}  // namespace registry
