// Module id for programs that link the shared library without being a deliverable (tests, tools).
// A deliverable's own LogModule.cpp defines the id strongly and replaces this one.
#include "common/diagnostics/LogModule.h"

extern const LONG g_ZLogModuleId __attribute__((weak)) = 2;
