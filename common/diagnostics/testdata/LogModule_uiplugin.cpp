// The log module id this test module stamps on every record.
#include "common/diagnostics/LogModule.h"

const LONG g_ZLogModuleId = 2;
