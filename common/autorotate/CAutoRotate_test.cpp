// The auto-rotate engine's decisions: which way a page goes and which roll it is laid out for.
#include "common/autorotate/CAutoRotate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/diagnostics/ZoruStatus.h"
#include "common/settings/SettingsValueCodes.h"

namespace {

// Differs from the media type that Roll gives by default, so default rolls match through the rule
// for unprotected media and not by their own id.
constexpr LONG kAnyMedia = 1;
constexpr LONG kAutomaticSource = 257;
constexpr LONG kMaxWidth = 1117600;
// The last entry equals kMaxWidth, and the entries lie much further apart than the tolerance
// Supply sets, so a width can be near only one of them.
constexpr DWORD kWidthTable[] = {431800, 457200, 610000, 762000, 914400, 1066800, 1117600};

// The record is zeroed first, so fields not named here hold 0. The engine decides from the source,
// the width, the media type and the protection.
_TMediaInfo Roll(LONG width, LONG inputSource = 400, LONG mediaId = 6, DWORD isProtected = 0) {
  _TMediaInfo roll;
  std::memset(&roll, 0, sizeof(roll));
  roll.lInputSourceOptionId = inputSource;
  roll.lWidth = width;
  roll.lMediaId = mediaId;
  roll.dwProtected = isProtected;
  roll.dwLoaded = 2;
  roll.dwInputKind = 3;
  return roll;
}

// The defaults describe an unscaled job on the automatic source with media reported by the
// printer; a case spells out only the fields up to the last one it changes.
struct Job {
  LONG width;
  LONG length;
  WORD orientation;
  LONG rotateMode = 0;
  LONG scale = 100;
  LONG paperSource = kAutomaticSource;
  BOOL bidi = TRUE;
  LONG mediaType = kAnyMedia;
};

class AutoRotateTest : public ::testing::Test {
 protected:
  // Supplies every one of the 13 inputs; the target paper is the page itself.
  void Supply(const Job& job, const std::vector<_TMediaInfo>& rolls) {
    // Tests that call this in a loop share one engine, so the rolls of the case before have to go
    // first.
    engine.ClearRollInfo();
    for (const _TMediaInfo& roll : rolls) engine.AddSourceRoll(roll);
    // At least one roll must be added, or the mark for the rolls would be missing on a new engine
    // and Evaluate would report missing input.
    if (rolls.empty()) engine.AddSourceRoll(Roll(0, 258));  // the sheet input: no roll matches it
    ASSERT_TRUE(engine.SetWidthToleranceAndOffset(2540, 0));
    ASSERT_TRUE(engine.SetPageSize(job.width, job.length));
    ASSERT_TRUE(engine.SetTargetSize(job.width, job.length));
    ASSERT_TRUE(engine.SetScalePercent(job.scale));
    ASSERT_TRUE(engine.SetPaperSourceInfo(job.paperSource, u"ROLL1"));
    ASSERT_TRUE(engine.SetMaxWidth(kMaxWidth));
    ASSERT_TRUE(engine.SetRollWidthTable(kWidthTable, std::size(kWidthTable)));
    engine.SetBidiAvailableAndEnabled(job.bidi, TRUE);
    engine.SetAnyMediaAndAutomaticSource(kAnyMedia, kAutomaticSource);
    engine.SetMediaTypeID(job.mediaType);
    engine.SetOrientation(job.orientation);
    engine.SetRotateMode(job.rotateMode);
  }

