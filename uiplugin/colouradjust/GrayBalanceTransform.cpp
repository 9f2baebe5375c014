/*
 * Runs a pixel through a gamma on each channel and then through a hue cast that depends on how
 * much grey the pixel holds. SetLightness and SetZones turn slider values into factors,
 * thresholds, offsets and two active flags; AdjustColor only reads that state, so the setters come
 * before the pixels. For the cast, InterpolateZoneOffset turns the zone points into a radius and
 * an angle, and SplitCast turns those into red, green and blue offsets.
 */
#include "uiplugin/colouradjust/GrayBalanceTransform.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

// The six hue directions of a cast: angle in degrees, channel (0 red, 1 green, 2 blue) and sign.
struct HueDirection {
  float angle;
  int channel;
  float sign;
};
// SplitCast needs the angles ascending and neighbours, the last and first included, on different
// channels; otherwise one offset would overwrite the other.
constexpr std::array<HueDirection, 6> HueDirections = {
    {{40, 0, 1}, {90, 2, -1}, {140, 1, 1}, {220, 0, -1}, {270, 2, 1}, {320, 1, -1}}};

// Cuts the fraction off instead of rounding: 180.7 becomes 180.
int32_t LimitToLevels(float value) {
  if (value >= 255) return 255;
  if (value <= 0) return 0;
  return static_cast<int32_t>(value);
}

}  // namespace

// m_offsets keeps its old values; AdjustColor does not use them until SetZones has stored new ones
// and raised the flag.
void GrayBalanceTransform::Init() {
  m_lightness = {};
  m_zones = DefaultZones;
  InitGrayBalanceTable();
  m_factors = {1.0f, 1.0f, 1.0f};
  m_thresholds = {};
  m_bGrayBalanceActive = false;
  m_bLightnessActive = false;
}

void GrayBalanceTransform::InitGrayBalanceTable() {
  m_nLightnessUpper = 50;
  m_nLightnessLower = -50;
  m_nOffsetUpper = 50;
  m_nOffsetLower = -50;
  for (int k = 0; k <= 100; ++k) {
    // Two slopes meet at index 50, a slider at 0: index 25 gives 0.75 and index 75 gives 1.5.
    // Index 50 must be exactly 1.0, because SetLightness compares factors with 1.0f.
    m_scale[k] = static_cast<float>(k <= 50 ? 0.50 + 0.01 * k : 1.00 + 0.02 * (k - 50));
  }
}

void GrayBalanceTransform::SetLightness(LightnessInputs& values) {
  for (int32_t& value : values) value = std::clamp(value, m_nLightnessLower, m_nLightnessUpper);
  m_lightness = values;
  const float overall = m_scale[values[0] + 50];
  m_bLightnessActive = false;
  for (int channel = 0; channel < 3; ++channel) {
    m_factors[channel] = m_scale[values[channel + 1] + 50] * overall;
    // Settings can cancel: 50 overall with -50 on each channel gives 2.0 x 0.5 = 1.0 and leaves
    // lightness off.
    if (m_factors[channel] != 1.0f) m_bLightnessActive = true;
  }
}

void GrayBalanceTransform::SetZones(ZoneBlock& zones) {
  int32_t& highlight = zones[0];
  int32_t& midtone = zones[3];
  int32_t& shadow = zones[6];
  for (int32_t* level : {&highlight, &midtone, &shadow}) *level = std::clamp(*level, 0, 100);
  // Midtone goes first so that highlight is held to the lowered value: 90, 80, 70 become 70, 70,
  // 70. In the reverse order highlight would stop at 80, above midtone.
  midtone = std::min(midtone, shadow);
  highlight = std::min(highlight, midtone);
  const std::array<int32_t*, 6> points = {&zones[1], &zones[2], &zones[4], &zones[5], &zones[7], &zones[8]};
  bool anyOffset = false;
  for (int32_t* point : points) {
    *point = std::clamp(*point, m_nOffsetLower, m_nOffsetUpper);
    anyOffset = anyOffset || *point != 0;
  }
  m_zones = zones;
  if (!anyOffset) {
    m_bGrayBalanceActive = false;
    return;
  }
  for (size_t i = 0; i < points.size(); ++i) m_offsets[i] = *points[i];
  m_bGrayBalanceActive = true;
  const std::array<int32_t, 3> levels = {highlight, midtone, shadow};
  for (size_t k = 0; k < levels.size(); ++k) {
    const auto threshold = static_cast<int32_t>(static_cast<double>(static_cast<float>(levels[k])) * 2.55);
    // The range 1..254 keeps the spans from 0 to the first threshold and from the last to 255
    // non-empty, so InterpolateZoneOffset does not divide by zero there.
    m_thresholds[k] = std::clamp(threshold, 1, 254);
  }
}

void GrayBalanceTransform::AdjustColor(uint32_t red, uint32_t green, uint32_t blue, int32_t* outRed, int32_t* outGreen,
                                       int32_t* outBlue) const {
  auto r = static_cast<int32_t>(red);
  auto g = static_cast<int32_t>(green);
  auto b = static_cast<int32_t>(blue);
  // The gamma result becomes the input of the cast, so the zone is picked from the lightened
  // pixel.
  if (m_bLightnessActive) {
    ApplyLightness(red, green, blue, outRed, outGreen, outBlue);
    r = *outRed;
    g = *outGreen;
    b = *outBlue;
  }
  if (m_bGrayBalanceActive) ApplyGrayBalance(r, g, b, outRed, outGreen, outBlue);
}

