// The current user: the host's login name unless a test or the tool names another.
#include "standin/CurrentUser.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "CharCase.h"
#include "CodePage.h"

namespace standin {
namespace {

std::mutex g_userMutex;
std::u16string g_userName;

std::u16string HostLoginName() {
  if (passwd* entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name) {
    return crt::CodePage::Utf8ToUtf16(entry->pw_name);
  }
  const char* user = std::getenv("USER");
  return crt::CodePage::Utf8ToUtf16(user && *user ? user : "user");
}

// FNV-1a over the upper-cased name (account names compare without case), with a seed per part.
uint32_t NameHash(const std::u16string& name, uint32_t seed) {
  uint32_t hash = 2166136261u ^ seed;
  for (char16_t c : name) {
    char16_t upper = crt::CharCase::Upper(c);
    hash = (hash ^ (upper & 0xFF)) * 16777619u;
    hash = (hash ^ (upper >> 8)) * 16777619u;
  }
  return hash;
}

}  // namespace

std::u16string CurrentUserName() {
  std::lock_guard<std::mutex> lock(g_userMutex);
  if (g_userName.empty()) g_userName = HostLoginName();
  return g_userName;
}

std::u16string CurrentUserSid() {
  std::u16string name = CurrentUserName();
  std::string sid = "S-1-5-21";
  for (uint32_t seed : {0x51u, 0xA7u, 0x3Cu}) {
    sid += '-';
    sid += std::to_string(NameHash(name, seed));
  }
  return crt::CodePage::Utf8ToUtf16(sid);
}

void SetCurrentUser(const std::u16string& name) {
  std::lock_guard<std::mutex> lock(g_userMutex);
  g_userName = name;
}

}  // namespace standin
