/*
 * Computes three 256-entry byte curves in integer arithmetic, using logarithms so that a power
 * becomes a multiplication and an addition. Build works on one scratch curve: gamma rewrites the
 * identity, contrast reads what gamma left, and the scale copies the result to the outputs, so the
 * order of the stages matters. Floating point is used just to fill the logarithm table on first
 * use.
 */
#include "engine/color/ToneCurves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tonecurves {
namespace {

// Nearest integers to 128 e^(k - 0.875), k = 0..6.
constexpr int kExpBase[] = {53, 145, 394, 1072, 2913, 7919, 21526};
constexpr int kExpBias = 3584;               // 0.875 in 4.12
constexpr LONGLONG kLn255Scaled = 92968960;  // 4096 * 4096 ln 255, rounded as the curve needs
constexpr LONGLONG kLn255 = 22697;
// Beyond the last table entry: at least any curve entry can hold.
constexpr int kExpCeiling = 255;

constexpr BYTE kFixedGray[kEntries] = {
    0,   7,   11,  15,  18,  20,  23,  25,  27,  30,  32,  34,  35,  37,  39,  41,  43,  44,  46,  48,  49,  51,
    52,  54,  55,  57,  58,  60,  61,  63,  64,  65,  67,  68,  69,  71,  72,  73,  74,  76,  77,  78,  79,  81,
    82,  83,  84,  85,  87,  88,  89,  90,  91,  92,  93,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105,
    106, 107, 108, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 122, 123, 124, 125, 126, 127,
    128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 146, 147,
    148, 149, 150, 151, 152, 152, 153, 154, 155, 156, 157, 158, 158, 159, 160, 161, 162, 163, 163, 164, 165, 166,
    167, 168, 168, 169, 170, 171, 172, 172, 173, 174, 175, 176, 176, 177, 178, 179, 180, 180, 181, 182, 183, 183,
    184, 185, 186, 187, 187, 188, 189, 190, 190, 191, 192, 193, 193, 194, 195, 196, 196, 197, 198, 199, 199, 200,
    201, 202, 202, 203, 204, 205, 205, 206, 207, 207, 208, 209, 210, 210, 211, 212, 213, 213, 214, 215, 215, 216,
    217, 218, 218, 219, 220, 220, 221, 222, 222, 223, 224, 225, 225, 226, 227, 227, 228, 229, 229, 230, 231, 231,
    232, 233, 234, 234, 235, 236, 236, 237, 238, 238, 239, 240, 240, 241, 242, 242, 243, 244, 244, 245, 246, 246,
    247, 248, 248, 249, 250, 250, 251, 252, 252, 253, 254, 254, 254, 255};

const std::array<int, kEntries>& LnTable() {
  static const std::array<int, kEntries> table = [] {
    std::array<int, kEntries> t{};
    for (int i = 1; i < kEntries; ++i) t[i] = static_cast<int>(std::lround(4096.0 * std::log(static_cast<double>(i))));
    return t;
  }();
  return table;
}

BYTE ClampToByte(LONGLONG value) { return static_cast<BYTE>(std::clamp<LONGLONG>(value, 0, 255)); }

// Rounded 4.12 product, with an arithmetic shift.
LONGLONG Scale12(LONGLONG a, LONGLONG b) { return (a * b + 2048) >> 12; }

}  // namespace

int FixedLn(int i) { return i <= 0 || i >= kEntries ? 0 : LnTable()[i]; }

int FixedExp(LONGLONG y) {
  // The argument is a 16-bit quantity: anything below its range is far below 1/255 and gives 0
  // (a wrapped value would give a bright entry for a very dark one); above it is the top of the
  // table.
  if (y + kExpBias < 0) return 0;
  if (y + kExpBias > 32767) return kExpCeiling;
  const int b = static_cast<int>(y + kExpBias);
  // Splits b into a whole part k, rounded to nearest, and a remainder f of -2048..2047, so the
  // result is e^(k - 0.875) times e^(f / 4096). For y = 0, b is 3584, k is 1 and f is -512.
  const int k = (b + 2048) >> 12;
  // k reaches 7 at y = 23040, where the true value is already about 277.
  if (k >= static_cast<int>(std::size(kExpBase))) return kExpCeiling;
  const int f = b - 4096 * k;
  // Nested Taylor series 1 + f (1 + f/2 (1 + f/3 (1 + f/4))), innermost bracket first, with each
  // step brought back to 4.12.
  const int p1 = ((((f + 16384) >> 2) * (f / 3) + 2048) >> 12) + 4096;
  const int p2 = ((p1 * f + 2048) >> 13) + 4096;
  const int p3 = static_cast<int16_t>((p2 * f + 2048) >> 12) + 4096;
  // The factors carry 12 and 7 fraction bits, hence the shift by 19 after adding half a unit. For
  // y = 0 this is 3615 * 145, which rounds to 1. Results can exceed 255, so Build clamps them.
  return (p3 * kExpBase[k] + 262144) >> 19;
}

const BYTE* FixedGrayCurve() { return kFixedGray; }

void Build(BYTE curves[kCurveCount][kEntries], LONG gamma, const _TCurveParameters& parameters, BOOL gray, BOOL mean) {
  const bool fixedGray = gray && mean;
  BYTE curve[kEntries];
  for (int x = 0; x < kEntries; ++x) curve[x] = static_cast<BYTE>(x);

  // Gamma: 255 (x / 255) ^ (e / 100).
  const LONGLONG e = LONGLONG{gamma} * parameters.sGammaPercent / 100;
  if (e >= 1000) {
    std::fill(curve + 1, curve + 255, 0);
  } else if (e == 100) {
    if (fixedGray) std::memcpy(curve, kFixedGray, kEntries);
  } else if (e >= 0) {
    const LONGLONG g = (e * 4096 + 50) / 100;
    // h is 4096 (1 - e / 100) ln 255, which makes 255 map to itself. With e = 50, g is 2048 and h
    // is 11349; x = 64 gives 8518 + 11349 = 19867, whose exponential is 128.
    const LONGLONG h = (kLn255Scaled - kLn255 * g) >> 12;
    for (int x = 1; x < 255; ++x) {
      const int source = fixedGray ? kFixedGray[x] : x;
      curve[x] = ClampToByte(FixedExp(Scale12(g, FixedLn(source)) + h));
    }
  }
  // A negative product leaves the identity curve.

  // Contrast: an S-curve around 127.
  const LONGLONG contrast = parameters.sContrastPercent;
  if (contrast != 100 && contrast >= 0) {
    const LONGLONG d = (contrast * 4096 + 50) / 100;
    // k makes 127 the fixed point of 127 (v / 127)^(d / 4096). At 200 percent k is -19842, and v =
    // 64 gives 32.
    const LONGLONG k = Scale12(4096 - d, FixedLn(127));
    for (int x = 1; x < 255; ++x) {
      const int v = curve[x];
      // The upper half mirrors the lower: at 200 percent, v = 200 is computed from 55, which gives
      // 24, hence 231.
      curve[x] = v < 128 ? ClampToByte(FixedExp(Scale12(d, FixedLn(v)) + k))
                         : ClampToByte(255 - FixedExp(Scale12(d, FixedLn(255 - v)) + k));
    }
  }

  for (int c = 0; c < kCurveCount; ++c) {
    // The last entry is not scaled: at 50 percent, entry 254 of an identity curve becomes 127
    // while entry 255 stays 255.
    for (int x = 0; x < 255; ++x) curves[c][x] = ClampToByte(LONGLONG{curve[x]} * parameters.asScalePercent[c] / 100);
    curves[c][255] = 255;
  }
}

}  // namespace tonecurves
