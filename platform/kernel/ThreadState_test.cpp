// Per-thread state and synchronisation: last error, critical sections, mutexes, threads.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "winbase.h"

namespace {

TEST(ThreadStateTest, LastErrorIsPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  // A value the new thread cannot report by chance: the 0 expected below shows that the lambda ran
  // and that a fresh thread starts with no error.
  DWORD seenByOther = 99;
  std::thread([&] {
    seenByOther = GetLastError();
    SetLastError(ERROR_FILE_NOT_FOUND);
  }).join();
  EXPECT_EQ(seenByOther, 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// Each thread has an id of its own, the same each time it asks; a forked child's thread is a new
// thread (its id is its process id), not the parent's.
TEST(ThreadStateTest, ThreadIdsAreThreadsOwnAlsoAfterAFork) {
  const DWORD self = GetCurrentThreadId();
  EXPECT_EQ(GetCurrentThreadId(), self);
  DWORD other = self;
  std::thread([&] { other = GetCurrentThreadId(); }).join();
  EXPECT_NE(other, self);
  // The parent has already asked for its id, so a child that kept a remembered value would answer
  // with the parent's.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit code, since its own expectations would not reach the
  // parent's test run. _exit skips the exit handlers and buffers inherited from the parent.
  if (child == 0) _exit(GetCurrentThreadId() == static_cast<DWORD>(getpid()) && GetCurrentThreadId() != self ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ThreadStateTest, CriticalSectionIsReentrantForItsOwnerOnly) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EnterCriticalSection(&section);
  // The third entry by the owner; each successful entry, tried or not, needs its own leave, hence
  // three below.
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  BOOL otherGot = TRUE;
  std::thread([&] { otherGot = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(otherGot);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  // The section is free now. The thread that gets it must also leave it, because ownership belongs
  // to the thread, and it has to be free before it is deleted.
  std::thread([&] {
    otherGot = TryEnterCriticalSection(&section);
    if (otherGot) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(otherGot);
  DeleteCriticalSection(&section);
}

TEST(ThreadStateTest, CriticalSectionExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  // A plain int: without exclusion two threads could read the same value and lose an increment,
  // ending below 20000.
  int counter = 0;
  auto work = [&] {
    for (int i = 0; i < 10000; ++i) {
      EnterCriticalSection(&section);
      ++counter;
      LeaveCriticalSection(&section);
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 20000);
  DeleteCriticalSection(&section);
}

TEST(ThreadStateTest, Interlocked) {
  LONG volatile value = 5;
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  // The arguments are target, new value, expected value, and the old value is returned either way.
  // 9 is not 8, so nothing is stored; the later call expects 9 and stores 1.
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9);
  EXPECT_EQ(value, 1);
}

TEST(ThreadStateTest, MutexOwnershipAndThreadHandles) {
  // TRUE makes the creating thread the owner at once.
  HANDLE mutex = CreateMutexW(nullptr, TRUE, nullptr);
  ASSERT_NE(mutex, nullptr);
  // Lives on this test's stack, so the thread must be waited for before the test reads it or
  // returns. releasedByOther starts as TRUE so that FALSE can only come from the call.
  struct Shared {
    HANDLE mutex;
    DWORD waitResult;
    BOOL releasedByOther;
  } shared{mutex, 0, TRUE};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID p) -> DWORD {
        auto* s = static_cast<Shared*>(p);
        s->releasedByOther = ReleaseMutex(s->mutex);
        // A timeout of 0 only polls, so a mutex held elsewhere gives WAIT_TIMEOUT without
        // blocking.
        s->waitResult = WaitForSingleObject(s->mutex, 0);
        return 7;
      },
      &shared, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD exitCode = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &exitCode));
  // The routine's return value becomes the thread's exit code.
  EXPECT_EQ(exitCode, 7u);
  EXPECT_FALSE(shared.releasedByOther);
  EXPECT_EQ(shared.waitResult, static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_TRUE(CloseHandle(mutex));
  // The first close took the handle away, so a second one must fail and set the error.
  EXPECT_FALSE(CloseHandle(mutex));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(ThreadStateTest, LocalHeap) {
  // LPTR asks for fixed, zero-filled memory, so the result is a usable pointer and each byte reads
  // 0.
  auto* block = static_cast<BYTE*>(LocalAlloc(LPTR, 64));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(LocalSize(block), 64u);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(block[i], 0);
  EXPECT_EQ(LocalFree(block), nullptr);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  EXPECT_EQ(MulDiv(10, 3, 4), 8);  // 7.5 rounds away from zero
  EXPECT_EQ(MulDiv(-10, 3, 4), -8);
  // A zero divisor gives -1 instead of a division fault.
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

}  // namespace
