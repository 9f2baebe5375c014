/*
 * Checks the slider engine from its parts up to whole pixels: first the shaping tables, then the
 * curves and white-point factors, then adjusted colours, and last how Update behaves over several
 * calls. Pixel tests go through Adjusted, which works on a copy, so one engine can be asked about
 * many colours. Expected pixels are exact integers, so they depend on how each step rounds as well
 * as on its formula. An engine keeps its curves and last values between updates, which is why
 * table rows that must not influence each other get a new engine.
 */
#include "uiplugin/colouradjust/THTSliders.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Pixel = std::array<int, 3>;
using Sliders = THTSliders::SliderValues;

// Channels are int so that a failed comparison prints numbers, since gtest shows a uint8_t as a
// character. Inputs must lie in 0..255, because the casts drop any higher bits.
Pixel Adjusted(const THTSliders& engine, Pixel in) {
  uint8_t red = static_cast<uint8_t>(in[0]);
  uint8_t green = static_cast<uint8_t>(in[1]);
  uint8_t blue = static_cast<uint8_t>(in[2]);
  engine.AdjustColor(&red, &green, &blue);
  return {red, green, blue};
}

// Darken entry i is 65536 * (i / 255)^2 rounded to the nearest integer: entry 8 is 64.503, hence
// 65. Lighten is its mirror: entry 128 is 65536 - darken[127] = 65536 - 16256 = 49280.
TEST(THTSlidersTest, TheCurveTablesFollowTheSquareLaws) {
  const uint32_t* lighten = THTSliders::LightenTable();
  const uint32_t* darken = THTSliders::DarkenTable();
  EXPECT_EQ((std::array<uint32_t, 4>{lighten[0], lighten[1], lighten[2], lighten[3]}),
            (std::array<uint32_t, 4>{0, 513, 1024, 1533}));
  EXPECT_EQ(lighten[128], 49280u);
  EXPECT_EQ(lighten[254], 65535u);
  EXPECT_EQ(lighten[255], 65536u);
  EXPECT_EQ((std::array<uint32_t, 4>{darken[0], darken[1], darken[2], darken[3]}),
            (std::array<uint32_t, 4>{0, 1, 4, 9}));
  EXPECT_EQ(darken[8], 65u);
  EXPECT_EQ(darken[128], 16513u);
  EXPECT_EQ(darken[255], 65536u);
  // Covers the entries not spelled out above; a single wrong one breaks the sum with its mirror
  // entry.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(lighten[i] + darken[255 - i], 65536u) << i;
}

TEST(THTSlidersTest, CurvesBlendTheIdentityWithTheTables) {
  struct Row {
    int8_t value;
    std::array<int, 6> at0_1_64_128_200_255;
  };
  // Fractions are cut off, not rounded. For -20 at 64 the blend is 0.6 * 64 + 0.4 * 4128 / 256 =
  // 38.4 + 6.45 = 44.85, so 44. At 255 the full lighten entry gives 65536 / 256 = 256, one more
  // than a byte holds, and 255 is expected.
  const Row rows[] = {{50, {0, 2, 112, 192, 244, 255}},
                      {-50, {0, 0, 16, 64, 157, 255}},
                      {25, {0, 1, 88, 160, 222, 255}},
                      {-20, {0, 0, 44, 102, 182, 255}},
                      {0, {0, 1, 64, 128, 200, 255}}};
  for (const Row& row : rows) {
    uint8_t curve[256] = {};
    ASSERT_TRUE(THTSliders::BuildCurve(row.value, curve)) << int{row.value};
    EXPECT_EQ((std::array<int, 6>{curve[0], curve[1], curve[64], curve[128], curve[200], curve[255]}),
              row.at0_1_64_128_200_255)
        << int{row.value};
  }
  // The first value past each end of the range, then the extremes of int8_t.
  for (int8_t refused : {int8_t{51}, int8_t{-51}, int8_t{127}, int8_t{-128}}) {
    // Only element 0 becomes 7, the rest are 0; the 7 is the marker that shows a refused call
    // wrote nothing there.
    uint8_t curve[256] = {7};
    EXPECT_FALSE(THTSliders::BuildCurve(refused, curve)) << int{refused};
    EXPECT_EQ(curve[0], 7);
  }
  EXPECT_FALSE(THTSliders::BuildCurve(10, nullptr));
}

