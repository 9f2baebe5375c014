#include "common/printer/CRegistry.h"

#include <winspool.h>

#include "DriverFixtureTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/printer/CPrinterHandle.h"
#include "common/printer/CRegistryKey.h"
#include "common/printer/CRegistryPrnDataValue.h"
#include "common/printer/CRegistryValue.h"
#include "standin/Registry.h"

namespace {

// Opens printer P1 after the base fixture is up and closes it before the base is torn down; the
// tests share that handle through m_printer.
class RegistryTest : public driverfixture::FixtureDriverTest {
 protected:
  void SetUp() override {
    FixtureDriverTest::SetUp();
    AddPrinter(u"P1");
    m_printer = Open(u"P1");
  }
  void TearDown() override {
    ClosePrinter(m_printer);
    FixtureDriverTest::TearDown();
  }

  std::u16string UserGuid() { return PrinterTextEx(CRegistry::GuidKey, CRegistry::GuidValue); }
  std::u16string PrinterTextEx(LPCWSTR key, LPCWSTR value) {
    WCHAR text[MAX_PATH] = {};
    DWORD type = 0;
    DWORD needed = 0;
    // Two bytes are held back so that the last character stays zero. The status is ignored: a
    // value that is not there comes back as an empty text, which the tests use to show that no
    // GUID exists.
    GetPrinterDataExW(m_printer, key, value, &type, reinterpret_cast<BYTE*>(text), sizeof(text) - 2, &needed);
    return text;
  }

