// Internal to the platform stand-in: what an HMODULE stands for, for the areas that read a
// module's contents (resources, version information).
#pragma once

#include <string>

#include "windef.h"

namespace standin::kernel {

struct ModuleInfo {
  void* dlHandle = nullptr;  // the dlopen handle (valid while the module stays loaded)
  std::string hostPath;      // the shared object's host path
};

// Finds the module of an HMODULE (NULL: the process image). Works for modules loaded through
// LoadLibrary and for any shared object or executable mapped into the process.
bool LookupModule(HMODULE module, ModuleInfo* info);

}  // namespace standin::kernel
