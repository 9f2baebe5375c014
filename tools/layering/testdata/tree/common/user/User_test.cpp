// A test may include anything.
#include "BaseTestSupport.h"
#include "engine/raster/Raster.h"