  CAutoRotate engine;
};

// The last three fields are the expected outputs, compared after Evaluate has succeeded.
struct Decision {
  const char* name;
  Job job;
  std::vector<LONG> rollWidths;
  BOOL rotate;
  BOOL rotationApplies;
  LONG outputWidth;
};

// The cases run on one engine, so each also checks that the turn and width left by the case before
// are replaced. In the case without a matching roll the job asks for media type 9 while the rolls
// are of type 6.
TEST_F(AutoRotateTest, DecisionsOnLoadedRolls) {
  const Decision cases[] = {
      {"portrait, narrowest roll at least as wide", {600000, 900000, 1}, {914400, 610000}, FALSE, FALSE, 610000},
      {"landscape, a roll as wide as the length", {600000, 900000, 2}, {610000, 914400}, FALSE, TRUE, 914400},
      {"landscape, turned onto the narrowest roll", {600000, 900000, 2}, {610000, 762000}, TRUE, TRUE, 610000},
      {"landscape, no roll wide enough either way", {600000, 900000, 2}, {431800, 457200}, FALSE, TRUE, 457200},
      {"landscape, longer than any roll", {600000, 1200000, 2}, {914400}, TRUE, FALSE, 914400},
      {"square page is never turned", {700000, 700000, 2}, {914400, 762000}, FALSE, FALSE, 762000},
      {"no matching roll: the widest printable width",
       {600000, 900000, 1, 0, 100, kAutomaticSource, TRUE, 9},
       {914400},
       FALSE,
       FALSE,
       kMaxWidth},
      {"mode 2, landscape, both rolls at least the length",
       {600000, 900000, 2, 2},
       {1066800, 914400},
       FALSE,
       TRUE,
       914400},
      {"mode 2, landscape, both rolls narrower than the length",
       {600000, 900000, 2, 2},
       {762000, 610000},
       TRUE,
       TRUE,
       610000},
      {"mode 2, portrait, one roll as wide as the length",
       {600000, 900000, 1, 2},
       {900000, 1117600},
       TRUE,
       TRUE,
       900000},
      {"turned by the user: no decision", {600000, 900000, 2, 3}, {610000}, FALSE, FALSE, 610000},
  };
  for (const Decision& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<_TMediaInfo> rolls;
    for (LONG width : c.rollWidths) rolls.push_back(Roll(width));
    Supply(c.job, rolls);
    EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
    EXPECT_EQ(engine.Rotate(), c.rotate);
    EXPECT_EQ(engine.RotationApplies(), c.rotationApplies);
    EXPECT_EQ(engine.OutputWidth(), c.outputWidth);
  }
}

// Automatic rotation on one loaded roll, whatever roll width was picked for it (none, or the
// printer's widest): the page is laid out on that roll, and turned only when the turned page fits it;
// a page that fits the roll one way is never laid out the other way.
TEST_F(AutoRotateTest, AutomaticRotationNeverLaysAPageWiderThanItsRoll) {
  // Seven papers, two orientations, four rolls and two picked widths make 112 combinations. The
  // Arch E and A0 lengths exceed the widest roll, so their landscape pages also take the branch
  // for pages longer than the maximum width.
  const struct {
    const char* name;
    LONG width;
    LONG length;
  } papers[] = {{"Letter", 215900, 279400}, {"A2", 420000, 594000},      {"A1", 594000, 841000},
                {"A0", 841000, 1189000},    {"Arch E", 914400, 1219200}, {"60 x 90 cm", 600000, 900000},
                {"ANSI E", 863600, 1117600}};
  const LONG rolls[] = {431800, 610000, 914400, 1117600};
  // With 0 the loaded roll itself leads the decision; with the maximum the engine first assumes
  // 1117600, which may be far more than the roll offers.
  const LONG pickedWidths[] = {0, kMaxWidth};
  for (const auto& paper : papers) {
    for (const WORD orientation : {CAutoRotate::OrientationPortrait, CAutoRotate::OrientationLandscape}) {
      for (const LONG roll : rolls) {
        for (const LONG picked : pickedWidths) {
          SCOPED_TRACE(std::string(paper.name) +
                       (orientation == CAutoRotate::OrientationPortrait ? " portrait" : " landscape") +
                       " on a roll of " + std::to_string(roll) + ", picked " + std::to_string(picked));
          Supply({paper.width, paper.length, orientation, CAutoRotate::RotateModeAutomatic}, {Roll(roll)});
          engine.SetSelectedRollWidth(picked);
          ASSERT_NE(engine.Evaluate(), ZORU_FAILURE);
          EXPECT_EQ(engine.OutputWidth(), roll);
          const bool portrait = orientation == CAutoRotate::OrientationPortrait;
          const LONG upright = portrait ? paper.width : paper.length;
          const LONG turned = portrait ? paper.length : paper.width;
          const LONG across = engine.Rotate() ? turned : upright;
          // A page too wide both ways, such as A0 on a roll of 610000, has no fitting turn, so
          // only its output width is checked.
          if (std::min(upright, turned) <= roll) {
            EXPECT_LE(across, roll);
          }
        }
      }
    }
  }
}

// 914000 is 400 below the table's 914400 and snaps to it; 1060000 is 6800 below 1066800 and keeps
// its width. Without a tolerance the first roll keeps its reported width too.
TEST_F(AutoRotateTest, AReportedWidthSnapsToTheTableWithinTheTolerance) {
  Supply({900000, 1200000, 1}, {Roll(914000), Roll(1060000)});
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 914400);
  EXPECT_TRUE(engine.SetWidthToleranceAndOffset(0, 0));
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 914000);
}

