// One owner of a kernel handle (a file, a thread, an event): closed with CloseHandle when the owner
// goes, so a read that runs out of memory half-way still gives its file back.
#pragma once

#include <memory>

#include "winbase.h"
#include "windef.h"

namespace standin {

struct KernelHandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Empty when null.
using KernelHandle = std::unique_ptr<void, KernelHandleCloser>;

// What CreateFileW answers, owned: empty when it failed (INVALID_HANDLE_VALUE).
inline KernelHandle OwnedFile(HANDLE file) { return KernelHandle(file == INVALID_HANDLE_VALUE ? nullptr : file); }

}  // namespace standin
