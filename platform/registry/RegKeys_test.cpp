/*
 * These tests drive the key functions through the public registry calls and look at the results
 * the same way, mostly by reopening, enumerating or reading values back. They cover creation and
 * lookup, name rules, enumeration, deletion and what becomes of handles whose key, user or system
 * root changes. One test makes a chosen allocation fail, round after round, to show that a key and
 * its handle come together or not at all. Handles are closed along the way, and in the allocation
 * test the open counts are compared.
 */
#include <algorithm>
#include <new>
#include <string>

#include "RegistryTestSupport.h"
#include "standin/Faults.h"

namespace registry_test {
namespace {

class RegKeysTest : public RegistryTest {};

// Any failure counts as absent. A failed open sets the key to null, so the close without a check
// only gets an error that is ignored.
bool KeyExists(HKEY root, const char16_t* path) {
  HKEY key = nullptr;
  const LONG status = RegOpenKeyExW(root, path, 0, KEY_READ, &key);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

// Needs no registry, hence no fixture. The predefined handles are 32-bit values extended by sign:
// 0x80000002 becomes 0xFFFFFFFF80000002 in 64 bits.
TEST(RegKeysConstants, DocumentedValues) {
  EXPECT_EQ(0xFFFFFFFF80000000ull, reinterpret_cast<uintptr_t>(HKEY_CLASSES_ROOT));
  EXPECT_EQ(0xFFFFFFFF80000001ull, reinterpret_cast<uintptr_t>(HKEY_CURRENT_USER));
  EXPECT_EQ(0xFFFFFFFF80000002ull, reinterpret_cast<uintptr_t>(HKEY_LOCAL_MACHINE));
  EXPECT_EQ(0xFFFFFFFF80000003ull, reinterpret_cast<uintptr_t>(HKEY_USERS));
  EXPECT_EQ(0x20019u, static_cast<REGSAM>(KEY_READ));
  EXPECT_EQ(0x20006u, static_cast<REGSAM>(KEY_WRITE));
  EXPECT_EQ(0xF003Fu, static_cast<REGSAM>(KEY_ALL_ACCESS));
}

TEST_F(RegKeysTest, CreateMakesTheWholePathOnceThenOpensIt) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  // None of the product's keys exist yet, so this one call has to make every missing level of the
  // path.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Corvane\\{GUID}\\QXLocalMedia", 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE,
                                           nullptr, &key, &disposition));
  EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
  RegCloseKey(key);
  // The same path in other case finds the key just made. Only the disposition tells the two calls
  // apart, as both succeed.
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER, u"software\\CORVANE\\{guid}\\qxlocalmedia", 0, nullptr,
                                           REG_OPTION_NON_VOLATILE, KEY_READ, nullptr, &key, &disposition));
  EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
  RegCloseKey(key);
  // A level made on the way is a key in its own right, and a sibling that was not named does not
  // exist.
  EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\Corvane\\{GUID}"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Corvane\\{GUID}\\Other"));

  // Starts from a value that is not null, so the null afterwards can only have been written by the
  // failing call.
  key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Missing", 0, KEY_READ, &key));
  EXPECT_EQ(nullptr, key);
}

TEST_F(RegKeysTest, CreateGivesTheKeyWithItsHandleOrNeitherWhicheverAllocationFails) {
  // Starts true to enter the loop. Round n makes the nth allocation fail; the loop ends after the
  // first round in which the call needed fewer than n allocations and the fault did not fire.
  bool fired = true;
  for (uint64_t nth = 1; fired; ++nth) {
    SCOPED_TRACE("allocation #" + std::to_string(nth));
    const std::string number = std::to_string(nth);
    // Each round has its own path, such as Software\Faulted\3, so a key left by an earlier round
    // cannot pass for this one's. The digits are ASCII and can be widened one by one.
    const std::u16string path = u"Software\\Faulted\\" + std::u16string(number.begin(), number.end());
    const standin::OpenCounts before = standin::CountOpen();
    HKEY key = nullptr;
    // Preset to a failure, so a round that leaves by the exception is judged like one that returns
    // an error.
    LONG status = ERROR_NOT_ENOUGH_MEMORY;
    standin::ArmFault(standin::FaultKind::kAllocation, nth);
    try {
      status = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                               nullptr, &key, nullptr);
    } catch (const std::bad_alloc&) {
      // Out of memory may also leave as the exception.
    }
    // Read before the fault is disarmed, and disarmed before KeyExists runs: a fault that has not
    // fired yet would otherwise strike in the check itself.
    fired = standin::FaultFired();
    standin::DisarmFault();
    // Both directions matter: success without the key fails the test, and so does a key left
    // behind by a failed call.
    EXPECT_EQ(status == ERROR_SUCCESS, KeyExists(HKEY_CURRENT_USER, path.c_str())) << status;
    if (status == ERROR_SUCCESS) {
      EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
    }
    // After a failure the reserved handle must have been given back, or the count of open registry
    // keys would differ.
    EXPECT_EQ(standin::CountOpen().DifferenceFrom(before), "");
  }
}

