/*
 * Supplies the built-in hatch rows and rounds colours to a small set of levels. The hatches are
 * written as 16-bit rows and spread into bytes at compile time, so Rows merely hands out pointers
 * into constant data.
 */
#include "commonrenderextn/translation/HatchPatterns.h"

#include <array>
#include <cstdlib>

namespace {

using Pattern = std::array<WORD, HatchPatterns::kSize>;

// Bit 15 is the leftmost pixel, so 0xC000 sets the two left ones and 3 the two right ones. The
// 0x8001 in the last row of the diagonals carries the line across the tile's edge when the pattern
// repeats.
constexpr Pattern kWordRows[HatchPatterns::kCount] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFFFF, 0xFFFF},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    {0xC000, 0x6000, 0x3000, 0x1800, 0x0C00, 0x0600, 0x0300, 0x0180, 0x00C0, 0x0060, 0x0030, 0x0018, 0x000C, 0x0006,
     0x0003, 0x8001},
    {0x0003, 0x0006, 0x000C, 0x0018, 0x0030, 0x0060, 0x00C0, 0x0180, 0x0300, 0x0600, 0x0C00, 0x1800, 0x3000, 0x6000,
     0xC000, 0x8001},
    {3, 3, 3, 3, 3, 3, 3, 0xFFFF, 0xFFFF, 3, 3, 3, 3, 3, 3, 3},
    {0xC003, 0x6006, 0x300C, 0x1818, 0x0C30, 0x0660, 0x03C0, 0x0180, 0x03C0, 0x0660, 0x0C30, 0x1818, 0x300C, 0x6006,
     0xC003, 0x8001},
};

// The rows as bytes, most significant byte first.
struct ByteRows {
  BYTE bytes[HatchPatterns::kCount][HatchPatterns::kSize * HatchPatterns::kRowBytes];
  constexpr ByteRows() : bytes() {
    for (ULONG hatch = 0; hatch < HatchPatterns::kCount; ++hatch)
      for (LONG row = 0; row < HatchPatterns::kSize; ++row) {
        // Splitting by shifts gives the same bytes whatever the machine's byte order: 0x6000
        // becomes 0x60, 0x00.
        bytes[hatch][2 * row] = static_cast<BYTE>(kWordRows[hatch][row] >> 8);
        bytes[hatch][2 * row + 1] = static_cast<BYTE>(kWordRows[hatch][row] & 0xFF);
      }
  }
};
constexpr ByteRows kByteRows;

constexpr int kLevels[] = {0, 84, 180, 210, 255};

DWORD QuantizeChannel(DWORD value) {
  int best = kLevels[0];
  // The strict comparison keeps the earlier level on a tie, which is the lower one only while
  // kLevels is ascending: 42 gives 0, 43 gives 84.
  for (int level : kLevels)
    if (std::abs(static_cast<int>(value) - level) < std::abs(static_cast<int>(value) - best)) best = level;
  return static_cast<DWORD>(best);
}

}  // namespace

const BYTE* HatchPatterns::Rows(ULONG hatch) { return hatch < kCount ? kByteRows.bytes[hatch] : nullptr; }

// The channels are rounded separately and the top byte comes out as zero.
DWORD HatchPatterns::Quantize(DWORD colour) {
  return QuantizeChannel(colour & 0xFF) | (QuantizeChannel((colour >> 8) & 0xFF) << 8) |
         (QuantizeChannel((colour >> 16) & 0xFF) << 16);
}
