#include "standin/BackgroundThreads.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <thread>

namespace {

size_t ThreadsOfThisProcess() {
  return static_cast<size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

void WaitUntil(const std::atomic<int>& value, int wanted) {
  for (int tries = 0; value.load() != wanted && tries < 5000; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Each routine runs, and a thread whose routine is done is joined when the next one starts: a
// process that answers many notifications does not keep a thread for each.
TEST(BackgroundThreadsTest, RunEachRoutineAndJoinTheThreadsThatAreDone) {
  const size_t before = ThreadsOfThisProcess();
  std::atomic<int> ran{0};
  constexpr int kRoutines = 40;
  for (int i = 0; i < kRoutines; ++i) standin::StartBackgroundThread([&ran] { ++ran; });
  WaitUntil(ran, kRoutines);
  ASSERT_EQ(ran.load(), kRoutines);
  // The last routines' threads may still be ending: the next start joins those whose routine is done.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  standin::StartBackgroundThread([&ran] { ++ran; });
  WaitUntil(ran, kRoutines + 1);
  EXPECT_LE(ThreadsOfThisProcess(), before + 1);
}

// A process that exits while a routine is still at work lets it end first: no thread is left to be
// torn down under the process's last checks, and the routine's work is not cut off.
TEST(BackgroundThreadsTest, ARoutineStillRunningAtExitEndsBeforeTheProcess) {
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    const int out = channel[1];
    standin::StartBackgroundThread([out] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const char done = 'd';
      if (write(out, &done, 1) != 1) std::_Exit(3);
    });
    std::exit(0);
  }
  close(channel[1]);
  char got = 0;
  const ssize_t count = read(channel[0], &got, 1);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(got, 'd');
  EXPECT_TRUE(WIFEXITED(status));
}

}  // namespace
