// Threads the stand-in starts on its own behalf: a CreateThread routine, the answer to an
// asynchronous notification, the reaping of a launched program. Not a platform API.
//
// None is left to end unseen: a thread whose routine is done is joined, when the next one starts
// and at the process's exit. At exit each running routine is given a moment to end, so that no
// thread is still tearing itself down while the process's last checks (a leak check walking every
// thread) run.
#pragma once

#include <functional>

namespace standin {

// Runs routine on a thread of its own and returns at once.
void StartBackgroundThread(std::function<void()> routine);

}  // namespace standin
