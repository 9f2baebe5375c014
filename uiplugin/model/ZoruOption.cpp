/*
 * Zero-fills option records and pairs array new with array delete for their custom-data blocks.
 */
#include "uiplugin/model/ZoruOption.h"

#include <cstring>
#include <new>

void _ZORU_OPTION::Init(_ZORU_OPTION* record) {
  if (record != nullptr) std::memset(record, 0, sizeof(*record));
}

void* AllocateOptionCustomData(size_t bytes) { return ::operator new[](bytes); }

// Null is accepted, since deleting null does nothing.
void FreeOptionCustomData(void* data) { ::operator delete[](data); }
