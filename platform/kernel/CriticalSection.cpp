// Critical sections: re-entrant for the owning thread, as on the platform.
#include <pthread.h>

#include "winbase.h"

namespace {

// The mutex is built in place inside the section's Lock bytes, so it must fit there.
static_assert(sizeof(pthread_mutex_t) <= sizeof(RTL_CRITICAL_SECTION::Lock), "room for the host mutex");

pthread_mutex_t* MutexOf(LPCRITICAL_SECTION section) { return reinterpret_cast<pthread_mutex_t*>(section->Lock); }

// The thread id in the shape of a handle, used for comparison with OwningThread; it is not a
// handle to open or close.
HANDLE CurrentThreadTag() { return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId())); }

// The owner is read by other threads (LeaveCriticalSection's check), so it changes atomically.
void SetOwner(LPCRITICAL_SECTION section, HANDLE owner) {
  __atomic_store_n(&section->OwningThread, owner, __ATOMIC_RELAXED);
}

// Call this with the mutex held: the mutex is what protects RecursionCount, which is changed
// without atomics.
void NoteEntered(LPCRITICAL_SECTION section) {
  SetOwner(section, CurrentThreadTag());
  ++section->RecursionCount;
}

}  // namespace

extern "C" {

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION section) {
  section->DebugInfo = nullptr;
  section->LockCount = -1;
  section->RecursionCount = 0;
  section->OwningThread = nullptr;
  section->LockSemaphore = nullptr;
  section->SpinCount = 0;
  pthread_mutexattr_t attributes;
  pthread_mutexattr_init(&attributes);
  // Lets the owning thread lock again without blocking itself; each entry then needs its own
  // leave.
  pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(MutexOf(section), &attributes);
  pthread_mutexattr_destroy(&attributes);
}

BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spinCount) {
  InitializeCriticalSection(section);
  // Must follow the initialization, which sets the count to 0. The value is recorded, but entering
  // does not use it.
  section->SpinCount = spinCount;
  return TRUE;
}

void WINAPI EnterCriticalSection(LPCRITICAL_SECTION section) {
  pthread_mutex_lock(MutexOf(section));
  NoteEntered(section);
}

BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION section) {
  // The owner and count are touched only once the lock is won, so a failed try leaves them as they
  // were.
  if (pthread_mutex_trylock(MutexOf(section)) != 0) return FALSE;
  NoteEntered(section);
  return TRUE;
}

void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION section) {
  // Leaving a section this thread does not hold changes nothing.
  if (__atomic_load_n(&section->OwningThread, __ATOMIC_RELAXED) != CurrentThreadTag()) return;
  // The owner is cleared before the unlock; afterwards another thread may have entered, and its
  // tag would be overwritten. After two entries the first leave takes the count to 1 and keeps the
  // owner.
  if (--section->RecursionCount == 0) SetOwner(section, nullptr);
  pthread_mutex_unlock(MutexOf(section));
}

void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION section) { pthread_mutex_destroy(MutexOf(section)); }

}  // extern "C"
