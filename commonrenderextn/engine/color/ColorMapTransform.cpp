/*
 * Converts one colour in place to RGB or CMYK. The components pass through the map's tone curves
 * and, if the map has a grid, through trilinear interpolation of its tables. Grid results are kept
 * in the map's own cache, so a transform also writes to the map.
 */
#include "engine/color/ColorMapTransform.h"

namespace {

constexpr DWORD kRgbMask = 0x00FFFFFF;
constexpr DWORD kLowBits = 0x010101;

BYTE Component(DWORD colour, int index) { return static_cast<BYTE>(colour >> (8 * index)); }

// Grid cell and its 1/16 fraction for a curve value; 255 lands on the last grid point.
struct Cell {
  DWORD index;
  int fraction;
};
// Value 55 gives cell 3, fraction 7. For 255 the full fraction 16 reaches point 16, so index + 1
// stays within 17 points per axis.
Cell CellOf(BYTE v) { return v == 255 ? Cell{15, 16} : Cell{static_cast<DWORD>(v >> 4), v & 15}; }

// Trilinear interpolation of every output table at the three curve values.
DWORD Interpolate(const _TColorMap& map, const BYTE values[3]) {
  const Cell c0 = CellOf(values[0]);
  const Cell c1 = CellOf(values[1]);
  const Cell c2 = CellOf(values[2]);
  const DWORD origin = map.pStride1[c0.index] + map.pStride2[c1.index] + c2.index;
  const DWORD step0 = map.pStride1[c0.index + 1] - map.pStride1[c0.index];
  const DWORD step1 = map.pStride2[c1.index + 1] - map.pStride2[c1.index];
  DWORD result = 0;
  for (DWORD t = 0; t < map.wTableCount; ++t) {
    const BYTE* p = map.apTables[t] + origin;
    // Along the first axis (kept in 1/16 units), then the second, then the third.
    auto first = [&](DWORD offset) {
      // Between 10 and 20 at fraction 8 this gives 160 + 80 = 240, which is 15 in sixteenths.
      return int{p[offset]} * 16 + (int{p[offset + step0]} - int{p[offset]}) * c0.fraction;
    };
    auto second = [&](DWORD offset) {
      const int a = first(offset);
      const int b = first(offset + step1);
      return a + (((b - a) * c1.fraction) >> 4);
    };
    const int low = second(0);
    const int high = second(1);
    // Adding 8 rounds to nearest: 247 sixteenths give 15, 248 give 16.
    const int value = (low + (((high - low) * c2.fraction) >> 4) + 8) >> 4;
    result |= static_cast<DWORD>(value < 0 ? 0 : value > 255 ? 255 : value) << (8 * t);
  }
  return result;
}

bool HasExtremeByte(DWORD value) {
  for (int i = 0; i < 3; ++i) {
    const BYTE b = Component(value, i);
    if (b == 0 || b == 255) return true;
  }
  return false;
}

}  // namespace

void ColorMapTransformRGB(_TColorMap* map, DWORD* colour) {
  const DWORD input = *colour & kRgbMask;
  const BYTE r = Component(input, 0), g = Component(input, 1), b = Component(input, 2);
  if (!map->HasLookup()) {
    *colour = map->abCurves[0][r] | DWORD{map->abCurves[1][g]} << 8 | DWORD{map->abCurves[2][b]} << 16;
    return;
  }
  if (r == g && g == b && map->pNeutral) {
    *colour = map->pNeutral[map->abCurves[0][r]] * kLowBits;
    return;
  }
  // Colours differing only in their lowest bits share an entry: the lookup reads the curves
  // at the odd value.
  const DWORD slot = ((r >> 1) & 15u) << 8 | ((g >> 1) & 15u) << 4 | ((b >> 1) & 15u);
  const DWORD key = input & ~kLowBits;
  _TColorMap::_TCacheEntry& entry = map->pCache[slot];
  // Keys have a clear fourth byte, so a reset slot misses; a colliding colour overwrites the
  // entry.
  if (entry.dwKey != key) {
    const BYTE values[3] = {map->abCurves[0][r | 1], map->abCurves[1][g | 1], map->abCurves[2][b | 1]};
    entry.dwKey = key;
    entry.dwValue = Interpolate(*map, values);
  }
  // Putting the input's lowest bits back keeps colours that share an entry distinct. A result with
  // a 0 or 255 component is left whole, since this could turn 0 into 1 or 255 into 254.
  const DWORD value = entry.dwValue;
  *colour = HasExtremeByte(value) ? value : (value & ~kLowBits) | (input & kLowBits);
}

void ColorMapTransformCMYK(_TColorMap* map, DWORD* colour) {
  const DWORD input = *colour & kRgbMask;
  const BYTE r = Component(input, 0), g = Component(input, 1), b = Component(input, 2);
  if (!map->HasLookup()) {
    *colour = DWORD{static_cast<BYTE>(255 - map->abCurves[0][r])} |
              DWORD{static_cast<BYTE>(255 - map->abCurves[1][g])} << 8 |
              DWORD{static_cast<BYTE>(255 - map->abCurves[2][b])} << 16;
    return;
  }
  // Here the key is the whole colour, so no lowest bits need restoring.
  const DWORD slot = (r & 15u) << 8 | (g & 15u) << 4 | (b & 15u);
  _TColorMap::_TCacheEntry& entry = map->pCache[slot];
  if (entry.dwKey != input) {
    const BYTE values[3] = {map->abCurves[0][r], map->abCurves[1][g], map->abCurves[2][b]};
    entry.dwKey = input;
    entry.dwValue = Interpolate(*map, values);
  }
  *colour = entry.dwValue;
}
