#include "standin/RegistryCommandLock.h"

#include <sys/wait.h>
#include <unistd.h>

#include "RegistryTestSupport.h"

namespace registry_test {
namespace {

class RegistryCommandLockTest : public RegistryTest {};

constexpr std::chrono::seconds kPatience{120};

DWORD ReadCount(HKEY key) {
  const std::optional<StoredValue> value = ReadValue(key, u"Count");
  if (!value || value->data.size() != 4) return 0;
  return value->data[0] | value->data[1] << 8 | value->data[2] << 16 | static_cast<DWORD>(value->data[3]) << 24;
}

// Processes that each read a count, add one and write it back, many times at once: with a turn
// for each read-modify-write, no process's addition is lost.
TEST_F(RegistryCommandLockTest, ReadModifyWritesOfProcessesAtOnceLoseNothing) {
  constexpr int kProcesses = 4;
  constexpr int kRounds = 25;
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Turns");
  ASSERT_TRUE(RunInChildren(kProcesses, [&](int) {
    for (int round = 0; round < kRounds; ++round) {
      const standin::RegistryCommandLock turn(kPatience);
      if (!turn.Held()) return false;
      if (SetValue(key, u"Count", REG_DWORD, DwordBytes(ReadCount(key) + 1)) != ERROR_SUCCESS) return false;
    }
    return true;
  }));
  EXPECT_EQ(static_cast<DWORD>(kProcesses * kRounds), ReadCount(key));
  RegCloseKey(key);
}

// A turn another process keeps is not had past the patience; once that process ends, it is had.
// A process's own turns nest.
TEST_F(RegistryCommandLockTest, AnotherProcessesTurnIsWaitedForAndNestsInItsOwn) {
  standin::SystemRoot();
  int held[2], release[2];
  ASSERT_EQ(0, pipe(held));
  ASSERT_EQ(0, pipe(release));
  const pid_t child = fork();
  if (child == 0) {
    close(held[0]);
    close(release[1]);
    const standin::RegistryCommandLock turn(kPatience);
    const standin::RegistryCommandLock nested(std::chrono::seconds(0));
    const char byte = turn.Held() && nested.Held() ? '1' : '0';
    if (write(held[1], &byte, 1) != 1) _exit(1);
    char ignored;
    while (read(release[0], &ignored, 1) > 0) {
    }
    _exit(0);
  }
  ASSERT_GT(child, 0);
  close(held[1]);
  close(release[0]);
  char byte = 0;
  ASSERT_EQ(1, read(held[0], &byte, 1));
  EXPECT_EQ('1', byte);
  EXPECT_FALSE(standin::RegistryCommandLock(std::chrono::seconds(0)).Held());
  close(release[1]);
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  close(held[0]);
  EXPECT_TRUE(standin::RegistryCommandLock(std::chrono::seconds(0)).Held());
}

}  // namespace
}  // namespace registry_test
