// Log shorthands of the settings store and the private devmode block.
#pragma once

#include <windows.h>

#include "common/diagnostics/ZLog.h"

#define SETTINGS_LOG_ERROR(where, ...) ZLogMessage(LogLevel::Error, where, __LINE__, __VA_ARGS__)
#define SETTINGS_LOG_WARNING(where, ...) ZLogMessage(LogLevel::Warning, where, __LINE__, __VA_ARGS__)
#define SETTINGS_LOG_EXCEPTION(where, ...) ZLogMessage(LogLevel::Exception, where, __LINE__, __VA_ARGS__)
#define SETTINGS_LOG_VERBOSE(where, ...) ZLogMessage(LogLevel::Verbose, where, __LINE__, __VA_ARGS__)
