// The job's texts and requests live in zero-filled blocks of the local heap, as the callers that
// take them free them. Out of memory logs "Allocation failed" under the caller's name and throws
// VOZException(E_OUTOFMEMORY), which runs up to the hook or entry point.
#pragma once

#include <windows.h>

#include <cstddef>

#include "common/diagnostics/VOZException.h"
#include "common/ownership/LocalBlock.h"

inline LocalBlock AllocateLocalBlock(LPCWSTR classAndMethod, ULONG line, std::size_t bytes) {
  LocalBlock block(LocalAlloc(LMEM_ZEROINIT, bytes));
  if (!block) ThrowVOZException(classAndMethod, line, E_OUTOFMEMORY, u"Allocation failed");
  return block;
}
