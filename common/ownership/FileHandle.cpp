/*
 * Closes a handle that IsOpen accepted, dropping the result of CloseHandle.
 */
#include "common/ownership/FileHandle.h"

void FileHandleTraits::Close(Handle handle) { CloseHandle(handle); }
