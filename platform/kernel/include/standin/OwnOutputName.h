// Test and tool control of the stand-in: the file a job of this account goes to in the system
// root: the name asked, or, when that file is another account's, "NAME-USER.EXT" beside it (USER
// being this account's name), since no job replaces or reads another account's output; and the
// rights that keep such a file its account's. Not a platform API.
#pragma once

#include <string>

namespace standin {

class OwnOutputName {
 public:
  static std::u16string For(const std::u16string& windowsPath);
  // Takes the group's and others' rights from a file of the system root (it holds what the account
  // chose for a job, its PIN among it); a file elsewhere keeps the rights the host gives it.
  static void KeepToOwner(const std::string& hostPath);
};

}  // namespace standin
