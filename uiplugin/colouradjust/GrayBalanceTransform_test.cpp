/*
 * Checks the adjustment against worked pixel values, from the scale table and setters through
 * whole pixels to the two static helpers of the cast. The row-driven pixel tests build a fresh
 * transform for each row, so no flag, offset or threshold carries over. Expected channels are
 * whole numbers cut down, not rounded, which makes them sensitive to small changes in the
 * arithmetic.
 */
#include "uiplugin/colouradjust/GrayBalanceTransform.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Pixel = std::array<int32_t, 3>;

// The output starts as a copy of the input because AdjustColor writes nothing when both
// adjustments are off; the pass-through checks depend on it.
Pixel Adjusted(const GrayBalanceTransform& transform, Pixel in) {
  Pixel out = in;
  transform.AdjustColor(static_cast<uint32_t>(in[0]), static_cast<uint32_t>(in[1]), static_cast<uint32_t>(in[2]),
                        &out[0], &out[1], &out[2]);
  return out;
}

// Takes the block by value, so the clamped levels and points that SetZones writes back are not
// seen by the caller.
GrayBalanceTransform WithZones(GrayBalanceTransform::ZoneBlock zones) {
  GrayBalanceTransform transform;
  transform.SetZones(zones);
  return transform;
}

TEST(GrayBalanceTransformTest, TheScaleTableRunsFromHalfToDouble) {
  GrayBalanceTransform transform;
  const auto& scale = transform.ScaleTable();
  // The index is the slider value plus 50, so 49 and 51 are the steps on either side of neutral,
  // where the slope changes from 0.01 to 0.02.
  EXPECT_EQ(scale[0], 0.5f);
  EXPECT_EQ(scale[25], 0.75f);
  EXPECT_EQ(scale[49], 0.99f);
  EXPECT_EQ(scale[50], 1.0f);
  EXPECT_EQ(scale[51], 1.02f);
  EXPECT_EQ(scale[75], 1.5f);
  EXPECT_EQ(scale[100], 2.0f);
  EXPECT_FALSE(transform.LightnessActive());
  EXPECT_FALSE(transform.GrayBalanceActive());
}

TEST(GrayBalanceTransformTest, LightnessIsAGammaPerChannel) {
  struct Row {
    int32_t lightness;
    float factor;
    Pixel in;
    Pixel out;
  };
  // For -20 the factor is 0.50 + 0.01 x 30 = 0.8, and 200 becomes 255 x (200 / 255)^1.25 = 188.2,
  // cut to 188. The 0 and 255 entries show that the ends of the range do not move.
  const Row rows[] = {{-50, 0.5f, {128, 0, 255}, {64, 0, 255}},
                      {50, 2.0f, {128, 255, 0}, {180, 255, 0}},
                      {-20, 0.8f, {200, 128, 37}, {188, 107, 22}},
                      {30, 1.6f, {37, 200, 128}, {76, 219, 165}},
                      // Clamped to the slider's range.
                      {-90, 0.5f, {128, 128, 128}, {64, 64, 64}}};
  for (const Row& row : rows) {
    GrayBalanceTransform transform;
    GrayBalanceTransform::LightnessInputs inputs = {row.lightness, 0, 0, 0};
    transform.SetLightness(inputs);
    EXPECT_TRUE(transform.LightnessActive());
    // The channel sliders are 0 and contribute 1.0 each, so all three factors equal the overall
    // one.
    EXPECT_EQ(transform.ChannelFactors(), (std::array<float, 3>{row.factor, row.factor, row.factor}));
    EXPECT_EQ(Adjusted(transform, row.in), row.out) << row.lightness;
  }
  GrayBalanceTransform transform;
  GrayBalanceTransform::LightnessInputs neutral = {0, 0, 0, 0};
  transform.SetLightness(neutral);
  EXPECT_FALSE(transform.LightnessActive());
  EXPECT_EQ(Adjusted(transform, {128, 7, 250}), (Pixel{128, 7, 250}));
  // Every input is clamped and written back; each channel multiplies its own entry with the first.
  GrayBalanceTransform perChannel;
  // The overall 50 gives 2.0; red is 0.5 x 2.0 = 1, green 1.0 x 2.0 = 2, and blue, clamped from 70
  // to 50, 2.0 x 2.0 = 4.
  GrayBalanceTransform::LightnessInputs inputs = {50, -50, 0, 70};
  perChannel.SetLightness(inputs);
  EXPECT_EQ(inputs, (GrayBalanceTransform::LightnessInputs{50, -50, 0, 50}));
  EXPECT_EQ(perChannel.ChannelFactors(), (std::array<float, 3>{1.0f, 2.0f, 4.0f}));
}

