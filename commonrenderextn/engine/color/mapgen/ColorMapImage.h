// Builds the bytes of a colour-map file: a 64-entry big-endian index, 512-byte block headers
// with their output tables, and neutral tables. Used by the build-time generator and by tests.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace colormapimage {

struct Block {
  bool bigEndian = true;  // "CIS " (fields high byte first) or " SIC"
  WORD tableCount = 3;
  WORD dimensionCount = 3;
  WORD dimensions[4] = {17, 17, 17, 0};  // written for every table
  WORD kind = 0;
  std::vector<std::vector<BYTE>> tables;
  std::vector<BYTE> neutral;  // empty: none
};

// Grid value of output table t at grid point (i0, i1, i2).
using GridFunction = std::function<BYTE(DWORD table, DWORD i0, DWORD i1, DWORD i2)>;

// A block whose tables hold f over a dims^3 grid laid out i0 * d0 * d1 + i1 * d1 + i2.
Block GridBlock(WORD tableCount, WORD points, const GridFunction& f, bool bigEndian = true);
// Output channel t follows input channel t (inverted for four-table, CMYK, output).
Block IdentityBlock(WORD tableCount, bool bigEndian = true);
std::vector<BYTE> IdentityNeutral();

// The file: block m at index entry m, its neutral table at entry neutralSelector + m.
std::vector<BYTE> BuildFile(const std::vector<Block>& blocks, WORD neutralSelector);

}  // namespace colormapimage
