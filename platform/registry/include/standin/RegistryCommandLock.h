// A command's turn at the system root's data. Commands that read a printer's data or a user's
// preferences, change them and write them back (a QuickSet saved, a form added, options set) take
// a turn for their whole run: while one process holds it, another process's lock waits, so the
// second command reads what the first wrote and neither loses the other's change. The turn ends
// with the lock or with the process (a killed command blocks nobody). A process's locks nest.
// Not a platform API.
#pragma once

#include <chrono>

namespace standin {

class RegistryCommandLock {
 public:
  // Waits at most `patience` for another process's turn to end.
  explicit RegistryCommandLock(std::chrono::seconds patience);
  ~RegistryCommandLock();
  RegistryCommandLock(const RegistryCommandLock&) = delete;
  RegistryCommandLock& operator=(const RegistryCommandLock&) = delete;

  // False when another process kept its turn past the patience; the command must not go on.
  bool Held() const { return m_held; }

 private:
  bool m_held = false;
};

}  // namespace standin
