// The raster pipeline's wide paths: whole vectors of pixels per step, with the widest
// instruction set the processor offers chosen at the first call. Each function gives exactly
// what the per-pixel code beside its caller gives; the callers keep that code as the reference.
#pragma once

#include <windows.h>

#include <cstddef>

namespace rasterwide {

// Converts pixels [0, done) of a row of bytesPerPixel-byte pixels (3 or 4) into working words and
// returns done; the caller converts pixels [done, count) itself. Each output word is the input
// pixel's bytes picked by pick[0..3] (a byte index 0-3 within the pixel, or 0x80 for a zero
// byte), then ANDed with mask. Reads only the row's count * bytesPerPixel bytes, from the first
// pixel on; a 4-byte row may be converted in place.
DWORD ConvertPixels(const BYTE* source, DWORD* destination, DWORD count, DWORD bytesPerPixel, const BYTE pick[4],
                    DWORD mask);

// The leading pixels of the row whose working words, converted as ConvertPixels converts them,
// equal reference's: a whole number of vectors, each either all equal or the first that is not,
// and at most what ConvertPixels would convert. The caller compares the pixels from there on.
DWORD CountMatchingConverted(const BYTE* source, const DWORD* reference, DWORD count, DWORD bytesPerPixel,
                             const BYTE pick[4], DWORD mask);

// Sets count words to value.
void FillWords(DWORD* words, DWORD value, size_t count);
// Sets count bytes to value as memset does, but writes only the stretches that are not value
// already: erasing a band that was drawn on sparsely reads most of it rather than writing it.
void EraseBytes(BYTE* bytes, BYTE value, size_t count);

// First index i < count with a[i] != b[i], else count.
size_t FindFirstDifferent(const DWORD* a, const DWORD* b, size_t count);
// First index i < count with a[i] != value, else count.
size_t FindFirstNotEqual(const DWORD* a, DWORD value, size_t count);
// First index k < count with row[k] == seed[k] or row[k] == row[k + 1], else count. Reads row[count].
size_t FindLiteralStop(const DWORD* row, const DWORD* seed, size_t count);

// The same scans over bytes, for the row compressions that work on bytes rather than pixels.
// First index i < count with bytes[i] != value, else count.
size_t FindFirstByteNotEqual(const BYTE* bytes, BYTE value, size_t count);
// First index i < count with a[i] != b[i], else count.
size_t FindFirstByteDifferent(const BYTE* a, const BYTE* b, size_t count);

// First index d < count where both flag rows have 0x80000, 0x200 or 0x4 in common, or the first
// has 0x80 and the second 0x20; else count.
size_t FindBlockCandidate(const DWORD* flags1, const DWORD* flags2, size_t count);
// First index j < count with flags[j] & bits, else count.
size_t FindFlagged(const DWORD* flags, DWORD bits, size_t count);

// The pair kernel's view of a layout, for SettlePairColumns.
struct PairSettling {
  DWORD dwWhite;
  DWORD dwMask;       // of the average: channel by channel (a + b) >> 1, then the mask
  DWORD dwThreshold;  // T
  // The colour distance: the sum over the four bytes of the pixel word (lowest first) of
  // weight x |difference|, shifted right by dwDistanceShift.
  DWORD adwWeights[4];
  DWORD dwDistanceShift;
};

// Settles whole quartets of columns (counted from 0) of the pair kernel at once, rows and flags
// exactly as the kernel leaves them, while no odd column of a vector of quartets could start a
// horizontal pair (a column with ink in both rows and no vertical pair, after a column without
// one); such columns, which chain across quartets, are left to the caller. A quartet starts
// afresh (its even columns ignore the state of the column before), so the caller goes on at
// the returned column (a multiple of 4) with any state. Returns the columns settled.
size_t SettlePairColumns(DWORD* upper, const DWORD* lower, size_t count, DWORD* flags, const PairSettling& settling);

// Settles columns from 0 in groups of 8 of the block kernel: both flag rows hold two whole 2 x 4
// blocks (twoByFour, twoByFourOther) and rows 0 and 2 hold one colour c == c & mask at the
// blocks' first columns, and the caller knows the block left of column 0 cannot be joined. With
// joinFlags (T / 8 > 0) each group becomes one 4 x 8 block (joinFlags: start and other columns
// of the first flag row, then of the second); otherwise nothing changes. Returns the columns
// settled.
size_t SettleBlockColumns(DWORD* const rows[4], DWORD* flags1, DWORD* flags2, size_t count, DWORD twoByFour,
                          DWORD twoByFourOther, DWORD mask, const DWORD* joinFlags);

// Fills whole 4 x 8 blocks from column 0 on while flags[j] has startFlag and none of
// earlierFlags: columns j .. j + 7 of all four rows take rows[0][j]. Returns the columns filled.
size_t FillFourByEightBlocks(DWORD* const rows[4], const DWORD* flags, size_t count, DWORD startFlag,
                             DWORD earlierFlags);

}  // namespace rasterwide
