/*
 * Defines the fixed value 2 that Raster, Stray and User code pass on.
 */
#include "common/base/Base.h"

#include <string>

DWORD BaseValue() { return 2; }
