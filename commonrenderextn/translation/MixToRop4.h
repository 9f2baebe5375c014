// A mix (two binary raster codes R2_*, the foreground in the low byte, the background in the next)
// as a ROP4 (the foreground ROP3 in the low byte, the background ROP3 in the next).
#pragma once

#include <windows.h>

DWORD MixToRop4(DWORD mix);
