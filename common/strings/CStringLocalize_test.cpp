/*
 * Tests the string localizer against small resource libraries placed beside the test program. The
 * fixture sets the user's language, opens a library through Init and reads strings back together
 * with the log records they caused. Because the localizer is a process-wide singleton, each test
 * has to leave it released, which TearDown sees to. The cases cover sizes and cut texts, language
 * fallback, reference counting, shared instances and failures.
 */
#include "common/strings/CStringLocalize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/Locale.h"
#include "standin/Resources.h"

namespace {

// QXSTRINGS.DLL holds 1033 and 1031. rsrc_fixture.dll holds 1033 and 3079: string 3073
// ("rotated"/"gedreht"), 16 only in 1033 (a block without any 3079 text). rsrc_fixture_notrans.dll
// has a type named "RT_STRING" (language 2055) before its string tables in 2055 and 1033.
class CStringLocalizeTest : public ::testing::Test {
 protected:
  void SetUp() override { standin::ResetLocale(); }
  void TearDown() override {
    // The bound matters: Release does nothing at count 0, so an instance still set from outside
    // would otherwise keep this loop running for good.
    for (int i = 0; i < 8 && CStringLocalize::Instance() != nullptr; ++i) CStringLocalize::Release();
    standin::ResetLocale();
  }

  // The language is set before Init because the constructor reads it; if an instance already
  // exists it has no effect on that one. The log is emptied so that tests see only records of
  // their own look-ups.
  static CStringLocalize* Open(const char* module, LANGID userLanguage) {
    standin::SetUserDefaultUILanguage(userLanguage);
    CStringLocalize* localizer =
        CStringLocalize::Init(reinterpret_cast<LPCWSTR>(standin::ModuleBesideProgram(module).c_str()));
    zlogtest::TakeProcessLog();
    return localizer;
  }

  static std::u16string Load(DWORD id, DWORD* status = nullptr) {
    WCHAR buffer[CStringLocalize::DefaultBufferChars];
    // Filled with a marker so that a look-up that leaves the buffer alone cannot pass for one that
    // returned an empty text.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    const DWORD result = CStringLocalize::LoadLocalizedString(&id, buffer);
    if (status) *status = result;
    return buffer;
  }

