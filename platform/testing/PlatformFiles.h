// Files written through the platform's own file functions, for tests and fuzzing programs that
// put crafted input where the code under test reads it (e.g. the temp folder C:\Windows\Temp that
// every system root has).
#pragma once

#include <cstddef>
#include <string>

namespace standin::testing {

// Creates or replaces the file; false when it cannot be written whole.
bool WritePlatformFile(const std::u16string& path, const void* data, size_t size);

}  // namespace standin::testing
