// Colour-map files that do not fit are refused with a log line and never read past their end.
#include "engine/color/CColorMapReader.h"

#include <gtest/gtest.h>

#include <vector>

#include "ColorTestFiles.h"
#include "engine/color/CColorMatcher.h"

#include "EngineTestSupport.h"
namespace {

using colormapimage::Block;
using Bytes = std::vector<BYTE>;

constexpr size_t kFirstBlock = 256;  // the first block follows the index

// Overwrites two bytes in place, so the file keeps its length and a patch changes one field only.
void Put16(Bytes& file, size_t at, WORD value) {
  file[at] = static_cast<BYTE>(value >> 8);
  file[at + 1] = static_cast<BYTE>(value);
}

// With selector 32 the reader looks for block 1's neutral table in index entry 32 + 0.
Bytes FileWith(const Block& block, WORD selector = 32) {
  Block withNeutral = block;
  withNeutral.neutral = colormapimage::IdentityNeutral();
  return colormapimage::BuildFile({withNeutral}, selector);
}

Block Grid(WORD points) { return colormapimage::GridBlock(3, points, colortest::Scrambled); }

// Seventeen points is the smallest grid the reader accepts, so one changed field is enough to have
// it refused.
Bytes Standard() { return FileWith(Grid(17)); }

// Header field offsets of the first block.
constexpr size_t Dimension(DWORD table, DWORD axis) { return kFirstBlock + 6 + 8 * table + 2 * axis; }
constexpr size_t kTableCount = kFirstBlock + 50;
constexpr size_t kDimensionCount = kFirstBlock + 52;
constexpr size_t kKind0 = kFirstBlock + 56;

// One way to spoil a file: make builds it, then the patches are written at offsets from the start
// of the file, so they reach the index as well as the block.
struct BadFile {
  const char* name;
  Bytes (*make)();
  std::vector<std::pair<size_t, WORD>> patches;  // 16-bit fields written high byte first
  WORD selector;
  const char16_t* reason;
};

// The reader reports the first check that fails, so these reasons also pin the order of its
// checks. Sixteen points pass the grid shift and fail the minimum, while 32 points already fail
// the shift.
const BadFile kBadFiles[] = {
    {"neutral index past the table", [] { return FileWith(Grid(17), 64); }, {}, 64, u"neutral table outside the index"},
    {"first axis of 16 points", [] { return FileWith(Grid(16)); }, {}, 32, u"grid too small"},
    {"first axis of 32 points", [] { return FileWith(Grid(32)); }, {}, 32, u"grid size"},
    {"third axis too small",
     Standard,
     {{Dimension(0, 2), 16}, {Dimension(1, 2), 16}, {Dimension(2, 2), 16}, {Dimension(3, 2), 16}},
     32,
     u"grid too small"},
    {"two axes", Standard, {{kDimensionCount, 2}}, 32, u"grid needs three axes"},
    {"four axes", Standard, {{kDimensionCount, 4}}, 32, u"too many dimensions"},
    {"five tables", Standard, {{kTableCount, 5}}, 32, u"table count"},
    {"table shapes differ", Standard, {{Dimension(2, 1), 18}}, 32, u"table shapes differ"},
    {"packed first axis", Standard, {{kKind0, 2}}, 32, u"table smaller than its strides"},
    {"short last table",
     [] {
       // Without a neutral table the output tables end the file, so dropping one byte cuts the
       // last of them. The size check reports it before any table is read.
       Bytes file = colormapimage::BuildFile({Grid(17)}, 0);
       file.pop_back();
       return file;
     },
     {},
     0,
     u"tables beyond the end of the file"},
    {"block offset past the end", Standard, {{0, 0x7F00}}, 32, u"short header"},
    {"bad magic", Standard, {{kFirstBlock, 0x5849}}, 32, u"bad magic"},
    {"short index", [] { return Bytes(100, 0); }, {}, 32, u"short index"},
    {"neutral table past the end",
     [] {
       // The neutral table is last in the file, so the output tables still load whole and only the
       // final read comes up short.
       Bytes file = Standard();
       file.resize(file.size() - 10);
       return file;
     },
     {},
     32,
     u"short neutral table"},
};

class ColorMapBadInput : public ::testing::TestWithParam<BadFile> {};

TEST_P(ColorMapBadInput, IsRefusedWithALogLine) {
  const BadFile& bad = GetParam();
  Bytes file = bad.make();
  for (auto [offset, value] : bad.patches) Put16(file, offset, value);
  colortest::WriteMapFile(colortest::kMapPath, file);
  // Empties the log first, so that the messages found below come from this case alone.
  zlogtest::TakeProcessLog();

  _TColorMapSettings settings;
  settings.dwMapNumber = 1;
  std::copy_n(colortest::kMapPath, std::size(colortest::kMapPath), settings.szFileName);
  settings.wNeutralSelector = bad.selector;
  CColorMatcher matcher;
  // Goes through the matcher, so one call covers both the reader's reason and the general message
  // the matcher logs for the result code.
  EXPECT_FALSE(matcher.SetColorMap(settings, 100, {}, FALSE));
  EXPECT_EQ(nullptr, matcher.GetColorMap());

  const auto log = zlogtest::TakeProcessLog();
  EXPECT_TRUE(colortest::HasMessage(log, u"Color map file is corrupt."));
  EXPECT_TRUE(colortest::HasMessage(log, std::u16string(u"Color map block 1 refused: ") + bad.reason));
}

INSTANTIATE_TEST_SUITE_P(Files, ColorMapBadInput, ::testing::ValuesIn(kBadFiles), enginetest::CaseName());

// Accepting counterpart of the refused cases: 31 is the largest first axis whose shift is still 4,
// and selector 63 plus block index 0 is the last entry below 64.
TEST(ColorMapReader, AcceptsTheLargestGridAndTheLastIndexEntry) {
  colortest::WriteMapFile(colortest::kMapPath, FileWith(Grid(31), 63));
  _TColorMapSettings settings;
  settings.dwMapNumber = 1;
  std::copy_n(colortest::kMapPath, std::size(colortest::kMapPath), settings.szFileName);
  settings.wNeutralSelector = 63;  // block 1's neutral table in the index's last entry
  CColorMatcher matcher;
  ASSERT_TRUE(matcher.SetColorMap(settings, 100, {}, FALSE));
  EXPECT_EQ(4, matcher.GetColorMap()->wGridShift);
  EXPECT_NE(nullptr, matcher.GetColorMap()->pNeutral);
}

}  // namespace