  // Keeps just the message texts, so expectations do not depend on the caller names and source
  // positions in the records.
  static std::vector<std::u16string> LoggedMessages() {
    std::vector<std::u16string> messages;
    for (const zlogtest::LogRecordText& record : zlogtest::TakeProcessLog()) messages.push_back(record.message);
    return messages;
  }
};

TEST_F(CStringLocalizeTest, NullBufferAsksForTheSize) {
  ASSERT_NE(Open("QXSTRINGS.DLL", 1033), nullptr);
  const DWORD id = 3073;  // "Rotated"
  DWORD size = 0;
  EXPECT_EQ(CStringLocalize::LoadLocalizedStringEx(&id, nullptr, &size), ZORU_FAILURE);
  // Seven letters and the terminator. The reported size is then used unchanged as the capacity of
  // the second call.
  EXPECT_EQ(size, 8u);
  std::vector<WCHAR> buffer(size);
  EXPECT_EQ(CStringLocalize::LoadLocalizedStringEx(&id, buffer.data(), &size), 0u);
  EXPECT_EQ(std::u16string(buffer.data()), u"Rotated");
}

TEST_F(CStringLocalizeTest, TooSmallBufferGetsTheCutText) {
  ASSERT_NE(Open("QXSTRINGS.DLL", 1033), nullptr);
  const DWORD id = 3073;
  WCHAR buffer[7];
  DWORD size = 7;
  EXPECT_EQ(CStringLocalize::LoadLocalizedStringEx(&id, buffer, &size), ZORU_FAILURE);
  // Seven units hold six letters and the terminator; the size still reports the full 8.
  EXPECT_EQ(std::u16string(buffer), u"Rotate");
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(LoggedMessages(), std::vector<std::u16string>{u"StringCopyFailed"});
}

TEST_F(CStringLocalizeTest, IdZeroFailsWithoutLookUp) {
  CStringLocalize* localizer = Open("QXSTRINGS.DLL", 1033);
  ASSERT_NE(localizer, nullptr);
  const DWORD id = 0;
  WCHAR buffer[16] = u"previous";
  DWORD needed = 99;
  EXPECT_EQ(localizer->LoadStringById(&id, buffer, 16, &needed), ZORU_FAILURE);
  // Id 0 never reaches the look-up, so no length is reported and the old value stays, while the
  // buffer is emptied.
  EXPECT_EQ(needed, 99u);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_TRUE(LoggedMessages().empty());
}

TEST_F(CStringLocalizeTest, NeededLengthThroughLoadStringById) {
  CStringLocalize* localizer = Open("QXSTRINGS.DLL", 1031);
  ASSERT_NE(localizer, nullptr);
  const DWORD id = 5478;  // "Übergröße"
  DWORD needed = 0;
  EXPECT_EQ(localizer->LoadStringById(&id, nullptr, 0, &needed), ZORU_FAILURE);
  // Nine characters, each one UTF-16 unit even with umlauts, plus the terminator. A buffer of
  // exactly ten must then succeed.
  EXPECT_EQ(needed, 10u);
  WCHAR buffer[10];
  EXPECT_EQ(localizer->LoadStringById(&id, buffer, 10, nullptr), 0u);
  EXPECT_EQ(std::u16string(buffer), u"Übergröße");
}

TEST_F(CStringLocalizeTest, TextsInTheUsersLanguage) {
  struct Case {
    LANGID user;
    DWORD id;
    std::u16string text;
  } cases[] = {{1033, 3073, u"Rotated"}, {1031, 3073, u"Gedreht"}, {1031, 3333, u"Zoll"}, {1033, 174, u"Untitled"}};
  for (const Case& c : cases) {
    ASSERT_NE(Open("QXSTRINGS.DLL", c.user), nullptr);
    DWORD status = 1;
    EXPECT_EQ(Load(c.id, &status), c.text);
    EXPECT_EQ(status, 0u);
    // Dropping the last reference makes the next Open build a new instance, which is what picks up
    // the next case's language.
    CStringLocalize::Release();
  }
}

TEST_F(CStringLocalizeTest, MissingStringLeavesAnEmptyText) {
  ASSERT_NE(Open("QXSTRINGS.DLL", 1033), nullptr);
  DWORD status = 0;
  // Id 60000 lies in block 3751, which the library lacks. That is not a missing language, so no
  // fallback is tried and only one message is logged.
  EXPECT_EQ(Load(60000, &status), u"");
  EXPECT_EQ(status, ZORU_FAILURE);
  EXPECT_EQ(LoggedMessages(), std::vector<std::u16string>{u"hResource could not be loaded"});
}

TEST_F(CStringLocalizeTest, FallsBackToTheSamePrimaryLanguage) {
  CStringLocalize* localizer = Open("rsrc_fixture.dll", 1031);
  ASSERT_NE(localizer, nullptr);
  // No 1031 text exists, but 3079 shares its primary language and is chosen without a log record.
  EXPECT_EQ(Load(3073), u"gedreht");
  EXPECT_EQ(localizer->CurrentLanguage(), 3079);
  EXPECT_EQ(localizer->WantedLanguage(), 1031);
  // The fallback language stays for later look-ups.
  EXPECT_EQ(Load(1), u"Eins");
  EXPECT_TRUE(LoggedMessages().empty());
}

TEST_F(CStringLocalizeTest, FallsBackToEnglishAsLastResort) {
  CStringLocalize* localizer = Open("rsrc_fixture.dll", 1031);
  ASSERT_NE(localizer, nullptr);
  // Id 16 is entry 0 of block 2. The walk looks at the first block and picks 3079, the second
  // search fails, and only then is English forced with a warning.
  EXPECT_EQ(Load(16), u"Sixteen");  // its block has no 3079 text
  EXPECT_EQ(localizer->CurrentLanguage(), 1033);
  EXPECT_EQ(LoggedMessages(), std::vector<std::u16string>{u"Setting it to English US as last resort"});
}

TEST_F(CStringLocalizeTest, WithoutTheSamePrimaryLanguageTakesEnglish) {
  CStringLocalize* localizer = Open("QXSTRINGS.DLL", 1036);
  ASSERT_NE(localizer, nullptr);
  // Language 1036 has primary language 12, which neither 1033 nor 1031 shares. The walk itself
  // ends at English, so the last-resort warning does not appear.
  EXPECT_EQ(Load(3073), u"Rotated");
  EXPECT_EQ(localizer->CurrentLanguage(), 1033);
  EXPECT_TRUE(LoggedMessages().empty());
}

TEST_F(CStringLocalizeTest, NamedStringTypeCountsInTheLanguageWalk) {
  CStringLocalize* localizer = Open("rsrc_fixture_notrans.dll", 1031);
  ASSERT_NE(localizer, nullptr);
  // The walk stops at the first string type, here the one with a name. Its language 2055 shares
  // primary language 7 with 1031 and is therefore taken.
  EXPECT_EQ(Load(1), u"Eins (CH)");
  EXPECT_EQ(localizer->CurrentLanguage(), 2055);
}

TEST_F(CStringLocalizeTest, CountedLoadAndRelease) {
  CStringLocalize* first = Open("QXSTRINGS.DLL", 1033);
  // Only raises the count: the library argument and the new user language are ignored, so two
  // Release calls are needed.
  CStringLocalize* second = Open("QXSTRINGS.DLL", 1031);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  CStringLocalize::Release();
  ASSERT_EQ(CStringLocalize::Instance(), first);
  EXPECT_NE(GetModuleHandleW(u"QXSTRINGS.DLL"), nullptr);
  EXPECT_EQ(Load(3073), u"Rotated");  // the language chosen at creation stays
  CStringLocalize::Release();
  EXPECT_EQ(CStringLocalize::Instance(), nullptr);
  EXPECT_EQ(GetModuleHandleW(u"QXSTRINGS.DLL"), nullptr);
  DWORD status = 0;
  Load(3073, &status);
  EXPECT_EQ(status, ZORU_FAILURE);
  CStringLocalize::Release();  // an extra call does nothing
  EXPECT_EQ(CStringLocalize::Instance(), nullptr);
}

TEST_F(CStringLocalizeTest, MissingLibraryFailsEveryLookUp) {
  ASSERT_NE(CStringLocalize::Init(u"C:\\missing\\QXSTRINGS.DLL"), nullptr);
  zlogtest::TakeProcessLog();
  // The second id also wraps to block 0, yet both ids fail in the same combined check and log the
  // same text.
  for (DWORD id : {3073u, 0xFFFF0u}) {
    DWORD status = 0;
    EXPECT_EQ(Load(id, &status), u"");
    EXPECT_EQ(status, ZORU_FAILURE);
  }
  EXPECT_EQ(LoggedMessages(), (std::vector<std::u16string>{u"m_hResourceDLL == NULL || lpName == NULL",
                                                           u"m_hResourceDLL == NULL || lpName == NULL"}));
}

TEST_F(CStringLocalizeTest, BlockNumberOutOfRangeFails) {
  ASSERT_NE(Open("QXSTRINGS.DLL", 1033), nullptr);
  DWORD status = 0;
  Load(0xFFFF5, &status);  // block (0xFFFF + 1) wraps to 0
  EXPECT_EQ(status, ZORU_FAILURE);
  EXPECT_EQ(LoggedMessages(), std::vector<std::u16string>{u"m_hResourceDLL == NULL || lpName == NULL"});
}

TEST_F(CStringLocalizeTest, SharedInstanceIsUsedButNotCounted) {
  standin::SetUserDefaultUILanguage(1031);
  // Built directly instead of through Init, so the count stays 0 and the Release below must leave
  // it in place.
  auto* shared = new CStringLocalize(reinterpret_cast<LPCWSTR>(standin::ModuleBesideProgram("QXSTRINGS.DLL").c_str()));
  CStringLocalize::SetSharedInstance(shared);
  EXPECT_EQ(Load(3073), u"Gedreht");
  CStringLocalize::Release();
  EXPECT_EQ(CStringLocalize::Instance(), shared);
  // Cleared before the instance is deleted; otherwise TearDown would find a dangling pointer
  // through Instance.
  CStringLocalize::SetSharedInstance(nullptr);
  FreeLibrary(shared->Library());
  delete shared;
}

TEST_F(CStringLocalizeTest, WithoutInstanceEverythingFails) {
  const DWORD id = 3073;
  WCHAR buffer[CStringLocalize::DefaultBufferChars];
  DWORD size = 0;
  buffer[0] = u'#';
  EXPECT_EQ(CStringLocalize::LoadLocalizedString(&id, buffer), ZORU_FAILURE);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(CStringLocalize::LoadLocalizedStringEx(&id, nullptr, &size), ZORU_FAILURE);
  // Without an instance there is no text to measure, so the size is not touched.
  EXPECT_EQ(size, 0u);
}

}  // namespace
