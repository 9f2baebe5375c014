// How the registry hands names and data back: into the caller's buffer when it is large enough,
// else ERROR_MORE_DATA.
#pragma once

#include <string>

#include "windef.h"

namespace registry {

// A name into a buffer of *length characters. On success *length is the name's length without
// the terminator; a buffer without room for name and terminator gives ERROR_MORE_DATA and is
// left as it is.
LONG CopyNameOut(const std::u16string& name, LPWSTR buffer, LPDWORD length);

// Value data into a buffer of *size bytes (no buffer: only the size is asked). *size becomes the
// data's size; a buffer too small gives ERROR_MORE_DATA.
LONG CopyDataOut(const std::string& data, LPBYTE buffer, LPDWORD size);

// A last-write time (FILETIME ticks) into an optional FILETIME.
void CopyTimeOut(int64_t ticks, PFILETIME time);

}  // namespace registry
