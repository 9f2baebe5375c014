// The print server's forms: the built-in paper sizes in their order, and added forms after them.
#include <gtest/gtest.h>

#include "SpoolerTestSupport.h"

using namespace spooler_test;

namespace {

// Each test gets its own print server handle, which a null printer name asks for. The assertion in
// SetUp keeps a test body from running without one.
class SpoolerFormTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(OpenPrinterW(nullptr, &server, nullptr)) << GetLastError(); }
  void TearDown() override { ClosePrinter(server); }

  // The returned records still point into storage for their strings, so the caller supplies the
  // buffer and must keep it alive while reading them.
  template <typename Info>
  std::vector<Info> Forms(DWORD level, std::vector<BYTE>& storage) {
    // The lambda captures the count by reference, so after QueryWithSize it holds what the last
    // EnumFormsW call reported.
    DWORD count = 0;
    storage = QueryWithSize([&](BYTE* buffer, DWORD size, DWORD* needed) {
      return EnumFormsW(server, level, buffer, size, needed, &count);
    });
    const auto* forms = reinterpret_cast<const Info*>(storage.data());
    return std::vector<Info>(forms, forms + count);
  }

  HANDLE server = nullptr;
};

TEST_F(SpoolerFormTest, BuiltInFormsSitAtTheirPaperSizeWithPublishedSizes) {
  // Paper sizes count from 1, so an entry is compared with the form at index paperSize - 1: A2,
  // size 66, is at index 65.
  struct Expected {
    size_t paperSize;
    std::u16string name;
    LONG width, length;
  };
  const Expected table[] = {
      {1, u"Letter", 215900, 279400},
      {5, u"Legal", 215900, 355600},
      {8, u"A3", 297000, 420000},
      {9, u"A4", 210000, 297000},
      {11, u"A5", 148000, 210000},
      {12, u"B4 (JIS)", 257000, 364000},
      {20, u"Envelope #10", 104775, 241300},
      {24, u"C size sheet", 431800, 558800},
      {26, u"E size sheet", 863600, 1117600},
      {47, u"Envelope Invite", 220000, 220000},
      {60, u"A4 Plus", 210000, 330000},
      {66, u"A2", 420000, 594000},
  };
  std::vector<BYTE> storage;
  std::vector<FORM_INFO_1W> forms = Forms<FORM_INFO_1W>(1, storage);
  // More than 66 is allowed because added forms may follow. Fewer must stop the test here, before
  // the loop indexes past the end.
  ASSERT_GE(forms.size(), 66u);
  for (const Expected& expected : table) {
    const FORM_INFO_1W& form = forms[expected.paperSize - 1];
    EXPECT_EQ(std::u16string(form.pName), expected.name);
    EXPECT_EQ(form.Flags, static_cast<DWORD>(FORM_BUILTIN));
    EXPECT_EQ(form.Size.cx, expected.width);
    EXPECT_EQ(form.Size.cy, expected.length);
    EXPECT_EQ(form.ImageableArea.left, 0);
    EXPECT_EQ(form.ImageableArea.right, expected.width);
    EXPECT_EQ(form.ImageableArea.bottom, expected.length);
  }
}

TEST_F(SpoolerFormTest, AddedFormsFollowWithTheirKeywordAndCanBeDeleted) {
  std::u16string name = UniqueName(u"Roll");
  std::string keyword = "QX_ROLL_914";
  FORM_INFO_2W added{};
  added.Flags = FORM_PRINTER;
  added.pName = name.c_str();
  added.Size = {914400, 1219200};
  // The margins are 5 mm on every side: 914400 - 5000 = 909400 and 1219200 - 5000 = 1214200.
  added.ImageableArea = {5000, 5000, 909400, 1214200};
  added.pKeyword = keyword.c_str();
  ASSERT_TRUE(AddFormW(server, 2, reinterpret_cast<LPBYTE>(&added))) << GetLastError();
  // The same record a second time is refused because its name is now in use.
  EXPECT_FALSE(AddFormW(server, 2, reinterpret_cast<LPBYTE>(&added)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

  std::vector<BYTE> storage;
  std::vector<FORM_INFO_2W> forms = Forms<FORM_INFO_2W>(2, storage);
  // Added forms come after the built-in ones in the order they were added, so the newest is at the
  // back.
  const FORM_INFO_2W& last = forms.back();
  EXPECT_EQ(std::u16string(last.pName), name);
  EXPECT_EQ(last.Flags, static_cast<DWORD>(FORM_PRINTER));
  EXPECT_EQ(std::string(last.pKeyword), keyword);
  EXPECT_EQ(last.Size.cx, 914400);
  EXPECT_EQ(last.ImageableArea.bottom, 1214200);
  EXPECT_EQ(std::u16string(last.pDisplayName), name);
  // Letter has no keyword, and the caller sees that as a null pointer, not as an empty string.
  EXPECT_EQ(forms[0].pKeyword, nullptr);

  ASSERT_TRUE(DeleteFormW(server, name.data()));
  // The first deletion removed the form, so the same name is now unknown. A built-in name fails
  // with a different error.
  EXPECT_FALSE(DeleteFormW(server, name.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FORM_NAME));
  std::u16string builtIn = u"A4";
  EXPECT_FALSE(DeleteFormW(server, builtIn.data()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(SpoolerFormTest, FormsAreReachedThroughAPrinterHandleToo) {
  const std::u16string driver = UniqueName(u"Driver");
  InstallDriver(driver);
  HANDLE printer = AddPrinter(UniqueName(u"Printer"), driver);
  ASSERT_NE(printer, nullptr);
  DWORD needed = 0;
  DWORD count = 0;
  // Getting as far as the buffer size error shows that the printer handle was accepted for forms.
  // The count stays 0 because no record was delivered.
  EXPECT_FALSE(EnumFormsW(printer, 1, nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(count, 0u);
  ClosePrinter(printer);
}

}  // namespace
