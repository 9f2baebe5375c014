// Status codes of the system's internal calls (0 is success).
#pragma once

#include <windows.h>

constexpr DWORD ZORU_SUCCESS = 0;
constexpr DWORD ZORU_FAILURE = 0x10000002;
constexpr DWORD ZORU_FEATURE_NOT_FOUND = 0x20000003;
constexpr DWORD ZORU_OPTION_NOT_VALID = 0x2000001B;
