/*
 * Assembles a colour-map file in memory. Grid blocks are filled from a function of the grid point,
 * then BuildFile reserves the index, appends each block's header and tables, and finally appends
 * the neutral tables. Each index entry is filled in when the offset of its data becomes known. The
 * index is big-endian throughout, while header fields follow the byte order of their own block.
 */
#include "engine/color/mapgen/ColorMapImage.h"

#include <algorithm>

namespace colormapimage {
namespace {

constexpr DWORD kIndexBytes = 256;
constexpr DWORD kHeaderBytes = 512;

void PutBigEndian32(std::vector<BYTE>& file, size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<BYTE>(value >> (24 - 8 * i));
}

// The value 17 is stored as 00 11 (hex) in a big-endian header and as 11 00 otherwise.
void Put16(std::vector<BYTE>& header, size_t at, WORD value, bool bigEndian) {
  header[at + (bigEndian ? 0 : 1)] = static_cast<BYTE>(value >> 8);
  header[at + (bigEndian ? 1 : 0)] = static_cast<BYTE>(value);
}

std::vector<BYTE> Header(const Block& block) {
  std::vector<BYTE> header(kHeaderBytes, 0);
  const char* magic = block.bigEndian ? "CIS " : " SIC";
  std::copy(magic, magic + 4, header.begin());
  // All four table slots receive the dimensions, even when the block has three tables.
  for (DWORD t = 0; t < 4; ++t)
    for (DWORD axis = 0; axis < 4; ++axis) Put16(header, 6 + 8 * t + 2 * axis, block.dimensions[axis], block.bigEndian);
  Put16(header, 50, block.tableCount, block.bigEndian);
  Put16(header, 52, block.dimensionCount, block.bigEndian);
  for (DWORD t = 0; t < 4; ++t) Put16(header, 56 + 2 * t, block.kind, block.bigEndian);
  return header;
}

}  // namespace

Block GridBlock(WORD tableCount, WORD points, const GridFunction& f, bool bigEndian) {
  Block block;
  block.bigEndian = bigEndian;
  block.tableCount = tableCount;
  block.dimensions[0] = block.dimensions[1] = block.dimensions[2] = points;
  for (DWORD t = 0; t < tableCount; ++t) {
    std::vector<BYTE> table(size_t{points} * points * points);
    // The last coordinate varies fastest: with 17 points, (1, 2, 3) lands at (17 + 2) * 17 + 3 =
    // 326.
    for (DWORD i0 = 0; i0 < points; ++i0)
      for (DWORD i1 = 0; i1 < points; ++i1)
        for (DWORD i2 = 0; i2 < points; ++i2) table[(i0 * points + i1) * points + i2] = f(t, i0, i1, i2);
    block.tables.push_back(std::move(table));
  }
  return block;
}

Block IdentityBlock(WORD tableCount, bool bigEndian) {
  return GridBlock(
      tableCount, 17,
      [tableCount](DWORD t, DWORD i0, DWORD i1, DWORD i2) -> BYTE {
        const DWORD coordinate[3] = {i0, i1, i2};
        if (t >= 3) return 0;  // no black generation
        // The clamp must come before the byte cast: the last grid point gives 16 * 16 = 256, which
        // would otherwise wrap to 0 instead of 255.
        const BYTE level = static_cast<BYTE>(std::min<DWORD>(255, coordinate[t] * 16));
        return tableCount == 4 ? static_cast<BYTE>(255 - level) : level;
      },
      bigEndian);
}

std::vector<BYTE> IdentityNeutral() {
  std::vector<BYTE> neutral(256);
  for (DWORD i = 0; i < 256; ++i) neutral[i] = static_cast<BYTE>(i);
  return neutral;
}

// Pass at most 64 blocks, one for each index entry. A nonzero neutralSelector must not be below
// the block count, or a neutral offset would replace a block's offset.
std::vector<BYTE> BuildFile(const std::vector<Block>& blocks, WORD neutralSelector) {
  std::vector<BYTE> file(kIndexBytes, 0);
  for (size_t m = 0; m < blocks.size(); ++m) {
    // The offset is taken before appending, so it points at the block's header.
    PutBigEndian32(file, 4 * m, static_cast<DWORD>(file.size()));
    const std::vector<BYTE> header = Header(blocks[m]);
    file.insert(file.end(), header.begin(), header.end());
    for (const std::vector<BYTE>& table : blocks[m].tables) file.insert(file.end(), table.begin(), table.end());
  }
  for (size_t m = 0; m < blocks.size(); ++m) {
    // A skipped table leaves its index entry at 0. With selector 32 and three blocks of which the
    // last has no neutral table, entries 32 and 33 are set and 34 stays 0.
    if (blocks[m].neutral.empty() || neutralSelector == 0 || neutralSelector + m >= 64) continue;
    PutBigEndian32(file, 4 * (neutralSelector + m), static_cast<DWORD>(file.size()));
    file.insert(file.end(), blocks[m].neutral.begin(), blocks[m].neutral.end());
  }
  return file;
}

}  // namespace colormapimage
