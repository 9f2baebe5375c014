// Status codes of the system's internal calls (0 is success).
#pragma once

#include <windows.h>

constexpr DWORD ZORU_SUCCESS = 0;
constexpr DWORD ZORU_FAILURE = 0x10000002;
constexpr DWORD ZORU_FEATURE_NOT_FOUND = 0x20000003;
constexpr DWORD ZORU_OPTION_NOT_VALID = 0x2000001B;

// The one test of failure for these statuses and the HRESULTs passed on with them: everything but
// ZORU_SUCCESS failed. ZORU_FAILURE and its friends are positive, so a sign test misses them.
constexpr bool ZoruFailed(DWORD status) { return status != ZORU_SUCCESS; }
constexpr bool ZoruSucceeded(DWORD status) { return status == ZORU_SUCCESS; }