// The second roll matches the rounded width exactly and must win over the first, which would be
// the exact match if the product were formed before the division.
TEST_F(AutoRotateTest, ScalingDropsTheRemainderBeforeItMultiplies) {
  // 841,050 / 100 = 8,410, times 50 = 420,500 (not 420,525).
  Supply({841050, 1189000, 1, 0, 50}, {Roll(420525), Roll(420500)});
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 420500);
}

// A target equal to the page leaves 600000 across, which fits 610000. The larger target puts
// 900000 across and needs the wider roll.
TEST_F(AutoRotateTest, TheTargetPaperReplacesThePageOnlyWhenItDiffers) {
  Supply({600000, 900000, 1}, {Roll(610000), Roll(914400)});
  ASSERT_TRUE(engine.SetTargetSize(600000, 900000));
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 610000);
  ASSERT_TRUE(engine.SetTargetSize(900000, 1200000));
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 914400);
}

// With the offset the rolls count as 615000 and 919400, so a page of 612000 fits the first one.
// The answer is 615000 less 5000; without the offset the page would need the second roll.
TEST_F(AutoRotateTest, TheWidthOffsetWidensEveryRollAndIsTakenOffTheAnswer) {
  Supply({612000, 900000, 1}, {Roll(610000), Roll(914400)});
  ASSERT_TRUE(engine.SetWidthToleranceAndOffset(0, 5000));
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 610000);
}

// The narrower roll would fit but is protected, so a job for any media goes to the 914400 roll.
// Asking for type 6 by its own id makes the protected roll available.
TEST_F(AutoRotateTest, ProtectedRollsMatchOnlyTheirOwnMediaType) {
  Supply({600000, 900000, 1}, {Roll(610000, 400, 6, 32), Roll(914400, 401, 7)});
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 914400);
  engine.SetMediaTypeID(6);
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 610000);
}

// Source 401 holds the 762000 roll: the length of 900000 does not fit across it but the width of
// 600000 does, hence the turn. The narrower roll at source 400 plays no part.
TEST_F(AutoRotateTest, ASelectedSourceLaysOutOnItsRollOrTheWidestWidth) {
  Supply({600000, 900000, 2, 0, 100, 401}, {Roll(610000, 400), Roll(762000, 401)});
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 762000);
  EXPECT_TRUE(engine.Rotate());
  EXPECT_EQ(std::u16string(engine.OutputSourceName()), u"ROLL1");
  // No roll sits at source 405, so the maximum width takes the place of a roll's width.
  ASSERT_TRUE(engine.SetPaperSourceInfo(405, u"ROLL6"));
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), kMaxWidth);
}

TEST_F(AutoRotateTest, TheSheetInputTakesNoDecisionAndStaysPending) {
  // The media are not reported by the printer here, so the layout falls back to the maximum width
  // and ignores the roll that was added.
  Supply({600000, 900000, 2, 0, 100, kSourceSheet, FALSE}, {Roll(610000)});
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_FALSE(engine.Rotate());
  EXPECT_FALSE(engine.RotationApplies());
  EXPECT_EQ(engine.OutputWidth(), kMaxWidth);
  EXPECT_TRUE(engine.IsInputChanged());
}

