/*
 * Gives back one reference on a module; the owner skips null.
 */
#include "common/ownership/ModuleHandle.h"

void FreeModule(HMODULE module) { FreeLibrary(module); }
