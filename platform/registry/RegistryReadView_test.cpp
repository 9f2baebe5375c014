/*
 * Checks which writes a read sees while reads are held in one shared view, with writes coming from
 * a second process and from this one. Each test works on one key holding a Stamp of 1. Where a
 * second process is needed, a child forked beforehand blocks on a pipe until told to write, and
 * the parent reaps it before reading again, so the order of write and read is fixed without
 * sleeping.
 */
#include "standin/RegistryReadView.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "RegistryTestSupport.h"
#include "standin/Registry.h"

namespace registry_test {
namespace {

class RegistryReadViewTest : public RegistryTest {
 protected:
  void SetUp() override {
    RegistryTest::SetUp();
    m_key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Views");
    ASSERT_EQ(ERROR_SUCCESS, SetValue(m_key, u"Stamp", REG_DWORD, DwordBytes(1)));
  }
  void TearDown() override {
    RegCloseKey(m_key);
    RegistryTest::TearDown();
  }

  std::optional<DWORD> Stamp() const {
    const std::optional<StoredValue> value = ReadValue(m_key, u"Stamp");
    // A missing or wrongly sized value gives nullopt, which equals no number, so the comparison
    // fails.
    if (!value || value->data.size() != 4) return std::nullopt;
    return static_cast<DWORD>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 | value->data[3] << 24);
  }

  HKEY m_key = nullptr;
};

// Another process that writes the stamp when told to. It is started before any view, so that no
// fork happens while one is held (a fork closes the registry connection, and the view with it).
class StampWriter {
 public:
  StampWriter(HKEY key, DWORD stamp) {
    if (pipe(m_gate) != 0) return;
    m_child = fork();
    if (m_child == 0) {
      // With the child's copy of the write end left open, its read would never end when the parent
      // closes the gate unwritten.
      close(m_gate[1]);
      char byte = 0;
      const bool told = read(m_gate[0], &byte, 1) == 1;
      _exit(told && SetValue(key, u"Stamp", REG_DWORD, DwordBytes(stamp)) == ERROR_SUCCESS ? 0 : 1);
    }
    close(m_gate[0]);
  }
  ~StampWriter() {
    if (m_child > 0) close(m_gate[1]);
    Wait();
  }
  StampWriter(const StampWriter&) = delete;
  StampWriter& operator=(const StampWriter&) = delete;

  // Tells the child to write and waits until it has; true when it wrote.
  bool WriteNow() {
    const char byte = 1;
    if (m_child <= 0 || write(m_gate[1], &byte, 1) != 1) return false;
    return Wait();
  }

 private:
  bool Wait() {
    if (m_child <= 0) return false;
    int status = 0;
    const bool wrote = waitpid(m_child, &status, 0) == m_child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // A reaped child is forgotten, so that the destructor's Wait returns at once.
    m_child = -1;
    return wrote;
  }

  int m_gate[2] = {-1, -1};
  pid_t m_child = -1;
};

TEST_F(RegistryReadViewTest, AnotherProcessesWriteIsSeenOnceTheOutermostViewEnds) {
  StampWriter writer(m_key, 2);
  {
    const standin::RegistryReadView outer;
    {
      const standin::RegistryReadView inner;
      // The view begins at the first read, not at construction: without this one, the read after
      // the child's write would return 2.
      ASSERT_EQ(Stamp(), 1u);
      ASSERT_TRUE(writer.WriteNow());
      EXPECT_EQ(Stamp(), 1u) << "the view's reads see one state";
    }
    // The hold count falls from 2 to 1; the release that reaches 0 ends the shared transaction.
    EXPECT_EQ(Stamp(), 1u) << "an inner view's end keeps the outer one";
  }
  EXPECT_EQ(Stamp(), 2u);
}

TEST_F(RegistryReadViewTest, WithoutAViewEachReadSeesTheLatestWrite) {
  StampWriter writer(m_key, 3);
  ASSERT_EQ(Stamp(), 1u);
  ASSERT_TRUE(writer.WriteNow());
  EXPECT_EQ(Stamp(), 3u);
}

TEST_F(RegistryReadViewTest, AWriteInsideAViewIsReadBackAndRenewsTheView) {
  StampWriter writer(m_key, 5);
  const standin::RegistryReadView view;
  ASSERT_EQ(Stamp(), 1u);
  ASSERT_EQ(ERROR_SUCCESS, SetValue(m_key, u"Stamp", REG_DWORD, DwordBytes(4)));
  // This read takes the new view before the child writes; without it the next read would already
  // see 5.
  EXPECT_EQ(Stamp(), 4u);
  ASSERT_TRUE(writer.WriteNow());
  EXPECT_EQ(Stamp(), 4u) << "the view taken after the write holds";
  // The write touches another value, so the 5 read next can come from the child alone.
  ASSERT_EQ(ERROR_SUCCESS, SetValue(m_key, u"Other", REG_DWORD, DwordBytes(0)));
  EXPECT_EQ(Stamp(), 5u) << "a write of this process ends the view; the next read sees the other process's write";
}

TEST_F(RegistryReadViewTest, AViewFollowsTheSystemRootAndReportsAnUnusableDatabase) {
  const standin::RegistryReadView view;
  ASSERT_EQ(Stamp(), 1u);
  const std::string root = standin::SystemRoot();
  standin::SetSystemRoot(root + "/elsewhere");
  std::filesystem::create_directories(standin::RegistryDatabasePath());  // a folder where the file belongs
  DWORD size = 0;
  EXPECT_EQ(ERROR_BADDB, RegQueryValueExW(HKEY_LOCAL_MACHINE, u"Value", nullptr, nullptr, nullptr, &size));
  // The hold count outlives the change of database, and a path keeps its generation number, so
  // m_key works again on the reopened file.
  standin::SetSystemRoot(root);
  EXPECT_EQ(Stamp(), 1u);
}

// Values enumerated by index inside a view come in their order of creation, end with
// ERROR_NO_MORE_ITEMS, and include a value this process adds meanwhile.
TEST_F(RegistryReadViewTest, EnumerationInsideAViewKeepsOrderAndSeesThisProcesssWrites) {
  const auto names = [this] {
    std::u16string listed;
    for (DWORD index = 0;; ++index) {
      WCHAR name[32];
      // The call overwrites length with the name's length, so the full buffer size is set again
      // for each index.
      DWORD length = 32;
      const LONG status = RegEnumValueW(m_key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
      if (status == ERROR_NO_MORE_ITEMS) return listed;
      if (status != ERROR_SUCCESS) return listed + u"<error>";
      listed += std::u16string(name, length) + u" ";
    }
  };
  for (const char16_t* name : {u"Zeta", u"Alpha", u"Mid"}) {
    ASSERT_EQ(ERROR_SUCCESS, SetValue(m_key, name, REG_DWORD, DwordBytes(0)));
  }
  const standin::RegistryReadView view;
  EXPECT_EQ(names(), u"Stamp Zeta Alpha Mid ");
  // A write drops the kept listing, so the next enumeration walks the key anew.
  ASSERT_EQ(ERROR_SUCCESS, SetValue(m_key, u"Last", REG_DWORD, DwordBytes(0)));
  EXPECT_EQ(names(), u"Stamp Zeta Alpha Mid Last ");
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(m_key, u"Zeta"));
  EXPECT_EQ(names(), u"Stamp Alpha Mid Last ");
}

}  // namespace
}  // namespace registry_test
