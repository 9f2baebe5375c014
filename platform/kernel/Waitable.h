// A kernel object that WaitForSingleObject can wait on.
#pragma once

#include <condition_variable>
#include <mutex>

#include "HandleTable.h"

namespace standin::kernel {

class Waitable : public KernelObject {
 public:
  // WAIT_OBJECT_0 once the object is signalled (and taken, for a mutex), else WAIT_TIMEOUT.
  [[nodiscard]] DWORD Wait(DWORD milliseconds);

 protected:
  // Called with mutex_ held: true when the object is signalled; takes it where waiting does.
  virtual bool TryAcquireLocked() = 0;
  // Wakes the waiters after a change made under mutex_.
  void Signal();

  std::mutex mutex_;
  std::condition_variable changed_;
};

}  // namespace standin::kernel
