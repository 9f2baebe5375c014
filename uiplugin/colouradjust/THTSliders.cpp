/*
 * Adjusts RGB bytes in place by brightness, colour balance, white point and saturation, in that
 * order, each step working on the result of the one before. Update must run first: it rebuilds the
 * curves and white point whose slider value changed and remembers the values in m_last.
 * AdjustColor reads those curves and uses m_last to skip steps set to 0. A value that BuildCurve
 * rejects switches the whole adjustment off until an Update succeeds.
 */
#include "uiplugin/colouradjust/THTSliders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double OneThird = 0.3333333333333333;
constexpr double DegreesPerRadian = 57.3;
// The linear segment of the perceptual lightness function below the cube-root part.
constexpr double LinearSlope = 7.787;
constexpr double LinearOffset = 0.13793103448275862;
// The reciprocal of LinearSlope; the two must change together or FromPerceptual no longer undoes
// the linear segment.
constexpr double LinearSlopeInverse = 0.1284191601386927;
// The segment's value at LinearYLimit: 7.787 x 0.008856 + 0.137931 = 0.206893. Both limits mark
// the same joint, one on each side of the function.
constexpr double LinearLimit = 0.2068927064827586;
constexpr double LinearYLimit = 0.008856;
// The reference white the pixel is measured against, whatever the slider sets.
constexpr double ReferenceWhiteX = 0.9502;
constexpr double ReferenceWhiteZ = 1.0875;

struct WhiteRow {
  double x;
  double z;
};
// One row per 12.5 slider steps, from +50 (row 0) to -50 (row 8).
constexpr std::array<WhiteRow, 9> WhitePointRows = {{{0.9763, 0.7199},
                                                     {0.9638, 0.8241},
                                                     {0.9656, 0.9203},
                                                     {0.9523, 1.008},
                                                     {0.9502, 1.0875},
                                                     {0.9496, 1.1598},
                                                     {0.9495, 1.2251},
                                                     {0.9502, 1.284},
                                                     {0.951, 1.3374}}};
// The end of the scale at -50, which is not row 8.
constexpr WhiteRow WhitePointDarkest = {0.9523, 1.3855};

// Clamping comes before the narrowing cast, which would otherwise wrap 256 to 0.
uint8_t ClampToByte(long value) { return static_cast<uint8_t>(std::clamp(value, 0L, 255L)); }
uint8_t TruncateToByte(double value) { return ClampToByte(static_cast<long>(value)); }

// lighten[i] = 65536 (1 - (1 - i/255)^2), darken[i] = 65536 (i/255)^2, each to the nearest integer.
struct CurveTables {
  std::array<uint32_t, 256> lighten{};
  std::array<uint32_t, 256> darken{};
  CurveTables() {
    for (int i = 0; i < 256; ++i) {
      const double fraction = i / 255.0;
      lighten[i] = static_cast<uint32_t>(std::lround(65536.0 * (1.0 - (1.0 - fraction) * (1.0 - fraction))));
      darken[i] = static_cast<uint32_t>(std::lround(65536.0 * fraction * fraction));
    }
  }
};

// The tables are built on the first call and shared by all instances.
const CurveTables& Tables() {
  static const CurveTables tables;
  return tables;
}

// The perceptual function's inverse for one coordinate.
double FromPerceptual(double value) {
  return value <= LinearLimit ? (value - LinearOffset) * LinearSlopeInverse : value * value * value;
}

}  // namespace

const uint32_t* THTSliders::LightenTable() { return Tables().lighten.data(); }
const uint32_t* THTSliders::DarkenTable() { return Tables().darken.data(); }

bool THTSliders::BuildCurve(int8_t value, uint8_t* curve) {
  // One unsigned comparison covers both ends: -51 becomes -1, which wraps to 255 and is rejected
  // like 51. Nothing is written to the curve in that case.
  if (static_cast<uint8_t>(value + 50) > 100 || curve == nullptr) return false;
  if (value == 0) {
    for (int i = 0; i < CurveSize; ++i) curve[i] = static_cast<uint8_t>(i);
    return true;
  }
  const double weight = std::abs(value) / 50.0;
  const uint32_t* table = value > 0 ? LightenTable() : DarkenTable();
  for (int i = 0; i < CurveSize; ++i) {
    // Mixes the straight line with the table curve by weight. Both are scaled by 256, which the
    // last factor, 1 / 256, removes. For value 25 and i = 128 the weight is 0.5: 64 + 96.25 =
    // 160.25, stored as 160. At full weight entry 255 reaches 256, so the clamp is needed.
    curve[i] = TruncateToByte((i * (1 - weight) * 256 + table[i] * weight) * 0.00390625);
  }
  return true;
}

