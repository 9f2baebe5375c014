/*
 * Declares BaseValue and brings in windows.h, which its DWORD needs.
 */
#pragma once

#include <windows.h>

DWORD BaseValue();
