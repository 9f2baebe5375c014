// The log module id this deliverable stamps on every record.
#include "diagnostics/LogModule.h"

const LONG g_ZLogModuleId = 3;