void THTSliders::SetWhitePoint(int8_t value) {
  // The table has rows for -50..+50 only.
  const int bounded = std::clamp<int>(value, -50, 50);
  // Value 50 gives position 0, value 0 gives 4 and value -50 gives 8.
  const double position = 4 - bounded / 12.5;
  const int row = static_cast<int>(position);
  // Row 8 has no following row to blend with, so it must leave before row + 1 is read.
  if (row == 8) {
    m_dWhiteX = WhitePointDarkest.x;
    m_dWhiteZ = WhitePointDarkest.z;
    return;
  }
  // The weight is the share of the nearer-to-+50 row. Value 20 gives position 2.4, so row 2 counts
  // 0.6 and row 3 counts 0.4, and x is 0.9603.
  const double weight = std::fabs(1 - (position - row));
  m_dWhiteX = (1 - weight) * WhitePointRows[row + 1].x + weight * WhitePointRows[row].x;
  m_dWhiteZ = (1 - weight) * WhitePointRows[row + 1].z + weight * WhitePointRows[row].z;
}

void THTSliders::Update(const SliderValues& values) {
  m_bEnabled = false;
  bool built = true;
  // A rejected value is not remembered, so the old curve still matches m_last and the same bad
  // value is tried, and refused, again next time.
  if (values.brightness != m_last.brightness) {
    if (BuildCurve(values.brightness, m_brightness)) {
      m_last.brightness = values.brightness;
    } else {
      built = false;
    }
  }
  if (values.saturation != m_last.saturation) {
    if (BuildCurve(values.saturation, m_saturation)) {
      m_last.saturation = values.saturation;
    } else {
      built = false;
    }
  }
  // SetWhitePoint clamps instead of refusing, so this setting cannot switch the adjustment off.
  if (values.whitePoint != m_last.whitePoint) {
    SetWhitePoint(values.whitePoint);
    m_last.whitePoint = values.whitePoint;
  }
  if (values.black != m_last.black || values.cyan != m_last.cyan || values.magenta != m_last.magenta ||
      values.yellow != m_last.yellow) {
    // The balance curves work together, so they are rebuilt and remembered together.
    if (BuildCurve(values.black, m_black) && BuildCurve(values.cyan, m_cyan) && BuildCurve(values.magenta, m_magenta) &&
        BuildCurve(values.yellow, m_yellow)) {
      m_last.black = values.black;
      m_last.cyan = values.cyan;
      m_last.magenta = values.magenta;
      m_last.yellow = values.yellow;
    } else {
      built = false;
    }
  }
  m_bEnabled = built;
}

void THTSliders::AdjustColor(uint8_t* red, uint8_t* green, uint8_t* blue) const {
  if (!m_bEnabled) return;
  if (m_last.brightness != 0) {
    *red = m_brightness[*red];
    *green = m_brightness[*green];
    *blue = m_brightness[*blue];
  }
  // One non-zero slider is enough to need all four curves, since each pixel passes through them
  // together.
  if (m_last.black != 0 || m_last.cyan != 0 || m_last.magenta != 0 || m_last.yellow != 0) {
    AdjustColorBalance(red, green, blue);
  }
  if (m_last.whitePoint != 0) ShiftWhitePoint(red, green, blue);
  if (m_last.saturation != 0) AdjustSaturation(red, green, blue);
}

void THTSliders::AdjustColorBalance(uint8_t* red, uint8_t* green, uint8_t* blue) const {
  const long cyan = m_cyan[255 - *red];
  const long magenta = m_magenta[255 - *green];
  const long yellow = m_yellow[255 - *blue];
  // The share common to the three complements is taken out and replaced by its value on the black
  // curve. With only black set to 50, the pixel 100, 120, 110 has grey 135, which becomes 199, and
  // the result is 36, 56, 46.
  const long grey = std::min({cyan, magenta, yellow});
  const long black = m_black[grey];
  *red = ClampToByte(255 - (cyan - grey + black));
  *green = ClampToByte(255 - (magenta - grey + black));
  *blue = ClampToByte(255 - (yellow - grey + black));
}

