/*
 * Checks the fill description for no brush, a solid brush, a usable pattern and a refused one,
 * without a device or a colour matcher.
 */
#include "commonrenderextn/translation/FillDescription.h"

#include <gtest/gtest.h>

#include "common/diagnostics/testing/ZLogTestSupport.h"

namespace {

TEST(FillDescriptionTest, WithoutABrushColourZeroAndTheWindingRule) {
  _TFillDescription fill;
  // A value other than zero shows that the colour is really overwritten.
  fill.dwColor = 7;
  POINTL origin{3, 4};
  ASSERT_TRUE(CNTEngine::InitializeFillDescription(&fill, nullptr, nullptr, &origin, 0xF0F0, 0, nullptr));
  EXPECT_EQ(fill.dwColor, 0u);
  EXPECT_EQ(fill.pBrush, nullptr);
  // An origin was passed, but it is taken over only for pattern brushes.
  EXPECT_EQ(fill.lBrushOriginX, 0);
  EXPECT_EQ(fill.dwRop4, 0xF0F0u);
  EXPECT_EQ(fill.dwFillMode, FILLMODE_WINDING);
}

TEST(FillDescriptionTest, ASolidBrushGivesItsColourAndAlternateWhenAsked) {
  BRUSHOBJ brush{};
  brush.iSolidColor = 0x123456;
  POINTL origin{3, 4};
  _TFillDescription fill;
  ASSERT_TRUE(CNTEngine::InitializeFillDescription(&fill, nullptr, &brush, &origin, 0xAAF0, FP_ALTERNATEMODE, nullptr));
  EXPECT_EQ(fill.dwColor, 0x123456u);
  EXPECT_EQ(fill.lBrushOriginX, 0);
  EXPECT_EQ(fill.dwFillMode, FILLMODE_ALTERNATE);
}

TEST(FillDescriptionTest, APatternBrushGivesItsRealizationAndOrigin) {
  // Zeroed, aligned memory serves as the realized brush; only the fields the test needs are then
  // set.
  alignas(8) BYTE memory[64] = {};
  auto* realized = reinterpret_cast<_TDeviceBrush*>(memory);
  // Any format but 0 is accepted, and the value is not interpreted here.
  realized->bDeviceFormat = 128;
  realized->dwNumber = 9;
  BRUSHOBJ brush{};
  brush.iSolidColor = 0xFFFFFFFF;
  // With a realization already present, the engine is not asked for one.
  brush.pvRbrush = realized;
  POINTL origin{3, 4};
  _TFillDescription fill;
  ASSERT_TRUE(CNTEngine::InitializeFillDescription(&fill, nullptr, &brush, &origin, 0xF0F0, 0, nullptr));
  EXPECT_EQ(fill.pBrush, realized);
  EXPECT_EQ(fill.dwColor, 0u);
  EXPECT_EQ(fill.lBrushOriginX, 3);
  EXPECT_EQ(fill.lBrushOriginY, 4);
}

TEST(FillDescriptionTest, APatternTheDeviceCannotUseIsRefused) {
  alignas(8) BYTE memory[64] = {};
  // The device format stays 0 from the zeroed memory, and that alone causes the refusal.
  auto* realized = reinterpret_cast<_TDeviceBrush*>(memory);
  BRUSHOBJ brush{};
  brush.iSolidColor = 0xFFFFFFFF;
  brush.pvRbrush = realized;
  _TFillDescription fill;
  zlogtest::TakeProcessLog();
  EXPECT_FALSE(CNTEngine::InitializeFillDescription(&fill, nullptr, &brush, nullptr, 0xF0F0, 0, nullptr));
  const auto log = zlogtest::TakeProcessLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().message, u"Brush is not supported by the device.");
  EXPECT_EQ(log.back().classAndMethod, u"CNTEngine::InitializeFillDescription");
}

}  // namespace
