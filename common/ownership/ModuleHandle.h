// A module loaded with LoadLibrary, freed with FreeLibrary.
#pragma once

#include <windows.h>

#include "common/ownership/OwnedHandle.h"

void FreeModule(HMODULE module);
using ModuleHandle = OwnedHandle<NullWhenEmpty<HMODULE, FreeModule>>;
