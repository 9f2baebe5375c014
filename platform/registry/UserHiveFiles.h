// Where each account's own hive is kept: users/<SID>/user.db under the system root. The folder
// users is the root's group's to make folders in but, sticky, no account's to remove or rename
// another's entry; each account's folder, its hive and the hive's journal files are its own alone
// (and the superuser's).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace registry {

class UserHiveFiles {
 public:
  // A text SID, "S-" then digits and dashes: only such a name has a hive of its own (and is a
  // safe file name).
  static bool IsSidName(std::u16string_view name);
  // The SID is the current user's.
  static bool IsOwn(std::u16string_view sid);

  static std::string Folder(std::u16string_view sid);
  static std::string Database(std::u16string_view sid);
  // The hive of the SID has been made in the current system root.
  static bool Exists(std::u16string_view sid);
  // The SIDs with a hive in the current system root, as their folders name them.
  static std::vector<std::u16string> Present();

  // Makes the folder users, the group's when the root is, sticky.
  static void MakeUsersFolder();
  // Makes the current user's folder, its alone; false when the folder there is another account's
  // or others may write it.
  static bool MakeOwnFolder(std::u16string_view sid);
  // The hive's folder is there and this account may not use it.
  static bool ShutToThisAccount(std::u16string_view sid);
};

}  // namespace registry
