// Internal to the platform stand-in: the resource directory of a loaded module (read in place
// from its mapped resource section) or of a module file on disk (read into memory).
#pragma once

#include <memory>
#include <string>

#include "ResourceDirectory.h"

namespace standin::kernel {

// The directory of a loaded module (NULL: the process image); null with *error set when the
// handle names no module. A module without resources gives an empty directory.
std::shared_ptr<ResourceDirectory> ModuleResources(HMODULE module, DWORD* error);
// The directory of a module file given by its host path; null with *error set when the file
// cannot be read.
std::shared_ptr<ResourceDirectory> FileResources(const std::string& hostPath, DWORD* error);

}  // namespace standin::kernel