TEST_F(RegKeysTest, BackslashesAroundNamesAddressTheSameKey) {
  HKEY created = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Paths");
  // The value proves that each spelling below reaches this very key, not merely some key that
  // opens.
  ASSERT_EQ(ERROR_SUCCESS, SetValue(created, u"Marker", REG_DWORD, DwordBytes(5)));
  RegCloseKey(created);
  // One spelling each for a leading, a doubled and a trailing backslash, and one for other case.
  for (const char16_t* path : {u"\\SOFTWARE\\Corvane\\Paths", u"SOFTWARE\\\\Corvane\\Paths",
                               u"SOFTWARE\\Corvane\\Paths\\", u"software\\corvane\\PATHS"}) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key));
    EXPECT_EQ(ReadValue(key, u"Marker"), (StoredValue{REG_DWORD, DwordBytes(5)}));
    RegCloseKey(key);
  }
}

TEST_F(RegKeysTest, KeyNamesHoldAtMost255Characters) {
  // The limit holds for a single name: 255 characters are accepted and 256 refused, before
  // anything is created.
  const std::u16string longest(255, u'k');
  const std::u16string tooLong(256, u'k');
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_SUCCESS,
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, longest.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr));
  RegCloseKey(key);
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, tooLong.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr));
}

TEST_F(RegKeysTest, EnumerationIsSortedWithoutCaseAndKeepsTheCreatedCase) {
  // The names are created out of order and in mixed case, so neither creation order nor a
  // comparison by case would give the expected list.
  HKEY parent = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\PaperList");
  for (const char16_t* name : {u"beta", u"Alpha", u"_under", u"Gamma", u"ALPHA2", u"10"})
    RegCloseKey(CreateKey(parent, name));
  // Upper-cased order: "10", "ALPHA", "ALPHA2", "BETA", "GAMMA", "_UNDER" ('_' sorts after letters).
  EXPECT_EQ(SubKeyNames(parent),
            (std::vector<std::u16string>{u"10", u"Alpha", u"ALPHA2", u"beta", u"Gamma", u"_under"}));

  WCHAR name[8];
  DWORD length = 6;  // "ALPHA2" needs 7 with its terminator
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyExW(parent, 2, name, &length, nullptr, nullptr, nullptr, nullptr));
  // One more than before makes room for the terminator; the call then reports 6, the length
  // without it.
  length = 7;
  EXPECT_EQ(ERROR_SUCCESS, RegEnumKeyExW(parent, 2, name, &length, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(6u, length);
  // Set again because the last call overwrote it. Index 6 is the first one past the six keys.
  length = 8;
  EXPECT_EQ(ERROR_NO_MORE_ITEMS, RegEnumKeyExW(parent, 6, name, &length, nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(parent);
}

TEST_F(RegKeysTest, QueryInfoCountsAndMeasures) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvane\\Info");
  RegCloseKey(CreateKey(key, u"Short"));
  RegCloseKey(CreateKey(key, u"TheLongestName"));
  // The longest value is this one with 56 bytes; the number takes 4, and so does the string, one
  // character and its terminator at 2 bytes each.
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"A", REG_BINARY, Bytes(56)));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"LongerValueName", REG_DWORD, DwordBytes(1)));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, nullptr, REG_SZ, StringBytes(u"x")));

  DWORD subKeys = 0, maxSubKey = 0, values = 0, maxValueName = 0, maxValue = 0;
  FILETIME written{};
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, &maxSubKey, nullptr, &values,
                                            &maxValueName, &maxValue, nullptr, &written));
  EXPECT_EQ(2u, subKeys);
  // TheLongestName has 14 characters and LongerValueName 15; terminators are not counted. The
  // value without a name counts as the third one.
  EXPECT_EQ(14u, maxSubKey);
  EXPECT_EQ(3u, values);
  EXPECT_EQ(15u, maxValueName);
  EXPECT_EQ(56u, maxValue);
  // A FILETIME counts steps of 100 ns from 1601, and its high half grows by one about every 430
  // seconds, so for a present-day time it is not zero.
  EXPECT_NE(0u, written.dwHighDateTime);
  RegCloseKey(key);
}

