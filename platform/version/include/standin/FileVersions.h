// Test control of the version functions: a file version that a module path announces without a
// module file on disk, as an application's executable would (its version resource holds the
// fixed file information, one string table "040904B0" with "FileVersion", and that translation).
// Not a platform API.
#pragma once

#include <string>

namespace standin {

// The path is a Windows path, compared without regard to case; an empty version forgets it.
void SetFileVersion(const std::u16string& windowsPath, const std::u16string& fileVersion);
void ClearFileVersions();

}  // namespace standin
