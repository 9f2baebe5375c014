// Scoped guard of a critical section: enters on construction, leaves on destruction.
#pragma once

template <class TLockable>
class CLock {
 public:
  explicit CLock(TLockable* lockable) : m_pLockable(lockable) { m_pLockable->Enter(); }
  virtual ~CLock() { m_pLockable->Leave(); }
  CLock(const CLock&) = delete;
  CLock& operator=(const CLock&) = delete;

 private:
  TLockable* m_pLockable;
};
