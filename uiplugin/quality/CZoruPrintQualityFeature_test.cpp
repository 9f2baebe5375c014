/*
 * Runs the print quality object on a worker with a small set of features and checks what it
 * selects, marks, logs and requests. SetUp adds the features, initializes the quality object and a
 * recorder in the place of the resolution feature, and registers both with the controller under
 * their class ids, so that a request from one reaches the other. The recorder's counter is
 * compared before and after a call, or with an exact number where the test starts from the
 * fixture's zero.
 */
#include "uiplugin/quality/CZoruPrintQualityFeature.h"

#include <gtest/gtest.h>

#include <string>

#include "common/diagnostics/ZoruStatus.h"
#include "uiplugin/media/CMediaTypeFeature.h"
#include "WorkerTestSupport.h"
#include "ZLogTestSupport.h"

namespace {

// Whether a message was logged since the last look.
bool Logged(const std::u16string& text) {
  bool found = false;
  // Taking the log empties it, so a second question about the same call would find nothing. The
  // text must equal the whole message, with its numbers filled in.
  for (const auto& record : zlogtest::TakeProcessLog()) found = found || record.message == text;
  return found;
}

// The resolution feature: counts the re-evaluation requests and who sent them.
class ResolutionRecorder : public CZoruFeature {
 public:
  DWORD FeatureEscape(DWORD requestingFeatureId, DWORD escapeId, void*, void*) override {
    // Other escapes are accepted but not counted, so the tests see re-evaluation requests alone.
    if (escapeId == escape::ESCAPE_REEVALUATE_RESOLUTION) {
      ++reevaluations;
      requester = requestingFeatureId;
    }
    return 0;
  }
  int reevaluations = 0;
  // The sender of the latest request only; 0 until one arrives.
  DWORD requester = 0;
};

// The quality 4115 (Fast, Normal, Best, Custom, Maximum detail), its level 4205, companion 4214,
// mirror 6288 and print-cancel choice 6293, all of class 4115, beside the resolution (4123) and
// the holder of the levels' range (4275).
class PrintQualityTest : public workertest::WorkerTest {
 protected:
  void SetUp() override {
    WorkerTest::SetUp();
    AddFeature(4115, 4115, 2, {1, 2, 3, 4, 5});
    AddFeature(4205, 4115, 2, {1, 2, 3, 4});
    AddFeature(4214, 4115, 1, {1, 2, 3});
    AddFeature(6288, 4115, 2, {1, 2, 3, 4, 5});
    AddFeature(6293, 4115, 2, {1, 2});
    AddFeature(4123, 4123, 600, {300, 600, 1200});
    AddRangedFeature(4275, 4275, 1, 4);
    EXPECT_EQ(quality.FeatureInit(worker.get(), 4115, nullptr), 0u);
    EXPECT_EQ(resolution.FeatureInit(worker.get(), 4123, nullptr), 0u);
    controller.objects[4115] = &quality;
    controller.objects[4123] = &resolution;
  }
  // Reads the whole option, changes the icon and stores it back, so the other fields keep their
  // values. A failed assertion leaves only this helper, and the calling test goes on.
  void MarkLevelOne(DWORD iconId) {
    _ZORU_OPTION level{};
    ASSERT_EQ(worker->GetOptionInfo(4205, 1, &level), 0u);
    level.dwIconID = iconId;
    ASSERT_EQ(worker->SetOptionInfo(4115, 4205, 1, &level), 0u);
  }

