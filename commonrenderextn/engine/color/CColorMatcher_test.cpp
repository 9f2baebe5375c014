// Colour mapping, map and dither sharing, and the log lines of the colour matcher.
#include "engine/color/CColorMatcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <thread>
#include <vector>

#include "ColorTestFiles.h"
#include "engine/color/DitherMatrices.h"

namespace {

using colortest::HasMessage;

_TColorMapSettings Settings(DWORD mapNumber, LPCWSTR path = colortest::kGeneratedPath, WORD selector = 32,
                            BOOL gray = FALSE) {
  _TColorMapSettings settings;
  settings.dwMapNumber = mapNumber;
  std::u16string text(path);
  // The terminator is not copied: szFileName starts zeroed, so the path ends properly as long as
  // it is shorter than MAX_PATH.
  std::copy(text.begin(), text.end(), settings.szFileName);
  settings.wNeutralSelector = selector;
  settings.bGray = gray;
  return settings;
}

DWORD Mapped(const CColorMatcher& matcher, DWORD colour) {
  matcher.MapColor(&colour);
  return colour;
}

// Installs the generated map file before each test and takes the pending log, so that later checks
// look at lines the test itself caused.
class ColorMatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(colortest::InstallGeneratedMap());
    zlogtest::TakeProcessLog();
  }
};

TEST_F(ColorMatcherTest, FourLevelsAndBlackAndWhiteModes) {
  CColorMatcher matcher;
  matcher.SetMode(CColorMatcher::kModeFourLevels);
  // Inputs on both sides of the steps at 84, 168 and 240; the four outputs are 0, 84, 168 and 255.
  const std::pair<DWORD, DWORD> levels[] = {{83, 0}, {84, 84}, {167, 84}, {168, 168}, {239, 168}, {240, 255}};
  for (auto [in, out] : levels) {
    // Multiplying by 0x010101 copies a level into the red, green and blue bytes: 84 becomes
    // 0x545454.
    EXPECT_EQ(out * 0x010101, Mapped(matcher, in * 0x010101)) << in;
  }
  // The components are quantised separately: red 0x53 (83) gives 0, green 0xA0 (160) gives 84 =
  // 0x54, blue 0xF0 (240) gives 255.
  EXPECT_EQ(0x00FF5400u, Mapped(matcher, 0x7FF0A053));  // fourth byte cleared first
  matcher.SetMode(CColorMatcher::kModeBlackAndWhite);
  EXPECT_EQ(0xFFFFFFu, Mapped(matcher, 0xAAFFFFFF));
  EXPECT_EQ(0u, Mapped(matcher, 0xFFFFFE));
  matcher.SetMode(CColorMatcher::kModeColorMap);
  EXPECT_EQ(0x123456u, Mapped(matcher, 0x99123456));  // no map: unchanged
}

TEST_F(ColorMatcherTest, ToneCurvesOnlyNeverReach255BelowTheEnd) {
  CColorMatcher matcher;
  _TCurveParameters curves;
  curves.asScalePercent[0] = curves.asScalePercent[1] = curves.asScalePercent[2] = 200;
  ASSERT_TRUE(matcher.SetColorMap(Settings(0, u""), 100, curves, FALSE));
  const auto log = zlogtest::TakeProcessLog();
  EXPECT_TRUE(HasMessage(log, u"Selected color map 0 and gamma 100.File is: "));
  ASSERT_NE(nullptr, matcher.GetColorMap());
  for (int x = 0; x < 255; ++x) EXPECT_LT(matcher.GetColorMap()->abCurves[0][x], 255) << x;
  // Doubling takes green and blue from 50 to 100 (0x64), while red 200 would become 400 and stops
  // at 254 (0xFE).
  EXPECT_EQ(0x6464FEu, Mapped(matcher, 0x3232C8));
  EXPECT_EQ(0xFFFFFFu, Mapped(matcher, 0xFFFFFF));
}