TEST(GrayBalanceTransformTest, ZoneLevelsAreOrderedAndGiveTheThresholds) {
  struct Row {
    GrayBalanceTransform::ZoneBlock in;
    GrayBalanceTransform::ZoneBlock out;
    std::array<int32_t, 3> thresholds;
  };
  // The highlight X is non-zero in each row because SetZones computes thresholds only when some
  // point is off the centre. In the second row highlight falls from 80 to 60, and 60 x 2.55 gives
  // 153 while 70 x 2.55 = 178.5 is cut to 178.
  const Row rows[] = {{{25, 1, 0, 50, 0, 0, 75, 0, 0}, {25, 1, 0, 50, 0, 0, 75, 0, 0}, {63, 127, 191}},
                      {{80, 1, 0, 60, 0, 0, 70, 0, 0}, {60, 1, 0, 60, 0, 0, 70, 0, 0}, {153, 153, 178}},
                      {{0, 1, 0, 50, 0, 0, 100, 0, 0}, {0, 1, 0, 50, 0, 0, 100, 0, 0}, {1, 127, 254}},
                      {{-5, 70, -80, 50, 0, 0, 130, 0, 0}, {0, 50, -50, 50, 0, 0, 100, 0, 0}, {1, 127, 254}}};
  for (const Row& row : rows) {
    GrayBalanceTransform transform;
    GrayBalanceTransform::ZoneBlock zones = row.in;
    transform.SetZones(zones);
    EXPECT_EQ(zones, row.out);
    EXPECT_TRUE(transform.GrayBalanceActive());
    EXPECT_EQ(transform.Thresholds(), row.thresholds);
  }
}

TEST(GrayBalanceTransformTest, PointsAllAtTheCentreSwitchTheBalanceOffAndKeepTheThresholds) {
  GrayBalanceTransform transform = WithZones({25, 0, 40, 50, 0, 0, 75, 0, 0});
  // Level 10 would give a threshold of 25, so finding 63 afterwards proves that the earlier
  // thresholds were kept.
  GrayBalanceTransform::ZoneBlock centre = {10, 0, 0, 20, 0, 0, 30, 0, 0};
  transform.SetZones(centre);
  EXPECT_FALSE(transform.GrayBalanceActive());
  EXPECT_EQ(transform.Thresholds(), (std::array<int32_t, 3>{63, 127, 191}));
  EXPECT_EQ(Adjusted(transform, {192, 192, 192}), (Pixel{192, 192, 192}));
}

TEST(GrayBalanceTransformTest, TheCastFollowsTheZonePointsOverTheGreyLevels) {
  struct Row {
    GrayBalanceTransform::ZoneBlock zones;
    Pixel in;
    Pixel out;
  };
  // Grey is 255 minus the channel on a neutral pixel, so 192 gives 63 and 128 gives 127, exactly
  // the thresholds of levels 25 and 50. For the pixel 160, 150, 170 the grey is 85 and the largest
  // complement 105, so it takes 85 / 105 = 0.81 of the cast.
  const Row rows[] = {
      // A point straight up at the zone's own grey level takes 40 from blue.
      {{25, 0, 40, 50, 0, 0, 75, 0, 0}, {192, 192, 192}, {192, 192, 152}},
      {{25, 0, 0, 50, 0, 40, 75, 0, 0}, {128, 128, 128}, {128, 128, 88}},
      // 45 degrees: between red (+, 40) and blue (-, 90), mostly red.
      {{25, 0, 0, 50, 30, 30, 75, 0, 0}, {128, 128, 128}, {166, 128, 123}},
      // About 320 degrees at full strength: green down.
      {{25, 0, 0, 50, 40, -34, 75, 0, 0}, {128, 128, 128}, {128, 75, 128}},
      // About 207 degrees: red down and green up.
      {{25, 0, 0, 50, -40, -20, 75, 0, 0}, {128, 128, 128}, {90, 135, 128}},
      // Between zones the point moves on a line; beyond the shadow zone it fades to the centre.
      {{25, 0, 0, 50, 20, 20, 75, -30, 10}, {100, 120, 110}, {114, 120, 104}},
      {{25, 0, 0, 50, 0, 0, 75, -25, -25}, {40, 40, 40}, {20, 40, 42}},
      {{25, 0, 0, 50, 0, 0, 75, -25, -25}, {10, 10, 10}, {5, 10, 10}},
      // A coloured pixel takes the cast by its share of grey.
      {{25, 45, 10, 50, 0, 0, 75, 0, 0}, {160, 150, 170}, {176, 141, 170}},
      // White (grey 0) and a pure colour (no grey) take none.
      {{25, 0, 40, 50, 0, 0, 75, 0, 0}, {255, 255, 255}, {255, 255, 255}},
      {{25, 30, 0, 50, 30, 0, 75, 30, 0}, {255, 0, 0}, {255, 0, 0}},
  };
  for (const Row& row : rows) {
    const GrayBalanceTransform transform = WithZones(row.zones);
    EXPECT_EQ(Adjusted(transform, row.in), row.out) << row.in[0] << "," << row.in[1] << "," << row.in[2];
  }
}

