/*
 * Decides whether a key below the users root is served by the machine's store or by a user's own
 * hive. Route redirects a path that starts with a SID, and CurrentUserKey opens the current user's
 * key after PrepareOwnHive has done its one-time work. UsersRootChildren joins both sources into
 * one sorted list.
 */
#include "UserHives.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "KeyHandles.h"
#include "LegacyHiveMove.h"
#include "RegistryName.h"
#include "RegistryStore.h"
#include "UserHiveFiles.h"
#include "standin/CurrentUser.h"
#include "standin/SystemRoot.h"
#include "winerror.h"

namespace registry {
namespace {

// Where the platform lists the user profiles of the machine, one sub-key per user SID.
constexpr std::u16string_view kProfileListPath = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";

// Guards g_prepared, whose entries pair a system root generation with a folded SID, so that a new
// root is prepared again.
std::mutex g_preparedMutex;
std::set<std::pair<uint64_t, std::string>> g_prepared;

}  // namespace

void UserHives::PrepareOwnHive(std::u16string_view sid) {
  const std::pair<uint64_t, std::string> prepared{standin::SystemRootGeneration(), FoldedName(sid)};
  {
    std::lock_guard<std::mutex> lock(g_preparedMutex);
    if (g_prepared.count(prepared)) return;
  }
  // Neither is done while a store's lock is held: each takes its own turns.
  if (LegacyHiveMove::Run(sid) != ERROR_SUCCESS) return;
  std::vector<std::u16string_view> profile = SplitKeyPath(kProfileListPath);
  profile.push_back(sid);
  KeyRef registered;
  if (KeyHandles::MadeKey(RegistryStore::Instance(), kMachineRootId, profile, registered) != ERROR_SUCCESS) return;
  // Reached only after both steps succeeded; an early return records nothing, so the next call
  // tries again. Threads may do the work at the same time, and the set still keeps one entry.
  std::lock_guard<std::mutex> lock(g_preparedMutex);
  g_prepared.insert(prepared);
}

LONG UserHives::CurrentUserKey(KeyRef& key) {
  const std::u16string sid = standin::CurrentUserSid();
  PrepareOwnHive(sid);
  return KeyHandles::MadeKey(RegistryStore::OfUser(sid), kUsersRootId, {sid}, key);
}

bool UserHives::IsUsersRoot(const KeyRef& key) { return key.id == kUsersRootId && RegistryStore::Of(key).IsMachine(); }

LONG UserHives::Route(KeyRef& from, const std::vector<std::u16string_view>& path) {
  if (path.empty() || !IsUsersRoot(from) || !UserHiveFiles::IsSidName(path[0])) return ERROR_SUCCESS;
  if (UserHiveFiles::IsOwn(path[0])) {
    KeyRef own;
    // The key itself is not used; the call ensures that the hive and its SID key exist.
    if (LONG status = CurrentUserKey(own)) return status;
  } else if (!UserHiveFiles::Exists(path[0])) {
    return ERROR_SUCCESS;
  }
  return RegistryStore::OfUser(path[0]).Run(RegistryStore::Mode::Read, [&](RegistryTransaction& hive) -> LONG {
    // The path keeps its SID, because a hive has its own users root with the SID's key below it.
    // Taking the reference inside a transaction gives it the hive's generation.
    from = hive.Ref(kUsersRootId);
    return ERROR_SUCCESS;
  });
}

std::vector<KeyEntry> UserHives::UsersRootChildren(RegistryTransaction& machine) {
  std::vector<KeyEntry> children = machine.Children(kUsersRootId);
  for (std::u16string& sid : UserHiveFiles::Present()) {
    const bool listed =
        std::any_of(children.begin(), children.end(), [&](const KeyEntry& child) { return SameName(child.name, sid); });
    // Id 0 marks a hive without a key in the machine's database.
    if (!listed) children.push_back(KeyEntry{0, std::move(sid), 0});
  }
  // Sorting by folded name restores the order that Children had before the hives were appended.
  std::sort(children.begin(), children.end(),
            [](const KeyEntry& a, const KeyEntry& b) { return FoldedName(a.name) < FoldedName(b.name); });
  return children;
}

}  // namespace registry
