// The process token names the current user; the account behind its SID is the user on this
// machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standin/CurrentUser.h"
#include "windows.h"

namespace {

// Runs each test as a fixed user, so that name lengths are known, and restores the previous one
// because the current user is shared by the whole process.
class ProcessTokenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousUser = standin::CurrentUserName();
    standin::SetCurrentUser(u"plotter-operator");
  }
  void TearDown() override { standin::SetCurrentUser(previousUser); }

  // The token's TOKEN_USER record with its SID, through the size protocol.
  static std::vector<BYTE> TokenUserOfProcess() {
    // The first call has no buffer and must fail while giving the size; the second fills a buffer
    // of exactly that size. The token can be closed before returning, as the record is a copy.
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    DWORD needed = 0;
    EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // The record's Sid pointer leads into this vector's own storage. Returning the vector keeps
    // that storage, but a copy of it would still point into the original.
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(GetTokenInformation(token, TokenUser, buffer.data(), needed, &needed));
    EXPECT_TRUE(CloseHandle(token));
    return buffer;
  }

  // Asks the same call that supplies the account's domain, so the tests do not depend on the
  // host's name.
  static std::u16string Computer() {
    WCHAR name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD chars = MAX_COMPUTERNAME_LENGTH + 1;
    EXPECT_TRUE(GetComputerNameW(name, &chars));
    return name;
  }

  std::u16string previousUser;
};

TEST_F(ProcessTokenTest, TheTokensUserIsTheCurrentUserOfThisMachine) {
  std::vector<BYTE> record = TokenUserOfProcess();
  const auto* user = reinterpret_cast<const TOKEN_USER*>(record.data());
  const auto* sid = static_cast<const BYTE*>(user->User.Sid);
  // The SID follows the record directly, in the same buffer.
  EXPECT_EQ(sid, record.data() + sizeof(TOKEN_USER));
  EXPECT_EQ(sid[0], 1);  // revision
  EXPECT_EQ(sid[1], 4);  // S-1-5-21-a-b-c
  EXPECT_EQ(sid[7], 5);  // authority 5, big-endian
  // Sub-authorities start at byte 8, four bytes each. Unlike the authority, they are in the
  // machine's byte order, so the low byte comes first.
  EXPECT_EQ(sid[8], 21);
  // Eight header bytes and four sub-authorities of four bytes make a SID of 24 bytes.
  EXPECT_EQ(record.size(), sizeof(TOKEN_USER) + 8 + 4 * 4);

  WCHAR name[256] = {};
  WCHAR domain[256] = {};
  DWORD nameChars = 256;
  DWORD domainChars = 256;
  SID_NAME_USE use{};
  ASSERT_TRUE(LookupAccountSidW(nullptr, user->User.Sid, name, &nameChars, domain, &domainChars, &use));
  EXPECT_EQ(std::u16string(name), u"plotter-operator");
  // On success the counts leave out the terminator: "plotter-operator" has 16 characters.
  EXPECT_EQ(nameChars, 16u);
  EXPECT_EQ(std::u16string(domain), Computer());
  EXPECT_EQ(domainChars, Computer().size());
  EXPECT_EQ(use, SidTypeUser);
}

// Only the name buffer is short, yet both counts must come back, with terminators: 17 for the
// name's 16 characters. Nothing may be written to the name.
TEST_F(ProcessTokenTest, ShortBuffersGetBothSizes) {
  std::vector<BYTE> record = TokenUserOfProcess();
  PSID sid = reinterpret_cast<const TOKEN_USER*>(record.data())->User.Sid;
  WCHAR name[4] = {};
  WCHAR domain[256] = {};
  DWORD nameChars = 4;
  DWORD domainChars = 256;
  SID_NAME_USE use{};
  EXPECT_FALSE(LookupAccountSidW(nullptr, sid, name, &nameChars, domain, &domainChars, &use));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(nameChars, 17u);
  EXPECT_EQ(domainChars, Computer().size() + 1);
  EXPECT_EQ(name[0], 0);
}

TEST_F(ProcessTokenTest, AnotherUsersSidIsNotMapped) {
  std::vector<BYTE> record = TokenUserOfProcess();
  // The record was taken before the switch, so its SID belongs to the earlier user and no longer
  // matches the current one.
  standin::SetCurrentUser(u"someone-else");
  WCHAR name[256] = {};
  WCHAR domain[256] = {};
  DWORD nameChars = 256;
  DWORD domainChars = 256;
  SID_NAME_USE use{};
  EXPECT_FALSE(LookupAccountSidW(nullptr, reinterpret_cast<const TOKEN_USER*>(record.data())->User.Sid, name,
                                 &nameChars, domain, &domainChars, &use));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NONE_MAPPED));
}

TEST_F(ProcessTokenTest, RefusesOtherProcessesAndClosedTokens) {
  HANDLE token = nullptr;
  // An arbitrary value that is not the current process's pseudo handle must be refused.
  EXPECT_FALSE(OpenProcessToken(reinterpret_cast<HANDLE>(0x1234), TOKEN_QUERY, &token));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
  ASSERT_TRUE(CloseHandle(token));
  DWORD needed = 0;
  // The handle was valid until it was closed, so this shows that closing ends its use; the handle
  // is checked before the missing buffer.
  EXPECT_FALSE(GetTokenInformation(token, TokenUser, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

}  // namespace
