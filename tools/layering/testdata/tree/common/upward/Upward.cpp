// Fault: links the engine, a layer above the shared library.
#include "engine/raster/Raster.h"

// Fault: test support outside a test.
#include "common/base/testing/BaseTestSupport.h"

int UpwardValue() { return RasterValue(); }
