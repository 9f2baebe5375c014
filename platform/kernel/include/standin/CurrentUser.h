// Test and tool control of the stand-in: who the current user is. HKEY_CURRENT_USER is
// HKEY_USERS\<the current user's SID>; GetUserNameW answers the name. Not a platform API.
#pragma once

#include <string>

namespace standin {

std::u16string CurrentUserName();
// Text SID of the current user, "S-1-5-21-..." (stable for a given name).
std::u16string CurrentUserSid();
// Switches the current user of this process (default: the host user's login name).
void SetCurrentUser(const std::u16string& name);

}  // namespace standin
