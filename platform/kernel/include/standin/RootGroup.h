// A system root opened to a group: its folder belongs to the group, which may write it (and, set
// group id, passes the group to what is made in it). Whatever any account of the group then makes
// in the root is the group's too, whatever that account's umask, as a folder's inherited rights
// give on the platform: so no account's file or folder shuts the others out. Not a platform API.
#pragma once

#include <string>

namespace standin {

// Gives a file or folder this account made under the system root (open as descriptor, or -1) the
// root's group and, for each right its owner has, the group the same; a folder also passes the
// group on. Nothing when the root is not open to its group, the path lies outside it, or another
// account owns it.
void ShareWithRootGroup(const std::string& hostPath, int descriptor = -1);

// The same under the given root (for the root's own layout, made while the root is being set).
void ShareWithGroupOf(const std::string& root, const std::string& hostPath, int descriptor = -1);

}  // namespace standin