  CZoruPrintQualityFeature quality;
  ResolutionRecorder resolution;
};

TEST_F(PrintQualityTest, AChangedQualityIsMirroredAndSetsThePrintCancelChoice) {
  struct Row {
    DWORD notified;
    DWORD cancelBefore;
    DWORD cancelAfter;  // 6293
  };
  // Each of the first three rows starts from the option its notice has to change, so an object
  // that did nothing would fail: 4115 and 6289 turn 2 into 1, and 6293 turns 1 into 2. A notice
  // for the level 4205 leaves the choice at 2.
  for (const Row& row : {Row{4115, 2, 1}, Row{6289, 2, 1}, Row{6293, 1, 2}, Row{4205, 2, 2}}) {
    DWORD feature = 6293;
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4115, &feature, &row.cancelBefore), 0u);
    feature = 4115;
    const DWORD best = 3;
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(4115, &feature, &best), 0u);
    // Read after the starting selections are made, so that the difference counts OnNotify's
    // request alone.
    const int before = resolution.reevaluations;
    EXPECT_EQ(quality.OnNotify(row.notified), 0u) << row.notified;
    EXPECT_EQ(Current(6293), row.cancelAfter) << row.notified;
    EXPECT_EQ(Current(6288), best) << row.notified;
    EXPECT_EQ(resolution.reevaluations, before + 1) << row.notified;
    EXPECT_EQ(resolution.requester, 4275u);
  }
}

TEST_F(PrintQualityTest, AFlaggedFirstLevelIsShownMarkedWhenTheSheetsOpen) {
  // Icon 5 is not the warning flag, so level 1 keeps state 2. Only 127 turns it to 4, and level 2
  // stays at 2 because option 1 alone is marked.
  MarkLevelOne(5);
  EXPECT_EQ(quality.OnUserOpen(nullptr), 0u);
  EXPECT_EQ(State(4205, 1), 2u);
  MarkLevelOne(CZoruPrintQualityFeature::WarningIconID);
  EXPECT_EQ(quality.OnUserOpen(nullptr), 0u);
  EXPECT_EQ(State(4205, 1), 4u);
  EXPECT_EQ(State(4205, 2), 2u);
}

TEST_F(PrintQualityTest, EscapesSelectTheQualityItsLevelAndCompanion) {
  // A row gives the escape, the feature it selects for, the option sent and whether it is
  // accepted. 43 is the general option escape handled by the base class; 29 is not supported and
  // is refused.
  ExpectEscapes(quality, 4205,
                {{21, 4115, 3, true},
                 {27, 4205, 4, true},
                 {37, 4214, 3, true},
                 {43, 4214, 2, true},
                 {27, 4205, 2, true},
                 {29, 4115, 1, false}});
  // The quality escape notifies: the mirror follows.
  EXPECT_EQ(Current(6288), 3u);
  // A valid output pointer beside a null payload shows that the payload is what is missing. Escape
  // 37 is then tried the other way round, since it alone requires the output pointer.
  DWORD option = 1;
  for (DWORD escape : {21u, 27u, 33u, 37u})
    EXPECT_EQ(quality.FeatureEscape(4205, escape, nullptr, &option), ZORU_FAILURE);
  EXPECT_EQ(quality.FeatureEscape(4205, 37, &option, nullptr), ZORU_FAILURE);
  // Without FeatureInit the object has no worker. Both pointers are valid here, so the call gets
  // past the null checks and reaches the check for the worker.
  CZoruPrintQualityFeature lone;
  zlogtest::TakeProcessLog();
  EXPECT_EQ(lone.FeatureEscape(4205, 27, &option, &option), ZORU_FAILURE);
  EXPECT_TRUE(Logged(u"Config Worker is not set"));
  EXPECT_EQ(quality.FeatureEscape(4205, 29, &option, &option), ZORU_FAILURE);
  EXPECT_TRUE(Logged(u"Escape ID=29 is not supported for source Feature=4205"));
}

TEST_F(PrintQualityTest, TheRangeEscapeBoundsTheLevels) {
  LONG most = 3;
  EXPECT_EQ(quality.FeatureEscape(4205, 33, &most, nullptr), 0u);
  _FEATURE_INFO* info = nullptr;
  DWORD holder = 4275;
  ASSERT_EQ(worker->GetFeatureInfo(&holder, &info), 0u);
  EXPECT_EQ(info->pBasicInfo->lRangeMax, 3);
  // A bound on the levels is no choice of one: the resolution is not derived again.
  EXPECT_EQ(resolution.reevaluations, 0);
  // Without a snapshot the holder's information cannot be had, and the escape fails instead of
  // reporting a bound it did not set.
  controller.hasSnapshot = false;
  EXPECT_EQ(quality.FeatureEscape(4205, 33, &most, nullptr), ZORU_FAILURE);
}

