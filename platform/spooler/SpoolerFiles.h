// File work of the spooler, done through the platform's own file functions so that paths
// resolve the platform's way (drive letters, backslashes, names without regard to case).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace spooler {

bool FileExists(const std::u16string& path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool EnsureDirectory(const std::u16string& path);
std::optional<std::vector<BYTE>> ReadWholeFile(const std::u16string& path);
// Writes the file's bytes to an open file, a piece at a time; answers a platform error code.
[[nodiscard]] DWORD CopyFileInto(const std::u16string& path, HANDLE to);
// The error the last file function set, or the fallback when it set none.
DWORD LastErrorOr(DWORD fallback);

}  // namespace spooler
