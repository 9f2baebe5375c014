#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <string>

#include "RegistryTestSupport.h"
#include "RegistryStore.h"
#include "standin/Faults.h"
#include "standin/Registry.h"
#include "winbase.h"

namespace registry_test {
namespace {

class RegistryStoreTest : public RegistryTest {};

std::u16string Name(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A text and a number as one name, "Counter3"; appended in place rather than with `"..." +`, which
// GCC 12 misreads as an overlapping copy in a release build.
std::u16string Name(const char* text, int number) {
  std::string name = text;
  name += std::to_string(number);
  return Name(name);
}

// A process's value name of a round, "p3-7".
std::u16string RoundName(int process, DWORD round) {
  std::string name = "p";
  name += std::to_string(process);
  name += '-';
  name += std::to_string(round);
  return Name(name);
}

std::optional<DWORD> ReadDword(HKEY key, const std::u16string& name) {
  const std::optional<StoredValue> value = ReadValue(key, name.c_str());
  if (!value || value->type != REG_DWORD || value->data.size() != 4) return std::nullopt;
  return static_cast<DWORD>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 | value->data[3] << 24);
}

TEST_F(RegistryStoreTest, AChildProcessWritesAreSeenAtOnce) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvane\\QXBIDIInfo");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Stamp", REG_DWORD, DwordBytes(1)));
  ASSERT_EQ(ReadDword(key, u"Stamp"), 1u);

  ASSERT_TRUE(
      RunInChildren(1, [&](int) { return SetValue(key, u"Stamp", REG_DWORD, DwordBytes(2)) == ERROR_SUCCESS; }));
  EXPECT_EQ(ReadDword(key, u"Stamp"), 2u);
  RegCloseKey(key);
}

// A write the host refuses for the database's growth says why (the process's file size limit here,
// as a full disk would): not that a registry key could not be written.
TEST_F(RegistryStoreTest, AWriteTheHostRefusesSaysWhy) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvane\\Limited");
  // Room for the database as it is, not for a value of a megabyte more.
  rlim_t room = 0;
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::error_code error;
    const auto size = std::filesystem::file_size(registry::RegistryStore::DatabasePath() + suffix, error);
    if (!error) room = std::max<rlim_t>(room, size);
  }
  room += 65536;
  ASSERT_TRUE(RunInChildren(1, [&](int) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{room, room};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::vector<BYTE> large(1 << 20, 0x5A);
    WCHAR text[256] = {};
    const LONG status = SetValue(key, u"Large", REG_BINARY, large);
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, static_cast<DWORD>(status), 0,
                   text, 256, nullptr);
    return status != ERROR_SUCCESS && std::u16string(text).find(u"file size exceeds the limit") != std::u16string::npos;
  }));
  EXPECT_FALSE(ReadValue(key, u"Large"));
  RegCloseKey(key);
}

TEST_F(RegistryStoreTest, ConcurrentProcessesLoseNothing) {
  constexpr int kProcesses = 2;
  constexpr DWORD kRounds = 150;
  RegCloseKey(CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Counters"));

  // Each process writes values of its own and counts up a counter of its own, all in one key,
  // and adds sub-keys beside the other's.
  const bool succeeded = RunInChildren(kProcesses, [&](int process) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Counters", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
      return false;
    }
    const std::u16string counter = Name("Counter", process);
    for (DWORD round = 0; round < kRounds; ++round) {
      const std::u16string name = RoundName(process, round);
      if (SetValue(key, name.c_str(), REG_DWORD, DwordBytes(round)) != ERROR_SUCCESS) return false;
      const DWORD count = ReadDword(key, counter).value_or(0);
      if (SetValue(key, counter.c_str(), REG_DWORD, DwordBytes(count + 1)) != ERROR_SUCCESS) return false;
      HKEY child = nullptr;
      if (RegCreateKeyExW(key, name.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr) != ERROR_SUCCESS) {
        return false;
      }
      RegCloseKey(child);
    }
    return RegCloseKey(key) == ERROR_SUCCESS;
  });
  ASSERT_TRUE(succeeded);

  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Counters", 0, KEY_READ, &key));
  DWORD subKeys = 0, values = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                                            nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(kProcesses * kRounds, subKeys);
  EXPECT_EQ(kProcesses * (kRounds + 1), values);
  for (int process = 0; process < kProcesses; ++process) {
    EXPECT_EQ(ReadDword(key, Name("Counter", process)), kRounds);
    for (DWORD round = 0; round < kRounds; ++round) {
      EXPECT_EQ(ReadDword(key, RoundName(process, round)), round);
    }
  }
  RegCloseKey(key);
}

// However much was written before, the database's write-ahead log stays within about half a
// megabyte (it grew to four and stayed there): every process that opens the database reads it
// whole. It is cut to nothing when copied, never written again over its old frames.
TEST_F(RegistryStoreTest, TheWriteAheadLogStaysSmallHoweverMuchWasWritten) {
  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\History");
  const std::vector<BYTE> record(6000, 0x3C);
  const std::string log = registry::RegistryStore::DatabasePath() + "-wal";
  uintmax_t largest = 0;
  bool emptied = false;
  for (int round = 0; round < 2000; ++round) {
    ASSERT_EQ(ERROR_SUCCESS, SetValue(key, Name("Job", round % 50).c_str(), REG_BINARY, record));
    const uintmax_t size = std::filesystem::file_size(log);
    largest = std::max(largest, size);
    emptied = emptied || size == 0;
  }
  constexpr uintmax_t kFrame = 4096 + 24;
  EXPECT_LE(largest, 32 + 140 * kFrame);
  EXPECT_TRUE(emptied);
  RegCloseKey(key);
}

TEST_F(RegistryStoreTest, AnUnusableDatabaseIsReportedNotIgnored) {
  std::filesystem::create_directories(standin::RegistryDatabasePath());  // a folder where the file belongs
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_BADDB, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane", 0, nullptr, 0, KEY_ALL_ACCESS,
                                         nullptr, &key, nullptr));
  EXPECT_EQ(nullptr, key);
  DWORD size = 0;
  EXPECT_EQ(ERROR_BADDB, RegQueryValueExW(HKEY_LOCAL_MACHINE, u"Value", nullptr, nullptr, nullptr, &size));
}

// Memory running out while the store is first opened fails that call only: the next call opens it
// whole (the schema's transaction had stayed open, and every later call of the process failed).
TEST_F(RegistryStoreTest, AnOpeningShortOfMemoryIsTriedAgainByTheNextCall) {
  bool fired = true;
  for (uint64_t nth = 1; fired; ++nth) {
    SCOPED_TRACE("allocation #" + std::to_string(nth));
    registry::RegistryStore::Instance().Close();
    DWORD size = 0;
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    try {
      static_cast<void>(RegQueryValueExW(HKEY_LOCAL_MACHINE, u"Value", nullptr, nullptr, nullptr, &size));
    } catch (const std::bad_alloc&) {
      // Out of memory may also leave as the exception.
    }
    fired = standin::FaultFired();
    standin::DisarmFault();
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane", 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
  }
}

}  // namespace
}  // namespace registry_test
