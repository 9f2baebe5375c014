/*
 * Runs the resource functions against the fixture's module and compares handles, bytes, listed ids
 * and last errors with what that module is known to hold. A lookup yields a handle that is then
 * sized, loaded and locked, while the enumerations report through callbacks that gather their
 * results in an object passed as the LONG_PTR. Failures are told apart by the last error, since
 * the return value alone does not say what was missing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ResourceFixtureTest.h"
#include "windows.h"
#include "winuser.h"

namespace {

using ResourceApiTest = standin::testing::ResourceFixtureTest;

// The errors go from the outside in: type, then name, then language. "sampletype" shows that case
// does not matter, and "#10" with "#7" that a number written as text finds a numbered resource.
TEST_F(ResourceApiTest, FindResourceExMatchesLanguageExactly) {
  struct Case {
    LPCWSTR type;
    LPCWSTR name;
    WORD language;
    DWORD error;  // 0: found
  } cases[] = {
      {RT_STRING, MAKEINTRESOURCEW(1), 1033, 0},
      {RT_STRING, MAKEINTRESOURCEW(1), 3079, 0},
      {RT_STRING, MAKEINTRESOURCEW(1), 1031, ERROR_RESOURCE_LANG_NOT_FOUND},
      {RT_STRING, MAKEINTRESOURCEW(2), 3079, ERROR_RESOURCE_LANG_NOT_FOUND},
      {RT_STRING, MAKEINTRESOURCEW(500), 1033, ERROR_RESOURCE_NAME_NOT_FOUND},
      {RT_BITMAP, MAKEINTRESOURCEW(1), 1033, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {u"sampletype", u"Sample", 3079, 0},
      {u"#10", u"#7", 3079, 0},
      {RT_RCDATA, MAKEINTRESOURCEW(7), 1033, ERROR_RESOURCE_LANG_NOT_FOUND},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so an error left by an earlier one cannot pass for this one's.
    SetLastError(0);
    HRSRC found = FindResourceExW(m_module, c.type, c.name, c.language);
    EXPECT_EQ(found != nullptr, c.error == 0) << "language " << c.language;
    if (c.error != 0) {
      EXPECT_EQ(GetLastError(), c.error) << "language " << c.language;
    }
  }
}

TEST_F(ResourceApiTest, LoadsTheBytesOfAResource) {
  HRSRC found = FindResourceExW(m_module, u"SAMPLETYPE", u"SAMPLE", 3079);
  ASSERT_NE(found, nullptr);
  // The size is that of the raw bytes; no terminator is added to the 12 characters.
  ASSERT_EQ(SizeofResource(m_module, found), 12u);
  const void* bytes = LockResource(LoadResource(m_module, found));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(std::memcmp(bytes, "SAMPLE-BYTES", 12), 0);
  EXPECT_FALSE(FreeResource(LoadResource(m_module, found)));
}

// Each entry is a count word followed by that many characters without a terminator, and an empty
// entry is just a count of 0. That makes 16 counts + 3 + 7 characters = 26 words.
TEST_F(ResourceApiTest, StringBlockHoldsSixteenCountedStrings) {
  HRSRC block = FindResourceExW(m_module, RT_STRING, MAKEINTRESOURCEW(1), 1033);
  ASSERT_NE(block, nullptr);
  // Entries 0..15: only 1 ("One") and 15 ("Fifteen") have text.
  std::vector<WORD> expected(16 + 3 + 7, 0);
  const std::u16string one = u"One", fifteen = u"Fifteen";
  // Entry 0 is the zero at index 0, so the count of entry 1 is at index 1 and its text at 2 to 4.
  expected[1] = 3;
  std::copy(one.begin(), one.end(), expected.begin() + 2);
  // The 13 empty entries 2 to 14 fill indexes 5 to 17, which puts the count of entry 15 at 18 and
  // its text at 19 to 25.
  expected[2 + 3 + 13] = 7;
  std::copy(fifteen.begin(), fifteen.end(), expected.begin() + 2 + 3 + 13 + 1);
  ASSERT_EQ(SizeofResource(m_module, block), expected.size() * sizeof(WORD));
  EXPECT_EQ(std::memcmp(LockResource(LoadResource(m_module, block)), expected.data(), expected.size() * sizeof(WORD)),
            0);
}

// Collects what the enumerations report.
struct Walk {
  std::vector<std::u16string> items;
  // The number of items after which Add asks to stop; 0 lets the walk run to its end.
  size_t stopAfter = 0;
  // Numbered ids are noted as "#n".
  bool Add(const WCHAR* id) {
    // Computed for a string pointer as well, where it is merely its address; the next line uses it
    // only for numbered ids.
    const std::string digits = std::to_string(reinterpret_cast<uintptr_t>(id));
    items.push_back(IS_INTRESOURCE(id) ? u"#" + std::u16string(digits.begin(), digits.end()) : std::u16string(id));
    return stopAfter == 0 || items.size() < stopAfter;
  }
};

// The lambdas capture nothing, as they must to convert to plain callback pointers, so the
// collecting object travels as the LONG_PTR and is cast back inside.
TEST_F(ResourceApiTest, EnumeratesInDirectoryOrder) {
  Walk types;
  ASSERT_TRUE(EnumResourceTypesW(
      m_module, [](HMODULE, LPWSTR type, LONG_PTR walk) -> BOOL { return reinterpret_cast<Walk*>(walk)->Add(type); },
      reinterpret_cast<LONG_PTR>(&types)));
  EXPECT_EQ(types.items, (std::vector<std::u16string>{u"SAMPLETYPE", u"#6", u"#10", u"#16"}));

  Walk names;
  ASSERT_TRUE(EnumResourceNamesW(
      m_module, RT_STRING,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR walk) -> BOOL { return reinterpret_cast<Walk*>(walk)->Add(name); },
      reinterpret_cast<LONG_PTR>(&names)));
  EXPECT_EQ(names.items, (std::vector<std::u16string>{u"#1", u"#2", u"#193"}));

  std::vector<WORD> languages;
  ASSERT_TRUE(EnumResourceLanguagesW(
      m_module, RT_STRING, MAKEINTRESOURCEW(193),
      [](HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR out) -> BOOL {
        reinterpret_cast<std::vector<WORD>*>(out)->push_back(language);
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&languages)));
  EXPECT_EQ(languages, (std::vector<WORD>{1033, 3079}));
}

// With stopAfter at 1 the first Add already answers false (1 < 1), so one item is noted and the
// call fails with the stop error, though several types exist.
TEST_F(ResourceApiTest, CallbackStopsTheWalk) {
  Walk types;
  types.stopAfter = 1;
  SetLastError(0);
  EXPECT_FALSE(EnumResourceTypesW(
      m_module, [](HMODULE, LPWSTR type, LONG_PTR walk) -> BOOL { return reinterpret_cast<Walk*>(walk)->Add(type); },
      reinterpret_cast<LONG_PTR>(&types)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_ENUM_USER_STOP));
  EXPECT_EQ(types.items.size(), 1u);
}

TEST_F(ResourceApiTest, EnumerationErrors) {
  auto names = [](HMODULE, LPCWSTR, LPWSTR, LONG_PTR) -> BOOL { return TRUE; };
  // An unknown type is an error, not an empty walk that succeeds.
  EXPECT_FALSE(EnumResourceNamesW(m_module, RT_BITMAP, names, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
  // The test program itself carries no resources.
  EXPECT_FALSE(EnumResourceTypesW(
      nullptr, [](HMODULE, LPWSTR, LONG_PTR) -> BOOL { return TRUE; }, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

}  // namespace
