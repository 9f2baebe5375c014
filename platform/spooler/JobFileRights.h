// The rights of a job's files in the system root. Whatever else an account makes there is its
// group's too; a job's spool file and output are the printing account's alone (they carry what it
// chose, its PIN among it), and the folders that hold them let no account remove or rename
// another's file. Files outside the system root keep the rights the host gives them.
#pragma once

#include <string>

namespace spooler {

class JobFileRights {
 public:
  // The host path lies in the system root.
  static bool InSystemRoot(const std::string& hostPath);
  // Takes the group's and others' rights from a job's file in the system root.
  static void KeepToOwner(const std::string& hostPath);
  // The mode a job's file in the system root keeps when it replaces a file of that mode.
  static unsigned OwnersMode(const std::string& hostPath, unsigned mode);
  // Marks a folder of the system root that this account owns sticky, so that an account may
  // remove or rename only its own files there.
  static void KeepEntriesToOwners(const std::string& hostFolder);
  // A file of the system root that another account owns: a job never replaces or removes it
  // (the superuser's jobs neither).
  static bool IsAnotherAccounts(const std::string& hostPath);
};

}  // namespace spooler
