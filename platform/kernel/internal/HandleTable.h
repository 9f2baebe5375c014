// The process's kernel-object handles: files, find searches, mutexes, events, threads, processes.
#pragma once

#include <memory>

#include "windef.h"

namespace standin::kernel {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
  // Objects that CloseHandle may not close (searches end with FindClose).
  virtual bool ClosableByCloseHandle() const { return true; }
};

class HandleTable {
 public:
  static HANDLE Add(std::shared_ptr<KernelObject> object);
  static std::shared_ptr<KernelObject> Find(HANDLE handle);
  template <typename T>
  static std::shared_ptr<T> Get(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(Find(handle));
  }
  // Removes the handle; the object lives on while others still hold it.
  static std::shared_ptr<KernelObject> Remove(HANDLE handle);
};

// The pseudo handles of GetCurrentProcess and GetCurrentThread.
inline HANDLE CurrentProcessPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }
inline HANDLE CurrentThreadPseudoHandle() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }

}  // namespace standin::kernel
