// The log module id this deliverable stamps on every record.
#include "common/diagnostics/LogModule.h"

const LONG g_ZLogModuleId = 3;
