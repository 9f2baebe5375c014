#include "uiplugin/model/CustomFormRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

std::vector<BYTE> Bytes(std::initializer_list<DWORD> words) {
  std::vector<BYTE> bytes(words.size() * 4);
  size_t at = 0;
  for (DWORD word : words) {
    for (int shift = 0; shift < 32; shift += 8) bytes[at++] = static_cast<BYTE>(word >> shift);
  }
  return bytes;
}

TEST(CustomFormRecordsTest, StoredFormIsItsFiftySixBytesWithoutThePointer) {
  OwnedCustomForm form = customforms::NewForm(u"Banner", u"test", __LINE__);
  form->fiForm.Size = {1100000, 3000000};
  form->fiForm.ImageableArea = {0, 0, 1100000, 3000000};
  form->dwBorderlessFlag = 1;
  form->dwOptionID = 1000;
  form->dwUserFormFlag = 1;
  // Flags, padding, name pointer (0), width, length, area, borderless, id, oversize, user form.
  const std::vector<BYTE> expected = Bytes({0, 0, 0, 0, 1100000, 3000000, 0, 0, 1100000, 3000000, 1, 1000, 0, 1});
  EXPECT_EQ(customforms::StoredBytesOf(*form), expected);
  REGCUSTOMFORM read{};
  read.fiForm.pName = reinterpret_cast<LPWSTR>(1);
  ASSERT_TRUE(customforms::ReadStoredForm(expected.data(), expected.size(), &read));
  EXPECT_EQ(read.fiForm.pName, nullptr);
  EXPECT_EQ(read.fiForm.Size.cx, 1100000);
  EXPECT_EQ(read.fiForm.Size.cy, 3000000);
  EXPECT_EQ(read.dwOptionID, 1000u);
  EXPECT_EQ(read.dwBorderlessFlag, 1u);
  EXPECT_EQ(read.dwUserFormFlag, 1u);
  // Only exactly 56 bytes are a stored form.
  for (size_t size : {0u, 32u, 48u, 55u, 57u}) {
    std::vector<BYTE> other(size, 0xAB);
    EXPECT_FALSE(customforms::ReadStoredForm(other.data(), other.size(), &read)) << size;
  }
}

TEST(CustomFormRecordsTest, OlderLayoutsGiveSizeAreaAndState) {
  // The 48-byte layout: a FORM_INFO_1 and the state word after it.
  std::vector<BYTE> formInfo = Bytes({0, 0, 0x1234, 0x5678, 400000, 900000, 1, 2, 399999, 899998, 3, 0});
  // The 32-byte layout: flags, size, area, the state word at 28.
  std::vector<BYTE> compact = Bytes({0, 500000, 800000, 5, 6, 499995, 799994, 0});
  const struct {
    std::vector<BYTE> bytes;
    bool read;
    SIZEL size;
    RECTL area;
    WORD state;
  } cases[] = {
      {formInfo, true, {400000, 900000}, {1, 2, 399999, 899998}, 3},
      {compact, true, {500000, 800000}, {5, 6, 499995, 799994}, 0},
      {std::vector<BYTE>(40, 0), false, {}, {}, 0},
      {std::vector<BYTE>(56, 0), false, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    customforms::LegacyForm legacy;
    ASSERT_EQ(customforms::ReadLegacyForm(c.bytes.data(), c.bytes.size(), &legacy), c.read);
    if (!c.read) continue;
    EXPECT_EQ(legacy.size.cx, c.size.cx);
    EXPECT_EQ(legacy.size.cy, c.size.cy);
    EXPECT_EQ(std::memcmp(&legacy.imageableArea, &c.area, sizeof(RECTL)), 0);
    EXPECT_EQ(legacy.state, c.state);
  }
}

TEST(CustomFormRecordsTest, CarriedListIsReadOnlyAsFarAsItReaches) {
  CUSTOMPAPERLIST list{};
  customforms::WriteCarriedPaper(&list, 0, u"Banner", 1100000, 3000000);
  customforms::WriteCarriedPaper(&list, 1, std::u16string(40, u'x'), 600000, 900000);
  list.wCount = 2;
  const auto* bytes = reinterpret_cast<const BYTE*>(&list);
  // The entry layout: name at 4 + 72 n, width at 68 + 72 n, length at 72 + 72 n.
  LONG width = 0;
  std::memcpy(&width, bytes + 68, 4);
  EXPECT_EQ(width, 1100000);
  std::memcpy(&width, bytes + 68 + 72, 4);
  EXPECT_EQ(width, 600000);
  const struct {
    WORD count;
    size_t size;
    size_t papers;
  } cases[] = {
      {2, sizeof(list), 2},
      {2, 4 + 2 * 72, 2},
      {2, 4 + 2 * 72 - 1, 0},
      {2, 3, 0},
      {0, sizeof(list), 0},
      // A count above ten reads ten.
      {500, sizeof(list), 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    list.wCount = c.count;
    const auto papers = customforms::ReadCarriedPapers(bytes, c.size);
    ASSERT_EQ(papers.size(), c.papers);
    if (c.papers < 2) continue;
    EXPECT_EQ(papers[0].name, u"Banner");
    EXPECT_EQ(papers[0].length, 3000000);
    // A long name was cut to 31 characters and its terminator.
    EXPECT_EQ(papers[1].name, std::u16string(31, u'x'));
  }
  // Names that fill their 32 characters without a terminator stop there.
  std::fill(std::begin(list.entries[0].wchName), std::end(list.entries[0].wchName), u'y');
  list.wCount = 1;
  EXPECT_EQ(customforms::ReadCarriedPapers(bytes, sizeof(list)).at(0).name, std::u16string(31, u'y'));
}

}  // namespace
