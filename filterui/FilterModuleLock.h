// What keeps the filter loaded: the class factory's LockServer count and the PrintTicket providers
// alive (a provider's methods live in this library, so it must stay while one does). Factories are
// short-lived and held through LockServer, as COM has it.
#pragma once

#include <windows.h>

class FilterModuleLock {
 public:
  static void Lock();
  static void Unlock();
  static void ObjectCreated();
  static void ObjectDestroyed();
  // True while a lock or a live object holds the library.
  static bool IsHeld();
  static LONG LockCount();
  static LONG LiveObjects();
};
