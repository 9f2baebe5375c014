// Records handed between the plug-in's objects (and to the presentation library) live on the
// local heap, zero-filled. LocalRecord owns one until it is handed over with release().
#pragma once

#include <windows.h>

#include <memory>

#include "common/diagnostics/VOZException.h"

struct LocalFreeDeleter {
  void operator()(void* block) const {
    if (block != nullptr) LocalFree(block);
  }
};

template <typename Record>
using LocalRecord = std::unique_ptr<Record, LocalFreeDeleter>;

// A zero-filled record from the local heap; an allocation failure logs "Allocation failed" under
// the caller's name and throws VOZException(E_OUTOFMEMORY).
template <typename Record>
LocalRecord<Record> AllocateLocalRecord(LPCWSTR classAndMethod, ULONG line) {
  void* block = LocalAlloc(LPTR, sizeof(Record));
  if (block == nullptr) ThrowVOZException(classAndMethod, line, E_OUTOFMEMORY, u"Allocation failed");
  return LocalRecord<Record>(static_cast<Record*>(block));
}

// Takes a record handed over by its giver into a list of (key, record) pairs. The record becomes
// the list's only once its pair has its place: while the list cannot grow for want of memory it is
// still the giver's, which frees it as the failure passes.
template <typename List, typename Key, typename Record>
void AdoptIntoList(List& list, Key key, Record* record) {
  list.emplace_back(key, LocalRecord<Record>());
  list.back().second.reset(record);
}