// The length of 900000 is below the maximum width, so the page need not be turned. The added roll
// has no say because the printer's media are not available.
TEST_F(AutoRotateTest, WithoutRollsFromThePrinterTheLandscapePageStaysAndUsesTheWidestWidth) {
  Supply({600000, 900000, 2, 0, 100, kAutomaticSource, FALSE}, {Roll(610000)});
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_FALSE(engine.Rotate());
  EXPECT_TRUE(engine.RotationApplies());
  EXPECT_EQ(engine.OutputWidth(), kMaxWidth);
  EXPECT_EQ(std::u16string(engine.OutputSourceName()), u"ROLL1");
}

// The page size is left out, but at 100 percent the target paper takes its place, so there is a
// size to lay out. Media reporting is off by default, which is why the maximum width comes out and
// not the roll's 914400.
TEST_F(AutoRotateTest, AnEvaluationWithAnInputNeverSuppliedAnswersThreeAfterDeciding) {
  engine.AddSourceRoll(Roll(914400));
  ASSERT_TRUE(engine.SetTargetSize(600000, 900000));
  ASSERT_TRUE(engine.SetScalePercent(100));
  ASSERT_TRUE(engine.SetMaxWidth(kMaxWidth));
  EXPECT_EQ(engine.Evaluate(), CAutoRotate::DecidedWithMissingInput);
  EXPECT_FALSE(engine.IsInputChanged());
  EXPECT_EQ(engine.OutputWidth(), kMaxWidth);
  // Nothing changed since: nothing to decide.
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
}

// At 1 percent a side of 99 is divided by 100 first and becomes 0, so there is nothing to lay
// across the roll. The failure leaves the input pending.
TEST_F(AutoRotateTest, APageWithoutSizeCannotBeLaidOut) {
  Supply({600000, 900000, 1}, {Roll(914400)});
  ASSERT_TRUE(engine.SetScalePercent(1));
  ASSERT_TRUE(engine.SetPageSize(99, 99));
  EXPECT_EQ(engine.Evaluate(), ZORU_FAILURE);
  EXPECT_TRUE(engine.IsInputChanged());
}

TEST_F(AutoRotateTest, SettersRefuseValuesOutOfRange) {
  EXPECT_FALSE(engine.SetPaperSourceInfo(0, u"X"));
  EXPECT_FALSE(engine.SetPaperSourceInfo(257, nullptr));
  EXPECT_FALSE(engine.IsInputItemSet(CAutoRotate::InputItem_PaperSource));
  EXPECT_FALSE(engine.SetRollWidthTable(nullptr, 3));
  EXPECT_FALSE(engine.SetRollWidthTable(kWidthTable, 0));
  EXPECT_FALSE(engine.SetRollWidthTable(std::map<DWORD, DWORD>{}));
  EXPECT_FALSE(engine.IsInputItemSet(CAutoRotate::InputItem_WidthTable));
  EXPECT_FALSE(engine.SetWidthToleranceAndOffset(-1, 0));
  EXPECT_FALSE(engine.SetPageSize(0, 10));
  EXPECT_FALSE(engine.SetTargetSize(10, -1));
  EXPECT_FALSE(engine.SetScalePercent(0));
  EXPECT_FALSE(engine.SetMaxWidth(0));
  // A refused call neither marks its item nor raises the change flag, which is still down from
  // construction.
  EXPECT_FALSE(engine.IsInputChanged());
}

// The buffer holds 260 characters with the terminator, which leaves 259 for the name. A cut name
// still counts as supplied.
TEST_F(AutoRotateTest, ThePaperSourceNameIsCutTo259Characters) {
  const std::u16string longName(300, u'R');
  ASSERT_TRUE(engine.SetPaperSourceInfo(400, longName.c_str()));
  EXPECT_EQ(std::u16string(engine.PaperSourceName()), longName.substr(0, 259));
  EXPECT_TRUE(engine.IsInputItemSet(CAutoRotate::InputItem_PaperSource));
}