void GrayBalanceTransform::ApplyLightness(uint32_t red, uint32_t green, uint32_t blue, int32_t* outRed,
                                          int32_t* outGreen, int32_t* outBlue) const {
  const std::array<uint32_t, 3> in = {red, green, blue};
  const std::array<int32_t*, 3> out = {outRed, outGreen, outBlue};
  for (int channel = 0; channel < 3; ++channel) {
    auto value = static_cast<float>(in[channel]);
    const float factor = m_factors[channel];
    // Factor 2 turns 128 into 255 x sqrt(128 / 255) = 180.7. Factors above 1 lighten, those below
    // 1 darken, and 0 and 255 stay put.
    if (value != 0 && factor != 0) value = 255.0f * std::pow(value / 255.0f, 1.0f / factor);
    *out[channel] = LimitToLevels(value);
  }
}

GrayBalanceTransform::PolarPoint GrayBalanceTransform::InterpolateZoneOffset(int32_t grey, int32_t lo, int32_t hi,
                                                                             float startX, float startY, float endX,
                                                                             float endY) {
  // lo and hi must differ. Blending X and Y rather than radius and angle makes a path between
  // opposite points fade through the centre.
  const float t = static_cast<float>(grey - lo) / static_cast<float>(hi - lo);
  const float x = startX + (endX - startX) * t;
  const float y = startY + (endY - startY) * t;
  PolarPoint point{};
  point.radius = std::sqrt(x * x + y * y);
  point.angle = static_cast<float>(static_cast<double>(std::atan2(y, x) * 180.0f) / Pi);
  while (point.angle < 0) point.angle += 360;
  return point;
}

std::array<float, 3> GrayBalanceTransform::SplitCast(float angle, float strength) {
  // upper becomes the first direction past the angle, so an angle exactly on a direction makes
  // that one lower, with weight 1.
  size_t upper = 0;
  while (upper < HueDirections.size() && HueDirections[upper].angle <= angle) ++upper;
  if (upper == HueDirections.size()) upper = 0;
  const size_t lower = upper == 0 ? HueDirections.size() - 1 : upper - 1;
  float upperAngle = HueDirections[upper].angle;
  // The sector from 320 to 40 degrees wraps over 360.
  if (upper == 0) {
    upperAngle = HueDirections[0].angle + 360;
    if (angle < HueDirections[lower].angle) angle += 360;
  }
  const float lowerAngle = HueDirections[lower].angle;
  const float span = upperAngle - lowerAngle;
  // The two weights add up to 1: 65 degrees is halfway from 40 to 90, so strength 40 gives red +20
  // and blue -20.
  const float lowerWeight = 1 - (angle - lowerAngle) / span;
  const float upperWeight = 1 - (upperAngle - angle) / span;
  std::array<float, 3> offsets = {0, 0, 0};
  offsets[HueDirections[lower].channel] = HueDirections[lower].sign * lowerWeight * strength;
  offsets[HueDirections[upper].channel] = HueDirections[upper].sign * upperWeight * strength;
  return offsets;
}

void GrayBalanceTransform::ApplyGrayBalance(int32_t red, int32_t green, int32_t blue, int32_t* outRed,
                                            int32_t* outGreen, int32_t* outBlue) const {
  const int32_t cyan = 255 - red;
  const int32_t magenta = 255 - green;
  const int32_t yellow = 255 - blue;
  const int32_t most = std::max({cyan, magenta, yellow});
  // The amount all three complements share, from 0 for white to 255 for black, picks the zone.
  const int32_t grey = std::min({cyan, magenta, yellow});
  // Neutral pixels take the whole cast, fully saturated ones none.
  const float neutrality = most == 0 ? 1.0f : static_cast<float>(grey) / static_cast<float>(most);
  const auto [g1, g2, g3] = m_thresholds;
  const auto point = [this](int index) {
    return std::array<float, 2>{static_cast<float>(m_offsets[2 * index]), static_cast<float>(m_offsets[2 * index + 1])};
  };
  PolarPoint cast{};
  // The first match wins, so with two equal thresholds the empty span between them never reaches
  // the division.
  if (grey <= g1) {
    cast = InterpolateZoneOffset(grey, 0, g1, 0, 0, point(0)[0], point(0)[1]);
  } else if (grey <= g2) {
    cast = InterpolateZoneOffset(grey, g1, g2, point(0)[0], point(0)[1], point(1)[0], point(1)[1]);
  } else if (grey <= g3) {
    cast = InterpolateZoneOffset(grey, g2, g3, point(1)[0], point(1)[1], point(2)[0], point(2)[1]);
  } else {
    cast = InterpolateZoneOffset(grey, g3, 255, point(2)[0], point(2)[1], 0, 0);
  }
  const std::array<float, 3> offsets = SplitCast(cast.angle, cast.radius * neutrality);
  *outRed = LimitToLevels(static_cast<float>(red) + offsets[0]);
  *outGreen = LimitToLevels(static_cast<float>(green) + offsets[1]);
  *outBlue = LimitToLevels(static_cast<float>(blue) + offsets[2]);
}
