// Module entry reasons and other winnt-level constants.
#pragma once

#include "windef.h"

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_GERMAN 0x07
#define LANG_FRENCH 0x0c
#define SUBLANG_NEUTRAL 0x00
// The default and the US English sublanguage share 0x01, so code comparing the number alone cannot
// tell them apart.
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01
