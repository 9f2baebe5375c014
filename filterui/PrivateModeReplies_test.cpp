// The replies of the private document-property modes, byte for byte, and what they do with output
// buffers too small for them.
#include "filterui/PrivateModeReplies.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "FilterTestSupport.h"
#include "common/settings/CTarnuSettingsManager.h"
#include "common/settings/SettingsKeyCatalogue.h"

namespace {

using filtertest::FakePaperQuery;

// A devmode's public part of recognisable bytes with the given paper fields.
std::vector<BYTE> PublicPart(SHORT orientation, SHORT paper, SHORT length, SHORT width) {
  std::vector<BYTE> bytes(sizeof(DEVMODEW));
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7 + 3);
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  devmode->dmSize = sizeof(DEVMODEW);
  devmode->dmDriverExtra = 0;
  devmode->dmOrientation = orientation;
  devmode->dmPaperSize = paper;
  devmode->dmPaperLength = length;
  devmode->dmPaperWidth = width;
  devmode->dmCopies = 1;
  return bytes;
}

struct Call {
  std::vector<BYTE> input;
  std::vector<BYTE> output;
  DOCUMENTPROPERTYHEADER header{};
  Call(std::vector<BYTE> in, DWORD cbOut, DWORD mode) : input(std::move(in)), output(cbOut + 8, 0xEE) {
    header.cbSize = sizeof(header);
    header.pdmIn = reinterpret_cast<DEVMODEW*>(input.data());
    header.pdmOut = reinterpret_cast<DEVMODEW*>(output.data());
    header.cbOut = cbOut;
    header.fMode = mode;
  }
};

std::vector<BYTE> Bytes(std::initializer_list<int> values) { return std::vector<BYTE>(values.begin(), values.end()); }

std::vector<BYTE> Slice(const std::vector<BYTE>& bytes, size_t from, size_t count) {
  return std::vector<BYTE>(bytes.begin() + from, bytes.begin() + from + count);
}

class SettingsStore : public CTarnuSettingsManager {
 public:
  SettingsStore() { EXPECT_TRUE(Init(this, nullptr, nullptr)); }
};

TEST(PrivateModeRepliesTest, SummaryReplyWithoutSettingsByteForByte) {
  FakePaperQuery papers;
  papers.sizes = {{2100, 2970}, {4200, 5940}};
  papers.indices = {9, 8};
  Call call(PublicPart(DMORIENT_LANDSCAPE, 9999, 11000, 3000), 376, 0x100A);
  EXPECT_EQ(VFillXMODE(&call.header, nullptr, papers), 1);
  EXPECT_EQ(Slice(call.output, 0, 220), Slice(call.input, 0, 220));
  // Tag, block size 156, oversize (not among the papers, 1100 mm over 1066.8 mm), 0, RAW spooling no,
  // bitmap yes without settings; zeros to byte 376; the caller's bytes behind.
  EXPECT_EQ(Slice(call.output, 220, 14),
            Bytes({0x58, 0x51, 0x58, 0x51, 0x9C, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01, 0x00}));
  EXPECT_EQ(Slice(call.output, 234, 142), std::vector<BYTE>(142, 0));
  EXPECT_EQ(call.output[376], 0xEE);
}

TEST(PrivateModeRepliesTest, SummaryOversizeRules) {
  struct Case {
    SHORT orientation;
    SHORT paper;
    SHORT length;
    SHORT width;
    BYTE expected;
  };
  // Papers: index 9 is 2100 x 2970, index 20 is 9000 x 12000.
  const Case cases[] = {
      {DMORIENT_PORTRAIT, 9999, 11000, 3000, 2},   // portrait is never oversize
      {DMORIENT_LANDSCAPE, 9, 2970, 2100, 2},      // listed paper, its length 2970 within 10668
      {DMORIENT_LANDSCAPE, 20, 12000, 9000, 1},    // listed paper whose length exceeds the widest
      {DMORIENT_LANDSCAPE, 9999, 10000, 3000, 2},  // unlisted, within
  };
  for (const Case& test : cases) {
    FakePaperQuery papers;
    papers.sizes = {{2100, 2970}, {9000, 12000}};
    papers.indices = {9, 20};
    Call call(PublicPart(test.orientation, test.paper, test.length, test.width), 376, 0x100A);
    EXPECT_EQ(VFillXMODE(&call.header, nullptr, papers), 1);
    EXPECT_EQ(call.output[226], test.expected) << test.paper;
  }
}

