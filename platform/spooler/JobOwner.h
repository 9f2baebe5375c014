// Which process spools a job, told apart from a later process that happens to get the same id
// (after the first one ended, or after a restart of the machine): its id, the machine's boot and
// the moment the process started.
#pragma once

#include <string>

#include "windef.h"

namespace spooler {

class JobOwner {
 public:
  // "<process id> <boot id> <start time in clock ticks since boot>" of this process.
  static std::u16string OfThisProcess();
  // Whether the process the text names still runs. A text that names no process (a job recorded
  // before owners were kept) runs no more; a process whose start cannot be read is taken as
  // running, so that nothing of a live job is ever dropped.
  static bool StillRuns(const std::u16string& owner);
};

}  // namespace spooler