TEST_F(RegKeysTest, DeleteKeyTakesOnlyAKeyWithoutSubKeys) {
  HKEY parent = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\QXPresetRoot");
  HKEY child = CreateKey(parent, u"CustomShortcutPoolData");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(child, u"Set", REG_BINARY, Bytes(8, 1)));

  // Refused while the child exists; the same call succeeds further down, once the child is gone.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\QXPresetRoot"));
  // The name is given in other case than at creation, and the open handle to the child does not
  // hold the deletion up.
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(parent, u"customshortcutpooldata"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKeyW(parent, u"CustomShortcutPoolData"));
  // The open handle of a deleted key reports it.
  EXPECT_EQ(ERROR_KEY_DELETED, SetValue(child, u"Set", REG_BINARY, Bytes(8, 2)));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(child));

  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\QXPresetRoot"));
  WCHAR name[16];
  DWORD length = 16;
  // Reading through a handle of a deleted key reports the deletion just as writing does, though
  // closing still works.
  EXPECT_EQ(ERROR_KEY_DELETED, RegEnumKeyExW(parent, 0, name, &length, nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(parent);
  // A recreated key is a new key: no values come back.
  HKEY again = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\QXPresetRoot\\CustomShortcutPoolData");
  // The path is the same, but the value set on the old key must not show up again.
  EXPECT_FALSE(ReadValue(again, u"Set"));
  RegCloseKey(again);
  // An empty sub-key means the handle's own key. The predefined handle holds the right to delete,
  // so it is the rule for roots that refuses.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKeyW(HKEY_LOCAL_MACHINE, u""));
}

TEST_F(RegKeysTest, DeleteTreeRemovesEverythingBelow) {
  HKEY root = CreateKey(HKEY_USERS, u"S-1-5-21-1\\Software\\Corvane\\{GUID}");
  RegCloseKey(CreateKey(root, u"QXCustomForms\\Deep\\Deeper"));
  ASSERT_EQ(ERROR_SUCCESS, SetValue(root, u"Top", REG_DWORD, DwordBytes(1)));
  // A sibling of the tree to be deleted; it must survive and shows that the deletion stays below
  // the named key.
  RegCloseKey(CreateKey(HKEY_USERS, u"S-1-5-21-1\\Software\\Corvane\\{OTHER}"));

  // Without a sub-key the key stays, emptied.
  ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeW(root, nullptr));
  EXPECT_TRUE(SubKeyNames(root).empty());
  EXPECT_FALSE(ReadValue(root, u"Top"));
  RegCloseKey(root);

  // Puts a new tree under the emptied key, so the deletion by name has several levels to remove.
  RegCloseKey(CreateKey(HKEY_USERS, u"S-1-5-21-1\\Software\\Corvane\\{GUID}\\Again\\AndAgain"));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteTreeW(HKEY_USERS, u"S-1-5-21-1\\Software\\Corvane\\{GUID}"));
  EXPECT_FALSE(KeyExists(HKEY_USERS, u"S-1-5-21-1\\Software\\Corvane\\{GUID}"));
  EXPECT_TRUE(KeyExists(HKEY_USERS, u"S-1-5-21-1\\Software\\Corvane\\{OTHER}"));
  // The first deletion took the key itself along, so the same call now finds nothing.
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteTreeW(HKEY_USERS, u"S-1-5-21-1\\Software\\Corvane\\{GUID}"));
  // A user's hive itself is not deleted.
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteTreeW(HKEY_USERS, u"S-1-5-21-1"));
}

