// Internal to the platform stand-in: what an HMODULE stands for, for the areas that read a
// module's contents (resources, version information).
#pragma once

#include <string>

#include "windef.h"

namespace standin::kernel {

struct ModuleInfo {
  void* dlHandle = nullptr;   // the dlopen handle (valid while the module stays loaded)
  std::string hostPath;       // the shared object's host path
  std::u16string systemPath;  // a platform system module's Windows path (empty: the file's)
};

// Finds the module of an HMODULE (NULL: the process image). Works for modules loaded through
// LoadLibrary and for any shared object or executable mapped into the process.
bool LookupModule(HMODULE module, ModuleInfo* info);

// What GetModuleFileNameW answers for a module of this process (NULL: the process image), or
// empty with the last error set.
std::u16string ModuleFileName(HMODULE module);

// Unloads an idle kept module of that file (see standin::ReleaseIdleModules), before the file is
// replaced or deleted.
void ReleaseIdleModuleFile(const std::string& hostPath);

}  // namespace standin::kernel
