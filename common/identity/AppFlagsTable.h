// The application-flags table: special treatment of known applications, by the upper-case name of
// their executable without folder and extension. What each bit means is up to the code that tests
// it; an application without a row has flags 0.
#pragma once

#include <windows.h>

struct AppFlagsEntry {
  LPCWSTR appName;
  LONG flags;
};

constexpr size_t AppFlagsTableSize = 17;
// Searched in order by exact comparison of the name.
extern const AppFlagsEntry AppFlagsTable[AppFlagsTableSize];
