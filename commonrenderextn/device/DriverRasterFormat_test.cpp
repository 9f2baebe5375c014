/*
 * Runs every code of the format table through both getters and IsValid, then does the same with
 * codes outside it. The process log is emptied before each round, so its content afterwards shows
 * whether those calls logged anything.
 */
#include "commonrenderextn/device/DriverRasterFormat.h"

#include <gtest/gtest.h>

#include "ZLogTestSupport.h"

namespace {

struct FormatCase {
  BYTE format;
  LONG bitsPerPixel;
  LONG planes;
};

class RasterFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(RasterFormat, GivesBitsPerPixelAndPlanes) {
  // Throws away entries left by earlier code, which would otherwise fail the check for an empty
  // log below.
  zlogtest::TakeProcessLog();
  EXPECT_EQ(_TDriverRasterFormat::GetRasterBitsPixel(GetParam().format), GetParam().bitsPerPixel);
  EXPECT_EQ(_TDriverRasterFormat::GetRasterNumPlanes(GetParam().format), GetParam().planes);
  EXPECT_TRUE(_TDriverRasterFormat::IsValid(GetParam().format));
  EXPECT_TRUE(zlogtest::TakeProcessLog().empty());
}

// Each case reads code, bits per plane, planes: code 130 is 1 bit in 3 planes, not 3 bits in one.
INSTANTIATE_TEST_SUITE_P(_TDriverRasterFormat, RasterFormat,
                         ::testing::Values(FormatCase{1, 1, 1}, FormatCase{2, 4, 1}, FormatCase{3, 8, 1},
                                           FormatCase{4, 16, 1}, FormatCase{5, 24, 1}, FormatCase{6, 32, 1},
                                           FormatCase{128, 24, 1}, FormatCase{129, 8, 1}, FormatCase{130, 1, 3},
                                           FormatCase{131, 1, 4}));

TEST(RasterFormat, InvalidCodesAnswerZeroAndLogBoth) {
  // The codes next to the two valid ranges, 1 to 6 and 128 to 131, and the largest byte.
  for (BYTE format : {BYTE{0}, BYTE{7}, BYTE{127}, BYTE{132}, BYTE{255}}) {
    zlogtest::TakeProcessLog();
    EXPECT_EQ(_TDriverRasterFormat::GetRasterBitsPixel(format), 0);
    EXPECT_EQ(_TDriverRasterFormat::GetRasterNumPlanes(format), 0);
    EXPECT_FALSE(_TDriverRasterFormat::IsValid(format));
    const auto log = zlogtest::TakeProcessLog();
    // Two entries for three calls: IsValid adds none. The assertion ends the test here on a
    // mismatch, because log[0] and log[1] are read below.
    ASSERT_EQ(log.size(), 2u);
    // A code added to the loop needs its own branch here, or it falls through to the text for 255.
    const std::u16string code = std::u16string(u"") + (format == 0     ? u"0"
                                                       : format == 7   ? u"7"
                                                       : format == 127 ? u"127"
                                                       : format == 132 ? u"132"
                                                                       : u"255");
    EXPECT_EQ(log[0].message, u"GetRasterBitsPixel. Invalid bitmap format: " + code + u".");
    EXPECT_EQ(log[0].classAndMethod, u"_TDriverRasterFormat::GetRasterBitsPixel");
    EXPECT_EQ(log[1].message, u"GetRasterNumPlanes. Invalid bitmap format: " + code + u".");
    EXPECT_NE(log[0].categories.find(u"Error"), std::u16string::npos);
  }
}

}  // namespace
