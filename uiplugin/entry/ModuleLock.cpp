/*
 * Keeps one count for the whole library, changed by interlocked operations so that concurrent
 * callers lose no update.
 */
#include "uiplugin/entry/ModuleLock.h"

namespace {

LONG volatile g_lockCount = 0;

}  // namespace

void ModuleLock::Lock() { InterlockedIncrement(&g_lockCount); }

void ModuleLock::Unlock() { InterlockedDecrement(&g_lockCount); }

LONG ModuleLock::Count() { return g_lockCount; }
