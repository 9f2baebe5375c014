// Handles of started processes and their first threads, closed with CloseHandle.
#pragma once

#include "windef.h"

namespace standin::shell {

class ProcessObjects {
 public:
  // A process handle for a host pid, or for a recorded launch that did not really run (pid 0: a
  // made-up id of the stand-in).
  static HANDLE NewProcess(DWORD pid);
  static HANDLE NewThread(DWORD tid);
  static DWORD ProcessId(HANDLE process);
  // Made-up ids for launches that were only recorded.
  static DWORD NextId();
};

}  // namespace standin::shell
