// Declares common_base and the platform: clean.
#include "common/base/Base.h"

#include <windows.h>

DWORD UserValue() { return BaseValue(); }