TEST(PrivateModeRepliesTest, SummaryTakesTheSettingsWords) {
  SettingsStore settings;
  ASSERT_TRUE(settings.SetDword(318, 1117600));
  // Word 230 is Bool 1, whether the job may be spooled as RAW data; the collate key plays no part.
  ASSERT_TRUE(settings.SetBool(EKeyBool_Collate, false));
  ASSERT_TRUE(settings.SetBool(1, true));
  const LONG oneCopySource = 1;
  ASSERT_TRUE(settings.SetEnum(23, &oneCopySource));
  const LONG notBitmap = 1;
  ASSERT_TRUE(settings.SetEnum(17, &notBitmap));
  FakePaperQuery papers;
  papers.failSizes = true;
  papers.failIndices = true;
  Call call(PublicPart(DMORIENT_LANDSCAPE, 9, 10000, 3000), 376, 0x100A);
  EXPECT_EQ(VFillXMODE(&call.header, &settings, papers), 1);
  // 1000 mm within the 44-inch roll, 0, RAW spooling yes, bitmap no.
  EXPECT_EQ(Slice(call.output, 226, 8), Bytes({0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00}));
  ASSERT_TRUE(settings.SetBool(EKeyBool_Collate, true));
  ASSERT_TRUE(settings.SetBool(1, false));
  Call notRaw(PublicPart(DMORIENT_LANDSCAPE, 9, 10000, 3000), 376, 0x100A);
  EXPECT_EQ(VFillXMODE(&notRaw.header, &settings, papers), 1);
  EXPECT_EQ(Slice(notRaw.output, 230, 2), Bytes({0x02, 0x00}));
}

// Byte 232 says whether the job goes as bitmaps, by the rule the rendering plug-in prints by: only
// the objects choice (1) is not; the preset a product without the choice holds (3) is.
TEST(PrivateModeRepliesTest, SummaryBitmapByteFollowsTheSendAsBitmapChoice) {
  const std::pair<LONG, BYTE> cases[] = {{1, 2}, {2, 1}, {3, 1}, {0, 1}};
  for (const auto& [choice, expected] : cases) {
    SettingsStore settings;
    ASSERT_TRUE(settings.SetEnum(EKeyEnum_LfSendJobAsBitmap, &choice));
    FakePaperQuery papers;
    Call call(PublicPart(DMORIENT_PORTRAIT, 9, 2970, 2100), 376, 0x100A);
    EXPECT_EQ(VFillXMODE(&call.header, &settings, papers), 1);
    EXPECT_EQ(Slice(call.output, 232, 2), Bytes({expected, 0x00})) << choice;
  }
}

TEST(PrivateModeRepliesTest, SummaryComparesTheRollWidthOfTheSettingsInTenthsOfAMillimetre) {
  struct Case {
    DWORD rollMicrons;
    SHORT length;
    BYTE expected;
  };
  const Case cases[] = {
      {1117600, 11000, 2},  // 1100 mm within the 44-inch roll of 1117.6 mm
      {1117600, 11200, 1},  // 1120 mm beyond it
      {0, 3000, 2},         // a stored width of 0 is no width: the default 1066.8 mm stands
      {0, 11000, 1},        // and 1100 mm exceeds that default
  };
  for (const Case& test : cases) {
    SettingsStore settings;
    ASSERT_TRUE(settings.SetDword(318, test.rollMicrons));
    FakePaperQuery papers;
    papers.sizes = {{2100, 2970}};
    papers.indices = {9};
    Call call(PublicPart(DMORIENT_LANDSCAPE, 9999, test.length, 3000), 376, 0x100A);
    EXPECT_EQ(VFillXMODE(&call.header, &settings, papers), 1);
    EXPECT_EQ(call.output[226], test.expected) << test.rollMicrons << " " << test.length;
  }
}

