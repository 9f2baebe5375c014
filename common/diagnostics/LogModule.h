// The log module id of the deliverable this copy of the shared library is linked into.
#pragma once

#include <windows.h>

// Defined once by each deliverable (its LogModule.cpp); a weak default serves test programs.
extern const LONG g_ZLogModuleId;
