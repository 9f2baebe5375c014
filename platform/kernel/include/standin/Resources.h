// Test and tool control of the stand-in: where the modules built with this program lie. Not a
// platform API.
#pragma once

#include <string>

namespace standin {

// The Windows path of a module file in the folder of the running program (the build puts every
// module there), e.g. ModuleBesideProgram("QXSTRINGS.DLL") for LoadLibraryW.
std::u16string ModuleBesideProgram(const std::string& fileName);

}  // namespace standin