void THTSliders::ShiftWhitePoint(uint8_t* red, uint8_t* green, uint8_t* blue) const {
  const double r = *red / 255.0;
  const double g = *green / 255.0;
  const double b = *blue / 255.0;
  // The pixel goes to X, Y and Z; only X and Z are rescaled to the new white, while y enters the
  // way back unchanged.
  const double x = 0.4306 * r + 0.3415 * g + 0.1784 * b;
  const double y = 0.222 * r + 0.7067 * g + 0.0713 * b;
  const double z = 0.0202 * r + 0.1295 * g + 0.9394 * b;
  const double fy = std::pow(y, OneThird);
  const double fx = std::pow(x / ReferenceWhiteX, OneThird);
  const double fz = std::pow(z / ReferenceWhiteZ, OneThird);
  const double a = (fx - fy) * 500;
  const double bb = (fy - fz) * 200;
  // The cube root is replaced by the linear segment for very dark pixels. Above the limit fyLinear
  // equals fy, so the sums below give back fx and fz.
  const double fyLinear = y <= LinearYLimit ? LinearSlope * y + LinearOffset : fy;
  const double shiftedX = FromPerceptual(a / 500 + fyLinear) * m_dWhiteX;
  const double shiftedZ = FromPerceptual(fyLinear - bb / 200) * m_dWhiteZ;
  // The shifted colour can fall outside what RGB can hold, hence the clamp.
  const double newR = std::clamp(3.0627 * shiftedX - 1.3928 * y - 0.4759 * shiftedZ, 0.0, 1.0);
  const double newG = std::clamp(1.8756 * y - 0.9689 * shiftedX + 0.0417 * shiftedZ, 0.0, 1.0);
  const double newB = std::clamp(0.0585 * shiftedX - 0.2286 * y + 1.069 * shiftedZ, 0.0, 1.0);
  // Light and neutral colours keep most of their original value.
  const double least = std::min({r, g, b});
  const double most = std::max({r, g, b});
  const double light = std::max(0.0, (least - 0.6) / 0.4);
  const double neutral = std::max(0.0, 1 - (most - least) - 0.8);
  // White has light = 1 and stays as it was. A grey of 128 has light 0 and neutral 0.2, so it
  // keeps 0.3 of its value; a channel spread of 51 levels or more makes neutral 0.
  const double keep = std::min(1.0, light + 1.5 * neutral);
  *red = TruncateToByte(((1 - keep) * newR + keep * r) * 255);
  *green = TruncateToByte(((1 - keep) * newG + keep * g) * 255);
  *blue = TruncateToByte(((1 - keep) * newB + keep * b) * 255);
}

void THTSliders::AdjustSaturation(uint8_t* red, uint8_t* green, uint8_t* blue) const {
  const long r = *red;
  const long g = *green;
  const long b = *blue;
  const long sum = r + g + b;
  const long least = std::min({r, g, b});
  // Black has no sum to divide by and counts as unsaturated.
  const double saturation = sum == 0 ? 0.0 : 1 - least / (sum * OneThird);
  const long radicand = (r - g) * (r - g) + (r - b) * (g - b);
  const double root = std::sqrt(static_cast<double>(radicand));
  // The root is 0 only when all three channels are equal, where hue has no meaning and the
  // division must be avoided.
  double hue = root == 0 ? 0.0 : std::acos((2 * r - g - b) * 0.5 / root) * DegreesPerRadian;
  // acos reaches only half the circle; more blue than green means the other half.
  if (b > g) hue = 360 - hue;
  const long index = static_cast<long>(saturation * 255 + 0.5);
  const double adjusted = index == 0 ? 0.0 : m_saturation[index] / 255.0;
  const double least3 = (1 - adjusted) * OneThird;
  // The leading channel's share of the sum. Each sector passes an angle of 0 to 120, so the
  // divisor is the cosine of at most about 60 degrees and stays clear of 0.
  const auto leading = [adjusted](double angle) {
    return (adjusted * std::cos(angle / DegreesPerRadian) / std::cos((60 - angle) / DegreesPerRadian) + 1) * OneThird;
  };
  double newR = 0;
  double newG = 0;
  double newB = 0;
  if (hue <= 120) {
    newR = leading(hue);
    newB = least3;
    // Taking the third share as the remainder keeps the sum of the channels, apart from rounding
    // and clamping. At saturation -50 the pixel 200, 100, 100 goes from index 64 to 16 on the
    // curve and becomes 150, 125, 125, still 400 in total.
    newG = 1 - (newR + newB);
  } else if (hue <= 240) {
    newG = leading(hue - 120);
    newR = least3;
    newB = 1 - (newG + newR);
  } else {
    newB = leading(hue - 240);
    newG = least3;
    newR = 1 - (newG + newB);
  }
  *red = TruncateToByte(sum * newR + 0.5);
  *green = TruncateToByte(sum * newG + 0.5);
  *blue = TruncateToByte(sum * newB + 0.5);
}