TEST(PrivateModeRepliesTest, PaperOversizeReplyByteForByte) {
  SettingsStore settings;
  ASSERT_TRUE(settings.SetDword(333, 250000));  // 250 mm in micrometres
  FakePaperQuery papers;
  papers.sizes = {{2970, 2100}, {1000, 500}, {3000, 2600}};
  Call call(PublicPart(DMORIENT_PORTRAIT, 9, 2970, 2100), 234, 0x180A);
  EXPECT_EQ(VFillXPAPERMODE(&call.header, &settings, papers), 1);
  EXPECT_EQ(Slice(call.output, 0, 220), Slice(call.input, 0, 220));
  EXPECT_EQ(Slice(call.output, 220, 15),
            Bytes({0x58, 0x51, 0x58, 0x51, 0x00, 0x00, 0x03, 0x00, 0x00, 0x02, 0x00, 0x00, 0x02, 0x02, 0xEE}));
}

TEST(PrivateModeRepliesTest, PaperOversizeDefaultWidestPaperIsInTenthsOfAMillimetre) {
  FakePaperQuery papers;
  papers.sizes = {{2100, 2970}, {9000, 11000}};
  Call call(PublicPart(DMORIENT_PORTRAIT, 9, 2970, 2100), 232, 0x180A);
  EXPECT_EQ(VFillXPAPERMODE(&call.header, nullptr, papers), 1);
  EXPECT_EQ(Slice(call.output, 226, 6), Bytes({0x02, 0x00, 0x00, 0x00, 0x00, 0x02}));
}

TEST(PrivateModeRepliesTest, PaperOversizeFailedQueryGivesUnknownCount) {
  FakePaperQuery papers;
  papers.failSizes = true;
  Call call(PublicPart(DMORIENT_PORTRAIT, 9, 2970, 2100), 228, 0x180A);
  EXPECT_EQ(VFillXPAPERMODE(&call.header, nullptr, papers), 1);
  EXPECT_EQ(Slice(call.output, 224, 5), Bytes({0x00, 0x00, 0xFF, 0xFF, 0xEE}));
}

TEST(PrivateModeRepliesTest, ReplyThatDoesNotFitIsRefusedAndNothingWritten) {
  FakePaperQuery papers;
  papers.sizes = {{2100, 2970}, {4200, 5940}};
  papers.indices = {9, 8};
  Call summary(PublicPart(DMORIENT_PORTRAIT, 9, 2970, 2100), 375, 0x100A);
  SetLastError(0);
  EXPECT_EQ(VFillXMODE(&summary.header, nullptr, papers), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(summary.output, std::vector<BYTE>(summary.output.size(), 0xEE));

  Call oversize(PublicPart(DMORIENT_PORTRAIT, 9, 2970, 2100), 231, 0x180A);
  EXPECT_EQ(VFillXPAPERMODE(&oversize.header, nullptr, papers), -1);
  EXPECT_EQ(oversize.output, std::vector<BYTE>(oversize.output.size(), 0xEE));
}

TEST(PrivateModeRepliesTest, InputShorterThanItsPublicPartIsRefused) {
  FakePaperQuery papers;
  std::vector<BYTE> shortInput = PublicPart(DMORIENT_PORTRAIT, 9, 2970, 2100);
  reinterpret_cast<DEVMODEW*>(shortInput.data())->dmSize = 156;
  Call call(shortInput, 376, 0x100A);
  SetLastError(0);
  EXPECT_EQ(VFillXMODE(&call.header, nullptr, papers), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_EQ(call.output[0], 0xEE);
}

TEST(PrivateModeRepliesTest, MissingHeaderOrDevmodeWritesNothing) {
  FakePaperQuery papers;
  SetLastError(0);
  EXPECT_EQ(VFillXMODE(nullptr, nullptr, papers), 1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  Call call(PublicPart(DMORIENT_PORTRAIT, 9, 2970, 2100), 376, 0x180A);
  call.header.pdmIn = nullptr;
  EXPECT_EQ(VFillXPAPERMODE(&call.header, nullptr, papers), 1);
  EXPECT_EQ(call.output[0], 0xEE);
}

}  // namespace
