// The language a command of the object device is written in, as the raster and the vector writer
// hand it to the language writer, which sends the switching sequence when the printer is in the
// other one; 0 for bytes that belong to neither and switch nothing.
#pragma once

#include <windows.h>

namespace command_language {
constexpr DWORD kEither = 0;
constexpr DWORD kRaster = 1;
constexpr DWORD kVector = 2;
}  // namespace command_language
