// Printer data through the spooler and through the registry path the system reads directly.
#include <gtest/gtest.h>

#include <cstring>

#include "SpoolerKey.h"
#include "SpoolerTestSupport.h"

using namespace spooler_test;

namespace {

class SpoolerPrinterDataTest : public InstalledPrinterTest {
 protected:
  // Spells the path out instead of calling PrinterKey, so a change of where the spooler keeps its
  // printers makes these tests fail.
  std::u16string RawKey(const std::u16string& sub) const {
    return u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + printer + u"\\" + sub;
  }
};

// Checks both directions: what the spooler writes can be read from the registry, and what the
// registry is given can be read through the spooler.
TEST_F(SpoolerPrinterDataTest, FlatValuesLiveUnderPrinterDriverData) {
  DWORD model = 14;
  std::u16string name = u"UpdateNowModelId";
  ASSERT_EQ(SetPrinterDataW(handle, name.data(), REG_DWORD, reinterpret_cast<LPBYTE>(&model), sizeof(model)),
            static_cast<DWORD>(ERROR_SUCCESS));

  HKEY key = nullptr;
  // Opened with full access because the same key is written to further down.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, RawKey(u"PrinterDriverData").c_str(), 0, KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  DWORD raw = 0;
  DWORD type = 0;
  DWORD size = sizeof(raw);
  EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<LPBYTE>(&raw), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(raw, 14u);

  // And a value written straight into the registry is printer data.
  const std::u16string path = u"C:\\Temp\\1234.zdf";
  // The size covers the terminator, as REG_SZ data should: 16 characters and a null make 17 * 2 =
  // 34 bytes, the number expected back in needed.
  ASSERT_EQ(RegSetValueExW(key, u"ZDFFile", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>((path.size() + 1) * sizeof(WCHAR))),
            ERROR_SUCCESS);
  RegCloseKey(key);
  WCHAR text[260] = {};
  DWORD needed = 0;
  std::u16string zdf = u"ZDFFile";
  ASSERT_EQ(GetPrinterDataW(handle, zdf.data(), &type, reinterpret_cast<LPBYTE>(text), sizeof(text), &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(needed, (path.size() + 1) * sizeof(WCHAR));
  EXPECT_EQ(std::u16string(text), path);
}

// Covers a key directly below the printer and one nested in it, each read back by its registry
// path and not through the printer data functions.
TEST_F(SpoolerPrinterDataTest, KeyedValuesLiveUnderTheirKeyOfThePrinter) {
  const std::u16string guid = u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
  ASSERT_EQ(SetPrinterDataExW(handle, u"QXPresetRoot", u"QXRestrictedUserGuid", REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char16_t*>(guid.c_str())),
                              static_cast<DWORD>((guid.size() + 1) * sizeof(WCHAR))),
            static_cast<DWORD>(ERROR_SUCCESS));
  DWORD pool = 2;
  // The backslash in the key name makes a second level, so this value lands in a key of its own
  // below QXPresetRoot. The spelling of the key name must match the one opened below.
  ASSERT_EQ(SetPrinterDataExW(handle, u"QXPresetRoot\\CoustomShortcutCountData", u"AdminQuicksetCount", REG_DWORD,
                              reinterpret_cast<LPBYTE>(&pool), sizeof(pool)),
            static_cast<DWORD>(ERROR_SUCCESS));

  std::optional<spooler::SpoolerKey> root = spooler::SpoolerKey::Open(RawKey(u"QXPresetRoot"));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->ReadString(u"QXRestrictedUserGuid"), guid);
  std::optional<spooler::SpoolerKey> counts =
      spooler::SpoolerKey::Open(RawKey(u"QXPresetRoot\\CoustomShortcutCountData"));
  ASSERT_TRUE(counts);
  EXPECT_EQ(counts->ReadDword(u"AdminQuicksetCount"), 2u);
}

TEST_F(SpoolerPrinterDataTest, ReadsFollowTheSizeProtocol) {
  // Only the length and the exact bytes matter here; the record is compared as a whole and never
  // interpreted.
  const BYTE record[16] = {0x4F, 0x10, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0};
  std::u16string name = u"RegFeatureStore";
  ASSERT_EQ(SetPrinterDataW(handle, name.data(), REG_BINARY, const_cast<BYTE*>(record), sizeof(record)),
            static_cast<DWORD>(ERROR_SUCCESS));
  DWORD type = 0;
  DWORD needed = 0;
  // The size question: no buffer and size 0 give ERROR_MORE_DATA, with the 16 bytes needed filled
  // in.
  EXPECT_EQ(GetPrinterDataW(handle, name.data(), &type, nullptr, 0, &needed), static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(needed, sizeof(record));
  // One byte short of the record, the nearest size that must still be refused.
  BYTE shortBuffer[15];
  EXPECT_EQ(GetPrinterDataW(handle, name.data(), &type, shortBuffer, sizeof(shortBuffer), &needed),
            static_cast<DWORD>(ERROR_MORE_DATA));
  BYTE buffer[16] = {};
  // Exactly 16 bytes are enough, since the store refuses only a size smaller than the data.
  EXPECT_EQ(GetPrinterDataW(handle, name.data(), &type, buffer, sizeof(buffer), &needed),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(0, std::memcmp(buffer, record, sizeof(record)));

  std::u16string missing = u"NoSuchValue";
  EXPECT_EQ(GetPrinterDataW(handle, missing.data(), &type, buffer, sizeof(buffer), &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A missing key and a missing value give the same error, so a caller cannot tell them apart by
  // it.
  EXPECT_EQ(GetPrinterDataExW(handle, u"NoSuchKey", u"x", &type, buffer, sizeof(buffer), &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_EQ(DeletePrinterDataW(handle, name.data()), static_cast<DWORD>(ERROR_SUCCESS));
  // The same name and buffer succeeded above, so the error can only come from the deletion.
  EXPECT_EQ(GetPrinterDataW(handle, name.data(), &type, buffer, sizeof(buffer), &needed),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(SpoolerPrinterDataTest, EnumeratesValuesAndKeys) {
  DWORD one = 1;
  const std::u16string text = u"abc";
  ASSERT_EQ(SetPrinterDataExW(handle, u"QXPresetRoot\\CustomShortcutPoolData", u"First", REG_DWORD,
                              reinterpret_cast<LPBYTE>(&one), sizeof(one)),
            static_cast<DWORD>(ERROR_SUCCESS));
  // 8 bytes are the three letters of "abc" and the terminator, two bytes each.
  ASSERT_EQ(SetPrinterDataExW(handle, u"QXPresetRoot\\CustomShortcutPoolData", u"Second", REG_SZ,
                              reinterpret_cast<LPBYTE>(const_cast<char16_t*>(text.c_str())), 8),
            static_cast<DWORD>(ERROR_SUCCESS));

  DWORD needed = 0;
  // Starts at 7 so that the check for 0 below proves the call resets the count even when it
  // returns no records.
  DWORD count = 7;
  EXPECT_EQ(EnumPrinterDataExW(handle, u"QXPresetRoot\\CustomShortcutPoolData", nullptr, 0, &needed, &count),
            static_cast<DWORD>(ERROR_MORE_DATA));
  EXPECT_EQ(count, 0u);
  std::vector<BYTE> buffer(needed);
  // A buffer of just the size told by the first call must do. needed goes in by value as the size
  // and by address as the result, which works because the argument is copied before the call runs.
  ASSERT_EQ(EnumPrinterDataExW(handle, u"QXPresetRoot\\CustomShortcutPoolData", buffer.data(), needed, &needed, &count),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(count, 2u);
  const auto* values = reinterpret_cast<const PRINTER_ENUM_VALUESW*>(buffer.data());
  // The checks by index rely on the values being listed in the order they were written.
  EXPECT_EQ(std::u16string(values[0].pValueName), u"First");
  EXPECT_EQ(values[0].cbValueName, 12u);
  EXPECT_EQ(values[0].dwType, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(values[0].cbData, 4u);
  // Read in place, so the packer must put the data where a DWORD can be read.
  EXPECT_EQ(*reinterpret_cast<const DWORD*>(values[0].pData), 1u);
  EXPECT_EQ(std::u16string(values[1].pValueName), u"Second");
  EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(values[1].pData)), u"abc");

  WCHAR keys[256];
  ASSERT_EQ(EnumPrinterKeyW(handle, u"QXPresetRoot", keys, sizeof(keys), &needed), static_cast<DWORD>(ERROR_SUCCESS));
  // The list ends each name with a null and itself with one more: 22 + 2 = 24 characters, 48
  // bytes.
  const std::u16string expected = std::u16string(u"CustomShortcutPoolData") + u'\0' + u'\0';
  EXPECT_EQ(needed, expected.size() * sizeof(WCHAR));
  EXPECT_EQ(std::u16string(keys, expected.size()), expected);
  // 4 is a size in bytes, room for two characters where 48 bytes are needed.
  EXPECT_EQ(EnumPrinterKeyW(handle, u"QXPresetRoot", keys, 4, &needed), static_cast<DWORD>(ERROR_MORE_DATA));

  ASSERT_EQ(DeletePrinterKeyW(handle, u"QXPresetRoot\\CustomShortcutPoolData"), static_cast<DWORD>(ERROR_SUCCESS));
  // The key itself is gone, not just emptied: an existing key without values would not answer
  // ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(EnumPrinterDataExW(handle, u"QXPresetRoot\\CustomShortcutPoolData", nullptr, 0, &needed, &count),
            static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// Tries the empty name, one backslash and two backslashes. Each would lead to the printer's own
// key if it were let through.
TEST_F(SpoolerPrinterDataTest, KeyNamesMustNameAKeyBelowThePrinter) {
  DWORD value = 1;
  for (const char16_t* key : {u"", u"\\", u"\\\\"}) {
    // "Port" is a setting the printer's own key really has, so a write that got through would
    // replace it and show in the last check.
    EXPECT_EQ(SetPrinterDataExW(handle, key, u"Port", REG_DWORD, reinterpret_cast<LPBYTE>(&value), sizeof(value)),
              static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DeletePrinterKeyW(handle, key), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // The printer's own settings are untouched.
  std::optional<spooler::SpoolerKey> key =
      spooler::SpoolerKey::Open(u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + printer);
  ASSERT_TRUE(key);
  // The value must still be the port the printer had before the refused calls, which also shows
  // that its key was not deleted.
  EXPECT_EQ(key->ReadString(u"Port"), u"LPT1:");
}

}  // namespace
