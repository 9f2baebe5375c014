// A block from LocalAlloc (or from a call that allocates with it), freed with LocalFree.
#pragma once

#include <windows.h>

#include "common/ownership/OwnedHandle.h"

void FreeLocalBlock(HLOCAL block);
using LocalBlock = OwnedHandle<NullWhenEmpty<HLOCAL, FreeLocalBlock>>;

// The block's bytes as the type they hold.
template <typename T>
T* BlockAs(const LocalBlock& block) {
  return static_cast<T*>(block.get());
}