  HANDLE m_printer = nullptr;
};

TEST_F(RegistryTest, TheFirstUserKeyCreatesThePrintersUserGuid) {
  EXPECT_TRUE(UserGuid().empty());
  HKEY key = nullptr;
  ASSERT_TRUE(CRegistry::GetGUIDKeyForRestrictedUser(m_printer, u"QXCustomForms", &key, 1));
  RegCloseKey(key);
  const std::u16string guid = UserGuid();
  ASSERT_EQ(guid.size(), 36u);
  for (size_t index : {8u, 13u, 18u, 23u}) EXPECT_EQ(guid[index], u'-');
  // Lower case only, as the GUID is formatted with %x, although IsWellFormedUserGuid would accept
  // capitals too.
  for (WCHAR c : guid) EXPECT_TRUE(c == u'-' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'));
  // The same key again, opened, and by a leading backslash too.
  ASSERT_TRUE(CRegistry::GetGUIDKeyForRestrictedUser(m_printer, u"\\QXCustomForms", &key, 0));
  RegCloseKey(key);
  EXPECT_EQ(UserGuid(), guid);
  EXPECT_FALSE(standin::DumpRegistryKey(HKEY_CURRENT_USER, u"Software\\Corvane\\" + guid + u"\\QXCustomForms").empty());

  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CRegistry::GetGUIDKeyForRestrictedUser(m_printer, u"Missing", &key, 0));
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  // rfind with position 0 matches only at the start, so the system's own error text after the
  // prefix may vary.
  EXPECT_EQ(log.back().message.rfind(u"Could not open Software\\Corvane\\" + guid + u"\\Missing key in registry.", 0),
            0u);
  EXPECT_FALSE(CRegistry::GetGUIDKeyForRestrictedUser(nullptr, u"X", &key, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

TEST_F(RegistryTest, PrinterDataIsReadOnlyWhenTheUserKeyCannotBeOpened) {
  DWORD value = 9;
  SetPrinterDataW(m_printer, const_cast<LPWSTR>(u"Shared"), REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
  BYTE* data = nullptr;
  DWORD size = 0;
  // No Settings key exists yet, so the value comes from printer data. The failed attempt to open
  // that key also stores the user GUID, which the user-key write further down depends on.
  ASSERT_TRUE(CRegistry::GetDataFromRegistry(m_printer, u"Settings", u"Shared", &data, &size));
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(*reinterpret_cast<DWORD*>(data), 9u);
  LocalFree(data);
  // Once the user key exists, a value missing there is missing.
  ASSERT_TRUE(
      CRegistry::WriteIntoRegistry(m_printer, 1, u"Settings", u"Other", reinterpret_cast<BYTE*>(&value), 4, REG_DWORD));
  // The write has created the Settings key, so the value in printer data no longer shows through.
  EXPECT_FALSE(CRegistry::GetDataFromRegistry(m_printer, u"Settings", u"Shared", &data, &size));
  EXPECT_TRUE(CRegistry::GetDataFromRegistry(m_printer, u"Settings", u"Other", &data, &size));
  LocalFree(data);
}

TEST_F(RegistryTest, UserKeyWritesNeedAnExistingUserGuid) {
  const WCHAR text[] = u"value";
  // Nothing has opened a user key for this printer, so there is no GUID and the write must fail
  // without making one or touching the root key.
  EXPECT_FALSE(CRegistry::WriteIntoRegistry(m_printer, 1, u"QXZDFInfo", u"ZDFFile", reinterpret_cast<const BYTE*>(text),
                                            sizeof(text), REG_SZ));
  EXPECT_TRUE(UserGuid().empty());
  EXPECT_TRUE(standin::DumpRegistryKey(HKEY_CURRENT_USER, u"Software\\Corvane").empty());

  zlogtest::TakeProcessLog();
  EXPECT_TRUE(CRegistry::WriteIntoRegistry(m_printer, 0, u"QXPresetRoot", u"Count", reinterpret_cast<const BYTE*>(text),
                                           sizeof(text), REG_SZ));
  EXPECT_EQ(zlogtest::TakeProcessLog().back().message, u"SetPrinterDataEx Passed");
  EXPECT_EQ(PrinterTextEx(u"QXPresetRoot", u"Count"), u"value");
  EXPECT_FALSE(CRegistry::WriteIntoRegistry(nullptr, 0, nullptr, u"X", nullptr, 0, REG_SZ));
}

// A user GUID too long for the key path: nothing is written under a cut path.
TEST_F(RegistryTest, UserKeyWritesStopWhenTheKeyPathCannotBeBuilt) {
  // Short enough to be read, at 251 * 2 = 502 of 520 bytes, but 17 + 250 = 267 characters do not
  // fit the 259 of the path. The failure therefore comes when the GUID is appended.
  const std::u16string longGuid(250, u'a');
  ASSERT_EQ(SetPrinterDataExW(m_printer, CRegistry::GuidKey, CRegistry::GuidValue, REG_SZ,
                              reinterpret_cast<BYTE*>(const_cast<char16_t*>(longGuid.c_str())),
                              static_cast<DWORD>((longGuid.size() + 1) * 2)),
            static_cast<DWORD>(ERROR_SUCCESS));
  DWORD value = 1;
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(
      CRegistry::WriteIntoRegistry(m_printer, 1, nullptr, u"Value", reinterpret_cast<BYTE*>(&value), 4, REG_DWORD));
  EXPECT_EQ(zlogtest::TakeProcessLog().back().message, u"QXWcsCat failed");
  EXPECT_TRUE(standin::DumpRegistryKey(HKEY_CURRENT_USER, u"Software\\Corvane").empty());
}

// Texts of any stored size come back terminated inside their block.
TEST_F(RegistryTest, UserTextsOfOddOrTinySizeAreTerminated) {
  HKEY key = nullptr;
  // The create path grants the right to set values, which the loop needs to store its raw texts
  // through this handle.
  ASSERT_TRUE(CRegistry::GetGUIDKeyForRestrictedUser(m_printer, u"Texts", &key, 1));
  // Two whole characters and half of a third, with no terminator, so each length below stores a
  // text that does not end by itself.
  const BYTE bytes[] = {'A', 0, 'B', 0, 'C'};
  for (DWORD size : {1u, 2u, 3u, 4u, 5u}) {
    RegSetValueExW(key, u"Text", 0, REG_SZ, bytes, size);
    BYTE* data = nullptr;
    DWORD read = 0;
    ASSERT_TRUE(CRegistry::GetDataFromRegistry(m_printer, u"Texts", u"Text", &data, &read));
    EXPECT_EQ(read, size);
    const std::u16string text(reinterpret_cast<LPCWSTR>(data));
    // Sizes 1, 3 and 5 end in half a character, which is dropped: 1 gives an empty text, 2 and 3
    // give A, 4 and 5 give AB. The reported size remains the stored one.
    EXPECT_EQ(text, size < 2 ? u"" : size < 4 ? u"A" : u"AB") << size;
    LocalFree(data);
  }
  RegCloseKey(key);
}

TEST_F(RegistryTest, RegIntsAreLittleEndianAndNullCursorsAreRefused) {
  BYTE bytes[8] = {};
  BYTE* cursor = bytes;
  CRegistry::PutRegInt(&cursor, 0x11223344);
  CRegistry::PutRegInt(&cursor, 4175);
  EXPECT_EQ(cursor, bytes + 8);
  // 4175 is 0x104F, hence 4F 10 00 00 after the four bytes of the first value.
  const BYTE expected[8] = {0x44, 0x33, 0x22, 0x11, 0x4F, 0x10, 0, 0};
  EXPECT_EQ(std::memcmp(bytes, expected, 8), 0);
  cursor = bytes;
  EXPECT_EQ(CRegistry::GetRegInt(&cursor), 0x11223344u);
  EXPECT_EQ(CRegistry::GetRegInt(&cursor), 4175u);

  zlogtest::TakeProcessLog();
  // Two kinds of bad cursor: no cursor at all, then a cursor that points to null. Each has its own
  // message.
  CRegistry::PutRegInt(nullptr, 1);
  BYTE* null = nullptr;
  EXPECT_EQ(CRegistry::GetRegInt(&null), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].message, u"ppbyRegData is invalid");
  EXPECT_EQ(log[1].message, u"*ppbyRegData is invalid");
  EXPECT_EQ(log[1].classAndMethod, u"CRegistry::GetRegInt");
}

TEST_F(RegistryTest, KeyAndValueHolders) {
  HKEY made = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\HolderTest\\First", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &made,
                  nullptr);
  const WCHAR text[] = u"hello";
  RegSetValueExW(made, u"Greeting", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
  RegCloseKey(made);

  CRegistryKey root;
  ASSERT_TRUE(root.Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\HolderTest"));
  // A holder that has a key refuses a second Open, so the first handle cannot be lost.
  EXPECT_FALSE(root.Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\HolderTest"));
  WCHAR name[256] = {};
  BOOL found = FALSE;
  EXPECT_TRUE(root.EnumKey(0, name, 256, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(std::u16string(name), u"First");
  // Index 1 is past the only sub-key. That is a successful call with found 0, not an error.
  EXPECT_TRUE(root.EnumKey(1, nullptr, 0, &found));
  EXPECT_FALSE(found);
  EXPECT_TRUE(root.Close());
  // Closing again succeeds because the first Close cleared the handle.
  EXPECT_TRUE(root.Close());

  CRegistryKey first;
  ASSERT_TRUE(first.Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\HolderTest\\First"));
  CRegistryValue greeting(&first, u"Greeting");
  BYTE buffer[64] = {};
  DWORD size = sizeof(buffer);
  EXPECT_TRUE(greeting.Get(buffer, &size, TRUE));
  EXPECT_EQ(size, sizeof(text));
  EXPECT_EQ(std::u16string(reinterpret_cast<LPCWSTR>(buffer)), u"hello");
  // The stored text takes 12 bytes, terminator included, so a temporary block of 4 makes the read
  // fail and nothing is copied.
  size = 4;  // too small: the buffer stays as it was
  BYTE untouched[4] = {1, 2, 3, 4};
  EXPECT_FALSE(greeting.Get(untouched, &size, TRUE));
  EXPECT_EQ(untouched[0], 1);
  EXPECT_FALSE(greeting.Get(nullptr, &size, TRUE));
  CRegistryValue unnamed(nullptr, nullptr);
  EXPECT_EQ(std::u16string(unnamed.Name()), u"");
  const std::u16string longName(300, u'n');
  // At 300 characters no terminator is found within the limit, so the name is empty; the 259 below
  // is the longest that is still accepted, cut to 255.
  EXPECT_EQ(std::u16string(CRegistryValue(&first, longName.c_str()).Name()), u"");
  const std::u16string name259(259, u'n');
  EXPECT_EQ(std::u16string(CRegistryValue(&first, name259.c_str()).Name()).size(), 255u);

  CPrinterHandle printer(m_printer, FALSE);
  // With owns FALSE the value leaves the printer handle open for TearDown to close.
  CRegistryPrnDataValue installDate(printer, u"InstallDate", FALSE);
  installDate.SetType(REG_BINARY);
  const BYTE stamp[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_TRUE(installDate.Set(stamp, sizeof(stamp)));
  BYTE read[8] = {};
  size = sizeof(read);
  EXPECT_TRUE(installDate.Get(read, &size, FALSE));
  EXPECT_EQ(std::memcmp(read, stamp, 8), 0);
  EXPECT_TRUE(installDate.Delete(u"InstallDate"));
  EXPECT_FALSE(installDate.Delete(nullptr));
  // Get writes size back, so it is set again before each read. This one fails because the value
  // has just been deleted.
  size = sizeof(read);
  EXPECT_FALSE(installDate.Get(read, &size, TRUE));
}

}  // namespace
