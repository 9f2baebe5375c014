#include "AccessPolicy.h"

#include <sys/stat.h>
#include <unistd.h>

#include "SpoolerKey.h"
#include "SpoolerPaths.h"
#include "standin/CurrentUser.h"
#include "standin/SystemRoot.h"
#include "winbase.h"

namespace spooler {
namespace {

std::u16string RestrictedUsersKey() { return StandInKey() + u"\\RestrictedUsers"; }

constexpr ACCESS_MASK kServerRead = STANDARD_RIGHTS_READ | SERVER_ACCESS_ENUMERATE;
constexpr ACCESS_MASK kServerWrite = STANDARD_RIGHTS_WRITE | SERVER_ACCESS_ADMINISTER | SERVER_ACCESS_ENUMERATE;
// Rights beyond printing: only administrators hold them.
constexpr ACCESS_MASK kAdministrativeRights = PRINTER_ACCESS_ADMINISTER | SERVER_ACCESS_ADMINISTER |
                                              PRINTER_ACCESS_MANAGE_LIMITED | DELETE | WRITE_DAC | WRITE_OWNER;

// The host account this process runs as administers the printers when it is the superuser or owns
// the system root (whoever set the system up); any other account that may use the root only prints
// and keeps its own preferences and sets.
bool HostAccountAdministers() {
  const uid_t account = geteuid();
  if (account == 0) return true;
  struct stat root {};
  return stat(standin::SystemRoot().c_str(), &root) == 0 && root.st_uid == account;
}

}  // namespace

bool AccessPolicy::IsRestricted(const std::u16string& userName) {
  if (!HostAccountAdministers() && lstrcmpiW(userName.c_str(), standin::CurrentUserName().c_str()) == 0) return true;
  std::optional<SpoolerKey> key = SpoolerKey::Open(RestrictedUsersKey());
  return key && key->DwordOr(userName, 0) != 0;
}

void AccessPolicy::SetRestricted(const std::u16string& userName, bool restricted) {
  if (restricted) {
    if (std::optional<SpoolerKey> key = SpoolerKey::Create(RestrictedUsersKey())) key->WriteDword(userName, 1);
  } else if (std::optional<SpoolerKey> key = SpoolerKey::Open(RestrictedUsersKey())) {
    key->DeleteValue(userName);
  }
}

bool AccessPolicy::CurrentUserIsRestricted() { return IsRestricted(standin::CurrentUserName()); }

std::optional<ACCESS_MASK> AccessPolicy::Grant(ACCESS_MASK desired, bool serverHandle) {
  const bool restricted = CurrentUserIsRestricted();
  const ACCESS_MASK all = serverHandle ? SERVER_ALL_ACCESS : PRINTER_ALL_ACCESS;
  const ACCESS_MASK use = serverHandle ? kServerRead : PRINTER_ACCESS_USE;
  ACCESS_MASK granted = desired & ~(GENERIC_ALL | GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | MAXIMUM_ALLOWED);
  if (desired == 0) granted = use;
  if (desired & GENERIC_ALL) granted |= all;
  if (desired & (GENERIC_READ | GENERIC_EXECUTE)) granted |= serverHandle ? kServerRead : PRINTER_READ;
  if (desired & GENERIC_WRITE) granted |= serverHandle ? kServerWrite : PRINTER_WRITE;
  if (desired & MAXIMUM_ALLOWED) granted |= restricted ? use : all;
  if (restricted && (granted & kAdministrativeRights)) return std::nullopt;
  return granted;
}

}  // namespace spooler
