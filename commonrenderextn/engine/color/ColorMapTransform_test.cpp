// The lookup transforms on a known grid: exact at grid points, between the neighbours
// elsewhere, and the same with and without the cache.
#include "engine/color/ColorMapTransform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "ColorTestFiles.h"
#include "engine/color/CColorMapReader.h"
#include "engine/file/CDrvFile.h"

namespace {

constexpr DWORD kPoints = 17;

// A map of scrambled grid values with identity curves, loaded from a file.
class KnownMap : public ::testing::Test {
 protected:
  void Load(WORD tables) {
    colortest::WriteMapFile(
        colortest::kMapPath,
        colormapimage::BuildFile({colormapimage::GridBlock(tables, kPoints, colortest::Scrambled)}, 0));
    CDrvFile file(colortest::kMapPath, CDrvFile::kRead);
    ASSERT_TRUE(file.ReOpen());
    CColorMapReader::_TRequest request;
    request.lBlockIndex = 0;
    ASSERT_EQ(CColorMapReader::kOk, CColorMapReader::Load(&file, request, &m_map));
    ASSERT_TRUE(m_map->HasLookup());
  }
  void TearDown() override { _TColorMap::Destroy(m_map); }

  // Grid values of table t around a colour's curve values (identity curves).
  static void Neighbours(DWORD t, const BYTE values[3], BYTE* low, BYTE* high) {
    DWORD cell[3];
    for (int a = 0; a < 3; ++a) cell[a] = values[a] == 255 ? 15 : values[a] >> 4;
    *low = 255;
    *high = 0;
    for (DWORD d = 0; d < 8; ++d) {
      const BYTE v = colortest::Scrambled(t, cell[0] + (d & 1), cell[1] + ((d >> 1) & 1), cell[2] + ((d >> 2) & 1));
      *low = std::min(*low, v);
      *high = std::max(*high, v);
    }
  }

  static DWORD Transform(void (*transform)(_TColorMap*, DWORD*), _TColorMap* map, DWORD colour) {
    transform(map, &colour);
    return colour;
  }

  _TColorMap* m_map = nullptr;
};

TEST_F(KnownMap, CmykGridPointsAreExact) {
  Load(4);
  const DWORD levels[] = {0, 16, 32, 128, 240, 255};
  for (DWORD r : levels)
    for (DWORD g : levels)
      for (DWORD b : levels) {
        const DWORD result = Transform(ColorMapTransformCMYK, m_map, r | g << 8 | b << 16);
        const DWORD i0 = r == 255 ? 16 : r / 16, i1 = g == 255 ? 16 : g / 16, i2 = b == 255 ? 16 : b / 16;
        for (DWORD t = 0; t < 4; ++t)
          EXPECT_EQ(colortest::Scrambled(t, i0, i1, i2), (result >> (8 * t)) & 0xFF) << r << "," << g << "," << b;
      }
}

TEST_F(KnownMap, RgbWhiteCornerIsExact) {
  Load(3);
  // 254 and 255 both read the curve at 255, the last grid point; a result with an extreme
  // byte keeps its own lowest bits.
  const DWORD result = Transform(ColorMapTransformRGB, m_map, 0xFEFFFE);
  DWORD expected = 0;
  for (DWORD t = 0; t < 3; ++t) expected |= DWORD{colortest::Scrambled(t, 16, 16, 16)} << (8 * t);
  bool extreme = false;
  for (int shift : {0, 8, 16}) {
    const BYTE v = static_cast<BYTE>(expected >> shift);
    extreme = extreme || v == 0 || v == 255;
  }
  EXPECT_EQ(extreme ? expected : ((expected & ~0x010101u) | 0x000100u), result);
}

TEST_F(KnownMap, InterpolatedPointsLieBetweenTheirNeighbours) {
  std::mt19937 rng(5);
  for (WORD tables : {WORD{3}, WORD{4}}) {
    Load(tables);
    for (int i = 0; i < 3000; ++i) {
      const DWORD colour = rng() & 0xFFFFFF;
      const BYTE r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
      if (tables == 3 && r == g && g == b) continue;
      // The RGB lookup reads the curves at the odd value of each component.
      const BYTE values[3] = {static_cast<BYTE>(tables == 3 ? r | 1 : r), static_cast<BYTE>(tables == 3 ? g | 1 : g),
                              static_cast<BYTE>(tables == 3 ? b | 1 : b)};
      const DWORD result = Transform(tables == 3 ? ColorMapTransformRGB : ColorMapTransformCMYK, m_map, colour);
      for (DWORD t = 0; t < tables; ++t) {
        BYTE low, high;
        Neighbours(t, values, &low, &high);
        const int v = (result >> (8 * t)) & 0xFF;
        // The RGB result may take the input's lowest bit.
        const int slack = tables == 3 ? 1 : 0;
        EXPECT_GE(v, low - slack);
        EXPECT_LE(v, high + slack);
      }
    }
    _TColorMap::Destroy(m_map);
    m_map = nullptr;
  }
}

TEST_F(KnownMap, CacheGivesTheUncachedAnswers) {
  std::mt19937 rng(9);
  for (WORD tables : {WORD{3}, WORD{4}}) {
    Load(tables);
    auto transform = tables == 3 ? ColorMapTransformRGB : ColorMapTransformCMYK;
    std::vector<DWORD> colours;
    // Neighbouring colours share cache slots and keys; random ones collide in slots.
    for (int i = 0; i < 2000; ++i) colours.push_back(rng() & 0xFFFFFF);
    for (int i = 0; i < 500; ++i) colours.push_back(colours[i] ^ (rng() & 0x010101));
    for (int pass = 0; pass < 2; ++pass) {
      for (DWORD colour : colours) {
        const DWORD cached = Transform(transform, m_map, colour);
        _TColorMap::_TCacheEntry saved[_TColorMap::kCacheEntries];
        std::copy_n(m_map->pCache, _TColorMap::kCacheEntries, saved);
        m_map->ResetCache();
        const DWORD uncached = Transform(transform, m_map, colour);
        std::copy_n(saved, _TColorMap::kCacheEntries, m_map->pCache);
        ASSERT_EQ(uncached, cached) << std::hex << colour;
      }
    }
    _TColorMap::Destroy(m_map);
    m_map = nullptr;
  }
}

}  // namespace
