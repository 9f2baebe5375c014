// Tone curves: their ends, gamma, contrast, scale and the fixed gray curve.
#include "engine/color/ToneCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A plain array cannot be returned from a function, so the helper's result is wrapped in a struct.
struct Curves {
  BYTE c[3][256];
};

// The gamma percentage stays at its default of 100, so the gamma argument is the effective
// exponent in hundredths. All three channels get the same scale.
Curves Build(LONG gamma, SHORT contrast = 100, SHORT scale = 100, BOOL gray = FALSE, BOOL mean = FALSE) {
  Curves curves{};
  _TCurveParameters parameters;
  parameters.sContrastPercent = contrast;
  parameters.asScalePercent[0] = parameters.asScalePercent[1] = parameters.asScalePercent[2] = scale;
  tonecurves::Build(curves.c, gamma, parameters, gray, mean);
  return curves;
}

TEST(ToneCurves, EveryCurveKeepsItsEnds) {
  // 999 and 1000 lie on either side of the switch to an all-black interior, and 100 takes the
  // branch without any exponential.
  for (LONG gamma : {0L, 50L, 100L, 180L, 999L, 1000L, 5000L}) {
    for (SHORT contrast : {SHORT{50}, SHORT{100}, SHORT{200}}) {
      const Curves curves = Build(gamma, contrast);
      for (const auto& curve : curves.c) {
        EXPECT_EQ(0, curve[0]) << gamma;
        EXPECT_EQ(255, curve[255]) << gamma;
      }
    }
  }
}

TEST(ToneCurves, GammaFollowsThePowerLaw) {
  EXPECT_EQ(22697, tonecurves::FixedLn(255));
  EXPECT_EQ(0, tonecurves::FixedLn(1));
  for (LONG gamma : {50L, 100L, 220L}) {
    const Curves curves = Build(gamma);
    for (int x = 1; x < 255; ++x) {
      const double exact = 255.0 * std::pow(x / 255.0, gamma / 100.0);
      // The tolerance covers the final rounding to a whole number plus the error of the
      // fixed-point logarithm and exponential.
      EXPECT_NEAR(exact, curves.c[0][x], 1.5) << "gamma " << gamma << " x " << x;
      EXPECT_EQ(curves.c[0][x], curves.c[2][x]);
    }
  }
  // At ten and above every inner entry is black.
  const Curves black = Build(1000);
  for (int x = 1; x < 255; ++x) EXPECT_EQ(0, black.c[1][x]);
}

// Entries of the 4.12 fixed-point curves, exact.
TEST(ToneCurves, FixedPointEntries) {
  struct Entries {
    LONG gamma;
    SHORT contrast;
    BOOL grayMean;
    int x[6];
    int entry[6];
  };
  // In the last row the fixed gray entry is the input to gamma: x = 2 first becomes 11, and 255
  // (11 / 255)^1.8 is about 0.89, hence 1. The contrast rows include 127 and 128 to pin both sides
  // of the point where the formula changes.
  const Entries cases[] = {
      {220, 100, FALSE, {1, 16, 64, 127, 200, 254}, {0, 1, 12, 55, 149, 253}},
      {50, 100, FALSE, {1, 2, 16, 64, 128, 200}, {16, 23, 64, 128, 181, 226}},
      {100, 200, FALSE, {2, 16, 64, 127, 128, 200}, {0, 2, 32, 127, 128, 231}},
      {100, 50, FALSE, {1, 2, 16, 64, 200, 254}, {11, 16, 45, 90, 171, 244}},
      {180, 100, TRUE, {2, 16, 64, 127, 200, 254}, {1, 10, 51, 114, 192, 253}},
  };
  for (const Entries& c : cases) {
    // One flag drives both gray and mean, because the fixed curve is used only when both are set.
    const Curves curves = Build(c.gamma, c.contrast, 100, c.grayMean, c.grayMean);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(c.entry[i], curves.c[0][c.x[i]])
          << "gamma " << c.gamma << " contrast " << c.contrast << " x " << c.x[i];
    }
  }
}

// A steep gamma takes the exponential far below its 16-bit range for dark entries: they stay
// black instead of wrapping round to bright values, and the curve keeps rising.
TEST(ToneCurves, SteepGammaKeepsDarkEntriesBlack) {
  const Curves curves = Build(500);
  for (int x = 1; x < 256; ++x) EXPECT_GE(curves.c[0][x], curves.c[0][x - 1]) << x;
  // For x = 8 the exponent is 42585 - 90788 = -48203, which 16 bits cannot hold, so a wrapped
  // value would show up here.
  EXPECT_EQ(0, curves.c[0][8]);
  // 255 (128 / 255)^5 is about 8.1.
  EXPECT_EQ(8, curves.c[0][128]);
  EXPECT_EQ(250, curves.c[0][254]);
}

TEST(ToneCurves, ContrastSteepensAroundTheMiddle) {
  const Curves curves = Build(100, 200);
  EXPECT_LT(curves.c[0][64], 64);
  EXPECT_GT(curves.c[0][192], 192);
  // The curve must also keep rising from 127 to 128, where the lower formula hands over to the
  // mirrored one.
  for (int x = 1; x < 256; ++x) EXPECT_GE(curves.c[0][x], curves.c[0][x - 1]);
}

TEST(ToneCurves, ScaleCapsAt255) {
  const Curves half = Build(100, 100, 50);
  EXPECT_EQ(100, half.c[0][200]);
  EXPECT_EQ(255, half.c[0][255]);
  const Curves twice = Build(100, 100, 200);
  // 200 * 200 / 100 is 400, which must be clamped; a plain byte cast would give 144.
  EXPECT_EQ(255, twice.c[0][200]);
  EXPECT_EQ(100, twice.c[0][50]);
}

TEST(ToneCurves, GrayWithMeanUsesTheFixedCurve) {
  const Curves curves = Build(100, 100, 100, TRUE, TRUE);
  for (int x = 0; x < 256; ++x) EXPECT_EQ(tonecurves::FixedGrayCurve()[x], curves.c[1][x]);
  // The loop compares the curve with the table it was copied from, so these literals are what
  // notices a change to the table itself.
  EXPECT_EQ(7, curves.c[0][1]);
  EXPECT_EQ(254, curves.c[0][254]);
}

}  // namespace
