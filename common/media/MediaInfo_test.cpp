/*
 * Checks the stored byte layout of a media record and the field-by-field copy of one. A helper
 * builds a record with known values; one test reads its raw bytes at fixed offsets, the others
 * copy it into a prefilled destination and compare the fields.
 */
#include "common/media/MediaInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

_TMediaInfo FilledRecord() {
  _TMediaInfo record;
  // What the lines below leave unset keeps 0xA5, so the text fields hold non-zero units after
  // their terminators.
  std::memset(&record, 0xA5, sizeof(record));
  // 19 units are the 18 characters of the name and its terminator.
  std::char_traits<char16_t>::copy(record.szMediaName, u"Glossy Photo Paper", 19);
  record.lInputSourceOptionId = 400;
  record.lWidth = 914400;
  record.lLength = 0;
  record.lMediaId = MEDIA_ID_NONE;
  std::char_traits<char16_t>::copy(record.szCategory, u"Roll", 5);
  record.dwInputKind = 3;
  record.dwCalibrationState = 7;
  record.dwProtected = 32;
  record.dwLoaded = 2;
  record.dwAvailable = 1;
  record.dwInputIndex = 1;
  return record;
}

TEST(MediaInfoTest, StoredBytesAreLittleEndianAtTheirOffsets) {
  const _TMediaInfo record = FilledRecord();
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  EXPECT_EQ(bytes[0], 'G');
  EXPECT_EQ(bytes[1], 0);
  const unsigned char optionId[] = {0x90, 0x01, 0x00, 0x00};  // 400
  const unsigned char width[] = {0xE0, 0xF3, 0x0D, 0x00};     // 914400
  const unsigned char mediaId[] = {0x0F, 0x27, 0x00, 0x00};   // 9999
  EXPECT_EQ(std::memcmp(bytes + 520, optionId, 4), 0);
  EXPECT_EQ(std::memcmp(bytes + 524, width, 4), 0);
  EXPECT_EQ(std::memcmp(bytes + 532, mediaId, 4), 0);
  EXPECT_EQ(bytes[536], 'R');
  EXPECT_EQ(bytes[644], 32);
  EXPECT_EQ(bytes[656], 1);
}

TEST(MediaInfoTest, CopyTakesEveryField) {
  const _TMediaInfo source = FilledRecord();
  _TMediaInfo copy;
  // Starting from zero, a field the copy skipped would fail wherever a non-zero value is expected.
  std::memset(&copy, 0, sizeof(copy));
  CopyMediaInfo(&copy, &source);
  EXPECT_EQ(std::u16string(copy.szMediaName), u"Glossy Photo Paper");
  EXPECT_EQ(std::u16string(copy.szCategory), u"Roll");
  EXPECT_EQ(copy.lInputSourceOptionId, 400);
  EXPECT_EQ(copy.lWidth, 914400);
  EXPECT_EQ(copy.lLength, 0);
  EXPECT_EQ(copy.lMediaId, MEDIA_ID_NONE);
  EXPECT_EQ(copy.dwInputKind, 3u);
  EXPECT_EQ(copy.dwCalibrationState, 7u);
  EXPECT_EQ(copy.dwProtected, 32u);
  EXPECT_EQ(copy.dwLoaded, 2u);
  EXPECT_EQ(copy.dwAvailable, 1u);
  EXPECT_EQ(copy.dwInputIndex, 1u);
}

// A name that fills its whole field (as a 300-character name cut to the field does) is copied as
// its first 259 characters and a terminator; the same for a full category.
TEST(MediaInfoTest, CopyCutsFullTextsToTheirFields) {
  _TMediaInfo source = FilledRecord();
  const std::u16string longName(300, u'n');
  // Exactly 260 units are copied, so the field is full and holds no terminator; the category below
  // gets 50 in the same way.
  std::char_traits<char16_t>::copy(source.szMediaName, longName.c_str(), MEDIA_NAME_CHARS);
  std::char_traits<char16_t>::copy(source.szCategory, longName.c_str(), MEDIA_CATEGORY_CHARS);
  _TMediaInfo copy;
  // With no zero byte in the destination beforehand, the terminator found at index 259 must have
  // been written by the copy.
  std::memset(&copy, 0xFF, sizeof(copy));
  CopyMediaInfo(&copy, &source);
  EXPECT_EQ(std::u16string(copy.szMediaName), longName.substr(0, 259));
  EXPECT_EQ(copy.szMediaName[259], u'\0');
  EXPECT_EQ(std::u16string(copy.szCategory), longName.substr(0, 49));
  EXPECT_EQ(copy.lInputSourceOptionId, 400);
}

}  // namespace
