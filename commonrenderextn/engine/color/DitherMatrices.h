// The threshold matrices of the four dithers (static tables, rows top to bottom).
#pragma once

#include <windows.h>

namespace dithermatrices {

constexpr DWORD kPatternSize = 8;
constexpr DWORD kClusterSize = 8;
constexpr DWORD kScatterSmallSize = 128;
constexpr DWORD kScatterLargeSize = 256;

const BYTE* Pattern8x8();
const BYTE* Cluster8x8();
// Dispersed thresholds 1..255; in the 128 x 128 matrix every value appears 64 or 65 times.
const BYTE* Scatter128x128();
const BYTE* Scatter256x256();

}  // namespace dithermatrices
