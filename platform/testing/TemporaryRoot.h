// A temporary system root for a test or fuzzing program: a new empty folder under the host's
// temporary folder.
#pragma once

#include <string>

namespace standin::testing {

// Empty when no folder can be made.
std::string MakeTemporaryRoot();

// Makes a temporary root, makes it the process's system root (and OCEL_SYSTEM_ROOT, for modules
// that read it) and removes it when the process exits; false when none can be made.
bool UseTemporaryRootForProcess();

}  // namespace standin::testing