TEST_F(RegKeysTest, CurrentUserFollowsTheUserSwitch) {
  standin::SetCurrentUser(u"alice");
  // Noted while alice is current, because the call answers for whoever is current when it is made.
  const std::u16string aliceSid = standin::CurrentUserSid();
  HKEY key = CreateKey(HKEY_CURRENT_USER, u"Software\\Corvane\\{GUID}\\RestrictedUserQSCount");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"LastUsedOptionId", REG_DWORD, DwordBytes(11)));
  RegCloseKey(key);

  standin::SetCurrentUser(u"bob");
  // The same path under the same predefined handle now leads into bob's hive, where the key was
  // never made.
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Corvane\\{GUID}\\RestrictedUserQSCount"));
  HKEY current = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenCurrentUser(KEY_READ, &current));
  // The new user's hive opens without any preparation and starts without sub-keys.
  EXPECT_TRUE(SubKeyNames(current).empty());
  RegCloseKey(current);

  const std::u16string alicePath = aliceSid + u"\\Software\\Corvane\\{GUID}\\RestrictedUserQSCount";
  // Alice's key is still there and can be reached by her SID while bob is current.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_USERS, alicePath.c_str(), 0, KEY_READ, &key));
  EXPECT_EQ(ReadValue(key, u"LastUsedOptionId"), (StoredValue{REG_DWORD, DwordBytes(11)}));
  RegCloseKey(key);

  // Every user whose hive exists has a profile to enumerate.
  ASSERT_EQ(ERROR_SUCCESS,
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList", 0,
                          KEY_READ, &key));
  std::vector<std::u16string> profiles = SubKeyNames(key);
  RegCloseKey(key);
  // The second SID is bob's, as he is current now. Both lists are sorted, so the order in which
  // profiles are listed does not matter.
  std::vector<std::u16string> expected = {aliceSid, standin::CurrentUserSid()};
  std::sort(expected.begin(), expected.end());
  std::sort(profiles.begin(), profiles.end());
  EXPECT_EQ(expected, profiles);
}

TEST_F(RegKeysTest, ClassesRootShowsTheMachineClasses) {
  // Written through one root and looked up through the other, which shows that both lead to the
  // same key.
  RegCloseKey(CreateKey(HKEY_CLASSES_ROOT, u"CLSID\\{1234}"));
  EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Classes\\CLSID\\{1234}"));
}

TEST_F(RegKeysTest, HandlesAreCheckedAndBoundToTheirSystemRoot) {
  // Looks like a handle this process could give out, being a multiple of 4 above 0x1000, but no
  // open key has it.
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(reinterpret_cast<HKEY>(0x1234)));
  EXPECT_EQ(ERROR_INVALID_HANDLE, SetValue(nullptr, u"X", REG_DWORD, DwordBytes(1)));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(HKEY_LOCAL_MACHINE));

  HKEY key = CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Rooted");
  ASSERT_EQ(ERROR_SUCCESS, SetValue(key, u"Here", REG_DWORD, DwordBytes(1)));
  const std::string first = standin::SystemRoot();
  // Another root has its own store: the key is not found there, and a handle from the first root
  // is refused instead of writing to the wrong store.
  standin::SetSystemRoot(first + "-elsewhere");
  EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Corvane\\Rooted"));
  EXPECT_EQ(ERROR_INVALID_HANDLE, SetValue(key, u"Here", REG_DWORD, DwordBytes(2)));
  standin::SetSystemRoot(first);
  // Back at the first root the handle works again, and the value is still 1, so the refused write
  // changed nothing.
  EXPECT_EQ(ReadValue(key, u"Here"), (StoredValue{REG_DWORD, DwordBytes(1)}));
  RegCloseKey(key);
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
}

}  // namespace
}  // namespace registry_test
