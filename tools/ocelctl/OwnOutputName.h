// The file a job of this account goes to in the system root: the name asked, or, when that file is
// another account's, "NAME-USER.EXT" beside it (USER being this account's name), since no job
// replaces or removes another account's output.
#pragma once

#include <string>

class OwnOutputName {
 public:
  static std::u16string For(const std::u16string& windowsPath);
};
