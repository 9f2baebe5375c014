/*
 * Picks an output name that avoids another user's existing file, and takes group and other
 * permissions off regular files under the system root.
 */
#include "standin/OwnOutputName.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "standin/CurrentUser.h"
#include "standin/Paths.h"
#include "standin/SystemRoot.h"

namespace standin {

std::u16string OwnOutputName::For(const std::u16string& windowsPath) {
  struct stat file {};
  if (lstat(HostPath(windowsPath).c_str(), &file) != 0 || file.st_uid == geteuid()) return windowsPath;
  std::u16string user = CurrentUserName();
  for (char16_t& c : user) {
    if (std::u16string_view(u":*?\"<>|\\/").find(c) != std::u16string_view::npos || c < 0x20) c = u'_';
  }
  const size_t folder = windowsPath.find_last_of(u"\\/");
  const size_t dot = windowsPath.find_last_of(u'.');
  // A dot in a folder name or right after the last separator starts no extension: for user "ann",
  // "C:\out\a.prn" becomes "C:\out\a-ann.prn".
  const size_t stemEnd =
      dot != std::u16string::npos && (folder == std::u16string::npos || dot > folder + 1) ? dot : windowsPath.size();
  return windowsPath.substr(0, stemEnd) + u"-" + user + windowsPath.substr(stemEnd);
}

void OwnOutputName::KeepToOwner(const std::string& hostPath) {
  const std::string root = SystemRoot();
  struct stat file {};
  // The separator check keeps "/rootx/f" from matching root "/root"; lstat makes a symbolic link
  // fail the regular-file test.
  if (hostPath.size() <= root.size() || hostPath.compare(0, root.size(), root) != 0 || hostPath[root.size()] != '/' ||
      lstat(hostPath.c_str(), &file) != 0 || !S_ISREG(file.st_mode)) {
    return;
  }
  if ((file.st_mode & 077) != 0) (void)chmod(hostPath.c_str(), file.st_mode & 07700);
}

}  // namespace standin
