// The render side of auto-rotate: the engine's input from the record, the rolls the simulated
// printer reports, and the decision the job settings ask for.
#include "commonrenderextn/job/CAutoRotateRender.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "JobTestSupport.h"
#include "standin/Clock.h"

using jobtest::LoadedRoll;
using settingstest::Contains;
using settingstest::TakeLogMessages;

namespace {

// A landscape page of 600 x 900 mm on the automatic source, as the export leaves the record.
std::unique_ptr<_TOemPdev> LandscapeRecord() {
  auto record = std::make_unique<_TOemPdev>();
  // Zeroes the whole record, so fields the tests do not set read as 0 or FALSE and the text fields
  // are terminated after the characters copied into them.
  std::memset(static_cast<void*>(record.get()), 0, sizeof(_TOemPdev));
  record->m_eOrientation = 2;
  record->m_dwRotationOption = 1;
  record->m_dwInputSourceOption = 257;
  record->m_dwPaperWidthMicrons = 600000;
  record->m_dwPaperHeightMicrons = 900000;
  record->m_dwMediaWidthMicrons = 600000;
  record->m_dwMediaHeightMicrons = 900000;
  record->m_dwScalingPercentage = 100;
  // 44 lies below the inch limit and so stands for 1117600 micrometres, the widest of the roll
  // widths listed below.
  record->m_dwMaxPaperWidth = 44;
  record->m_dwAutoRotateWidthTolerance = 2540;
  record->m_bAutoRotateEnabled = TRUE;
  record->m_dwAnyRollInputOption = 257;
  record->m_dwAnyRollMediaType = 1;
  record->m_dwAutoRotateRollWidth = 1117600;
  std::u16string widths = u"610000;762000;914400;1117600";
  std::copy(widths.begin(), widths.end(), record->m_wszRollWidths);
  record->m_wszMediaId[0] = u'0';
  return record;
}

// GoogleTest builds a new fixture for each test, so changes to the record or to render do not
// carry over to the next one.
class AutoRotateRenderTest : public jobtest::PrinterWithRollsTest {
 protected:
  std::unique_ptr<_TOemPdev> record = LandscapeRecord();
  CAutoRotateRender render;
};

// The page is 600 mm by 900 mm. Turned, its 600 mm side lies across the 610 mm roll. turn starts
// at 9 so that the expected value must have been written by the call.
TEST_F(AutoRotateRenderTest, ALandscapePageIsTurnedOntoTheNarrowestLoadedRoll) {
  ASSERT_EQ(render.Init(record.get(), printer, 5), ZORU_SUCCESS);
  DWORD turn = 9;
  EXPECT_EQ(render.GetRotateDecision(&turn), ZORU_SUCCESS);
  EXPECT_EQ(turn, 1u);
  EXPECT_EQ(record->m_dwChosenRollWidth, 610000u);
  EXPECT_EQ(render.MediaCount(), 2u);
  EXPECT_EQ(std::u16string(render.Engine().PaperSourceName()), u"AUTO");
  const std::vector<std::u16string> log = TakeLogMessages();
  EXPECT_TRUE(Contains(log, u"Before getting bidi info from render"));
  EXPECT_TRUE(Contains(log, u"After getting bidi info from render"));
}

// 900 mm fits across the 914.4 mm roll as it is, so the page stays unturned although a narrower
// roll is loaded too.
TEST_F(AutoRotateRenderTest, APageLongerThanTheRollIsNotTurnedWhenARollIsWideEnough) {
  LoadRolls({LoadedRoll(1, 610000), LoadedRoll(2, 914400)});
  ASSERT_EQ(render.Init(record.get(), printer, 5), ZORU_SUCCESS);
  DWORD turn = 9;
  EXPECT_EQ(render.GetRotateDecision(&turn), ZORU_SUCCESS);
  EXPECT_EQ(turn, 0u);
  EXPECT_EQ(record->m_dwChosenRollWidth, 914400u);
}

// Of the three inputs one reaches the engine. The second has no width; the third has one, 210 mm,
// but is left out because its kind is not the indexed roll that TakeRollsFromPrinter asks for.
TEST_F(AutoRotateRenderTest, OnlyLoadedRollsWithAWidthAreHandedOver) {
  LoadRolls({LoadedRoll(1, 914400), {3, 2, 0x00, u"", u"", 0, 0, 0}, {1, 1, 0x02, u"1", u"Plain", 210000, 297000, 2}});
  ASSERT_EQ(render.Init(record.get(), printer, 5), ZORU_SUCCESS);
  EXPECT_EQ(render.MediaCount(), 1u);
  DWORD turn = 9;
  EXPECT_EQ(render.GetRotateDecision(&turn), ZORU_SUCCESS);
  EXPECT_EQ(record->m_dwChosenRollWidth, 914400u);
}

// Missing media does not make Init fail. It appears in the decision's return value, with turn
// written as 0.
TEST_F(AutoRotateRenderTest, WithoutMediaFromThePrinterTheDecisionIsIncomplete) {
  LoadRolls({LoadedRoll(1, 610000)}, standin::HostIoMediaStatus);
  ASSERT_EQ(render.Init(record.get(), printer, 5), ZORU_SUCCESS);
  EXPECT_EQ(render.MediaCount(), 0u);
  DWORD turn = 9;
  EXPECT_EQ(render.GetRotateDecision(&turn), CAutoRotate::DecidedWithMissingInput);
  EXPECT_EQ(turn, 0u);
}

// The input with option 259 sets the forced flag during Init, and the landscape orientation makes
// it count.
TEST_F(AutoRotateRenderTest, TheTrayTurnsALandscapePageWhateverTheEngineDecides) {
  record->m_dwInputSourceOption = 259;
  ASSERT_EQ(render.Init(record.get(), printer, 5), ZORU_SUCCESS);
  EXPECT_TRUE(render.IsRotationForced());
  DWORD turn = 0;
  EXPECT_EQ(render.GetRotateDecision(&turn), ZORU_SUCCESS);
  EXPECT_EQ(turn, 1u);
  // A portrait page on the same input follows the engine.
  CAutoRotateRender portrait;
  record->m_eOrientation = 1;
  ASSERT_EQ(portrait.Init(record.get(), printer, 5), ZORU_SUCCESS);
  // The flag depends on the input alone and is set for the portrait page as well.
  // GetRotateDecision tests the orientation before it, which is why the engine's answer comes
  // through.
  EXPECT_TRUE(portrait.IsRotationForced());
  EXPECT_EQ(portrait.GetRotateDecision(&turn), ZORU_SUCCESS);
  EXPECT_EQ(turn, portrait.Engine().Rotate() ? 1u : 0u);
}

// Language type 3 is treated as PostScript. The same rotation option with type 5 yields a roll
// width of 1117600 in the next test, so the 0 here comes from the language and not from the
// option.
TEST_F(AutoRotateRenderTest, PostScriptIsPortraitWithoutARollWidthForAutoRotate) {
  record->m_dwRotationOption = 2;
  CAutoRotateInputInfo input;
  CAutoRotateRender::FillInputFromRecord(*record, 3, &input);
  EXPECT_EQ(input.m_wOrientation, 1);
  EXPECT_EQ(input.m_lRollWidthForAutoRotate, 0);
  ASSERT_EQ(render.Init(record.get(), printer, 3), ZORU_SUCCESS);
  EXPECT_EQ(render.OrientationCode(), 1);
}

// Covers the conversions with an edge case: an empty piece between two semicolons is skipped, a
// leading blank and a minus sign are understood in the source number, and media sides of 0 fall
// back to the paper's 600 mm by 900 mm.
TEST_F(AutoRotateRenderTest, TheRecordsInput) {
  record->m_dwRotationOption = 2;
  record->m_dwMediaWidthMicrons = 0;
  record->m_dwMediaHeightMicrons = 0;
  const std::u16string widths = u"914400;1066800;;1117600";
  std::memset(record->m_wszRollWidths, 0, sizeof(record->m_wszRollWidths));
  std::copy(widths.begin(), widths.end(), record->m_wszRollWidths);
  const std::u16string source = u" -12";
  std::copy(source.begin(), source.end(), record->m_wszMediaId);
  CAutoRotateInputInfo input;
  CAutoRotateRender::FillInputFromRecord(*record, 5, &input);
  EXPECT_EQ(input.m_wOrientation, 2);
  EXPECT_EQ(input.m_lRollWidthForAutoRotate, 1117600);
  EXPECT_EQ(input.m_dwRollWidthCount, 3u);
  EXPECT_EQ(input.m_adwRollWidths[0], 914400u);
  EXPECT_EQ(input.m_adwRollWidths[1], 1066800u);
  EXPECT_EQ(input.m_adwRollWidths[2], 1117600u);
  EXPECT_EQ(input.m_lMediaWidth, 600000);
  EXPECT_EQ(input.m_lMediaHeight, 900000);
  EXPECT_EQ(input.m_lSourceNumber, -12);
  EXPECT_EQ(input.m_lMaxWidth, 1117600);
  // With the flag set the same record gives no roll width, though the option and language are
  // unchanged.
  record->m_bRollWidthAutoRotate = TRUE;
  CAutoRotateRender::FillInputFromRecord(*record, 5, &input);
  EXPECT_EQ(input.m_lRollWidthForAutoRotate, 0);
}

// Walks the boundary: 1000 is the last value read as inches, 1117600 is kept as micrometres, and
// the largest DWORD is cut to INT32_MAX instead of becoming negative.
TEST_F(AutoRotateRenderTest, TheWidestPaperInInchesOrInMicrometresStaysWithin32Bits) {
  EXPECT_EQ(CAutoRotateRender::MaxWidthMicrons(44), 1117600);
  EXPECT_EQ(CAutoRotateRender::MaxWidthMicrons(1000), 25400000);
  EXPECT_EQ(CAutoRotateRender::MaxWidthMicrons(1117600), 1117600);
  EXPECT_EQ(CAutoRotateRender::MaxWidthMicrons(0xFFFFFFFF), INT32_MAX);
  // The record's own default works as a width.
  record->m_dwMaxPaperWidth = 1117600;
  ASSERT_EQ(render.Init(record.get(), printer, 5), ZORU_SUCCESS);
  EXPECT_EQ(record->m_dwChosenRollWidth, 610000u);
}

TEST_F(AutoRotateRenderTest, WithoutRollWidthsAutoRotateIsLeftOut) {
  std::memset(record->m_wszRollWidths, 0, sizeof(record->m_wszRollWidths));
  // A stale width of 77 shows that Init overwrites the field with 0 even when auto-rotate is left
  // out.
  record->m_dwChosenRollWidth = 77;
  EXPECT_EQ(render.Init(record.get(), printer, 5), ZORU_SUCCESS);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"No roll widths in the settings: auto-rotate is not applied"));
  EXPECT_EQ(record->m_dwChosenRollWidth, 0u);
  DWORD turn = 9;
  EXPECT_EQ(render.GetRotateDecision(&turn), CAutoRotate::DecidedWithMissingInput);
  EXPECT_EQ(turn, 0u);
}

// A scaling of 0 is refused by the engine's input check and fails Init, unlike missing roll
// widths. The two null arguments are refused earlier, before the record is read, and leave
// ERROR_INVALID_DATA as the last error.
TEST_F(AutoRotateRenderTest, InputTheEngineRefusesFailsTheSetUp) {
  record->m_dwScalingPercentage = 0;
  EXPECT_EQ(render.Init(record.get(), printer, 5), ZORU_FAILURE);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"m_autoRotateObj.BSetAutoRotateInputInfo() failed."));
  EXPECT_EQ(render.Init(nullptr, printer, 5), ZORU_FAILURE);
  EXPECT_EQ(render.Init(record.get(), nullptr, 5), ZORU_FAILURE);
  EXPECT_TRUE(Contains(TakeLogMessages(), u"pOemPdev or hPrinter is NULL"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
}

}  // namespace
