// Thread identity, the thread-exit hook and CreateThread.
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <future>

#include "HandleTable.h"
#include "ThreadRegistry.h"
#include "Waitable.h"
#include "standin/BackgroundThreads.h"
#include "winbase.h"

using standin::kernel::HandleTable;
using standin::kernel::ModuleNotifications;
using standin::kernel::ThreadRegistry;

namespace standin::kernel {
namespace {

pthread_key_t g_threadKey;
std::once_flag g_keyOnce;
thread_local bool t_registered = false;
// The thread's id, asked of the system once: critical sections note their owner on every entry.
// A forked child's one thread has an id of its own, so the child forgets the parent's.
thread_local pid_t t_threadId = 0;
std::once_flag g_forkHookOnce;

pid_t CachedThreadId() {
  if (t_threadId == 0) {
    std::call_once(g_forkHookOnce, [] { pthread_atfork(nullptr, nullptr, [] { t_threadId = 0; }); });
    t_threadId = static_cast<pid_t>(syscall(SYS_gettid));
  }
  return t_threadId;
}

void OnThreadExit(void*) { ModuleNotifications::ThreadDetach(); }

class ThreadObject : public Waitable {
 public:
  void Finish(DWORD exitCode) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      exitCode_ = exitCode;
      done_ = true;
    }
    Signal();
  }
  DWORD ExitCode() {
    std::lock_guard<std::mutex> lock(mutex_);
    return done_ ? exitCode_ : static_cast<DWORD>(STILL_ACTIVE);
  }

 protected:
  bool TryAcquireLocked() override { return done_; }

 private:
  bool done_ = false;
  DWORD exitCode_ = 0;
};

}  // namespace

void ThreadRegistry::RegisterCurrentThread() {
  if (t_registered) return;
  t_registered = true;
  std::call_once(g_keyOnce, [] { pthread_key_create(&g_threadKey, OnThreadExit); });
  pthread_setspecific(g_threadKey, reinterpret_cast<void*>(1));
}

void ThreadRegistry::ForgetCurrentThread() {
  std::call_once(g_keyOnce, [] { pthread_key_create(&g_threadKey, OnThreadExit); });
  pthread_setspecific(g_threadKey, nullptr);
}

}  // namespace standin::kernel

using standin::kernel::ThreadObject;

extern "C" {

DWORD WINAPI GetCurrentThreadId() {
  ThreadRegistry::RegisterCurrentThread();
  return static_cast<DWORD>(standin::kernel::CachedThreadId());
}

HANDLE WINAPI GetCurrentThread() { return standin::kernel::CurrentThreadPseudoHandle(); }

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
  if (!start || (creationFlags & CREATE_SUSPENDED)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto object = std::make_shared<ThreadObject>();
  std::promise<DWORD> idPromise;
  auto idFuture = idPromise.get_future();  // the promise moves to the thread, keeping its state alive
  // The thread sees DLL_THREAD_ATTACH before its routine and DLL_THREAD_DETACH after it; the
  // handle is signalled only then, as on the platform.
  auto routine = [object, start, parameter, idPromise = std::make_shared<std::promise<DWORD>>(std::move(idPromise))] {
    idPromise->set_value(GetCurrentThreadId());
    ModuleNotifications::ThreadAttach();
    DWORD exitCode = start(parameter);
    ModuleNotifications::ThreadDetach();
    ThreadRegistry::ForgetCurrentThread();
    object->Finish(exitCode);
  };
  standin::StartBackgroundThread(std::move(routine));
  DWORD id = idFuture.get();
  if (threadId) *threadId = id;
  return HandleTable::Add(object);
}

BOOL WINAPI GetExitCodeThread(HANDLE handle, LPDWORD exitCode) {
  auto thread = HandleTable::Get<ThreadObject>(handle);
  if (!thread || !exitCode) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exitCode = thread->ExitCode();
  return TRUE;
}

}  // extern "C"