TEST(GrayBalanceTransformTest, ACastIsSharedBetweenTheTwoNearestHueDirections) {
  struct Row {
    float angle;
    std::array<float, 3> offsets;
  };
  // At 330 the sector runs from 320 to 400: green gets 1 - 10 / 80 = 0.875 of 40, which is -35,
  // and red the remaining 5. Angles that lie on a direction put the full 40 on one channel.
  const Row rows[] = {{90, {0, 0, -40}},   {65, {20, 0, -20}}, {320, {0, -40, 0}},  {330, {5, -35, 0}},
                      {10, {25, -15, 0}},  {40, {40, 0, 0}},   {180, {-20, 20, 0}}, {270, {0, 0, 40}},
                      {295, {0, -20, 20}}, {0, {20, -20, 0}}};
  for (const Row& row : rows) {
    const std::array<float, 3> offsets = GrayBalanceTransform::SplitCast(row.angle, 40);
    for (int channel = 0; channel < 3; ++channel) {
      EXPECT_NEAR(offsets[channel], row.offsets[channel], 1e-4) << row.angle << " " << channel;
    }
  }
}

TEST(GrayBalanceTransformTest, TheZonePointIsInterpolatedAsRadiusAndAngle) {
  // Halfway to (0, -40) is (0, -20); its angle of -90 degrees is brought into range as 270.
  const auto half = GrayBalanceTransform::InterpolateZoneOffset(50, 0, 100, 0, 0, 0, -40);
  EXPECT_FLOAT_EQ(half.radius, 20);
  EXPECT_FLOAT_EQ(half.angle, 270);
  // At grey hi the result is the end point itself, (-30, 30), and the start point no longer
  // counts.
  const auto end = GrayBalanceTransform::InterpolateZoneOffset(127, 63, 127, 40, 0, -30, 30);
  EXPECT_FLOAT_EQ(end.radius, std::sqrt(1800.0f));
  EXPECT_FLOAT_EQ(end.angle, 135);
}

TEST(GrayBalanceTransformTest, LightnessRunsBeforeTheBalance) {
  GrayBalanceTransform transform = WithZones({25, 0, 0, 50, 0, 40, 75, 0, 0});
  GrayBalanceTransform::LightnessInputs lighter = {50, 0, 0, 0};
  transform.SetLightness(lighter);
  // 128 becomes 180 (grey 75, between the highlight at 63 and the midtone at 127), then the cast.
  GrayBalanceTransform balanceOnly = WithZones({25, 0, 0, 50, 0, 40, 75, 0, 0});
  EXPECT_EQ(Adjusted(transform, {128, 128, 128}), Adjusted(balanceOnly, {180, 180, 180}));
  // Grey 75 lies 12 / 64 of the way from 63 to 127, so the point is at 40 x 0.1875 = 7.5 and blue
  // falls to 172.5, cut to 172.
  EXPECT_EQ(Adjusted(balanceOnly, {180, 180, 180}), (Pixel{180, 180, 172}));
  transform.Init();
  EXPECT_FALSE(transform.LightnessActive());
  EXPECT_FALSE(transform.GrayBalanceActive());
}

}  // namespace