// A ticket's level derives the resolution only when it changes the level: a ticket that names the
// level a devmode carries keeps the devmode's resolution.
TEST_F(PrintQualityTest, ALevelEscapeAsksForTheResolutionOnlyWhenTheLevelChanges) {
  struct Row {
    DWORD level;
    int reevaluations;
  };
  // The levels run 3, 3, 1, 1: the first of each pair changes the selection and causes one
  // request, and the repeat finds its option already held and causes none. The first row relies on
  // the fixture not starting at level 3.
  for (const Row& row : {Row{3, 1}, Row{3, 0}, Row{1, 1}, Row{1, 0}}) {
    const int before = resolution.reevaluations;
    // A copy, because the payload is passed as a pointer to non-const and the row is const.
    DWORD level = row.level;
    EXPECT_EQ(quality.FeatureEscape(4123, 27, &level, nullptr), 0u);
    EXPECT_EQ(Current(4205), row.level);
    EXPECT_EQ(resolution.reevaluations - before, row.reevaluations) << row.level;
  }
}

TEST_F(PrintQualityTest, AConstraintOnlyAsksForTheResolutionsAgain) {
  EXPECT_EQ(quality.ConstraintCallBack(4115, nullptr, nullptr, nullptr), 0u);
  EXPECT_EQ(resolution.reevaluations, 1);
  CZoruPrintQualityFeature lone;
  zlogtest::TakeProcessLog();
  // The missing worker stops OnNotify while it updates the companions, where the message is
  // logged, before a request could be sent.
  EXPECT_EQ(lone.OnNotify(4115), ZORU_FAILURE);
  EXPECT_TRUE(Logged(u"m_pConfigWorker is NULL"));
}

// 33, from the real media type: a change of the media group makes its category the levels' maximum.
TEST_F(PrintQualityTest, TheMediaGroupsCategoryBoundsTheLevels) {
  constexpr DWORD kMedia = 4116;
  constexpr DWORD kGroup = 4159;
  AddFeature(kMedia, kMedia, 1, {1});
  AddFeature(kGroup, kMedia, 1, {1, 2});
  const struct {
    DWORD group;
    DWORD category;
  } groups[] = {{2, 3}, {1, 2}};
  // Gives each group a category that differs from its own number, 3 for group 2 and 2 for group 1,
  // so a bound taken from the group's number by mistake would fail the comparison below.
  for (const auto& row : groups) {
    _ZORU_OPTION option{};
    ASSERT_EQ(worker->GetOptionInfo(kGroup, row.group, &option), 0u);
    option.dwCategory = row.category;
    ASSERT_EQ(controller.snapshot.SetOptionInfo(kGroup, row.group, &option), 0u);
  }
  controller.owners[CMediaTypeFeature::PrintQualityDisplayFeature] = 4115;  // a value of the quality's class
  CMediaTypeFeature media;
  ASSERT_EQ(media.FeatureInit(worker.get(), kMedia, nullptr), 0u);
  EXPECT_EQ(media.AddFeatureID(kGroup), 0u);
  controller.objects[kMedia] = &media;
  DWORD holder = CZoruPrintQualityFeature::FeatureRangeHolder;
  // Group 2 comes first, so the maximum has to become 3 and then drop to 2; a bound left over from
  // the first round would be noticed in the second.
  for (const auto& row : groups) {
    DWORD group = kGroup;
    ASSERT_EQ(worker->SetCurrentSelectedOptionWithoutConstraints(kMedia, &group, &row.group), 0u);
    EXPECT_EQ(media.OnNotifyFeatureChanged(kGroup, 7), 0u);
    _FEATURE_INFO* info = nullptr;
    ASSERT_EQ(worker->GetFeatureInfo(&holder, &info), 0u);
    EXPECT_EQ(info->pBasicInfo->lRangeMax, static_cast<LONG>(row.category)) << row.group;
  }
  // Two changes of the bound caused no request, because the range escape updates the companions
  // without asking for the resolution.
  EXPECT_EQ(resolution.reevaluations, 0);
  // The media object is local to this test while the controller belongs to the fixture, so its
  // address has to leave the map before the object is destroyed.
  controller.objects.erase(kMedia);
}

}  // namespace