TEST_F(ColorMatcherTest, GeneratedMapKeepsBlackWhiteAndGrays) {
  CColorMatcher matcher;
  ASSERT_TRUE(matcher.SetColorMap(Settings(1), 100, _TCurveParameters{}, FALSE));
  const auto log = zlogtest::TakeProcessLog();
  EXPECT_TRUE(HasMessage(log, u"Selected color map 1 and gamma 100.File is: "));
  ASSERT_NE(nullptr, matcher.GetColorMap());
  EXPECT_NE(nullptr, matcher.GetColorMap()->pNeutral);
  EXPECT_EQ(0u, Mapped(matcher, 0));
  EXPECT_EQ(0xFFFFFFu, Mapped(matcher, 0xFFFFFF));
  EXPECT_EQ(0x808080u, Mapped(matcher, 0x808080));  // through the identity neutral table
  // The identity grid gives back (nearly) the colour.
  const DWORD colour = Mapped(matcher, 0x30A050);
  // One step of tolerance per component: the lookup reads the curves at the odd values, here 0x51,
  // 0xA1 and 0x31, and the lowest bits are then restored from the input.
  for (int shift : {0, 8, 16}) {
    EXPECT_NEAR((0x30A050 >> shift) & 0xFF, (colour >> shift) & 0xFF, 1);
  }
  // The little-endian block gives the same answers.
  CColorMatcher little;
  ASSERT_TRUE(little.SetColorMap(Settings(2), 100, _TCurveParameters{}, FALSE));
  EXPECT_EQ(colour, Mapped(little, 0x30A050));
}

TEST_F(ColorMatcherTest, FourTableMapGivesCmyk) {
  CColorMatcher matcher;
  ASSERT_TRUE(matcher.SetColorMap(Settings(3), 100, _TCurveParameters{}, FALSE));
  EXPECT_EQ(0x00FF00FFu, Mapped(matcher, 0x00FF00));  // green: no magenta, full cyan and yellow
  // A gray matcher sharing the map sends gray in the fourth byte:
  // (25 * 0x40 + 62 * 0x80 + 13 * 0xC0 + 50) / 100 = 0x78.
  CColorMatcher gray;
  gray.AttachColorMap(matcher.GetColorMap(), TRUE, FALSE);
  EXPECT_EQ(0x78000000u, Mapped(gray, 0xC08040));
}

TEST_F(ColorMatcherTest, GrayFlagReducesThroughTheFirstCurve) {
  CColorMatcher weighted, mean;
  ASSERT_TRUE(weighted.SetColorMap(Settings(1, colortest::kGeneratedPath, 32, TRUE), 100, {}, FALSE));
  ASSERT_TRUE(mean.SetColorMap(Settings(1, colortest::kGeneratedPath, 32, TRUE), 100, {}, TRUE));
  // The weighted sum is (25 * 64 + 62 * 128 + 13 * 192 + 50) / 100 = 120 = 0x78, repeated in three
  // bytes because this map has RGB output.
  EXPECT_EQ(0x787878u, Mapped(weighted, 0xC08040));
  EXPECT_EQ(0x010101u, Mapped(weighted, 0x000002));  // (25 * 2 + 50) / 100 rounds to 1
  // The plain mean 0x80 through the fixed gray curve.
  EXPECT_EQ(tonecurves::FixedGrayCurve()[0x80] * 0x010101u, Mapped(mean, 0xC08040));
}

TEST_F(ColorMatcherTest, SharedMapIsFreedWithItsLastMatcher) {
  CColorMatcher first, second;
  ASSERT_TRUE(first.SetColorMap(Settings(1), 100, {}, FALSE));
  _TColorMap* map = first.GetColorMap();
  second.AttachColorMap(map, FALSE, FALSE);
  EXPECT_EQ(2, map->wRefCount);
  zlogtest::TakeProcessLog();
  first.Reset();
  // Reading through the raw pointer is still valid because second holds the remaining reference;
  // after its Reset the pointer must not be used.
  EXPECT_EQ(1, map->wRefCount);
  auto log = zlogtest::TakeProcessLog();
  EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const auto& r) {
    return r.message.rfind(u"Destroying the color map structure", 0) == 0;
  }));
  second.Reset();
  log = zlogtest::TakeProcessLog();
  // The release happens in Reset, yet the line is logged under SetColorMap's name, which the test
  // pins along with the text.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& r) {
    return r.message.rfind(u"Destroying the color map structure", 0) == 0 &&
           r.classAndMethod == u"CColorMatcher::SetColorMap";
  }));
}

TEST_F(ColorMatcherTest, FailuresLogTheirReason) {
  struct Failure {
    _TColorMapSettings settings;
    std::u16string message;
  };
  // The requests fail for different reasons: no file to read, a number above the limit of 32, and
  // a number within the limit whose block the file lacks.
  const Failure failures[] = {
      {Settings(1, u"C:\\maps\\missing.dat"), u"Can't read map file."},
      {Settings(33), u"Color map file is corrupt."},
      {Settings(4), u"Color map file is corrupt."},  // the generated file holds three maps
  };
  for (const Failure& f : failures) {
    CColorMatcher matcher;
    EXPECT_FALSE(matcher.SetColorMap(f.settings, 100, {}, FALSE));
    EXPECT_EQ(nullptr, matcher.GetColorMap());
    EXPECT_TRUE(HasMessage(zlogtest::TakeProcessLog(), f.message)) << std::string(f.message.begin(), f.message.end());
  }
}

