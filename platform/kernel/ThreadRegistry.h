// Threads that have used the kernel: when one ends, every loaded module hears DLL_THREAD_DETACH.
#pragma once

namespace standin::kernel {

class ThreadRegistry {
 public:
  // Marks the calling thread; cheap after the first call on a thread.
  static void RegisterCurrentThread();
  // The calling thread's detach notifications have been sent already.
  static void ForgetCurrentThread();
};

class ModuleNotifications {
 public:
  static void ThreadAttach();
  static void ThreadDetach();
};

}  // namespace standin::kernel
