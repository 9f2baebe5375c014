// Fault: common_stray does not link common_base.
#include "common/base/Base.h"

DWORD StrayValue() { return BaseValue(); }
