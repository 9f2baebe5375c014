// The two colours the drawing code tests for by value, as 24-bit RGB with red in the low byte.
#pragma once

#include <windows.h>

constexpr DWORD kBlack = 0x000000;
constexpr DWORD kWhite = 0xFFFFFF;