TEST(THTSlidersTest, TheWhitePointMovesOneTableRowPerTwelveAndAHalfSteps) {
  struct Row {
    int8_t value;
    double x;
    double z;
  };
  // Values between two rows get factors between theirs: 10 lies 10 / 12.5 = 0.8 of the way from
  // the row of 0 to the next one, and -37 lies 2.96 rows down, between those of -25 and -37.5.
  const Row rows[] = {{0, 0.9502, 1.0875},
                      {50, 0.9763, 0.7199},
                      {-50, 0.9523, 1.3855},
                      {-25, 0.9495, 1.2251},
                      {25, 0.9656, 0.9203},
                      {-1, 0.950152, 1.093284},
                      {10, 0.95188, 1.0239},
                      {-37, 0.950172, 1.281644},
                      // Outside the table's range the nearest end holds.
                      {60, 0.9763, 0.7199},
                      {-128, 0.9523, 1.3855},
                      {127, 0.9763, 0.7199}};
  for (const Row& row : rows) {
    THTSliders engine;
    engine.SetWhitePoint(row.value);
    EXPECT_NEAR(engine.WhiteXFactor(), row.x, 1e-12) << int{row.value};
    EXPECT_NEAR(engine.WhiteZFactor(), row.z, 1e-12) << int{row.value};
  }
  THTSliders fresh;
  // Exact comparison works here because the factors still hold their initial literals; they must
  // equal the row for 0 above, so a new engine starts at the neutral white.
  EXPECT_EQ(fresh.WhiteXFactor(), 0.9502);
  EXPECT_EQ(fresh.WhiteZFactor(), 1.0875);
}

// A new engine already has all-zero last values, so this first Update brings no changed value,
// while the curve arrays start filled with 0 and not with the identity. Pixels must come through
// unchanged all the same.
TEST(THTSlidersTest, AllSlidersAtZeroEnableTheEngineWithoutChangingAPixel) {
  THTSliders engine;
  EXPECT_FALSE(engine.Enabled());
  EXPECT_EQ(Adjusted(engine, {200, 100, 50}), (Pixel{200, 100, 50}));
  engine.Update({});
  EXPECT_TRUE(engine.Enabled());
  for (const Pixel& pixel : {Pixel{200, 100, 50}, Pixel{0, 0, 0}, Pixel{255, 255, 255}, Pixel{3, 250, 90}}) {
    EXPECT_EQ(Adjusted(engine, pixel), pixel);
  }
}

