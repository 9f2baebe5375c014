// The library's lock count: changed only by the class factory's LockServer, read by
// DllCanUnloadNow. Live objects and factories are not counted.
#pragma once

#include <windows.h>

class ModuleLock {
 public:
  static void Lock();
  static void Unlock();
  static LONG Count();
};
