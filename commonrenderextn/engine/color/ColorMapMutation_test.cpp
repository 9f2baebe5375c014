// Colour-map files are read from the driver's install folder and may be damaged: randomly damaged
// and cut copies of the generated file are refused, or loaded into maps whose transforms stay in
// range and read nothing past their tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <vector>

#include "ColorTestFiles.h"
#include "engine/color/CColorMapReader.h"
#include "engine/color/CColorMatcher.h"

namespace {

using Bytes = std::vector<BYTE>;

constexpr unsigned kSeed = 0xC0105EEDu;
constexpr int kCases = 1500;
constexpr WCHAR kMutatedPath[] = u"C:\\maps\\mutated.dat";
constexpr DWORD kMapsInFile = 3;
constexpr WORD kNeutralSelector = 32;

DWORD BigEndian32At(const Bytes& file, size_t at) {
  return DWORD{file[at]} << 24 | DWORD{file[at + 1]} << 16 | DWORD{file[at + 2]} << 8 | file[at + 3];
}

void PutBigEndian32(Bytes& file, size_t at, DWORD value) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<BYTE>(value >> (24 - 8 * i));
}

Bytes GeneratedFile() {
  std::ifstream in(OCEL_GENERATED_COLORMAP, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the generated file's maps begin, from its index.
std::vector<DWORD> BlockOffsets(const Bytes& file) {
  std::vector<DWORD> offsets;
  for (DWORD m = 0; m < kMapsInFile; ++m) offsets.push_back(BigEndian32At(file, 4 * m));
  return offsets;
}

DWORD Extreme32(std::mt19937& rng, DWORD size) {
  const DWORD values[] = {
      0,    1,        4,      255,        256,         size - 512, size - 511,  size - 1,
      size, size + 1, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFF, 0xFFFFFE00u, static_cast<DWORD>(rng())};
  return values[rng() % std::size(values)];
}

WORD Extreme16(std::mt19937& rng) {
  const WORD values[] = {
      0, 1, 2, 3, 4, 5, 7, 8, 15, 16, 17, 18, 31, 32, 33, 0x7FFF, 0x8000, 0xFFFF, static_cast<WORD>(rng())};
  return values[rng() % std::size(values)];
}

struct Mutation {
  const char* name;
  void (*apply)(Bytes& file, const std::vector<DWORD>& blocks, std::mt19937& rng);
};

// Offset of a 16-bit field within a map header: magic, table shapes, table and axis counts, kinds.
size_t HeaderField(std::mt19937& rng) {
  const size_t fields[] = {0, 2, 50, 52, 56, 58, 60, 62};
  return rng() % 2 ? 6 + 2 * (rng() % 16) : fields[rng() % std::size(fields)];
}

// The same field of every map, so that whichever map is loaded meets it.
void PutInEveryHeader(Bytes& file, const std::vector<DWORD>& blocks, size_t field, WORD value) {
  for (DWORD block : blocks) {
    file[block + field] = static_cast<BYTE>(value >> 8);
    file[block + field + 1] = static_cast<BYTE>(value);
  }
}

const Mutation kMutations[] = {
    {"flip bytes",
     [](Bytes& file, const std::vector<DWORD>&, std::mt19937& rng) {
       for (DWORD n = 1 + rng() % 8; n > 0; --n) file[rng() % file.size()] ^= 1u << (rng() % 8);
     }},
    {"index entry extreme",
     [](Bytes& file, const std::vector<DWORD>&, std::mt19937& rng) {
       const size_t entry = rng() % 2 ? rng() % kMapsInFile : kNeutralSelector + rng() % kMapsInFile;
       PutBigEndian32(file, 4 * entry, Extreme32(rng, static_cast<DWORD>(file.size())));
     }},
    {"header field extreme",
     [](Bytes& file, const std::vector<DWORD>& blocks, std::mt19937& rng) {
       for (DWORD n = 1 + rng() % 3; n > 0; --n) PutInEveryHeader(file, blocks, HeaderField(rng), Extreme16(rng));
     }},
    {"all table shapes alike",
     [](Bytes& file, const std::vector<DWORD>& blocks, std::mt19937& rng) {
       // One axis of every table changed together, so the shapes still agree.
       const size_t axis = rng() % 4;
       const WORD value = Extreme16(rng);
       for (size_t table = 0; table < 4; ++table) PutInEveryHeader(file, blocks, 6 + 8 * table + 2 * axis, value);
     }},
    {"random table bytes",
     [](Bytes& file, const std::vector<DWORD>& blocks, std::mt19937& rng) {
       const size_t first = blocks.front() + CColorMapReader::kHeaderBytes;
       for (DWORD n = 1 + rng() % 64; n > 0; --n)
         file[first + rng() % (file.size() - first)] = static_cast<BYTE>(rng());
     }},
    {"cut short", [](Bytes& file, const std::vector<DWORD>&, std::mt19937& rng) { file.resize(rng() % file.size()); }},
    {"garbage appended",
     [](Bytes& file, const std::vector<DWORD>&, std::mt19937& rng) {
       for (DWORD n = 1 + rng() % 600; n > 0; --n) file.push_back(static_cast<BYTE>(rng()));
     }},
};

_TColorMapSettings SettingsFor(DWORD mapNumber, WORD selector, BOOL gray) {
  _TColorMapSettings settings;
  settings.dwMapNumber = mapNumber;
  std::copy_n(kMutatedPath, std::size(kMutatedPath), settings.szFileName);
  settings.wNeutralSelector = selector;
  settings.bGray = gray;
  return settings;
}

// Colours that reach every grid cell corner, the grays and a few odd values.
const std::vector<DWORD>& SampleColours() {
  static const std::vector<DWORD> colours = [] {
    std::vector<DWORD> list;
    for (DWORD r = 0; r < 256; r += 51)
      for (DWORD g = 0; g < 256; g += 51)
        for (DWORD b = 0; b < 256; b += 51) list.push_back(r | g << 8 | b << 16);
    for (DWORD v = 0; v < 256; v += 15) list.push_back(v * 0x010101u);
    std::mt19937 rng(7);
    for (int i = 0; i < 64; ++i) list.push_back(rng() & 0xFFFFFF);
    return list;
  }();
  return colours;
}

// Loads one map of the file written at kMutatedPath and tells whether it loaded; a refusal must
// leave no map, a loaded map must give in-range values for every sample colour.
bool LoadAndMap(DWORD mapNumber, WORD selector, BOOL gray) {
  CColorMatcher matcher;
  const BOOL loaded = matcher.SetColorMap(SettingsFor(mapNumber, selector, gray), 100, {}, FALSE);
  _TColorMap* map = matcher.GetColorMap();
  if (!loaded) {
    EXPECT_EQ(nullptr, map);
    return false;
  }
  EXPECT_NE(nullptr, map);
  if (!map) return true;
  if (!gray) {
    EXPECT_TRUE(map->HasLookup());
    EXPECT_TRUE(map->wTableCount == 3 || map->wTableCount == 4);
    for (DWORD t = 0; t < map->wTableCount; ++t) EXPECT_NE(nullptr, map->apTables[t]);
  }
  for (DWORD colour : SampleColours()) {
    DWORD mapped = colour;
    matcher.MapColor(&mapped);
    // RGB output keeps the fourth byte clear; CMYK output uses all four.
    if (map->wTableCount == 3) {
      EXPECT_EQ(0u, mapped & 0xFF000000u) << std::hex << colour;
    }
  }
  return true;
}

TEST(ColorMapMutation, DamagedFilesAreRefusedOrGiveInRangeMaps) {
  const Bytes original = GeneratedFile();
  ASSERT_GT(original.size(), 1024u);
  const std::vector<DWORD> blocks = BlockOffsets(original);
  const WORD selectors[] = {0, kNeutralSelector, kNeutralSelector - 1, 63};
  std::mt19937 rng(kSeed);
  int nLoaded = 0;
  int nLoads = 0;
  for (int i = 0; i < kCases; ++i) {
    Bytes file = original;
    const Mutation& mutation = kMutations[rng() % std::size(kMutations)];
    mutation.apply(file, blocks, rng);
    colortest::WriteMapFile(kMutatedPath, file);
    SCOPED_TRACE(testing::Message() << "case " << i << ": " << mutation.name);
    // The maps of the file, and now and then one whose index entry is empty.
    const DWORD mapNumber = rng() % 8 ? 1 + rng() % kMapsInFile : 1 + rng() % CColorMapReader::kMaxMaps;
    if (LoadAndMap(mapNumber, selectors[rng() % std::size(selectors)], rng() % 8 == 0)) ++nLoaded;
    ++nLoads;
    zlogtest::TakeProcessLog();
    if (HasFailure()) break;
  }
  // Both outcomes were reached often enough to mean something.
  EXPECT_GT(nLoaded, nLoads / 10);
  EXPECT_LT(nLoaded, nLoads - nLoads / 10);
}

TEST(ColorMapMutation, FilesCutAtAnyLengthLoadOnlyTheMapsTheyHoldWhole) {
  const Bytes original = GeneratedFile();
  ASSERT_GT(original.size(), 1024u);
  // Where each part of the file begins; a map's tables end where the next part begins.
  std::set<size_t> starts = {original.size()};
  for (DWORD entry = 0; entry < CColorMapReader::kIndexEntries; ++entry) {
    if (const DWORD offset = BigEndian32At(original, 4 * entry)) starts.insert(offset);
  }
  // A map loads when its tables and its neutral table (RGB maps only) lie wholly in the file.
  std::vector<size_t> requiredLength;
  for (DWORD m = 0; m < kMapsInFile; ++m) {
    const DWORD block = BigEndian32At(original, 4 * m);
    size_t required = *starts.upper_bound(block);
    const bool bigEndian = original[block] == 'C';  // "CIS " or " SIC"
    const WORD tables =
        bigEndian ? original[block + 50] << 8 | original[block + 51] : original[block + 50] | original[block + 51] << 8;
    const bool rgb = tables == 3;
    const DWORD neutral = BigEndian32At(original, 4 * (kNeutralSelector + m));
    if (rgb && neutral != 0) required = std::max<size_t>(required, neutral + _TColorMap::kNeutralEntries);
    requiredLength.push_back(required);
  }
  // Every length through the index and the first header, around every part's start, and a
  // spread of lengths between.
  std::set<size_t> lengths;
  for (size_t n = 0; n <= CColorMapReader::kIndexBytes + CColorMapReader::kHeaderBytes + 16; ++n) lengths.insert(n);
  for (size_t start : starts) {
    for (size_t n = start - 2; n <= start + 2 && n <= original.size(); ++n) lengths.insert(n);
    const size_t headerEnd = start + CColorMapReader::kHeaderBytes;
    for (size_t n = headerEnd - 2; n <= headerEnd + 2 && n <= original.size(); ++n) lengths.insert(n);
  }
  for (size_t n = 0; n < original.size(); n += 97) lengths.insert(n);

  for (size_t length : lengths) {
    colortest::WriteMapFile(kMutatedPath, Bytes(original.begin(), original.begin() + length));
    for (DWORD m = 0; m < kMapsInFile; ++m) {
      EXPECT_EQ(length >= requiredLength[m], LoadAndMap(m + 1, kNeutralSelector, FALSE))
          << "length " << length << ", map " << m + 1;
    }
    zlogtest::TakeProcessLog();
    if (HasFailure()) break;
  }
}

}  // namespace
