// Per-channel tone curves in 4.12 fixed point: gamma, contrast and scale.
#pragma once

#include <windows.h>

// The five curve percentages of a colour map request.
struct _TCurveParameters {
  SHORT sGammaPercent = 100;
  SHORT sContrastPercent = 100;
  SHORT asScalePercent[3] = {100, 100, 100};
};

namespace tonecurves {

constexpr int kCurveCount = 3;
constexpr int kEntries = 256;

// Nearest integer to 4096 ln i for i = 1..255; 0 for 0.
int FixedLn(int i);
// e^(y / 4096) in whole units, from a 4.12 argument; 0 far below the table's range.
int FixedExp(LONGLONG y);
// The fixed 256-entry curve used for gray with the plain mean.
const BYTE* FixedGrayCurve();

// Builds the three curves (entries 0 = 0 and 255 = 255). gamma is in hundredths (100 = 1.0).
void Build(BYTE curves[kCurveCount][kEntries], LONG gamma, const _TCurveParameters& parameters, BOOL gray, BOOL mean);

}  // namespace tonecurves
