// Mutexes and events as waitable kernel objects (named ones are shared within the process).
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

#include "HandleTable.h"
#include "Waitable.h"
#include "winbase.h"

using standin::kernel::HandleTable;
using standin::kernel::Waitable;

namespace {

// Recursive mutex: owner_ and count_ change together under the inherited mutex_, and a count_ of 0
// means free. A thread that takes it twice must release it twice before another can have it.
class MutexObject : public Waitable {
 public:
  // Waits until the mutex is free or already ours, then takes it once more.
  bool TryAcquireLocked() override {
    DWORD self = GetCurrentThreadId();
    if (count_ > 0 && owner_ != self) return false;
    owner_ = self;
    ++count_;
    return true;
  }
  bool Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (count_ == 0 || owner_ != GetCurrentThreadId()) return false;
    if (--count_ == 0) {
      owner_ = 0;
      changed_.notify_all();
    }
    return true;
  }

 private:
  DWORD owner_ = 0;
  int count_ = 0;
};

class EventObject : public Waitable {
 public:
  EventObject(bool manualReset, bool signaled) : manualReset_(manualReset), signaled_(signaled) {}
  bool TryAcquireLocked() override {
    if (!signaled_) return false;
    // An auto-reset event is used up by the wait it satisfies: Set wakes all waiters, the first to
    // get the lock clears the flag and the rest go back to waiting.
    if (!manualReset_) signaled_ = false;
    return true;
  }
  void Set(bool signaled) {
    std::lock_guard<std::mutex> lock(mutex_);
    signaled_ = signaled;
    if (signaled) changed_.notify_all();
  }

 private:
  bool manualReset_;
  bool signaled_;
};

std::mutex g_namesMutex;
std::map<std::u16string, std::weak_ptr<Waitable>>& Names() {
  // Allocated once and not deleted, so the map outlives static destruction and late calls during
  // exit still find it.
  static auto* names = new std::map<std::u16string, std::weak_ptr<Waitable>>;
  return *names;
}

// A named object that already exists is opened again (ERROR_ALREADY_EXISTS); otherwise the new
// object gets the name.
template <typename T, typename Make>
HANDLE CreateNamed(LPCWSTR name, Make make) {
  std::shared_ptr<Waitable> object;
  bool existed = false;
  if (name) {
    std::lock_guard<std::mutex> lock(g_namesMutex);
    // The map holds weak references, so a name does not keep its object alive; once the last owner
    // is gone, lock() gives null and the slot is filled again.
    auto& slot = Names()[name];
    object = slot.lock();
    existed = object != nullptr;
    // Mutexes and events share one namespace: asking for an event under the name of a living mutex
    // fails here.
    if (existed && !std::dynamic_pointer_cast<T>(object)) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    if (!existed) slot = object = make();
  } else {
    object = make();
  }
  HANDLE handle = HandleTable::Add(object);
  // Set on success too, because the last error is what tells a new object from a reopened one, as
  // CreateMutexW relies on.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

BOOL SetEventState(HANDLE handle, bool signaled) {
  auto event = HandleTable::Get<EventObject>(handle);
  if (!event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  event->Set(signaled);
  return TRUE;
}

}  // namespace

namespace standin::kernel {

DWORD Waitable::Wait(DWORD milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate both tests and takes the object while mutex_ is held, so no other thread can
  // slip in between, and a spurious wakeup just waits again. With a timeout of 0 it amounts to a
  // single try.
  auto ready = [&] { return TryAcquireLocked(); };
  if (milliseconds == INFINITE) {
    changed_.wait(lock, ready);
    return WAIT_OBJECT_0;
  }
  return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), ready) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

void Waitable::Signal() {
  std::lock_guard<std::mutex> lock(mutex_);
  changed_.notify_all();
}

}  // namespace standin::kernel

extern "C" {

HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name) {
  HANDLE handle = CreateNamed<MutexObject>(name, [] { return std::make_shared<MutexObject>(); });
  // A mutex that already existed is not taken even when initial ownership is asked for; the caller
  // has to wait for it.
  if (handle && initialOwner && GetLastError() != ERROR_ALREADY_EXISTS) WaitForSingleObject(handle, 0);
  return handle;
}

BOOL WINAPI ReleaseMutex(HANDLE handle) {
  auto mutex = HandleTable::Get<MutexObject>(handle);
  if (!mutex) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!mutex->Release()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  return TRUE;
}

HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  return CreateNamed<EventObject>(name, [&] { return std::make_shared<EventObject>(manualReset, initialState); });
}

BOOL WINAPI SetEvent(HANDLE handle) { return SetEventState(handle, true); }
BOOL WINAPI ResetEvent(HANDLE handle) { return SetEventState(handle, false); }

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
  auto object = HandleTable::Get<Waitable>(handle);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  return object->Wait(milliseconds);
}

}  // extern "C"
