/*
 * Supplies square threshold matrices as byte pointers, stored row by row, so entry (x, y) is at y
 * * size + x. The small ones are constant tables; the large ones come from one template that ranks
 * each cell by its coordinate bits, and are built on first use and then kept. Callers share this
 * storage and must not free it.
 */
#include "engine/color/DitherMatrices.h"

#include <array>

namespace dithermatrices {
namespace {

constexpr BYTE kPattern[kPatternSize * kPatternSize] = {
    2,   18,  146, 242, 174, 214, 178, 50,  34,  114, 194, 134, 70,  86,  230, 98,  162, 218, 182, 54,  6,   22,
    150, 246, 74,  90,  234, 102, 38,  118, 198, 138, 10,  26,  154, 250, 166, 222, 186, 58,  42,  122, 202, 142,
    78,  94,  238, 106, 170, 210, 190, 62,  14,  30,  158, 254, 66,  82,  226, 110, 46,  126, 206, 130};

constexpr BYTE kCluster[kClusterSize * kClusterSize] = {
    254, 238, 174, 34,  2,  18,  146, 206, 222, 126, 62,  106, 186, 90, 74, 142, 14,  30,  158, 202, 250, 234,
    170, 46,  182, 86,  70, 138, 218, 122, 58,  102, 246, 230, 166, 42, 10, 26,  154, 198, 214, 118, 54,  98,
    178, 82,  66,  134, 6,  22,  150, 194, 242, 226, 162, 38,  190, 94, 78, 130, 210, 114, 50,  110};

// Recursive dispersed ordering: the finest 2 x 2 level decides the most significant rank digit
// (0, 2, 3, 1), so neighbouring thresholds differ most and consecutive ones lie far apart. Ranks are spread evenly over
// the thresholds 1..255.
template <DWORD kSize>
std::array<BYTE, kSize * kSize> DispersedMatrix() {
  constexpr DWORD kQuadrantRank[2][2] = {{0, 2}, {3, 1}};  // [y bit][x bit]
  std::array<BYTE, kSize * kSize> matrix{};
  for (DWORD y = 0; y < kSize; ++y) {
    for (DWORD x = 0; x < kSize; ++x) {
      DWORD rank = 0;
      // The lowest coordinate bit goes in first and so ends up as the top base-4 digit. For size
      // 128 at x = 1, y = 0 the digits are 2 and six zeros: rank 8192.
      for (DWORD bit = 1; bit < kSize; bit <<= 1) rank = rank * 4 + kQuadrantRank[(y & bit) != 0][(x & bit) != 0];
      // Rank 8192 of 16384 gives 1 + 127 = 128; the added 1 keeps 0 out of the matrix.
      matrix[y * kSize + x] = static_cast<BYTE>(1 + rank * 255ull / (kSize * kSize));
    }
  }
  return matrix;
}

}  // namespace

const BYTE* Pattern8x8() { return kPattern; }
const BYTE* Cluster8x8() { return kCluster; }

const BYTE* Scatter128x128() {
  static const std::array<BYTE, kScatterSmallSize* kScatterSmallSize> matrix = DispersedMatrix<kScatterSmallSize>();
  return matrix.data();
}

const BYTE* Scatter256x256() {
  static const std::array<BYTE, kScatterLargeSize* kScatterLargeSize> matrix = DispersedMatrix<kScatterLargeSize>();
  return matrix.data();
}

}  // namespace dithermatrices
