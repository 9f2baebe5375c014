/*
 * Runs the account-ID list against a test printer and a file on the test drive. The fixture opens
 * one printer, and its helpers store or read the raw printer data and take a file's bytes through
 * the full path: write the file, store its location, read the ids. The tests cover the stored
 * path, the failures with their log records, malformed stored values, the line format and the
 * limit on ids.
 */
#include "uiplugin/features/CAccountIDConf.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <cstring>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "ZLogTestSupport.h"
#include "common/diagnostics/ZoruStatus.h"
#include "standin/CurrentUser.h"
#include "standin/Spooler.h"

namespace {

using Ids = std::list<std::u16string>;

constexpr WCHAR kAccountFile[] = u"C:\\ProgramData\\QX\\AccountIDs.csv";

// The method must match exactly, the message only by its start: rfind with position 0 tests for a
// prefix.
bool Logged(const std::u16string& method, const std::u16string& messageStart) {
  for (const auto& record : zlogtest::TakeProcessLog()) {
    if (record.classAndMethod == method && record.message.rfind(messageStart, 0) == 0) return true;
  }
  return false;
}

class CAccountIDConfTest : public drivertest::DriverPackageTest {
 protected:
  void SetUp() override {
    // The base fixture comes first here and last in TearDown, so the printer is opened and closed
    // within its lifetime.
    DriverPackageTest::SetUp();
    AddPrinter(u"P1");
    printer = Open(u"P1");
    ASSERT_NE(printer, nullptr);
    zlogtest::TakeProcessLog();
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped at a fatal failure, so the handle may still be null.
    if (printer != nullptr) ClosePrinter(printer);
    DriverPackageTest::TearDown();
  }
  CAccountIDConf Conf() const { return CAccountIDConf(CAccountIDConf::RelativeFileName, printer); }
  // The stored value's type and bytes; type 0 when missing.
  std::vector<BYTE> StoredLocation(DWORD* type) const {
    // Larger than any path the class stores, so the value fits in one call; it is cut to the
    // reported size afterwards, which lets the tests check the exact byte count.
    std::vector<BYTE> bytes(1024);
    DWORD needed = 0;
    *type = 0;
    if (GetPrinterDataW(printer, CAccountIDConf::LocationValue, type, bytes.data(), static_cast<DWORD>(bytes.size()),
                        &needed) != ERROR_SUCCESS) {
      return {};
    }
    bytes.resize(needed);
    return bytes;
  }
  void StoreLocation(DWORD type, const void* data, DWORD bytes) const {
    ASSERT_EQ(SetPrinterDataW(printer, CAccountIDConf::LocationValue, type, static_cast<const BYTE*>(data), bytes),
              static_cast<DWORD>(ERROR_SUCCESS));
  }
  // Each call replaces the file and starts with an empty list, so the cases of a table do not
  // affect each other.
  Ids ReadWith(const std::string& fileBytes) const {
    zlogtest::WriteTextFile(kAccountFile, fileBytes);
    Ids ids;
    CAccountIDConf conf = Conf();
    EXPECT_EQ(conf.GetAccountIDFilename(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(conf.ReadAccountIDs(ids), ZORU_SUCCESS);
    return ids;
  }

  HANDLE printer = nullptr;
};

TEST_F(CAccountIDConfTest, ThePathBelowTheCommonApplicationDataIsStoredAsText) {
  EXPECT_EQ(Conf().GetAccountIDFilename(), static_cast<DWORD>(ERROR_SUCCESS));
  DWORD type = 0;
  const std::vector<BYTE> stored = StoredLocation(&type);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  const std::u16string expected = kAccountFile;
  // The stored size includes the terminator: 32 characters and the NUL make 66 bytes.
  ASSERT_EQ(stored.size(), (expected.size() + 1) * 2);
  EXPECT_EQ(std::memcmp(stored.data(), expected.c_str(), stored.size()), 0);
}

TEST_F(CAccountIDConfTest, FailuresAreLoggedAndNothingIsStoredWithoutTheFolder) {
  // Without the folder the path lookup itself fails, before anything is written to the printer
  // data.
  std::filesystem::remove_all(Root() + "/drives/c/ProgramData");
  EXPECT_EQ(Conf().GetAccountIDFilename(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(Logged(u"CAccountIDConf::GetAccountIDFilename", u"SHGetKnownFolderPath Failure"));
  DWORD type = 0;
  EXPECT_TRUE(StoredLocation(&type).empty());

  // With no stored location the path comes back empty and the file does not open; an id already in
  // the caller's list must survive that.
  Ids ids{u"kept"};
  EXPECT_EQ(Conf().ReadAccountIDs(ids), ZORU_FAILURE);
  EXPECT_TRUE(Logged(u"CAccountIDConf::GetAccountIDFileURLInReg", u"GetPrinterData accountIDFileURL Failure"));
  EXPECT_EQ(ids, Ids{u"kept"});

  // The folder is put back so that the path can be built again and the next failure comes from
  // writing the printer data.
  std::filesystem::create_directories(Root() + "/drives/c/ProgramData");
  standin::SetRestrictedUser(standin::CurrentUserName(), true);
  HANDLE user = nullptr;
  // A handle with use access only, since writing printer data needs administrative access to the
  // printer.
  PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"P1"), &user, &use));
  EXPECT_NE(CAccountIDConf(CAccountIDConf::RelativeFileName, user).GetAccountIDFilename(),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(Logged(u"CAccountIDConf::SetAccountIDFileURLInReg", u"SetPrinterData accountIDFileURL Failure"));
  ClosePrinter(user);
}

TEST_F(CAccountIDConfTest, AStoredValueThatIsNoTerminatedTextIsNoPath) {
  // The file exists and holds an id, so a reader that accepted the damaged path in the second or
  // third case would return it instead of failing.
  zlogtest::WriteTextFile(kAccountFile, "A1\n");
  const std::u16string path = kAccountFile;
  const DWORD number = 7;
  // As many characters as the path buffer holds, stored without the NUL: the read succeeds and
  // fills the buffer, and only the bounded length check can turn it down.
  const std::u16string unterminated(MAX_PATH, u'C');
  const struct {
    const char* name;
    DWORD type;
    const void* data;
    DWORD bytes;
  } cases[] = {
      {"a number", REG_DWORD, &number, sizeof(number)},
      {"text of another type", REG_BINARY, path.c_str(), static_cast<DWORD>((path.size() + 1) * 2)},
      {"text without its terminator", REG_SZ, path.c_str(), static_cast<DWORD>(path.size() * 2)},
      {"text filling the whole buffer", REG_SZ, unterminated.c_str(), MAX_PATH * 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreLocation(c.type, c.data, c.bytes);
    Ids ids;
    EXPECT_EQ(Conf().ReadAccountIDs(ids), ZORU_FAILURE);
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(Logged(u"CAccountIDConf::GetAccountIDFileURLInReg", u"GetPrinterData accountIDFileURL Failure"));
  }
}

TEST_F(CAccountIDConfTest, TheFilesLinesGiveTheIdsInOrder) {
  // Longer than the limit of 1023 bytes, so the line is cut there and the ids after it, on the
  // same line and on the next, are lost.
  const std::string longLine(1100, 'x');
  // Some literals are split because a hex escape takes in every hex digit that follows: "\x1A"
  // directly before "C3" would be read as one escape. The NUL case passes its length, 12, as the
  // string would otherwise end at the NUL.
  const struct {
    const char* name;
    std::string file;
    Ids ids;
  } cases[] = {
      {"three ids", "A1;B2;C3\n", {u"A1", u"B2", u"C3"}},
      {"a separator at the end", "A1;B2;\n", {u"A1", u"B2"}},
      {"an empty id between", "A1;;B2", {u"A1", u"", u"B2"}},
      {"a first line that is empty", "\nA1\n", {}},
      {"lines after an empty line", "A1\r\nB2\r\n\r\nC3\r\n", {u"A1", u"B2"}},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "A1;B2",
       {u"A1", u"B2"}},
      {"a file of the mark alone", "\xEF\xBB\xBF", {}},
      {"a mark's first bytes only",
       "\xEF\xBB"
       "A1",
       {u"\uFFFDA1"}},
      {"a mark not at the start",
       "A1;\xEF\xBB\xBF"
       "B2",
       {u"A1", u"\uFEFFB2"}},
      {"the same id twice", "A1\nA1\n", {u"A1", u"A1"}},
      {"blanks and a lone carriage return", " A 1 ;B\r2\n", {u" A 1 ", u"B\r2"}},
      {"UTF-8 and a broken sequence",
       "K\xC3\xA9;\xFF"
       "Z\n",
       {u"K\u00E9", u"\uFFFDZ"}},
      {"the end of a text file",
       "A1\nB2\x1A"
       "C3\nD4\n",
       {u"A1", u"B2"}},
      {"a NUL byte ends the line's text", std::string("A1;B2\0C3\nD4\n", 12), {u"A1", u"B2", u"D4"}},
      {"an overlong line is cut and ends the list",
       "A1\n" + longLine + ";B2\nC3\n",
       {u"A1", std::u16string(1023, u'x')}},
      {"a line of the longest length", std::string(1022, 'y') + ";\nC3\n", {std::u16string(1022, u'y'), u"C3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadWith(c.file), c.ids);
  }
}

// The location can be stored although no file is there; only the reading reports the failure.
TEST_F(CAccountIDConfTest, AMissingFileIsNoList) {
  CAccountIDConf conf = Conf();
  EXPECT_EQ(conf.GetAccountIDFilename(), static_cast<DWORD>(ERROR_SUCCESS));
  Ids ids;
  EXPECT_EQ(conf.ReadAccountIDs(ids), ZORU_FAILURE);
  EXPECT_TRUE(ids.empty());
}

TEST_F(CAccountIDConfTest, NoMoreIdsThanTheLimitAreTaken) {
  std::string file;
  // 4096 / 100 + 2 gives 42 lines of 100 ids, 4200 in all, which is more than the limit. A line
  // stays below 1023 bytes, so the limit on ids ends the reading and not an overlong line.
  for (size_t line = 0; line < CAccountIDConf::MaxAccountIDs / 100 + 2; ++line) {
    for (int id = 0; id < 100; ++id) file += "ID" + std::to_string(line) + "_" + std::to_string(id) + ";";
    file += "\n";
  }
  const Ids ids = ReadWith(file);
  ASSERT_EQ(ids.size(), CAccountIDConf::MaxAccountIDs);
  EXPECT_EQ(ids.front(), u"ID0_0");
  EXPECT_EQ(ids.back(), u"ID40_95");
}

}  // namespace
