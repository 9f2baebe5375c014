// Log flags of the host-I/O code: every line carries the Bidi category.
#pragma once

#include "common/diagnostics/ZLog.h"

namespace HostIoLog {
constexpr LONG Failure = LogCategory::Bidi | LogLevel::Error;          // 0x1002
constexpr LONG Warning = LogCategory::Bidi | LogLevel::Warning;        // 0x1003
constexpr LONG Trace = LogCategory::Bidi | LogLevel::General;          // 0x1004
constexpr LONG Timing = LogCategory::Bidi | LogCategory::Performance;  // 0x1800: entry, exit, before and after
}  // namespace HostIoLog
