/*
 * Keeps two counters for the whole library, changed only by interlocked calls so that threads need
 * no further lock; the library counts as held while either is not zero.
 */
#include "filterui/FilterModuleLock.h"

namespace {
LONG g_lockCount = 0;
LONG g_liveObjects = 0;
}  // namespace

void FilterModuleLock::Lock() { InterlockedIncrement(&g_lockCount); }

void FilterModuleLock::Unlock() { InterlockedDecrement(&g_lockCount); }

void FilterModuleLock::ObjectCreated() { InterlockedIncrement(&g_liveObjects); }

void FilterModuleLock::ObjectDestroyed() { InterlockedDecrement(&g_liveObjects); }

// Exchanging 0 for 0 changes nothing and serves as an atomic read.
LONG FilterModuleLock::LockCount() { return InterlockedCompareExchange(&g_lockCount, 0, 0); }

LONG FilterModuleLock::LiveObjects() { return InterlockedCompareExchange(&g_liveObjects, 0, 0); }

bool FilterModuleLock::IsHeld() { return LockCount() != 0 || LiveObjects() != 0; }