struct DitherCase {
  DWORD type;
  DWORD number;
  DWORD size;
  DWORD shift;
  std::u16string message;
};

TEST_F(ColorMatcherTest, DithersAndTheirNumbers) {
  // The last row passes an unknown type: SetDither still succeeds and falls back to the pattern
  // dither, number 11.
  const DitherCase cases[] = {
      {0, 13, 128, 7, u"Selected Scatter Dither 128x128. Number 13."},
      {1, 11, 8, 3, u"Selected Pattern Dither. Number 11"},
      {2, 7, 8, 3, u"Selected Cluster Dither. Number 7"},
      {3, 13, 256, 8, u"Selected Scatter Dither 256x256. Number 13."},
      {9, 11, 8, 3, u"Default found in CColorMatcher::SetDither function."},
  };
  for (const DitherCase& c : cases) {
    CColorMatcher matcher;
    zlogtest::TakeProcessLog();
    EXPECT_TRUE(matcher.SetDither(c.type));
    EXPECT_TRUE(HasMessage(zlogtest::TakeProcessLog(), c.message)) << c.type;
    EXPECT_EQ(c.number, matcher.GetDitherNumber());
    // The size is a power of two, so shift and mask describe it as well: 128 is 1 << 7 with mask
    // 127.
    EXPECT_EQ(c.size, matcher.GetMatrixSize());
    EXPECT_EQ(c.shift, matcher.GetMatrixShift());
    EXPECT_EQ(c.size - 1, matcher.GetMatrixMask());
  }
}

TEST_F(ColorMatcherTest, SharedDitherAndDefaults) {
  CColorMatcher text, graphics;
  EXPECT_EQ(11u, text.GetDitherNumber());
  EXPECT_EQ(dithermatrices::Pattern8x8(), text.GetMatrix());
  ASSERT_TRUE(text.SetDither(CColorMatcher::kDitherCluster));
  graphics.AttachDither(text.GetDither());
  EXPECT_EQ(7u, graphics.GetDitherNumber());
  EXPECT_EQ(2u, text.GetDither()->dwRefCount);
  // Drops one of the two references: graphics keeps the cluster dither alive while text goes back
  // to the default number.
  text.Reset();
  EXPECT_EQ(11u, text.GetDitherNumber());
  zlogtest::TakeProcessLog();
  graphics.Reset();
  const auto log = zlogtest::TakeProcessLog();
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& r) {
    return r.message.rfind(u"Destroying the dither info structure", 0) == 0;
  }));
}

TEST(DitherMatrices, ScatterThresholdsAreSpreadEvenly) {
  std::map<int, int> counts;
  const BYTE* matrix = dithermatrices::Scatter128x128();
  for (DWORD i = 0; i < 128 * 128; ++i) ++counts[matrix[i]];
  // Value 0 does not occur, which leaves 255 thresholds. The 128 * 128 = 16384 cells are 255 * 64
  // + 64, so 64 of the values occur 65 times and the others 64 times.
  EXPECT_EQ(255u, counts.size());
  for (auto [value, count] : counts) {
    EXPECT_GE(value, 1);
    EXPECT_TRUE(count == 64 || count == 65) << value;
  }
  // Neighbours differ widely: the arrangement is dispersed.
  EXPECT_GT(std::abs(matrix[0] - matrix[1]), 64);
  const BYTE* large = dithermatrices::Scatter256x256();
  EXPECT_EQ(1, *std::min_element(large, large + 65536));
  EXPECT_EQ(255, *std::max_element(large, large + 65536));
}

TEST(ColorMatcherIds, UniqueAcrossRenderingThreads) {
  // Sized up front with one list per thread: the threads append without a lock, and references
  // into the outer vector stay valid.
  std::vector<std::vector<LONG>> ids(8);
  std::vector<std::thread> threads;
  for (auto& list : ids) {
    threads.emplace_back([&list] {
      // Each matcher is a temporary destroyed before the next is built, so the test also shows
      // that ids of destroyed matchers are not reused.
      for (int i = 0; i < 500; ++i) list.push_back(CColorMatcher().GetId());
    });
  }
  for (auto& t : threads) t.join();
  std::set<LONG> unique;
  for (const auto& list : ids) unique.insert(list.begin(), list.end());
  // The set drops duplicates, so 4000 entries mean that no id was given twice.
  EXPECT_EQ(8u * 500u, unique.size());
}

}  // namespace