// Key 6 comes before key 8 whatever the order in the initializer. The roll of 914000 is nearer to
// 914100, yet 914400 is the entry met first and sets the width.
TEST_F(AutoRotateTest, TheWidthTableComesFromTheOptionMapInKeyOrder) {
  Supply({900000, 1200000, 1}, {Roll(914000)});
  // Both entries lie within the tolerance: the first in key order wins.
  ASSERT_TRUE(engine.SetRollWidthTable(std::map<DWORD, DWORD>{{8, 914100}, {6, 914400}}));
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), 914400);
}

// With no rolls left nothing matches, so the width goes from 610000 to the maximum. The second
// success also shows that the mark for the rolls outlived the clearing.
TEST_F(AutoRotateTest, ClearingTheRollsKeepsTheOtherInputs) {
  Supply({600000, 900000, 1}, {Roll(610000)});
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  engine.ClearRollInfo();
  EXPECT_TRUE(engine.IsInputChanged());
  EXPECT_TRUE(engine.AreAllInputItemsSet());
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_EQ(engine.OutputWidth(), kMaxWidth);
}

TEST_F(AutoRotateTest, TheInputRecordIsTakenInOrderUpToTheFirstValueOutOfRange) {
  CAutoRotateInputInfo input;
  input.m_lWidthTolerance = 2540;
  input.m_lPaperWidth = 600000;
  input.m_lPaperHeight = 0;
  // The tolerance comes before the page size and is kept; the height of 0 then stops the transfer.
  EXPECT_FALSE(engine.BSetAutoRotateInputInfo(&input));
  EXPECT_TRUE(engine.IsInputItemSet(CAutoRotate::InputItem_ToleranceAndOffset));
  EXPECT_FALSE(engine.IsInputItemSet(CAutoRotate::InputItem_PageSize));
  EXPECT_FALSE(engine.BSetAutoRotateInputInfo(nullptr));

  input.m_lPaperHeight = 900000;
  input.m_lMediaWidth = 600000;
  input.m_lMediaHeight = 900000;
  input.m_lScaling = 100;
  input.m_lInputSourceOptionId = kAutomaticSource;
  input.m_lMaxWidth = kMaxWidth;
  // Every value ahead of the table is now in range, so the transfer gets past the maximum width
  // and stops at the empty table. The empty source name is accepted, since only a null name is
  // refused.
  EXPECT_FALSE(engine.BSetAutoRotateInputInfo(&input));  // no roll widths
  EXPECT_TRUE(engine.IsInputItemSet(CAutoRotate::InputItem_MaxWidth));
  EXPECT_FALSE(engine.IsInputItemSet(CAutoRotate::InputItem_WidthTable));

  input.m_adwRollWidths[0] = 610000;
  input.m_dwRollWidthCount = 1;
  input.m_dwMediaUpdated = 1;
  input.m_dwAutoRotate = 1;
  input.m_lDefaultSourceNumber = kAnyMedia;
  input.m_lAutoSelectInputOption = kAutomaticSource;
  input.m_wOrientation = 2;
  // Option 1 is neither automatic nor one of the user's turns, so the landscape page is decided by
  // the loaded roll: 900000 does not fit across 610000, but 600000 does.
  input.m_lRotationOption = 1;
  ASSERT_TRUE(engine.BSetAutoRotateInputInfo(&input));
  // The record carries no rolls; they have to be added separately before the input is complete.
  EXPECT_FALSE(engine.AreAllInputItemsSet());  // no roll handed over
  engine.AddSourceRoll(Roll(610000));
  EXPECT_TRUE(engine.AreAllInputItemsSet());
  EXPECT_EQ(engine.Evaluate(), ZORU_SUCCESS);
  EXPECT_TRUE(engine.Rotate());
  EXPECT_EQ(engine.OutputWidth(), 610000);
}

}  // namespace
