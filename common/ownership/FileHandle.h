// A kernel handle closed with CloseHandle: a file (empty is INVALID_HANDLE_VALUE, what CreateFile
// returns on failure), or a process, thread or event (null when their calls fail).
#pragma once

#include <windows.h>

#include "common/ownership/OwnedHandle.h"

struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle Empty() { return INVALID_HANDLE_VALUE; }
  static bool IsOpen(Handle handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static void Close(Handle handle);
};

using FileHandle = OwnedHandle<FileHandleTraits>;
