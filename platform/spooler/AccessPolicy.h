// Who may do what with the spooler: the rights a handle is granted at open, and the users who
// are restricted to printing (no administration: no printer-data writes, no new printers,
// drivers or forms).
#pragma once

#include <optional>
#include <string>

#include "winspool.h"

namespace spooler {

class AccessPolicy {
 public:
  static bool IsRestricted(const std::u16string& userName);
  static void SetRestricted(const std::u16string& userName, bool restricted);
  static bool CurrentUserIsRestricted();

  // The rights a printer (or server) handle opened with `desired` holds, generic rights mapped
  // to the spooler's own; nullopt when the current user may not have them.
  static std::optional<ACCESS_MASK> Grant(ACCESS_MASK desired, bool serverHandle);
};

}  // namespace spooler