TEST(THTSlidersTest, EachSliderAdjustsThePixelByItsStep) {
  struct Row {
    Sliders sliders;
    Pixel in;
    Pixel out;
  };
  // Slider order is brightness, saturation, white point, black, cyan, magenta, yellow. The balance
  // rows work out on the inverted channel: red 200 is 255 - 200 = 55 of cyan, the -20 curve lowers
  // that to 37, and 255 - 37 = 218.
  const Row rows[] = {
      // Brightness: the curve on every channel.
      {{50, 0, 0, 0, 0, 0, 0}, {0, 1, 128}, {0, 2, 192}},
      {{50, 0, 0, 0, 0, 0, 0}, {255, 64, 200}, {255, 112, 244}},
      {{-50, 0, 0, 0, 0, 0, 0}, {1, 128, 255}, {0, 64, 255}},
      // Colour balance: cyan -20 (the owner's negated +20) and black +30 with magenta +10.
      {{0, 0, 0, 0, -20, 0, 0}, {200, 100, 50}, {218, 100, 50}},
      {{0, 0, 0, 0, -20, 0, 0}, {10, 20, 30}, {14, 20, 30}},
      {{0, 0, 0, 0, -20, 0, 0}, {128, 128, 128}, {154, 128, 128}},
      {{0, 0, 0, 30, 0, 10, 0}, {200, 100, 50}, {174, 62, 24}},
      {{0, 0, 0, 30, 0, 10, 0}, {10, 20, 30}, {0, 1, 14}},
      {{0, 0, 0, 30, 0, 10, 0}, {128, 128, 128}, {90, 78, 90}},
      // White point: a warmer (+50) and a colder (-50, -20) white; white and black stay.
      {{0, 0, 50, 0, 0, 0, 0}, {200, 100, 50}, {221, 95, 25}},
      {{0, 0, -50, 0, 0, 0, 0}, {200, 100, 50}, {192, 100, 67}},
      {{0, 0, -20, 0, 0, 0, 0}, {200, 100, 50}, {196, 100, 55}},
      {{0, 0, 50, 0, 0, 0, 0}, {10, 20, 30}, {15, 19, 20}},
      {{0, 0, -50, 0, 0, 0, 0}, {10, 20, 30}, {6, 20, 37}},
      {{0, 0, 50, 0, 0, 0, 0}, {30, 200, 90}, {56, 195, 49}},
      {{0, 0, -50, 0, 0, 0, 0}, {30, 200, 90}, {16, 201, 121}},
      {{0, 0, 50, 0, 0, 0, 0}, {128, 128, 128}, {150, 124, 92}},
      {{0, 0, -20, 0, 0, 0, 0}, {128, 128, 128}, {123, 128, 137}},
      {{0, 0, 50, 0, 0, 0, 0}, {255, 255, 255}, {255, 255, 255}},
      {{0, 0, -50, 0, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      // Saturation in the three hue sectors; greys, black and full red come back unchanged.
      {{0, 30, 0, 0, 0, 0, 0}, {200, 100, 50}, {221, 96, 33}},
      {{0, -50, 0, 0, 0, 0, 0}, {200, 100, 50}, {164, 107, 79}},
      {{0, 30, 0, 0, 0, 0, 0}, {10, 20, 30}, {7, 20, 33}},
      {{0, -50, 0, 0, 0, 0, 0}, {10, 20, 30}, {15, 20, 25}},
      {{0, 30, 0, 0, 0, 0, 0}, {30, 200, 90}, {17, 216, 87}},
      {{0, -50, 0, 0, 0, 0, 0}, {30, 200, 90}, {52, 173, 95}},
      {{0, 30, 0, 0, 0, 0, 0}, {90, 40, 200}, {86, 25, 219}},
      {{0, -50, 0, 0, 0, 0, 0}, {90, 40, 200}, {97, 66, 167}},
      {{0, 30, 0, 0, 0, 0, 0}, {128, 128, 128}, {128, 128, 128}},
      {{0, -50, 0, 0, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{0, -50, 0, 0, 0, 0, 0}, {255, 0, 0}, {255, 0, 0}},
  };
  for (const Row& row : rows) {
    // A new engine for each row, so no curve of an earlier row is still in effect.
    THTSliders engine;
    engine.Update(row.sliders);
    ASSERT_TRUE(engine.Enabled());
    EXPECT_EQ(Adjusted(engine, row.in), row.out) << row.in[0] << "," << row.in[1] << "," << row.in[2];
  }
}

TEST(THTSlidersTest, EveryGreyKeepsItsValueUnderTheSaturationSlider) {
  for (int8_t value : {int8_t{-50}, int8_t{-7}, int8_t{13}, int8_t{50}}) {
    THTSliders engine;
    engine.Update({0, value, 0, 0, 0, 0, 0});
    // ASSERT stops at the first wrong grey, which keeps one fault from printing up to 256
    // failures.
    for (int grey = 0; grey < 256; ++grey) ASSERT_EQ(Adjusted(engine, {grey, grey, grey}), (Pixel{grey, grey, grey}));
  }
}

// Chaining two single-slider engines must equal one engine with both sliders, which fixes the
// order and the 8-bit result passed between the steps. The other order would differ: saturation
// alone takes red 200 to 221, and brightness +50 then makes 251, not 255.
TEST(THTSlidersTest, TheStepsRunInTurnOnEachOthersResult) {
  // Brightness +50 first (200,100,50 -> 244,161,90), then saturation +30 on that result
  // (255,160,65).
  THTSliders brightened;
  brightened.Update({50, 0, 0, 0, 0, 0, 0});
  const Pixel first = Adjusted(brightened, {200, 100, 50});
  EXPECT_EQ(first, (Pixel{244, 161, 90}));
  THTSliders saturated;
  saturated.Update({0, 30, 0, 0, 0, 0, 0});
  THTSliders both;
  both.Update({50, 30, 0, 0, 0, 0, 0});
  EXPECT_EQ(Adjusted(saturated, first), (Pixel{255, 160, 65}));
  EXPECT_EQ(Adjusted(both, {200, 100, 50}), (Pixel{255, 160, 65}));
}

TEST(THTSlidersTest, ARefusedValueDisablesTheEngineAndKeepsTheOtherCurves) {
  THTSliders engine;
  engine.Update({0, 0, 0, 0, -20, 0, 0});
  // Brightness 60 is out of range, so its last value stays 0, the one its curve still matches,
  // while cyan equals its last value and needs no rebuild.
  engine.Update({60, 0, 0, 0, -20, 0, 0});
  EXPECT_FALSE(engine.Enabled());
  EXPECT_EQ(engine.LastValues().brightness, 0);
  EXPECT_EQ(engine.LastValues().cyan, -20);
  EXPECT_EQ(Adjusted(engine, {200, 100, 50}), (Pixel{200, 100, 50}));
  // Back in range, the cyan curve built before still applies.
  engine.Update({0, 0, 0, 0, -20, 0, 0});
  EXPECT_TRUE(engine.Enabled());
  EXPECT_EQ(Adjusted(engine, {200, 100, 50}), (Pixel{218, 100, 50}));
}

// Black, cyan, magenta and yellow count as one group: a change to one rebuilds all four, and their
// last values move on only when all four curves were built. Otherwise LastValues could name a
// value whose curve was never made.
TEST(THTSlidersTest, TheBalanceCurvesAreRebuiltAndRememberedTogether) {
  THTSliders engine;
  engine.Update({0, 0, 0, 30, 0, 10, 0});
  // Only cyan changes: black and magenta are rebuilt with it and stay in effect.
  engine.Update({0, 0, 0, 30, -20, 10, 0});
  EXPECT_EQ(engine.LastValues().black, 30);
  EXPECT_EQ(engine.LastValues().cyan, -20);
  EXPECT_EQ(engine.LastValues().magenta, 10);
  // A refused yellow keeps all four last values of the earlier build.
  engine.Update({0, 0, 0, 30, -20, 10, 70});
  EXPECT_FALSE(engine.Enabled());
  EXPECT_EQ(engine.LastValues().yellow, 0);
  EXPECT_EQ(engine.LastValues().cyan, -20);
  // The white point cannot fail and is remembered even beside a refused curve.
  engine.Update({0, 0, 25, 30, -20, 10, 70});
  EXPECT_EQ(engine.LastValues().whitePoint, 25);
  EXPECT_NEAR(engine.WhiteXFactor(), 0.9656, 1e-12);
}

}  // namespace
