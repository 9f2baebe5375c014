/*
 * Turns the DWORD from BaseValue, 2, into the int UpwardValue returns.
 */
#include "engine/raster/Raster.h"

int RasterValue() { return static_cast<int>(BaseValue()); }
